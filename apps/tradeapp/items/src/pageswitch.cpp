// The item window changes page by rebuilding itself on the other page's
// template: the data block and the record lock stay, the page left is asked
// first whether it may close (it stores its fields then).
#include "tradeitems/pageswitch.h"

#include "gxcore/boundary.h"
#include "gxtk/controls/tabctrl.h"
#include "gxtk/db/rights/rights.h"
#include "gxtk/messages.h"
#include "gxtk/window/dlgctrl.h"
#include "gxtk/window/winrebuild.h"
#include "gxtk/window/winstate.h"
#include "tradeitems/itemlist.h"
#include "tradeitems/itempage.h"
#include "tradeitems/itemstats.h"

namespace {

constexpr int16_t PAGE_TABS = 4458, STATISTICS_CHART = 4487, COMPONENTS = 4499, INQUIRY = 4457;
constexpr short REBUILD_FAILED = -100;
constexpr uint16_t PAGE_FUNCTIONS[] = {4865, 4866, 4867, 4868, 4870, 4871};
// The fallback is the first readable of these; 4869 has no page.
constexpr uint16_t FALLBACK_FUNCTIONS[] = {4865, 4866, 4867, 4868, 4869, 4870, 4871};

} // namespace

short ItemPagesApplyRights(HWND window, ITEMOPEN open, int16_t page) noexcept
{
    short fallback = -1;
    for (uint16_t function : FALLBACK_FUNCTIONS)
        if (ProtCanRead(function)) {
            fallback = ItemPageOfFunction(static_cast<short>(function));
            break;
        }
    HWND tabs = DlgGetItem(window, PAGE_TABS);
    bool visible = false, move = false;
    for (uint16_t function : PAGE_FUNCTIONS) {
        const short shown = ItemPageOfFunction(static_cast<short>(function));
        const bool readable = ProtCanRead(function);
        // The tab of a page whose screen this program lacks stays hidden.
        if (tabs) TabShowPage(tabs, ItemTabOfPage(shown), readable && WinGetProc(shown));
        if (function == 4871) EnableWindow(DlgGetItem(window, STATISTICS_CHART), readable);
        if (readable)
            visible = true;
        else if (shown == page)
            move = true;
    }
    if (!visible) return 2;
    if (move && fallback > 0) {
        ItemLastPage = fallback;
        WinAttachTemplate(window, fallback, reinterpret_cast<LPARAM>(&open));
        return ITEM_PAGE_MOVED;
    }
    return 0;
}

LRESULT ItemPageCommand(HWND window, int16_t control, int16_t code) noexcept
{
    if (code != 0 && code != 5) return 0;
    if (control == STATISTICS_CHART) {
        ItemStatisticsChart(window);
        return 0;
    }
    // The inquiry and the bill of materials are screens this program does
    // not have yet: their buttons stay disabled.
    if (control == INQUIRY || control == COMPONENTS) return 0;
    const short page = ItemPageOfTab(control);
    if (page == WinGetTemplateId(window)) return 0;
    if (SendMessageA(window, GXM_QUERYCLOSE, 0, 0) != 0) return 1;
    ItemLastPage = page;
    ITEMWINDATA data{};
    if (!ItemWinData(window, &data) || !data.position) return 1;
    ITEMOPEN open{data.position, data.lock};
    return WinAttachTemplate(window, page, reinterpret_cast<LPARAM>(&open)) ? REBUILD_FAILED : 0;
}

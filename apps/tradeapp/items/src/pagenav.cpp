// The item window's tab strip: the pages the rights leave, the change of
// page by rebuilding the window on the page's template, and the statistics
// chart button.
#include "gxtk/controls/tabctrl.h"
#include "gxtk/db/rights/rights.h"
#include "gxtk/messages.h"
#include "gxtk/window/dlgctrl.h"
#include "gxtk/window/winrebuild.h"
#include "gxtk/window/winstate.h"
#include "tradeitems/itemlist.h"
#include "tradeitems/itempage.h"
#include "tradeitems/itempagenav.h"
#include "tradeitems/itemstats.h"

namespace {

constexpr int16_t PAGE_TABS = 4458, INQUIRY = 4457, CHART = 4487, COMPONENTS = 4499;
constexpr uint16_t FN_FIRST = 4865, FN_LAST = 4871, FN_STATISTICS = 4871, FN_COMPONENTS = 33556;

short Rebuild(HWND window, short page, ITEMOPEN open)
{
    return WinAttachTemplate(window, page, reinterpret_cast<LPARAM>(&open)) == 0 ? 0 : -100;
}

} // namespace

short ItemPagesApplyRights(HWND window, ITEMOPEN open, short page) noexcept
{
    short fallback = 0;
    for (uint16_t f = FN_FIRST; f <= FN_LAST && !fallback; ++f)
        if (ProtCanRead(f)) fallback = f == 4869 ? -1 : ItemPageOfFunction(f);
    HWND tabs = DlgGetItem(window, PAGE_TABS);
    bool visible = false, move = false;
    for (uint16_t f = FN_FIRST; f <= FN_LAST; ++f) {
        const short shown = ItemPageOfFunction(f);
        if (!shown) continue;
        const bool readable = ProtCanRead(f) != 0;
        // The tab of a page whose screen this program lacks stays hidden.
        if (tabs) TabShowPage(tabs, ItemTabOfPage(shown), readable && WinGetProc(shown));
        if (f == FN_STATISTICS) EnableWindow(DlgGetItem(window, CHART), readable);
        visible = visible || readable;
        move = move || (!readable && shown == page);
    }
    if (!visible) return 2;
    if (move && fallback > 0) {
        ItemLastPage = fallback;
        Rebuild(window, fallback, open);
        return ITEM_PAGE_MOVED;
    }
    return 0;
}

short ItemPageCommand(HWND window, int16_t control, int16_t code) noexcept
{
    if (code != 0 && code != 5) return 0;
    if (control == INQUIRY) return 0; // the item inquiry is not part of this program yet
    if (control == CHART) {
        ItemStatisticsChart(window);
        return 0;
    }
    // The bill-of-materials window is not part of this program yet: the
    // button goes on as the card's tab.
    const short page = ItemPageOfTab(control == COMPONENTS ? 4450 : control);
    if (page == WinGetTemplateId(window)) return 0;
    if (SendMessageA(window, GXM_QUERYCLOSE, 0, 0) != 0) return 1;
    ItemLastPage = page;
    ITEMWINDATA data{};
    if (!ItemWinData(window, &data) || !data.position) return 1;
    return Rebuild(window, page, {data.position, data.lock});
}

void EnableComponentsButton(HWND window, bool composed) noexcept
{
    EnableWindow(DlgGetItem(window, COMPONENTS), composed && ProtCanRead(FN_COMPONENTS));
}

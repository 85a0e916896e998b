// Opening an item on the item window, reusing the window on the same item.
#include "tradeitems/cardopen.h"

#include "cial/f_article.h"
#include "gxcore/boundary.h"
#include "gxcore/failinfo.h"
#include "gxtk/messages.h"
#include "gxtk/window/wincreate.h"
#include "gxtk/window/windesk.h"
#include "gxtk/window/winrebuild.h"
#include "gxtk/window/winstate.h"
#include "storeengine.h"
#include "tradeitems/itemlist.h"
#include "tradestate/userprefs.h"

using namespace ItemStore;

namespace {

bool ItemStillReads(uint32_t position)
{
    if (!position) return true;
    unsigned char item[CIAL::CFARTICLE::IMAGE_SIZE] = {};
    return VX_SetRecordPos(Base(), INDEX_IAR_REF, position, item) == 0;
}

} // namespace

bool ItemCardAvailable() noexcept
{
    return WinGetProc(ITEM_CARD_WINDOW) != nullptr;
}

HWND ArticleOpenCard(ITEMOPEN open) noexcept
{
    HWND result = nullptr;
    GXCore::Boundary([&] {
        if (!WinQueryCloseActive()) return;
        if (HWND same = WinFindChild(ITEM_CARD_WINDOW, 4, &open.position)) {
            WinActivate(same);
            result = same;
            return;
        }
        HWND any = WinFindChild(ITEM_CARD_WINDOW, 0, nullptr);
        if (!ItemStillReads(open.position)) return;
        if (UserPrefs.screenRequest || !any) {
            const int16_t page =
                open.position ? (ItemLastPage ? ItemLastPage : ITEM_CARD_WINDOW) : ITEM_CARD_WINDOW;
            // The window keeps its own copy of the parameters.
            result =
                WinCreate(nullptr, ITEM_CARD_WINDOW, page, nullptr, TRUE, reinterpret_cast<LPARAM>(&open));
            return;
        }
        WinActivate(any);
        if (!open.position && WinGetTemplateId(any) != ITEM_CARD_WINDOW &&
            WinAttachTemplate(any, ITEM_CARD_WINDOW, reinterpret_cast<LPARAM>(&open)) == 2)
            return;
        SendMessageA(any, GXM_NEWPARAM, 0, reinterpret_cast<LPARAM>(&open));
        result = any;
    });
    return result;
}

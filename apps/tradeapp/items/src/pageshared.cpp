// The failures, command states and bill-of-materials button of the item
// window's pages, and the messages and commands they all answer alike.
#include "gxtk/base/message.h"
#include "gxtk/commands/cmdstate.h"
#include "gxtk/db/rights/rights.h"
#include "gxtk/messages.h"
#include "gxtk/window/dlgctrl.h"
#include "gxtk/window/wincreate.h"
#include "gxtk/window/windesk.h"
#include "itempages_internal.h"
#include "listwindow_internal.h"
#include "tradeitems/duplicatecmd.h"
#include "tradeitems/itempage.h"
#include "tradeitems/listwindow.h"
#include "tradeitems/pageswitch.h"

void ShowItemPageFailureIn(const GXCore::FAILINFO& fail, short table) noexcept
{
    const short msg = fail.GetMsg();
    if (msg != 0 && msg != 1) MsgShow(nullptr, msg, table);
}

void ShowItemPageFailure(const GXCore::FAILINFO& fail) noexcept
{
    ShowItemPageFailureIn(fail, ITEM_TABLE);
}

void ShowComponentsButton(HWND page, bool composed) noexcept
{
    EnableWindow(DlgGetItem(page, 4499), composed && ProtCanRead(33556));
}

void PageCmdEnable(HWND page, WORD command, bool enable) noexcept
{
    if (WinGetActive() == page) CmdEnable(command, enable ? TRUE : FALSE);
}

LRESULT ItemPageCommonCommand(HWND page, int16_t id, int16_t code)
{
    switch (id) {
    case 2:
        if (SendMessageA(page, GXM_QUERYCLOSE, 0, 0) == 0) WinClose(page);
        return 1;
    case 150:
        ArticleOpenCard({0, 1});
        return 1;
    case 154:
    case 155:
        ItemPageGoTo(page, id == 154 ? 7 : 8);
        return 1;
    case 158:
    case 159:
    case 160:
        ItemListSetOrder(id);
        ItemWindowUpdateCommands(page, true);
        return 1;
    case 4450:
    case 4451:
    case 4452:
    case 4453:
    case 4454:
    case 4455:
    case 4457:
    case 4487:
    case 4499:
        return ItemPageCommand(page, id, code);
    default:
        return 0;
    }
}

LRESULT ItemPageMessage(HWND page, UINT msg, WPARAM wp, LPARAM lp, const ITEMPAGEHOOKS& hooks)
{
    switch (msg) {
    case WM_INITDIALOG:
        return hooks.init(page, reinterpret_cast<const ITEMOPEN*>(lp), true);
    case WM_DESTROY:
        hooks.unload(page);
        ItemPageRelease(page);
        return 0;
    case GXM_COMMAND:
        return hooks.command(page, static_cast<int16_t>(LOWORD(wp)), lp);
    case GXM_GETGROUP:
        return ITEM_LIST_WINDOW;
    case GXM_REBUILD:
        if (wp == 0) {
            hooks.unload(page);
            return 0;
        }
        if (hooks.init(page, reinterpret_cast<const ITEMOPEN*>(lp), false) == 2) {
            WinClose(page);
            return 2;
        }
        return 0;
    case GXM_WORKSPACE:
        return ItemPageDescribe(page, static_cast<short>(wp), reinterpret_cast<void*>(lp));
    case GXM_NEWPARAM:
        if (lp && hooks.reload(page, reinterpret_cast<const ITEMOPEN*>(lp))) WinClose(page);
        return 0;
    case MSG_RIGHTS_STATE:
        return ItemPageRightsState(page, hooks.function);
    case MSG_DUPLICATE:
        DuplicateArticleCommand(page);
        return 0;
    case MSG_CAN_DUPLICATE:
        return CanDuplicateArticle(page);
    default:
        return 0;
    }
}

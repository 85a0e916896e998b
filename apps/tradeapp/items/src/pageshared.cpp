// The failures, command states and bill-of-materials button of the
// complements, media and statistics pages.
#include "gxtk/base/message.h"
#include "gxtk/commands/cmdstate.h"
#include "gxtk/db/rights/rights.h"
#include "gxtk/window/dlgctrl.h"
#include "gxtk/window/windesk.h"
#include "itempages_internal.h"
#include "listwindow_internal.h"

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

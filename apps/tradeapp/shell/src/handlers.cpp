// The commands the dispatcher hands to the shell's own handlers.
#include "tradeshell/handlers.h"

#include <string>

#include "gxtk/bars/palette.h"
#include "gxtk/base/message.h"
#include "gxtk/base/restext.h"
#include "gxtk/commands/cmdstate.h"
#include "gxtk/controls/pop.h"
#include "gxtk/db/prints/deferred.h"
#include "gxtk/toolkit.h"
#include "gxtk/window/windesk.h"
#include "tradeshell/dispatch.h"
#include "tradeshell/eurocalc.h"
#include "tradeshell/module.h"
#include "tradeshell/shellhooks.h"

namespace {

constexpr WORD kCmdDelete = 153, kCmdNewCard = 156, kCmdWindowFirst = 158;
constexpr short kQuestionDelete = 2037;
constexpr short kTextAboutLine = 2016, kTextVersion = 2082, kTextDate = 2083;

std::string Text(short id)
{
    char buf[kResTextSize];
    return ResGetString(static_cast<unsigned short>(id), buf);
}

} // namespace

void CmdActiveScreenCommand(WORD id)
{
    HWND active = WinGetDeskActive();
    if (id == kCmdDelete) {
        if (!ShellCommercialOpen()) return;
        if (ShellPref(SHELLPREF_CONFIRMDELETE) == 2 && MsgShow(nullptr, kQuestionDelete, IDMT_SHELL) == IDNO)
            return;
    } else if (id == kCmdNewCard) {
        return; // the lists' cards are opened by their own screens
    } else if (id >= kCmdWindowFirst) {
        if (!active) return;
        HWND pop = nullptr;
        for (int i = 0; !pop && PaletteGetNth(i); ++i) pop = GetDlgItem(PaletteGetNth(i), kBarPopId);
        if (pop) PopSetCur(pop, id - kCmdWindowFirst);
    }
    if (active) WinSendCommand(active, id);
}

bool CmdMayRunExclusive(WORD id)
{
    return (id == 0 || CmdIsEnabled(id)) && WinQueryCloseActive();
}

void CmdCloseCompanyFile()
{
    auto close = ShellHooks().closeCompany;
    if (!close) return;
    if (DeferredPrintClear() && WinQueryCloseActive() && close()) AppRefreshMenus();
}

void CmdCurrencyInfo()
{
    // The file's currencies come with the company file's caches; without
    // them the calculator opens on its own labels.
    EuroCalcShow("", 0, "", 0, 1.0, 0);
}

void CmdAbout()
{
    if (!WinQueryCloseActive()) return;
    std::string text = Text(IDS_MAINTITLE) + "\n\n" + Text(kTextAboutLine) + "\n" + Text(kTextVersion) +
                       "\n" + Text(kTextDate);
    MessageBoxA(ModGetMainWindow(), text.c_str(), Text(IDS_APPNAME).c_str(), MB_OK | MB_ICONINFORMATION);
}

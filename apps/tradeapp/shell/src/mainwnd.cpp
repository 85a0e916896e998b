// The main window's procedure: menu commands to the dispatcher, the engine's
// polling, the private messages of screens and services, and the handlers
// the main window runs itself (menu opening and help, list states, bars,
// sharing mode).
#include "tradeshell/mainwnd.h"

#include <cstdio>
#include <cstring>
#include <string>

#include <commctrl.h>

#include "gxtk/bars/outlook.h"
#include "gxtk/bars/palette.h"
#include "gxtk/base/message.h"
#include "gxtk/base/procguard.h"
#include "gxtk/base/restext.h"
#include "gxtk/commands/cmdstate.h"
#include "gxtk/commands/customize.h"
#include "gxtk/commands/menu.h"
#include "gxtk/commands/menumodel.h"
#include "gxtk/commands/winlist.h"
#include "gxtk/controls/editfmt.h"
#include "gxtk/db/reports/reportlist.h"
#include "gxtk/db/rights/rights.h"
#include "gxtk/db/rights/rightswindow.h"
#include "gxtk/files/filereg.h"
#include "gxtk/files/help.h"
#include "gxtk/list/list.h"
#include "gxtk/messages.h"
#include "gxtk/toolkit.h"
#include "gxtk/window/appstart.h"
#include "gxtk/window/wincreate.h"
#include "gxtk/window/windesk.h"
#include "gxtk/window/winstate.h"
#include "tradeshell/dispatch.h"
#include "tradeshell/module.h"
#include "tradeshell/registry.h"
#include "tradeshell/shellhooks.h"
#include "tradeshell/smallfuncs.h"
#include "tradeshell/statusbar.h"
#include "tradeshell/winops.h"
#include "tradestate/databases.h"
#include "tradestate/session.h"
#include "vodex/intf/vodexintf.h"

namespace {

// The record display query.
constexpr UINT kMsgRecordDisplay = 28977;
constexpr UINT kMsgCanSearch = 1632; // to the active screen: nonzero when it offers 33288
// Status-bar help texts of menu entries.
constexpr unsigned short kHelpReport = 30995, kHelpWindow = 30996;
constexpr WORD kCmdUndo = 33281, kCmdCut = 33283, kCmdCopy = 33284, kCmdPaste = 33285, kCmdClear = 33286,
               kCmdSearch = 33288;
constexpr WORD kCmdWindowFirst = 158;
// The module code and version the module queries answer.
constexpr LRESULT kModuleCode = (LRESULT('V') << 24) | (LRESULT('A') << 16) | (LRESULT('K') << 8) | 'O';
constexpr LRESULT kModuleVersion = 0x60000;
constexpr int16_t kRightsWindow = 1300;
// Parameter records the main window follows, and what it tells the screens.
constexpr short kGeneralParameters = 0, kCurrencies = 10;
constexpr UINT kMsgNewQuantityPicture = 12005, kMsgNewAmountPicture = 12006, kMsgNewPricePicture = 12007;
// The record list's style bit of lists that offer no command 99.
constexpr LONG kListNo99 = 0x80;

// Screens whose command 98 applies, and those whose 99 applies away from a list.
constexpr int16_t kScreens98[] = {
    1170,  1195,  2500,  4001,  4401,  4700,  4950,  4960,  5300,  5350,  5400,  5700,  7300,  7400,
    7500,  7650,  7800,  8001,  8500,  9000,  9301,  10000, 10010, 10020, 10030, 10500, 10501, 10700,
    10780, 11100, 11575, 11584, 11700, 11800, 11900, 12520, 12600, 12900, 13000, 13100, 13101, 13400,
    13500, 13700, 13800, 14500, 15700, 16000, 16600, 19600, 19800, 20700, 21220, 23700, 24100};
constexpr int16_t kScreens99[] = {6910, 10000, 10010, 10020, 10030, 10500, 10501, 10700, 10780, 11100};

template <size_t N> bool Contains(const int16_t (&ids)[N], int16_t id)
{
    for (int16_t i : ids)
        if (i == id) return true;
    return false;
}

bool ClassIs(HWND w, const char* name)
{
    char cls[64] = "";
    GetClassNameA(w, cls, sizeof cls);
    return _stricmp(cls, name) == 0;
}

bool FocusIsEdit(HWND f)
{
    return f && (ClassIs(f, "SubEdit") || ClassIs(f, "Edit"));
}

void MainMenuInit()
{
    HWND focus = GetFocus();
    CmdEnable(kCmdUndo, FocusIsEdit(focus) && SendMessageA(focus, EM_CANUNDO, 0, 0) != 0);
    CmdEnable(kCmdScreen98, ScreenSupports98());
    DWORD start = 0, end = 0;
    if (FocusIsEdit(focus))
        SendMessageA(focus, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    BOOL selection = FocusIsEdit(focus) && end > start;
    CmdEnable(kCmdCut, selection);
    CmdEnable(kCmdCopy, selection);
    bool clipText = false;
    if (FocusIsEdit(focus) && IsClipboardFormatAvailable(CF_TEXT) && OpenClipboard(nullptr)) {
        if (HANDLE h = GetClipboardData(CF_TEXT))
            if (auto* p = static_cast<const char*>(GlobalLock(h))) {
                clipText = p[0] != '\0';
                GlobalUnlock(h);
            }
        CloseClipboard();
    }
    CmdEnable(kCmdPaste, clipText);
    CmdEnable(kCmdClear, FocusIsEdit(focus));
    CmdEnable(kCmdScreen99, FocusSupports99());
    HWND active = WinGetDeskActive();
    CmdEnable(kCmdSearch, active && SendMessageA(active, kMsgCanSearch, kCmdSearch, 0) != 0);
}

// True when the item's text was shown.
bool MainMenuSelect(HMENU menu, UINT flags, UINT item)
{
    HWND status = ModGetStatusBar();
    if (flags == 0xFFFF && !menu) {
        if (status) SendMessageA(status, SB_SIMPLE, 0, 0);
        return true;
    }
    WORD id = static_cast<WORD>(item);
    if (flags & MF_POPUP) {
        MENUITEMINFOA info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_ID;
        if (!GetMenuItemInfoA(menu, item, TRUE, &info)) return false;
        id = static_cast<WORD>(info.wID);
    }
    char text[MAX_PATH + 16] = "";
    if (IsReportCommand(id))
        ResGetString(kHelpReport, text);
    else if (WinListWindowOfCommand(id))
        ResGetString(kHelpWindow, text);
    else if (IsRecentFileCommand(id))
        MenuShortcutStatusText(id, text);
    else
        return false;
    if (status) SendMessageA(status, SB_SIMPLE, 1, 0);
    StatusSetText(text);
    return true;
}

void OnListStateReport(LPARAM block, WPARAM listWp)
{
    if (!block) return;
    int16_t code = *reinterpret_cast<const int16_t*>(block);
    HWND list = reinterpret_cast<HWND>(listWp);
    if (code == LREQ_KEYUP || code == LREQ_FOCUS || code == LREQ_STATE)
        StatusSetCountText(ListGetRowCount(list), ListCountSelected(list));
    else if (code == LREQ_UNFOCUS)
        StatusSetCountText(-1, 0); // no count: the text is emptied
}

// Every screen of the desk is sent the message, with 0 and 0.
void SendToEachScreen(UINT msg)
{
    WinForEachChild(
        [](HWND w, void* m) -> int {
            SendMessageA(w, *static_cast<UINT*>(m), 0, 0);
            return 1;
        },
        &msg);
}

LRESULT OnSharingModeRequest(WPARAM wp, LPARAM lp)
{
    if (wp != GXM_SHARINGMODE || !lp || !ShellCommercialOpen()) return 0;
    GXCore::FAILINFO fail;
    GXCore::Boundary(fail, [&] {
        short mode = reinterpret_cast<const SHARINGMODEREQUEST*>(lp)->mode;
        FailCbErr(VX_SetBaseMode(ShellCommercialBase(), mode));
        if (ShellAccountingBase() >= 0) FailCbErr(VX_SetBaseMode(ShellAccountingBase(), mode));
        short now = -1;
        FailCbErr(VX_GetBaseMode(ShellCommercialBase(), &now));
        if (now != mode) Fail(1, 0);
        if (mode == 0) {
            // The rights window closes after this request has returned.
            if (HWND rights = WinFindById(kRightsWindow)) PostMessageA(rights, WM_CLOSE, 0, 0);
            WinForEachChild(
                [](HWND w, void*) -> int {
                    if (WinGetId(w) != kRightsWindow) WinClose(w);
                    return 1;
                },
                nullptr);
        }
    });
    if (fail.GetErreur() == 0) return 0;
    MsgShow(nullptr, fail.GetMsg(), IDMT_SHELL);
    return 1;
}

LRESULT OnModuleQuery(WPARAM wp)
{
    switch (wp) {
    case MQ_CREATOR:
        return kModuleCode;
    case MQ_APPVERSION:
        return kModuleVersion;
    default:
        return 0;
    }
}

LRESULT Dispatch(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == AppStartupMessage()) return AppOnStartupMessage(w);
    switch (msg) {
    case WM_DESTROY:
        PostQuitMessage(0);
        break;
    case WM_SIZE:
        if (auto f = ShellHooks().layoutStatusBar) f(w);
        break;
    case WM_CLOSE:
        if (auto* m = RAZOdiz::CMODULEGUI::GetModuleGUI()) return m->Quit();
        return 0;
    case WM_QUERYENDSESSION:
        if (auto* m = RAZOdiz::CMODULEGUI::GetModuleGUI(); m && !m->CanEndSession()) {
            SetForegroundWindow(w);
            return 0;
        }
        return 1;
    case WM_HELP:
        if (GetKeyState(VK_SHIFT) < 0 || GetKeyState(VK_CONTROL) < 0) break;
        if (lp) HelpOnInfo(reinterpret_cast<const HELPINFO*>(lp));
        return 1;
    case WM_COMMAND:
        return AppDoMenuCommand(w, wp, lp);
    case WM_SYSCOMMAND:
        if ((wp & 0xFFF0) == SC_MINIMIZE && !WinQueryCloseActive()) return 0;
        break;
    case WM_TIMER:
        if (wp == kTimerPoll)
            while (VX_Poll(-1) == 0) {
            }
        break;
    case WM_INITMENU:
        MainMenuInit();
        break;
    case WM_MENUSELECT:
        if (MainMenuSelect(reinterpret_cast<HMENU>(lp), HIWORD(wp), LOWORD(wp))) return 0;
        break;
    case GXM_WORKSPACE:
        if (auto f = ShellHooks().workspaceRequest) return f(wp, lp);
        return 0;
    case GXM_OPENFILES:
        if (auto f = ShellHooks().openCommandLine) f(reinterpret_cast<const FILELIST*>(lp));
        return 0;
    case GXM_CUSTOMIZE:
        if (auto* m = dynamic_cast<CVAKOMODULE*>(GXCore::CMODULE::GetModule())) m->OnBarRequest(wp, lp);
        break;
    case GXM_ACTIVATED: {
        HWND target = lp ? reinterpret_cast<HWND>(lp) : w;
        LRESULT answer = SendMessageA(target, kMsgRecordDisplay, 0, 0);
        if (auto f = ShellHooks().setRecordDisplay) f(answer);
        break;
    }
    case GXM_LISTNOTIFY:
        OnListStateReport(lp, wp);
        break;
    case WM_GX_PARAMCHANGED:
        if (lp) OnVracChanged(*reinterpret_cast<const FILENOTIFY*>(lp));
        break;
    case GXM_HIDEOUTLOOK:
        if (wp == 1) {
            OutbShow(FALSE);
            MenuCheckCommand(kCmdOutlookBar, FALSE);
        }
        break;
    case GXM_MODQUERY:
        return OnModuleQuery(wp);
    case GXM_SHARINGMODE:
        return OnSharingModeRequest(wp, lp);
    default:
        break;
    }
    return AppFrameWndProc(w, msg, wp, lp);
}

} // namespace

// A parameter record changed by another station: the cache follows (the
// company file's part), then what the general parameters and the
// currencies show. The handler's failures are its own.
void OnVracChanged(const FILENOTIFY& note) noexcept
{
    GxProcGuard("OnVracChanged", [&] {
        const bool commercial = ShellCommercialOpen() && note.base == CommercialDbHandle;
        const bool accounting = !commercial && ShellAccountingBase() >= 0 && note.base == AccountingDbHandle;
        const std::string quantity = QuantityPicture, price = PricePicture, amount = DisplayCurrencyPicture;
        if (auto f = ShellHooks().vracChanged) f(note.base, note.file, note.record);
        if (commercial && note.file == kGeneralParameters) {
            TakeOverCommercialPictures();
            EditSetDecimalsClass2(QuantityDecimals);
            ApplyDisplayCurrencyFormat();
            ShowCurrencyStatus();
            if (quantity != QuantityPicture) SendToEachScreen(kMsgNewQuantityPicture);
            if (price != PricePicture) SendToEachScreen(kMsgNewPricePicture);
        } else if (accounting && (note.file == kGeneralParameters || note.file == kCurrencies)) {
            ApplyDisplayCurrencyFormat();
            ShowCurrencyStatus();
            if (amount != DisplayCurrencyPicture) SendToEachScreen(kMsgNewAmountPicture);
        }
    });
}

bool ScreenSupports98() noexcept
{
    HWND active = WinGetDeskActive();
    return active && Contains(kScreens98, WinGetId(active));
}

bool FocusSupports99() noexcept
{
    HWND focus = GetFocus();
    if (!focus) return false;
    if (ClassIs(focus, "List")) return (GetWindowLongA(focus, GWL_STYLE) & kListNo99) == 0;
    HWND active = WinGetDeskActive();
    return active && Contains(kScreens99, WinGetId(active));
}

void CVAKOMODULE::OnBarRequest(WPARAM wp, LPARAM lp)
{
    const int open = ShellCommercialOpen() ? 1 : 0;
    if (wp == CUSTOMIZE_TOOLBAR) {
        if (lp) PaletteCustomize(reinterpret_cast<const CUSTOMIZEREQUEST*>(lp)->palette);
        AppRefreshMenus();
        if (!WinGetDeskActive()) AppDisableDatabaseCommands();
        EnableMenus(open);
    } else if (wp == CUSTOMIZE_DIALOG) {
        int16_t large = static_cast<int16_t>(ShellPref(SHELLPREF_LARGEBUTTONS));
        int result = CustomizeDialogRun(TRUE, &large, nullptr, nullptr);
        ShellSetPref(SHELLPREF_LARGEBUTTONS, large);
        if (result == 1703) EnableMenus(open);
    }
    ProtApplyAllRights();
    SetAssistedEllipses();
}

LRESULT CALLBACK MainWndProc(HWND window, UINT msg, WPARAM wp, LPARAM lp)
{
    return GxProcGuard("MainWndProc", LRESULT(0), [&] { return Dispatch(window, msg, wp, lp); });
}

// The menu-command dispatch: each command id to its action. A command known
// to the command table and disabled there is dropped (a stale tool-bar click
// or accelerator); an id without an action goes down the fallback chain.
#include "tradeshell/dispatch.h"

#include "gxtk/bars/outlook.h"
#include "gxtk/bars/palette.h"
#include "gxtk/base/message.h"
#include "gxtk/base/procguard.h"
#include "gxtk/commands/cmdstate.h"
#include "gxtk/commands/menu.h"
#include "gxtk/commands/menumodel.h"
#include "gxtk/commands/winlist.h"
#include "gxtk/db/prints/deferred.h"
#include "gxtk/db/reports/reportlist.h"
#include "gxtk/db/rights/rights.h"
#include "gxtk/db/rights/rightswindow.h"
#include "gxtk/db/sysinfo/sysconf.h"
#include "gxtk/files/help.h"
#include "gxtk/messages.h"
#include "gxtk/toolkit.h"
#include "gxtk/window/windesk.h"
#include "tradeitems/cardopen.h"
#include "tradeitems/listwindow.h"
#include "tradeshell/companion.h"
#include "tradeshell/handlers.h"
#include "tradeshell/module.h"
#include "tradeshell/registry.h"
#include "tradeshell/shellhooks.h"
#include "tradeshell/smallfuncs.h"
#include "tradeshell/statusbar.h"
#include "tradeshell/winops.h"
#include "tradestate/databases.h"
#include "tradestate/installation.h"
#include "tradestate/session.h"
#include "vodex/intf/vodexintf.h"

namespace {

using ACTION = void (*)(HWND window, WORD id, LPARAM lp);

// The commercial file's rights: resource, users' and rights' files and indexes.
constexpr uint16_t kRightsResource = 2010;
constexpr int16_t kFileUsers = 43, kFileRights = 44, kIndexUsers = 169, kIndexRights = 170;

struct COMMANDROW {
    WORD first, last;
    ACTION action;
    bool (*available)(); // null: always
};

void ToActiveScreen(HWND, WORD id, LPARAM)
{
    if (HWND active = WinGetDeskActive()) WinSendCommand(active, id);
}

void ToFocus(HWND window, WORD id, LPARAM)
{
    HWND focus = GetFocus();
    switch (id) {
    case 33281:
        SendMessageA(focus ? focus : window, EM_UNDO, 0, 0);
        break;
    case 33283:
        if (focus) SendMessageA(focus, WM_CUT, 0, 0);
        break;
    case 33284:
        if (focus) SendMessageA(focus, WM_COPY, 0, 0);
        break;
    case 33285:
        if (focus) SendMessageA(focus, WM_PASTE, 0, 0);
        break;
    default:
        if (focus) SendMessageA(focus, WM_CLEAR, 0, 0);
        break;
    }
}

void ActiveScreenCommand(HWND, WORD id, LPARAM)
{
    CmdActiveScreenCommand(id);
}

void Search(HWND, WORD, LPARAM)
{
    if (HWND active = WinGetDeskActive()) SendMessageA(active, 1600, 0, 0);
}

void Quit(HWND window, WORD, LPARAM lp)
{
    // The window that sent the command closes; from the menu, the program.
    HWND sender = reinterpret_cast<HWND>(lp);
    PostMessageA(sender && IsWindow(sender) ? sender : window, WM_CLOSE, 0, 0);
}

void RightsWindow(HWND, WORD, LPARAM)
{
    // The commercial file's users and rights; the access mode stays fixed
    // where the installation fixes it. The window shows its own failures.
    if (!ShellCommercialOpen()) return;
    ProtOpenWindow(nullptr, kRightsResource, CommercialDbHandle, kFileUsers, kFileRights, kIndexUsers,
                   kIndexRights, InstallationFlags.access != 0);
}

void MessageWindow(HWND, WORD, LPARAM)
{
    SysConfOpen();
}

void RunDeferred(HWND window, WORD, LPARAM)
{
    DeferredPrintRun(window);
    AppRefreshMenus();
}

void WindowList(HWND, WORD, LPARAM)
{
    WinListChooseMore();
}

void ArrangeScreens(HWND window, WORD, LPARAM)
{
    if (!WinQueryCloseActive()) return;
    ShowWindow(window, SW_MAXIMIZE);
    WinArrangeDesk(TRUE);
}

void ToolBars(HWND, WORD, LPARAM)
{
    if (auto* m = dynamic_cast<CVAKOMODULE*>(GXCore::CMODULE::GetModule())) m->OnBarRequest(151, 0);
}

void Preferences(HWND, WORD, LPARAM)
{
    if (WinQueryCloseActive()) ShellHooks().preferencesDialog();
}

void ToggleAssisted(HWND, WORD, LPARAM)
{
    long on = ShellPref(SHELLPREF_ASSISTED) ? 0 : 1;
    ShellSetPref(SHELLPREF_ASSISTED, on);
    MenuCheckCommand(kCmdAssisted, on != 0);
    SetAssistedEllipses();
}

// The document windows keep their layout in the settings store: they close
// before the store they use is left.
void CloseDocumentWindows()
{
    for (int16_t id : {10500, 10700, 10780}) WinCloseAll(id, FALSE);
}

void SwitchSettingsStore(HWND, WORD, LPARAM)
{
    CloseDocumentWindows();
    SettingsSetStoreMode(SettingsGetStoreMode() ? 0 : 1);
    ProtApplyAllRights();
    CheckSettingsSwitches();
    SetAssistedEllipses();
}

void SwitchSecondSettings(HWND, WORD, LPARAM)
{
    if (SettingsGetStoreMode() == 0) CloseDocumentWindows();
    SettingsSetSecondSwitch(SettingsSecondSwitch() ? 0 : 1);
    ProtApplyAllRights();
    CheckSettingsSwitches();
    SetAssistedEllipses();
}

void PollNow(HWND, WORD, LPARAM)
{
    while (VX_Poll(-1) == 0) {
    }
}

void OutlookBar(HWND, WORD, LPARAM)
{
    BOOL show = !OutbIsShown();
    OutbShow(show);
    MenuCheckCommand(kCmdOutlookBar, show);
}

void HelpContentsCmd(HWND, WORD, LPARAM)
{
    HelpContents();
}

void Manual(HWND, WORD, LPARAM)
{
    if (short code = ManualOpen()) MsgShow(nullptr, code, IDMT_SHELL);
}

void Notepad(HWND, WORD, LPARAM)
{
    CmdOpenNotepad();
}

void About(HWND, WORD, LPARAM)
{
    CmdAbout();
}

void EquivalenceDisplay(HWND, WORD, LPARAM)
{
    EquivDisplayFlag = EquivDisplayFlag ? 0 : 1;
    MenuCheckCommand(kCmdEquivalence, EquivDisplayFlag != 0);
    PaletteCheckCommand(kCmdEquivalence, EquivDisplayFlag != 0);
    BroadcastScreenMessage();
    ShowCurrencyStatus();
}

void CurrencyInfo(HWND, WORD, LPARAM)
{
    CmdCurrencyInfo();
}

void NewCompany(HWND, WORD, LPARAM)
{
    ShellHooks().newCompanyFile();
}

void OpenCompany(HWND, WORD, LPARAM)
{
    ShellHooks().openCompanyFile();
}

void CloseCompany(HWND, WORD, LPARAM)
{
    CmdCloseCompanyFile();
}

void ReportListEditor(HWND window, WORD, LPARAM)
{
    ReportListDialog(window);
}

void ItemList(HWND, WORD, LPARAM)
{
    ArticleListOpen();
}

void NewItem(HWND, WORD, LPARAM)
{
    ArticleOpenCard({0, 1});
}

void Companion(HWND, WORD id, LPARAM)
{
    CmdLaunchCompanion(id);
}

bool HasItemCard()
{
    return ItemCardAvailable();
}

bool HasNewCompany()
{
    return ShellHooks().newCompanyFile != nullptr;
}
bool HasOpenCompany()
{
    return ShellHooks().openCompanyFile != nullptr;
}
bool HasCloseCompany()
{
    return ShellHooks().closeCompany != nullptr;
}
bool HasPreferences()
{
    return ShellHooks().preferencesDialog != nullptr;
}

// Commands whose action this program has. A command of a screen or
// processing not built here has no row: it stays disabled.
const COMMANDROW Rows[] = {
    {97, 97, WindowList, nullptr},
    {98, 99, ToActiveScreen, nullptr},
    {150, 155, ActiveScreenCommand, nullptr},
    {158, 167, ActiveScreenCommand, nullptr},
    // Commands of the screens themselves, passed to the active one.
    {2201, 2202, ToActiveScreen, nullptr},
    {4411, 4411, ToActiveScreen, nullptr},
    {4967, 4967, ToActiveScreen, nullptr},
    {5100, 5100, ToActiveScreen, nullptr},
    {9312, 9312, ToActiveScreen, nullptr},
    {9410, 9410, ToActiveScreen, nullptr},
    {9542, 9542, ToActiveScreen, nullptr},
    {9553, 9554, ToActiveScreen, nullptr},
    {10281, 10287, ToActiveScreen, nullptr},
    {10746, 10748, ToActiveScreen, nullptr},
    {10777, 10777, ToActiveScreen, nullptr},
    {11240, 11240, ToActiveScreen, nullptr},
    {11536, 11537, ToActiveScreen, nullptr},
    {11778, 11778, ToActiveScreen, nullptr},
    {11891, 11891, ToActiveScreen, nullptr},
    {11978, 11978, ToActiveScreen, nullptr},
    {13051, 13051, ToActiveScreen, nullptr},
    {13575, 13575, ToActiveScreen, nullptr},
    {13591, 13591, ToActiveScreen, nullptr},
    {16019, 16019, ToActiveScreen, nullptr},
    {16081, 16081, ToActiveScreen, nullptr},
    {16182, 16182, ToActiveScreen, nullptr},
    {19561, 19561, ToActiveScreen, nullptr},
    {19851, 19853, ToActiveScreen, nullptr},
    {20761, 20763, ToActiveScreen, nullptr},
    {21211, 21213, ToActiveScreen, nullptr},
    {21391, 21391, ToActiveScreen, nullptr},
    {24050, 24051, ToActiveScreen, nullptr},
    {32769, 32769, HelpContentsCmd, nullptr},
    {32773, 32773, About, nullptr},
    {32777, 32777, Manual, nullptr},
    {33025, 33025, NewCompany, HasNewCompany},
    {33026, 33026, OpenCompany, HasOpenCompany},
    {33027, 33027, CloseCompany, HasCloseCompany},
    {30030, 30030, NewItem, HasItemCard},
    {33031, 33031, RightsWindow, nullptr},
    {33035, 33035, RunDeferred, nullptr},
    {33037, 33037, Quit, nullptr},
    {33038, 33038, MessageWindow, nullptr},
    {33281, 33281, ToFocus, nullptr},
    {33283, 33286, ToFocus, nullptr},
    {33288, 33288, Search, nullptr},
    {33291, 33291, EquivalenceDisplay, nullptr},
    {33292, 33292, CurrencyInfo, nullptr},
    {33293, 33293, Notepad, nullptr},
    {33793, 33793, ArrangeScreens, nullptr},
    {33794, 33794, ToolBars, nullptr},
    {33538, 33538, ItemList, nullptr},
    {33795, 33795, Preferences, HasPreferences},
    {33797, 33797, ToggleAssisted, nullptr},
    {33798, 33798, PollNow, nullptr},
    {33799, 33799, OutlookBar, nullptr},
    {33800, 33800, SwitchSettingsStore, nullptr},
    {33801, 33801, SwitchSecondSettings, nullptr},
    {34069, 34069, Companion, nullptr},
    {34074, 34075, Companion, nullptr},
    {34077, 34077, Companion, nullptr},
    {36625, 36625, ReportListEditor, nullptr},
};

const COMMANDROW* Find(WORD id)
{
    for (const auto& r : Rows)
        if (id >= r.first && id <= r.last) return &r;
    return nullptr;
}

// A companion's command acts only while its program is installed: the menus
// lose it otherwise, and a stray id must not close the company.
bool Available(const COMMANDROW& r, WORD id)
{
    return (!r.available || r.available()) && (r.action != Companion || CompanionCommandInstalled(id));
}

void Fallback(WORD id)
{
    // Each matching step runs; a failure ends the chain without a word.
    GXCore::Boundary([&] {
        HWND main = ModGetMainWindow();
        if (IsReportCommand(id)) RunReportCommand(main, id);
        if (IsRecentFileCommand(id)) FailCbErr(MenuRunShortcut(id));
        if (HWND w = WinListWindowOfCommand(id)) WinActivate(w);
    });
}

} // namespace

bool CommandIsBuilt(WORD id) noexcept
{
    const COMMANDROW* r = Find(id);
    return r && Available(*r, id);
}

LRESULT AppDoMenuCommand(HWND window, WPARAM wp, LPARAM lp)
{
    WORD id = LOWORD(wp);
    if (CmdIsKnown(id) && !CmdIsEnabled(id)) return 1;
    const COMMANDROW* r = Find(id);
    if (r && Available(*r, id)) {
        // The handlers show their own failures; what escapes them is logged.
        GxProcGuard("AppDoMenuCommand", [&] { r->action(window, id, lp); });
        return 1;
    }
    Fallback(id);
    return 1;
}

void AppRefreshMenus()
{
    const bool waiting = DeferredPrintCount() > 0;
    CmdEnable(kCmdRunDeferred, waiting);
    StatusSetQueueIcon(waiting ? 1 : 0);
}

void CheckSettingsSwitches() noexcept
{
    MenuCheckCommand(kCmdSettingsStore, SettingsGetStoreMode() != 0);
    MenuCheckCommand(kCmdSecondSwitch, SettingsSecondSwitch() != 0);
}

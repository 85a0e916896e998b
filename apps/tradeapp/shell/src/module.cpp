// tradeapp's module: the steps it adds to the module base's start-up and
// shutdown (order in tradeshell/module.h).
#include "tradeshell/module.h"

#include <cstring>

#include "cialrules/cialdatabase.h"
#include "cptarules/cptadatabase.h"
#include "gxcore/boundary.h"
#include "gxtk/bars/outlook.h"
#include "gxtk/base/message.h"
#include "gxtk/base/ressearch.h"
#include "gxtk/base/restext.h"
#include "gxtk/commands/menu.h"
#include "gxtk/controls/pict.h"
#include "gxtk/db/paramfmt/paramfmtwindow.h"
#include "gxtk/db/prints/deferred.h"
#include "gxtk/db/reports/reportlist.h"
#include "gxtk/db/sysinfo/toolkitwindows.h"
#include "gxtk/db/trace/trace.h"
#include "gxtk/files/filereg.h"
#include "gxtk/files/help.h"
#include "gxtk/settings/settings.h"
#include "gxtk/toolkit.h"
#include "gxtk/window/busy.h"
#include "gxtk/window/windesk.h"
#include "gxtk/window/winstate.h"
#include "tradeshell/company.h"
#include "tradeshell/dispatch.h"
#include "tradeshell/eurocalc.h"
#include "tradeshell/mainwnd.h"
#include "tradeshell/registry.h"
#include "tradeshell/shellhooks.h"
#include "tradeshell/winops.h"
#include "tradestate/databases.h"
#include "vodex/files/vxfile.h"
#include "vodex/intf/vodexintf.h"

namespace {

// The selection windows' host catalogue number.
constexpr int16_t kSelectionBase = 1800;
// First command id of the user's report list.
constexpr WORD kReportListFirst = 36625;
// The creator code of the program's files, "VAKO".
constexpr uint32_t kCreatorVako = (uint32_t('V') << 24) | (uint32_t('A') << 16) | (uint32_t('K') << 8) | 'O';

std::string Text(short id)
{
    char buf[kResTextSize];
    ResGetString(static_cast<unsigned short>(id), buf);
    return buf;
}

} // namespace

CVAKOMODULE* VakoGetModule()
{
    return GXCore::CSINGLETON<CVAKOMODULE>::Instance();
}

CVAKOMODULE::CVAKOMODULE() = default;

CVAKOMODULE::~CVAKOMODULE()
{
    if (m_resources) FreeLibrary(m_resources);
}

bool CVAKOMODULE::IsScheduledCommandLine(const char* commandLine) noexcept
{
    return commandLine && commandLine[0] == '-' && (commandLine[1] == 't' || commandLine[1] == 'T');
}

int CVAKOMODULE::Run(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show)
{
    // The program's texts, menus and bars are in its resource module, which
    // must be searched before the base reads the module's name.
    char path[MAX_PATH];
    DWORD n = GetModuleFileNameA(instance, path, MAX_PATH);
    while (n > 0 && path[n - 1] != '\\' && path[n - 1] != '/') --n;
    path[n] = '\0';
    strncat(path, "traderes.dll", MAX_PATH - strlen(path) - 1);
    m_resources = LoadLibraryA(path);
    if (m_resources && ResModuleListInit() == 0) {
        ResModuleAdd(m_resources);
        KeepResourceModule(m_resources);
    }
    return CMODULEGUI::Run(instance, previous, commandLine, show);
}

void CVAKOMODULE::PreInit()
{
    FailCbErr(ToolkitWindowsRegister());
    FileSetApplName(Text(IDS_PRODUCT).c_str());
    FileSetApplCompany(Text(IDS_MAKER).c_str());
    FailCbErr(FmtRegisterWindows(kSelectionBase));
    FailCbErr(DeferredPrintCreate());
    FailCbErr(PictRegister());
    FailCbErr(TraceWndRegister());
    FailFALSE(WinFileRegInit());
    FailCbErr(ReportListInit(kReportListFirst));
    m_preInitDone = true;
    ScheduledRunFlag = IsScheduledCommandLine(GetCmdLine()) ? 1 : 0;
    // A scheduled run shows nothing, asks no other instance and runs no loop.
    ModNoInterface = ScheduledRunFlag ? 1 : 0;
}

void CVAKOMODULE::InitPreferences()
{
    if (auto f = ShellHooks().loadPreferences) f();
}

void CVAKOMODULE::ExitPreferences()
{
    if (auto f = ShellHooks().savePreferences) f();
}

void CVAKOMODULE::InitSettings()
{
    std::string key = Text(IDS_PROGRAMKEY);
    PaletteLoad(key.c_str());
    ShortcutsLoad(key.c_str());
}

void CVAKOMODULE::ExitSettings()
{
    std::string key = Text(IDS_PROGRAMKEY);
    PaletteSave(key.c_str());
    ShortcutsSave(key.c_str());
}

void CVAKOMODULE::RegisterMainClass()
{
    WNDCLASSA wc{};
    wc.style = 0;
    wc.lpfnWndProc = MainWndProc;
    wc.hInstance = GetInstanceHandle();
    wc.hIcon = LoadIconA(GetResourceModule() ? GetResourceModule() : GetInstanceHandle(),
                         MAKEINTRESOURCEA(IDI_MAIN));
    wc.hCursor = nullptr;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
    wc.lpszClassName = GetMainClassName();
    if (!RegisterClassA(&wc)) Fail(1, 0);
}

HWND CVAKOMODULE::CreateMainWindow()
{
    // The placement's subkey is the settings store's own.
    std::string key = Text(IDS_PROGRAMKEY);
    int showCmd = m_show;
    RECT r{};
    SettingsReadMainPlacement(key.c_str(), &showCmd, &r);
    if (m_show == SW_SHOWNORMAL && showCmd) m_show = showCmd;
    int x = r.left, y = r.top, w = r.right - r.left, h = r.bottom - r.top;
    if (w <= 0 || h <= 0) x = y = w = h = CW_USEDEFAULT;
    std::string title = Text(IDS_MAINTITLE);
    HWND main = CreateWindowExA(0, GetMainClassName(), title.c_str(), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                                x, y, w, h, nullptr, nullptr, GetInstanceHandle(), nullptr);
    FailNull(main);
    return main;
}

void CVAKOMODULE::InitMainMenu()
{
    HMENU menu = LoadMenuA(GetResourceModule(), MAKEINTRESOURCEA(IDM_MAIN));
    FailNull(menu);
    SetMenu(m_mainWindow, menu);
    ReportMenuInsert();
}

short CVAKOMODULE::EngineCacheSize() noexcept
{
    DWORD cache = 0;
    if (!SettingsGetEngineCache(&cache) || cache == 0 || cache > 16000) cache = 50;
    return static_cast<short>(cache * 2);
}

void CVAKOMODULE::InitEngine()
{
    std::string appl = Text(IDS_ENGINEAPPL);
    FailCbErr(VX_Init(EngineCallback, EngineCacheSize(), appl.c_str(), VX_INTF_VERSION));
    m_engineStarted = true;
    // How this installation reaches its company files, for the whole run: the
    // engine's default back-end (local files unless the machine names one).
    const short implementation = VX_GetDefaultImplementation();
    InstallationFlags = INSTALLATIONFLAGS{};
    InstallationFlags.sqlServer = implementation == VXACCES_SQLSERVER ? 1 : 0;
    InstallationFlags.engineServer =
        implementation == VXACCES_PIPE || implementation == VXACCES_TCP || implementation == VXACCES_SPX ? 1
                                                                                                         : 0;
    // The Internet handle and the service tickets are left out: no ticket
    // client is installed, so the online-services commands stay disabled.
}

void CVAKOMODULE::InitLast()
{
    // InitCommands.
    PruneMenus();
    ReportMenuEnable(FALSE);
    MenuCheckCommand(kCmdOutlookBar, OutbIsShown());
    MenuCheckCommand(kCmdAssisted, ShellPref(SHELLPREF_ASSISTED) != 0);
    CheckSettingsSwitches();
    AppDisableDatabaseCommands();
    RegisterWindows();
    EnableMenus(0);
}

void CVAKOMODULE::Start()
{
    VX_SetCreator(kCreatorVako);
    HelpSetFile(Text(IDS_HELPFILE).c_str());
    ManualSetPath(Text(IDS_DOCFOLDER).c_str(), Text(IDS_DOCFILE).c_str());
    long seconds = ShellPref(SHELLPREF_POLLSECONDS);
    if (seconds <= 0) seconds = 5;
    SetTimer(m_mainWindow, kTimerPoll, static_cast<UINT>(seconds * 1000), nullptr);
    if (auto f = ShellHooks().layoutStatusBar) f(m_mainWindow);
    AppRefreshMenus();
    SetAssistedEllipses();
}

void CVAKOMODULE::MessageLoop()
{
    if (!ScheduledRunFlag) {
        CMODULEGUI::MessageLoop();
        return;
    }
    // The scheduled work ran with the command line: the run goes straight to
    // its shutdown, without the window that was never shown, and the quit
    // request of its destruction is no loop's.
    ModQuitting = 1;
    DestroyMainWindow();
    MSG msg;
    while (PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
}

int CVAKOMODULE::CanQuit()
{
    if (ShellCommercialOpen())
        if (auto f = ShellHooks().writeWorkspace) f();
    if (BusyGetWindow()) return 0;
    if (!WinQueryCloseActive()) return 0;
    if (!WinCloseAll(0, TRUE)) return 0;
    if (!DeferredPrintClear()) return 0;
    AppRefreshMenus();
    if (m_mainWindow) SettingsSaveMainPlacement(Text(IDS_PROGRAMKEY).c_str());
    return 1;
}

void CVAKOMODULE::CloseData()
{
    // Each step runs whatever the others did: the data must be let go.
    GXCore::Boundary([] {
        if (AccountingDatabase().IsOpen()) CloseBaseQuietly(AccountingDatabase());
        if (CommercialDatabase().IsOpen()) CloseBaseQuietly(CommercialDatabase());
        CommercialDatabase().DetachCptaBase();
    });
    if (m_mainWindow) {
        KillTimer(m_mainWindow, kTimerPoll);
        KillTimer(m_mainWindow, kTimerCommunication);
    }
    GXCore::Boundary([] { CloseWindows(); });
    EuroCalcRelease();
}

void CVAKOMODULE::End()
{
    if (!m_preInitDone) return;
    m_preInitDone = false;
    FmtUnregisterWindows();
    ToolkitWindowsUnregister();
    WinFileRegFree();
    if (m_engineStarted) VX_End();
    m_engineStarted = false;
    PictUnregister();
    DeferredPrintFree();
    TraceWndUnregister();
    ReportListFree();
    // The class goes with the module, so that a later module of the same
    // process (a test) registers it again.
    UnregisterClassA(GetMainClassName(), GetInstanceHandle());
}

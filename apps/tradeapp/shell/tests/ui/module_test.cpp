// The program's module run whole under the test display: start-up with
// its menus and bars, commands by their state, a scheduled start, the
// engine's cache setting, and the way out.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "cial/f_article.h"
#include "cial/f_famille.h"
#include "cialrules/cialdatabase.h"
#include "gxcore/module.h"
#include "gxtest/boxwatch.h"
#include "gxtest/gui.h"
#include "gxtest/shot.h"
#include "gxtk/base/ressearch.h"
#include "gxtk/commands/cmdstate.h"
#include "gxtk/list/list.h"
#include "gxtk/messages.h"
#include "gxtk/text/dates.h"
#include "gxtk/toolkit.h"
#include "gxtk/window/wincreate.h"
#include "gxtk/window/windesk.h"
#include "gxtk/window/winstate.h"
#include "recordtest.h"
#include "tradehk/cptadatabase.h"
#include "tradeshell/company.h"
#include "tradeshell/companyhooks.h"
#include "tradeshell/dispatch.h"
#include "tradeshell/module.h"
#include "tradeshell/shellhooks.h"
#include "tradestate/databases.h"

namespace {

// What the company hooks saw during a run.
int OpenCalls = 0, CloseCalls = 0;

SHELLHOOKS CountingHooks()
{
    SHELLHOOKS h{};
    h.openCompanyFile = [] { ++OpenCalls; };
    h.closeCompany = [] {
        ++CloseCalls;
        return true;
    };
    return h;
}

// The work runs once the loop has started; the module is then asked to quit.
std::function<void(HWND)> WhileRunning;

void CALLBACK AfterStart(HWND, UINT, UINT_PTR timer, DWORD)
{
    KillTimer(nullptr, timer);
    HWND main = ModGetMainWindow();
    if (WhileRunning) WhileRunning(main);
    if (main) PostMessageA(main, WM_CLOSE, 0, 0);
}

int RunProgram(const char* commandLine)
{
    SetTimer(nullptr, 0, 300, AfterStart);
    return VakoGetModule()->Run(GetModuleHandleA(nullptr), nullptr, const_cast<char*>(commandLine),
                                SW_SHOWNORMAL);
}

class ProgramRun : public gxtest::GuiTest {
protected:
    void SetUp() override
    {
        OpenCalls = CloseCalls = 0;
        ShellSetHooks(CountingHooks());
    }
    void TearDown() override
    {
        WhileRunning = nullptr;
        ShellSetHooks(SHELLHOOKS{});
        gxtest::GuiTest::TearDown();
    }
};

TEST_F(ProgramRun, StartsWithItsMenuAndBarsAndClosesCleanly)
{
    std::string title;
    bool menu = false;
    WhileRunning = [&](HWND main) {
        ASSERT_TRUE(main);
        char text[256] = "";
        GetWindowTextA(main, text, sizeof text);
        title = text;
        menu = GetMenu(main) != nullptr;
        gxtest::Pump(200);
        gxtest::Shot(main, "main");
    };
    EXPECT_EQ(0, RunProgram(""));
    EXPECT_EQ("Gestion commerciale", title);
    EXPECT_TRUE(menu);
    EXPECT_EQ(0, ScheduledRunFlag);
    // Run deleted the module and the main window is gone.
    EXPECT_EQ(nullptr, GXCore::CMODULE::GetModule());
    EXPECT_EQ(nullptr, ModGetMainWindow());
    // The end closes the databases quietly, not through the close command.
    EXPECT_EQ(0, CloseCalls);
}

TEST_F(ProgramRun, ADisabledCommandsClickDoesNothing)
{
    bool closeEnabled = true, openEnabled = false;
    WhileRunning = [&](HWND main) {
        closeEnabled = CmdIsEnabled(kCmdCloseCompany) != 0;
        openEnabled = CmdIsEnabled(kCmdOpenCompany) != 0;
        // A tool-bar click and a menu pick arrive the same way.
        SendMessageA(main, WM_COMMAND, kCmdCloseCompany, 0);
        SendMessageA(main, WM_COMMAND, MAKEWPARAM(kCmdOpenCompany, 0), 0);
        // A command of a screen not built here stays disabled.
        EXPECT_FALSE(CmdIsEnabled(33538));
        EXPECT_FALSE(CmdIsEnabled(34049));
        EXPECT_FALSE(CmdIsEnabled(33291)); // no company: no equivalence display
        EXPECT_TRUE(CmdIsEnabled(kCmdAbout));
    };
    EXPECT_EQ(0, RunProgram(""));
    EXPECT_FALSE(closeEnabled);
    EXPECT_TRUE(openEnabled);
    EXPECT_EQ(1, OpenCalls);
    // The disabled click closed nothing.
    EXPECT_EQ(0, CloseCalls);
}

// A screen that refuses to be left while asked to.
bool Refuses = false;
LRESULT CALLBACK RefusingScreen(HWND, UINT msg, WPARAM, LPARAM)
{
    return msg == GXM_QUERYCLOSE && Refuses ? 1 : 0;
}

TEST_F(ProgramRun, MinimisingWaitsForTheActiveScreen)
{
    bool iconicWhileRefused = true, iconicAfter = false;
    WhileRunning = [&](HWND main) {
        ASSERT_EQ(0, WinRegisterProc(9800, RefusingScreen));
        HWND screen = WinOpen(9800, 9800, 0, 0, FALSE);
        ASSERT_TRUE(screen);
        gxtest::Pump(50);
        Refuses = true;
        SendMessageA(main, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        gxtest::Pump(50);
        iconicWhileRefused = IsIconic(main) != 0;
        Refuses = false;
        SendMessageA(main, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        gxtest::Pump(50);
        iconicAfter = IsIconic(main) != 0;
        ShowWindow(main, SW_RESTORE);
        WinClose(screen);
        WinUnregisterProc(9800);
    };
    EXPECT_EQ(0, RunProgram(""));
    EXPECT_FALSE(iconicWhileRefused);
    EXPECT_TRUE(iconicAfter);
}

TEST_F(ProgramRun, AScheduledStartShowsNothingAndRunsNoLoop)
{
    bool reached = false;
    WhileRunning = [&](HWND main) { reached = main != nullptr; };
    EXPECT_EQ(0, RunProgram("-T 3 a.vdr b.qcx"));
    EXPECT_EQ(1, ScheduledRunFlag);
    gxtest::Pump(400);
    EXPECT_FALSE(reached); // the main window was gone before the timer fired
    WhileRunning = nullptr;
    // Nothing is left for a later loop of this thread.
    MSG msg;
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE));
}

TEST(ScheduledCommandLine, OnlyALeadingDashTCounts)
{
    struct Case {
        const char* line;
        bool scheduled;
    } cases[] = {{"-t 3 a b", true}, {"-T 3 a b", true}, {"a.vdr -t 3", false}, {"", false},
                 {"-u", false},      {"t", false},       {"-", false},          {nullptr, false}};
    for (const auto& c : cases)
        EXPECT_EQ(c.scheduled, CVAKOMODULE::IsScheduledCommandLine(c.line)) << (c.line ? c.line : "(null)");
}

TEST_F(ProgramRun, TheItemListCommandOpensTheItemList)
{
    InstallCompanyHooks();
    const std::string cial = vxmodeltest::WorkPath("shell_work", "itemlist_cial.vdr"),
                      cpta = vxmodeltest::WorkPath("shell_work", "itemlist_cpta.qcx");
    HWND list = nullptr;
    long rows = -1;
    bool enabledBefore = true, enabledOpen = false;
    WhileRunning = [&](HWND main) {
        enabledBefore = CmdIsEnabled(33538) != 0;
        DeleteFileA(cial.c_str());
        DeleteFileA(cpta.c_str());
        ASSERT_EQ(1, CreateCommercialFile(cial.c_str(), 409600, 1));
        ASSERT_EQ(1,
                  CreateCptaDatabaseWith(cpta.c_str(), 400, CptaDefaultInitValues(DateMake(15, 3, 2003), 1)));
        ASSERT_TRUE(OpenCompanyFile(cial.c_str(), 1, nullptr, nullptr, 1));
        ASSERT_TRUE(OpenCptaDatabase(cpta.c_str(), 1, nullptr, nullptr, 1));
        AppOnFileOpened(1);
        CIAL::CFFAMILLE family(&CommercialDatabase());
        family.SetFA_CodeFamille("FAM");
        family.SetFA_Intitule("Famille");
        family.Write();
        for (const char* reference : {"ALPHA", "BETA"}) {
            CIAL::CFARTICLE item(&CommercialDatabase());
            item.SetAR_Ref(reference);
            item.SetAR_Design(reference);
            item.SetFA_CodeFamille("FAM");
            item.Write();
        }
        enabledOpen = CmdIsEnabled(33538) != 0;
        // The menu's pick arrives as the command.
        SendMessageA(main, WM_COMMAND, 33538, 0);
        gxtest::Pump(50);
        list = WinFindById(4401);
        if (list) {
            rows = ListGetRowCount(GetDlgItem(list, 4402));
            gxtest::Shot(main, "itemlist_by_command");
        }
    };
    EXPECT_EQ(0, RunProgram(""));
    EXPECT_FALSE(enabledBefore);
    EXPECT_TRUE(enabledOpen);
    EXPECT_TRUE(list);
    EXPECT_EQ(2, rows);
}

// The engine's cache: twice the machine's "Cache" value, 50 without it.
TEST(EngineCache, TwiceTheSettingOrTheDefault)
{
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\Quor\\Vodex", 0, nullptr, 0,
                                             KEY_ALL_ACCESS, nullptr, &key, nullptr));
    DWORD saved = 0, size = sizeof saved, type = 0;
    bool had = RegQueryValueExA(key, "Cache", nullptr, &type, reinterpret_cast<BYTE*>(&saved), &size) ==
               ERROR_SUCCESS;
    RegDeleteValueA(key, "Cache");
    // The toolkit's texts name the key.
    ResModuleListInit();
    ResModuleAdd(GetModuleHandleA(nullptr));
    EXPECT_EQ(100, CVAKOMODULE::EngineCacheSize());
    DWORD eighty = 80;
    RegSetValueExA(key, "Cache", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&eighty), sizeof eighty);
    EXPECT_EQ(160, CVAKOMODULE::EngineCacheSize());
    ResModuleListFree();
    if (had)
        RegSetValueExA(key, "Cache", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&saved), sizeof saved);
    else
        RegDeleteValueA(key, "Cache");
    RegCloseKey(key);
}

} // namespace

// The module life cycle, driven through a test module standing in for an
// application: order of the hooks, undo of a failed start, the loop's end.
#include <algorithm>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <ole2.h>

#include "gxcore/errcodes.h"
#include "gxmod/modulegui.h"
#include "gxtest/boxwatch.h"
#include "gxtk/base/procguard.h"
#include "gxtk/base/ressearch.h"
#include "gxtk/toolkit.h"

using namespace GXCore::ErrCodes;

namespace {

constexpr UINT WM_TEST_QUIT = WM_APP + 1, WM_TEST_ENDSESSION = WM_APP + 2;

struct Config {
    bool nullMainWindow = false;
    bool failStart = false;
    bool noInterface = false;
    int refuseQuit = 0; // CanQuit refusals before it accepts
    bool postQuit = true;
    bool endSession = false; // the session ends while the loop runs
    bool failEnd = false;
};

std::vector<std::string> Log;
bool MainShownAtStart = false;

class TestModule : public RAZOdiz::CMODULEGUI {
public:
    explicit TestModule(Config c) : m_cfg(c) {}
    ~TestModule() override { Log.push_back("~"); }

    short GetClassNameId() override { return 9290; }
    void PreInit() override
    {
        Log.push_back("PreInit");
        if (m_cfg.noInterface) ModNoInterface = 1;
    }
    void Start() override
    {
        Log.push_back("Start");
        if (m_cfg.failStart) Fail(GXERR_EOF, 9);
        MainShownAtStart = IsWindowVisible(GetMainWindow()) != 0;
    }
    void End() override
    {
        Log.push_back("End");
        if (m_cfg.failEnd) Fail(GXERR_EOF, 9);
    }
    void CloseData() override { Log.push_back("CloseData"); }
    int CanQuit() override
    {
        Log.push_back("CanQuit");
        return m_cfg.refuseQuit-- > 0 ? 0 : 1;
    }
    int Terminate() override
    {
        Log.push_back("Terminate");
        return CMODULEGUI::Terminate();
    }
    void BeforeExit() override { Log.push_back("BeforeExit"); }
    void InitEarly() override { Log.push_back("InitEarly"); }
    void InitLibraries() override { Log.push_back("InitLibraries"); }
    void StartPrint() override { Log.push_back("StartPrint"); }
    void StopPrint() override { Log.push_back("StopPrint"); }
    void InitPreferences() override { Log.push_back("InitPreferences"); }
    void InitSettings() override { Log.push_back("InitSettings"); }
    void InitMainMenu() override { Log.push_back("InitMainMenu"); }
    void InitEngine() override { Log.push_back("InitEngine"); }
    void InitServices() override { Log.push_back("InitServices"); }
    void InitToolBars() override { Log.push_back("InitToolBars"); }
    void InitLast() override
    {
        Log.push_back("InitLast");
        if (m_cfg.endSession)
            PostMessageA(GetMainWindow(), WM_TEST_ENDSESSION, 0, 0);
        else if (m_cfg.postQuit)
            PostMessageA(GetMainWindow(), WM_TEST_QUIT, 0, 0);
    }
    void ExitPreferences() override { Log.push_back("ExitPreferences"); }
    void ExitSettings() override { Log.push_back("ExitSettings"); }
    void ExitLate() override { Log.push_back("ExitLate"); }
    void RegisterMainClass() override
    {
        Log.push_back("RegisterMainClass");
        WNDCLASSA wc{};
        wc.lpfnWndProc = FrameProc;
        wc.hInstance = GetInstanceHandle();
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        wc.lpszClassName = GetMainClassName();
        RegisterClassA(&wc);
    }
    HWND CreateMainWindow() override
    {
        Log.push_back("CreateMainWindow");
        if (m_cfg.nullMainWindow) return nullptr;
        return CreateWindowExA(0, GetMainClassName(), "test", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480, nullptr,
                               nullptr, GetInstanceHandle(), nullptr);
    }

private:
    static LRESULT FrameProcWork(HWND h, UINT msg, WPARAM wp, LPARAM lp)
    {
        if (msg == WM_TEST_ENDSESSION) {
            auto* m = CMODULEGUI::GetModuleGUI();
            SendMessageA(h, WM_ENDSESSION, TRUE, 0);
            Log.push_back(CMODULEGUI::GetModuleGUI() == m ? "module kept" : "module gone");
            PostMessageA(h, WM_TEST_QUIT, 0, 0);
            return 0;
        }
        if (msg == WM_TEST_QUIT) {
            auto* m = CMODULEGUI::GetModuleGUI();
            if (!m->Quit()) {
                Log.push_back(IsWindow(h) ? "refused, window kept" : "refused, window gone");
                PostMessageA(h, WM_TEST_QUIT, 0, 0);
            }
            return 0;
        }
        return AppFrameWndProc(h, msg, wp, lp);
    }

    static LRESULT CALLBACK FrameProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
    {
        return GxProcGuard("FrameProc", LRESULT(0), [&] { return FrameProcWork(w, msg, wp, lp); });
    }
    Config m_cfg;
};

int RunModule(Config c, const char* commandLine = "")
{
    Log.clear();
    auto* m = new TestModule(c);
    return m->Run(GetModuleHandleA(nullptr), nullptr, const_cast<char*>(commandLine), SW_SHOWNORMAL);
}

// The hooks that undo a start, in the order they ran.
std::vector<std::string> UndoSteps()
{
    std::vector<std::string> out;
    for (const auto& s : Log)
        if (s == "BeforeExit" || s == "CloseData" || s == "StopPrint" || s == "End" || s == "Terminate")
            out.push_back(s);
    return out;
}

// A failed Init leaves the toolkit to the process end; tests stop it.
void StopLeftovers()
{
    GxToolkitDone();
    ResModuleListFree();
}

using ModuleLifeCycle = gxtest::GuiTest;

} // namespace

TEST_F(ModuleLifeCycle, RunsItsStepsInOrderAndEndsWithTheQuitCode)
{
    EXPECT_EQ(0, RunModule({}));
    std::vector<std::string> expect = {"PreInit",          "InitEarly",
                                       "InitLibraries",    "StartPrint",
                                       "InitPreferences",  "RegisterMainClass",
                                       "CreateMainWindow", "InitMainMenu",
                                       "InitEngine",       "InitServices",
                                       "InitSettings",     "InitToolBars",
                                       "InitLast",         "Start",
                                       "CanQuit",          "ExitPreferences",
                                       "ExitSettings",     "ExitLate",
                                       "BeforeExit",       "CloseData",
                                       "StopPrint",        "End",
                                       "Terminate",        "~"};
    EXPECT_EQ(expect, Log);
    EXPECT_EQ(nullptr, GXCore::CMODULE::GetModule());
    EXPECT_EQ(nullptr, ModGetMainWindow());
    EXPECT_TRUE(MainShownAtStart);
}

TEST_F(ModuleLifeCycle, ANullMainWindowUndoesOnlyStopPrintAndEnd)
{
    boxes.Expect("", IDOK); // shown by Init; Run's message id 0 shows nothing
    Config c;
    c.nullMainWindow = true;
    EXPECT_EQ(GXERR_NOMEMORY, RunModule(c));
    std::vector<std::string> expect = {"StopPrint", "End"};
    EXPECT_EQ(expect, UndoSteps());
    auto seen = boxes.Seen();
    ASSERT_EQ(1u, seen.size());
    EXPECT_EQ("Espace m\xE9moire insuffisant\xA0!", seen[0].text); // the message of GXERR_NOMEMORY
    EXPECT_EQ("~", Log.back());
    StopLeftovers();
}

TEST_F(ModuleLifeCycle, AFailingStartAddsTerminateButNeverCloseData)
{
    boxes.Expect("", IDOK);
    Config c;
    c.failStart = true;
    c.postQuit = false; // the box's own loop would run the quit
    EXPECT_EQ(GXERR_EOF, RunModule(c));
    std::vector<std::string> expect = {"StopPrint", "End", "Terminate"};
    EXPECT_EQ(expect, UndoSteps());
}

TEST_F(ModuleLifeCycle, ARefusedQuitKeepsTheWindowAndTheLoop)
{
    Config c;
    c.refuseQuit = 1;
    EXPECT_EQ(0, RunModule(c));
    EXPECT_EQ(1, std::count(Log.begin(), Log.end(), "refused, window kept"));
    EXPECT_EQ(2, std::count(Log.begin(), Log.end(), "CanQuit"));
}

TEST_F(ModuleLifeCycle, WithoutInterfaceTheMainWindowIsNeverShown)
{
    Config c;
    c.noInterface = true;
    EXPECT_EQ(0, RunModule(c));
    EXPECT_FALSE(MainShownAtStart);
}

TEST_F(ModuleLifeCycle, TheSessionsEndRunsTheExitHooksOnceAndKeepsTheModuleToItsLoop)
{
    Config c;
    c.endSession = true;
    EXPECT_EQ(0, RunModule(c));
    auto from = std::find(Log.begin(), Log.end(), "Start");
    ASSERT_NE(Log.end(), from);
    std::vector<std::string> after(from + 1, Log.end());
    std::vector<std::string> expect = {"BeforeExit", "CloseData",   "StopPrint", "End",
                                       "Terminate",  "module kept", "CanQuit",   "~"};
    EXPECT_EQ(expect, after);
    EXPECT_EQ(nullptr, GXCore::CMODULE::GetModule());
}

TEST_F(ModuleLifeCycle, TheProcessExitHandlerKeepsAHooksFailureInside)
{
    Config c;
    c.failEnd = true;
    Log.clear();
    GXCore::CMODULE* m = new TestModule(c);
    ASSERT_EQ(m, GXCore::CMODULE::GetModule());
    EXPECT_NO_THROW(m->Abort()); // what the handler runs at process exit
    std::vector<std::string> expect = {"BeforeExit", "CloseData", "StopPrint", "End", "Terminate", "~"};
    EXPECT_EQ(expect, Log);
    EXPECT_EQ(nullptr, GXCore::CMODULE::GetModule());
}

TEST(ModuleOle, OleStartedBySomeoneElseIsNotStopped)
{
    // On a thread of its own, so the test thread's OLE state is left alone.
    std::thread t([] {
        ASSERT_EQ(S_OK, OleInitialize(nullptr));
        {
            TestModule m({});
            m.OleInit();
            m.OleInit();
            m.OleTerm();
        }
        // Still initialised: a further start answers S_FALSE.
        HRESULT again = OleInitialize(nullptr);
        EXPECT_EQ(S_FALSE, again);
        if (SUCCEEDED(again)) OleUninitialize();
        OleUninitialize();
    });
    t.join();
}

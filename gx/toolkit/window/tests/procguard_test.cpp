// The procedures' boundary: a failure inside a procedure the system calls
// stops there, the procedure gives its failure answer, and the failure is
// written to the diagnostic log with the procedure's name, code and text.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>

#include <windows.h>

#include "gxcore/errcodes.h"
#include "gxcore/failinfo.h"
#include "gxcore/logger.h"
#include "gxtest/toolkit_fixture.h"
#include "gxtk/base/procguard.h"
#include "gxtk/window/wincreate.h"

using namespace GXCore::ErrCodes;
using GXCore::CLOGMANAGER;

namespace {

constexpr int16_t kView = 9203;
constexpr UINT kThrow = WM_APP + 1;  // wParam: the case to throw
constexpr UINT kAnswer = WM_APP + 2; // answers 42
constexpr LRESULT kFailedAnswer = 7;

enum Throw { kCode, kCodeAndText, kStandard, kOther, kCodeZero };

[[noreturn]] void ThrowCase(WPARAM which)
{
    switch (which) {
    case kCode:
        GXCore::ThrowFail(GXERR_HANDLE);
    case kCodeAndText:
        GXCore::ThrowFail(GXERR_SUBSCRIPT, "ligne 12 absente");
    case kStandard:
        throw std::out_of_range("past the end");
    case kCodeZero:
        GXCore::ThrowFail(0);
    default:
        throw 42;
    }
}

LRESULT CALLBACK ThrowingProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    return GxProcGuard("ThrowingProc", kFailedAnswer, [&]() -> LRESULT {
        if (msg == kThrow) ThrowCase(wp);
        if (msg == kAnswer) return 42;
        return DefWindowProcA(w, msg, wp, lp);
    });
}

// An owner procedure of a toolkit window: its failure crosses into the
// toolkit's own window procedure.
LRESULT CALLBACK ThrowingOwner(HWND, UINT msg, WPARAM wp, LPARAM)
{
    if (msg == kThrow) ThrowCase(wp);
    return msg == kAnswer ? 42 : 0;
}

int Ticks = 0;
void CALLBACK ThrowingTick(HWND, UINT, UINT_PTR id, DWORD)
{
    GxProcGuard("ThrowingTick", [&] {
        KillTimer(nullptr, id);
        ++Ticks;
        GXCore::ThrowFail(GXERR_NOMEMORY);
    });
}

std::string ProgramLogPath()
{
    char path[MAX_PATH];
    std::string p(path, GetModuleFileNameA(nullptr, path, MAX_PATH));
    return p.substr(0, p.rfind('.')) + ".out";
}

class ProcGuard : public ToolkitTest {
protected:
    void SetUp() override
    {
        ToolkitTest::SetUp();
        CLOGMANAGER::Enable(0);
        remove(logPath.c_str());
        CLOGMANAGER::Enable(1);
        WNDCLASSA wc{};
        wc.lpfnWndProc = ThrowingProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "GxTestThrowing";
        RegisterClassA(&wc);
    }
    void TearDown() override
    {
        CLOGMANAGER::Enable(0);
        std::cout.clear();
        remove(logPath.c_str());
        ToolkitTest::TearDown();
    }
    // What the log holds so far; the log goes on.
    std::string Log()
    {
        std::cout.flush();
        std::ifstream in(logPath);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::string logPath = ProgramLogPath();
};

} // namespace

TEST_F(ProcGuard, AFailureIsLoggedWithTheProceduresNameAndAnswersTheFailureAnswer)
{
    HWND w = CreateWindowExA(0, "GxTestThrowing", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                             GetModuleHandleA(nullptr), nullptr);
    ASSERT_TRUE(w);
    const struct {
        Throw what;
        std::string line;
    } cases[] = {
        {kCode, "ThrowingProc: failure -120: Erreur de handle\xA0!\n"},
        {kCodeAndText, "ThrowingProc: failure -121: ligne 12 absente\n"},
        {kStandard, "ThrowingProc: failure 131: STL : Out of range\xA0!\n"},
        {kOther, "ThrowingProc: failure -1: Erreur inconnue [^c]\xA0!\n"},
        {kCodeZero, "ThrowingProc: failure 0\n"}, // a throw of code 0 is a failure all the same
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        size_t before = Log().size();
        EXPECT_EQ(kFailedAnswer, SendMessageA(w, kThrow, c.what, 0));
        EXPECT_EQ(c.line, Log().substr(before));
    }
    // The work's own answer otherwise, and nothing logged.
    size_t before = Log().size();
    EXPECT_EQ(42, SendMessageA(w, kAnswer, 0, 0));
    EXPECT_EQ(before, Log().size());
    DestroyWindow(w);
}

TEST_F(ProcGuard, AToolkitWindowReportsItsOwnersFailureAndGoesOn)
{
    WinRegisterProc(kView, ThrowingOwner);
    HWND w = WinCreate(nullptr, kView, kView, nullptr, TRUE, 0);
    ASSERT_TRUE(w);
    EXPECT_EQ(0, SendMessageA(w, kThrow, kCode, 0));
    EXPECT_EQ("WinGenericProc: failure -120: Erreur de handle\xA0!\n", Log());
    ASSERT_TRUE(IsWindow(w));
    EXPECT_EQ(42, SendMessageA(w, kAnswer, 0, 0));
}

TEST_F(ProcGuard, ACallbackWithoutAnswerReportsToo)
{
    Ticks = 0;
    ASSERT_TRUE(SetTimer(nullptr, 0, 10, ThrowingTick));
    ASSERT_TRUE(gxtest::WaitFor([] { return Ticks > 0; }));
    EXPECT_EQ(1, Ticks);
    EXPECT_EQ("ThrowingTick: failure -100: Espace m\xE9moire insuffisant\xA0!\n", Log());
}

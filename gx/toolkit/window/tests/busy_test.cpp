// The busy window as a long operation uses it: a delayed one that never
// shows for short work, progress, Cancel seen by the poll; the lock-wait
// window's Ctrl+C; the counted wait cursor.
#include <string>

#include <windows.h>

#include <commctrl.h>

#include "gxcore/errcodes.h"
#include "gxtest/shot.h"
#include "gxtest/toolkit_fixture.h"
#include "gxtk/base/procguard.h"
#include "gxtk/ids.h"
#include "gxtk/records.h"
#include "gxtk/window/busy.h"

using namespace GXCore::ErrCodes;

namespace {

// The message line's class draws through its window; a stand-in where the
// labels are not linked in.
LRESULT LineProcWork(HWND h, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg != WM_PAINT) return DefWindowProcA(h, msg, wp, lp);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    CMDRECORD rec{XSN_PAINT, reinterpret_cast<LONG_PTR>(dc)};
    SendMessageA(GetParent(h), GXM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(h)),
                 reinterpret_cast<LPARAM>(&rec));
    EndPaint(h, &ps);
    return 0;
}

LRESULT CALLBACK LineProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    return GxProcGuard("LineProc", LRESULT(0), [&] { return LineProcWork(w, msg, wp, lp); });
}

class BusyWindow : public ToolkitTest {
protected:
    static void SetUpTestSuite()
    {
        ToolkitTest::SetUpTestSuite();
        WNDCLASSA wc{};
        if (!GetClassInfoA(GetModuleHandleA(nullptr), "ExtStatic", &wc)) {
            wc.lpfnWndProc = LineProc;
            wc.hInstance = GetModuleHandleA(nullptr);
            wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
            wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
            wc.lpszClassName = "ExtStatic";
            RegisterClassA(&wc);
        }
    }
    void TearDown() override
    {
        BusyEnd();
        LockWaitEnd();
        BusyCursor(0);
        ToolkitTest::TearDown();
    }
};

void SendRawKey(WORD vk, bool ctrl)
{
    INPUT in[4]{};
    UINT n = 0;
    auto key = [&](WORD k, bool up) {
        in[n].type = INPUT_KEYBOARD;
        in[n].ki.wVk = k;
        in[n].ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        ++n;
    };
    if (ctrl) key(VK_CONTROL, false);
    key(vk, false);
    key(vk, true);
    if (ctrl) key(VK_CONTROL, true);
    SendInput(n, in, sizeof(INPUT));
    Sleep(100); // queued, not pumped
}

} // namespace

TEST_F(BusyWindow, ADelayedWindowEndedWithinTwoSecondsNeverShows)
{
    ASSERT_EQ(0, BusyBeginDelayed(nullptr, 0, nullptr, "Calcul", 0, TRUE));
    HWND w = BusyGetWindow();
    ASSERT_TRUE(w);
    EXPECT_FALSE(IsWindowEnabled(frame)); // the owner is blocked at once
    EXPECT_EQ(GXERR_NOMEMORY, BusyBegin(nullptr, 0, nullptr, nullptr, 0, TRUE));
    EXPECT_EQ(w, BusyGetWindow());
    DWORD start = GetTickCount();
    bool shown = false;
    while (GetTickCount() - start < 1500) {
        EXPECT_EQ(0, BusyPoll());
        shown = shown || IsWindowVisible(w);
        Sleep(1);
    }
    EXPECT_FALSE(shown);
    BusyEnd();
    EXPECT_FALSE(IsWindow(w));
    EXPECT_TRUE(IsWindowEnabled(frame));
    EXPECT_EQ(0, BusyPoll());
}

TEST_F(BusyWindow, ADelayedWindowShowsAtTheFirstPollAfterTwoSeconds)
{
    ASSERT_EQ(0, BusyBeginDelayed(nullptr, 0, nullptr, nullptr, 0, TRUE));
    HWND w = BusyGetWindow();
    Sleep(kBusyShowDelayMs + 50);
    EXPECT_FALSE(IsWindowVisible(w));
    BusyPoll();
    EXPECT_TRUE(IsWindowVisible(w));
}

TEST_F(BusyWindow, ProgressAndCancel)
{
    ASSERT_EQ(0, BusyBegin(nullptr, IDD_BUSYPROGRESS, nullptr, "Mise \xe0 jour des tarifs", 200, TRUE));
    HWND w = BusyGetWindow();
    ASSERT_TRUE(IsWindowVisible(w));
    char title[64];
    GetWindowTextA(w, title, sizeof title);
    EXPECT_STREQ("Mise \xe0 jour des tarifs", title);
    HWND bar = GetDlgItem(w, IDC_BUSYPROGRESS);
    BusySetProgress(50);
    EXPECT_EQ(25, SendMessageA(bar, PBM_GETPOS, 0, 0));
    BusySetProgress(500);
    EXPECT_EQ(100, SendMessageA(bar, PBM_GETPOS, 0, 0));
    EXPECT_EQ(200, BusyGetPosition());
    // A line longer than the drawing buffer is cut, never overrun.
    BusySetText(0, std::string(400, 'x').c_str());
    BusySetText(0, "Article 42 sur 200");
    gxtest::Pump(50);
    EXPECT_FALSE(gxtest::Shot(w, "busy-progress").empty());

    EXPECT_EQ(0, BusyPoll());
    gxtest::MouseClick(w, IDCANCEL);
    Sleep(kBusyPumpMs);
    EXPECT_EQ(IDCANCEL, BusyPoll());
    BusyEnd();
}

TEST_F(BusyWindow, CancelStaysGreyWhenNotAllowedAndProgressNeedsATotal)
{
    ASSERT_EQ(0, BusyBegin(nullptr, IDD_BUSYPROGRESS, nullptr, nullptr, 0, FALSE));
    HWND w = BusyGetWindow();
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(w, IDCANCEL)));
    BusySetProgress(10);
    EXPECT_EQ(0, BusyGetPosition());
    EXPECT_EQ(0, SendMessageA(GetDlgItem(w, IDC_BUSYPROGRESS), PBM_GETPOS, 0, 0));
}

TEST_F(BusyWindow, LockWaitAnswersCtrlCAndDiscardsOtherKeys)
{
    EXPECT_TRUE(LockWaitCancelled()); // no window
    ASSERT_EQ(0, LockWaitBegin(nullptr));
    EXPECT_EQ(GXERR_NOMEMORY, LockWaitBegin(nullptr));
    SendRawKey('X', false);
    EXPECT_FALSE(LockWaitCancelled());
    SendRawKey('C', true);
    EXPECT_TRUE(LockWaitCancelled());
    MSG msg;
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE));
    LockWaitEnd();
}

TEST_F(BusyWindow, WaitCursorIsCounted)
{
    HCURSOR wait = LoadCursor(nullptr, IDC_WAIT), arrow = LoadCursor(nullptr, IDC_ARROW);
    BusyCursor(2);
    BusyCursor(2);
    BusyCursor(3);
    EXPECT_EQ(1, BusyCursorCount());
    EXPECT_EQ(wait, GetCursor());
    BusyCursor(3);
    EXPECT_EQ(arrow, GetCursor());
    BusyCursor(3);
    EXPECT_EQ(0, BusyCursorCount());
    BusyCursor(1);
    EXPECT_EQ(wait, GetCursor());
    EXPECT_EQ(0, BusyCursorCount());
}

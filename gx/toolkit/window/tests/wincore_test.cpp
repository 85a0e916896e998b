// The window core: registry and state block, desk activation and walks,
// rebuilding from another template, and control access.
#include <cstring>
#include <string>
#include <vector>

#include <windows.h>

#include <commctrl.h>

#include "gxcore/errcodes.h"
#include "gxtest/toolkit_fixture.h"
#include "gxtk/base/procguard.h"
#include "gxtk/window/dlgctrl.h"
#include "gxtk/window/wincreate.h"
#include "gxtk/window/windesk.h"
#include "gxtk/window/winplace.h"
#include "gxtk/window/winrebuild.h"

using namespace GXCore::ErrCodes;

namespace {

constexpr int16_t kRules = 9201, kDialog = 9202, kViewA = 9203, kViewB = 9204, kControls = 9205;

LRESULT CALLBACK Nothing(HWND, UINT, WPARAM, LPARAM)
{
    return 0;
}
LRESULT CALLBACK Other(HWND, UINT, WPARAM, LPARAM)
{
    return 0;
}

// A screen that keeps the 4 bytes given at creation as its user data,
// refuses to close on cancel while Stubborn, and counts edit changes.
struct Screen {
    bool stubborn = false;
    int rebuildAnswer = 0;
    bool hideOnRebuild = false;
    int editChanges = 0;
} S;

LRESULT ScreenProcWork(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG:
        if (lp) WinAllocData(w, 4, reinterpret_cast<const void*>(lp));
        return 0;
    case GXM_COMMAND: {
        const auto* rec = reinterpret_cast<const CMDRECORD*>(lp);
        if (rec->code == EN_CHANGE) ++S.editChanges;
        if (static_cast<int16_t>(wp) == IDCANCEL && rec->code == BN_CLICKED) {
            if (!S.stubborn) WinClose(w);
            return 1;
        }
        return 0;
    }
    case GXM_REBUILD:
        if (wp == 1 && S.hideOnRebuild) DlgShowItem(w, 104, FALSE);
        return wp == 1 ? S.rebuildAnswer : 0;
    case WM_DESTROY:
        WinFreeData(w);
        return 0;
    default:
        return 0;
    }
}

LRESULT CALLBACK ScreenProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    return GxProcGuard("ScreenProc", LRESULT(0), [&] { return ScreenProcWork(w, msg, wp, lp); });
}

class WinCore : public ToolkitTest {
protected:
    void SetUp() override
    {
        ToolkitTest::SetUp();
        S = Screen{};
        for (int16_t id : {kRules, kViewA, kViewB, kControls}) WinRegisterProc(id, ScreenProc);
    }
    HWND Open(int16_t id, const char* key = nullptr)
    {
        return WinCreate(nullptr, id, id, nullptr, TRUE, reinterpret_cast<LPARAM>(key));
    }
};

} // namespace

TEST_F(WinCore, RegistryKeepsOneProcedurePerId)
{
    EXPECT_EQ(0, WinRegisterProc(100, Nothing));
    EXPECT_EQ(GXERR_NOMEMORY, WinRegisterProc(100, Other));
    EXPECT_EQ(Nothing, WinGetProc(100));
    EXPECT_EQ(0, WinUnregisterProc(100));
    EXPECT_EQ(GXERR_NOMEMORY, WinUnregisterProc(100));
    EXPECT_EQ(nullptr, WinGetProc(100));
}

TEST_F(WinCore, StateBlockAccessors)
{
    HWND w = Open(kViewA);
    ASSERT_TRUE(w);
    EXPECT_EQ(kViewA, WinGetVariantId(w));
    WinSetVariantId(w, 7);
    EXPECT_EQ(7, WinGetVariantId(w));
    RECT track{10, 20, 300, 0};
    WinSetTrackSize(w, &track);
    RECT back{};
    WinGetTrackSize(w, &back);
    EXPECT_TRUE(EqualRect(&track, &back));
    EXPECT_EQ(GXERR_HANDLE, WinFreeData(w)); // no user data
    EXPECT_EQ(GXERR_HANDLE, WinGetData(w, nullptr));
    char data[6] = "abcde";
    EXPECT_EQ(0, WinAllocData(w, 6, data));
    char out[6] = "";
    EXPECT_EQ(0, WinGetData(w, out));
    EXPECT_STREQ("abcde", out);
    // A window that is not a toolkit window gets the neutral answers.
    EXPECT_EQ(0, WinGetId(frame));
    EXPECT_EQ(GXERR_HANDLE, WinAllocData(frame, 4, nullptr));
}

TEST_F(WinCore, FreeingAStateBlockClearsLongZeroOfAnyClass)
{
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.cbWndExtra = sizeof(LONG_PTR);
    wc.lpszClassName = "GxTestBlockOwner";
    RegisterClassA(&wc);
    HWND w = CreateWindowExA(0, "GxTestBlockOwner", "", WS_CHILD, 0, 0, 10, 10, frame, nullptr, wc.hInstance,
                             nullptr);
    ASSERT_TRUE(w);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 16);
    SetWindowLongPtrA(w, 0, reinterpret_cast<LONG_PTR>(block));
    WinFreeStateBlock(w);
    EXPECT_EQ(0, GetWindowLongPtrA(w, 0));
    EXPECT_EQ(0u, GlobalSize(block)); // freed
    WinFreeStateBlock(w);             // none: nothing
    EXPECT_EQ(0, GetWindowLongPtrA(w, 0));
    DestroyWindow(w);
}

TEST_F(WinCore, FindChildSkipsHiddenWindowsAndShortUserData)
{
    char key[] = "K001";
    HWND hidden = Open(kViewA, key);
    HWND shown = Open(kViewA, key);
    ASSERT_TRUE(hidden && shown);
    ShowWindow(hidden, SW_HIDE);
    EXPECT_EQ(shown, WinFindChild(kViewA, 4, key));
    // A key longer than the user data never matches.
    char longer[] = "K001xx";
    EXPECT_EQ(nullptr, WinFindChild(kViewA, 6, longer));
    EXPECT_EQ(shown, WinFindById(kViewA));
}

TEST_F(WinCore, CenterAndBlockCopy)
{
    HWND big =
        CreateWindowExA(0, "Static", "", WS_POPUP | WS_VISIBLE, 100, 100, GetSystemMetrics(SM_CXSCREEN) + 50,
                        GetSystemMetrics(SM_CYSCREEN) + 50, nullptr, nullptr, nullptr, nullptr);
    WinCenter(big, TRUE, TRUE);
    RECT r;
    GetWindowRect(big, &r);
    EXPECT_EQ(0, r.left);
    EXPECT_EQ(0, r.top);
    DestroyWindow(big);
    EXPECT_EQ(nullptr, MemDuplicate(nullptr));
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 5);
    memcpy(GlobalLock(h), "copy", 5);
    GlobalUnlock(h);
    HGLOBAL c = MemDuplicate(h);
    ASSERT_TRUE(c);
    EXPECT_STREQ("copy", static_cast<const char*>(GlobalLock(c)));
    GlobalUnlock(c);
    GlobalFree(c);
    GlobalFree(h);
}

namespace {
HWND DeskTarget = nullptr;
HWND ActiveSeenInModal = nullptr;
LRESULT TryActivateProcWork(HWND w, UINT msg, WPARAM, LPARAM)
{
    if (msg == WM_INITDIALOG) PostMessageA(w, WM_APP, 0, 0);
    if (msg == WM_APP) {
        WinActivate(DeskTarget);
        ActiveSeenInModal = WinGetDeskActive();
        DlgEndModeless(w, 1);
        return 1;
    }
    return 0;
}

LRESULT CALLBACK TryActivateProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    return GxProcGuard("TryActivateProc", LRESULT(0), [&] { return TryActivateProcWork(w, msg, wp, lp); });
}
int CloseGiven(HWND w, void* data)
{
    ++*static_cast<int*>(data);
    WinClose(w);
    return 1;
}
} // namespace

TEST_F(WinCore, ADialogInFrontKeepsTheActivation)
{
    HWND a = Open(kViewA);
    HWND b = Open(kViewB);
    ASSERT_EQ(b, WinGetDeskActive());
    ASSERT_FALSE(activated.empty());
    EXPECT_EQ(b, activated.back()); // the window that became active
    DeskTarget = a;
    EXPECT_EQ(1, DlgRunModal(nullptr, kDialog, frame, TryActivateProc, 0));
    EXPECT_EQ(b, ActiveSeenInModal);
    WinActivate(a);
    EXPECT_EQ(a, WinGetDeskActive());
}

TEST_F(WinCore, ActivateTopWithOnlyHiddenWindowsClearsTheDeskActive)
{
    HWND a = Open(kViewA);
    ShowWindow(a, SW_HIDE);
    activated.clear();
    WinActivateTop();
    EXPECT_EQ(nullptr, WinGetDeskActive());
    ASSERT_FALSE(activated.empty());
    EXPECT_EQ(frame, activated.back()); // GXM_ACTIVATED carries the main window
}

TEST_F(WinCore, WalksSurviveClosingAndStopAtAWindowThatStays)
{
    Open(kViewA);
    Open(kViewA);
    Open(kViewB);
    int visited = 0;
    EXPECT_EQ(1, WinForEachChild(CloseGiven, &visited));
    EXPECT_EQ(3, visited);
    EXPECT_EQ(nullptr, GetWindow(desk, GW_CHILD));

    Open(kViewA);
    Open(kViewB);
    S.stubborn = true;
    EXPECT_EQ(0, WinCloseAll(0, TRUE));
    S.stubborn = false;
    EXPECT_EQ(1, WinCloseAll(kViewB, TRUE));
    EXPECT_EQ(nullptr, WinFindById(kViewB));
    EXPECT_TRUE(WinFindById(kViewA));
}

TEST_F(WinCore, RebuildKeepsSharedControlsAndShowsNewOnes)
{
    HWND w = Open(kViewA);
    ASSERT_TRUE(w);
    HWND kept = DlgGetItem(w, 101);
    DlgSetText(w, 101, "garde");
    RECT before;
    GetWindowRect(kept, &before);
    S.hideOnRebuild = true;
    ASSERT_EQ(0, WinAttachTemplate(w, kViewB, 0));
    EXPECT_EQ(kept, DlgGetItem(w, 101));
    EXPECT_EQ("garde", gxtest::Text(w, 101));
    RECT after;
    GetWindowRect(kept, &after);
    EXPECT_TRUE(EqualRect(&before, &after));
    EXPECT_EQ(nullptr, DlgGetItem(w, 102));
    EXPECT_TRUE(IsWindowVisible(DlgGetItem(w, 103)));  // hidden in the template, shown
    EXPECT_FALSE(IsWindowVisible(DlgGetItem(w, 104))); // hidden by the window meanwhile
    EXPECT_EQ(kViewB, WinGetTemplateId(w));
    // Measured with the window's font, not the new template's 20-point one.
    RECT r;
    GetWindowRect(DlgGetItem(w, 103), &r);
    MapWindowPoints(nullptr, w, reinterpret_cast<POINT*>(&r), 2);
    DWORD units = WinFontBaseUnits(reinterpret_cast<HFONT>(SendMessageA(w, WM_GETFONT, 0, 0)));
    EXPECT_EQ((4 * LOWORD(units) * 2 + 4) / 8, r.left + GetSystemMetrics(SM_CXBORDER));
}

TEST_F(WinCore, ARebuildAnsweredTwoLeavesNoWindow)
{
    HWND w = Open(kViewA);
    S.rebuildAnswer = 2;
    WinAttachTemplate(w, kViewB, 0);
    EXPECT_FALSE(IsWindow(w));
}

TEST_F(WinCore, ModifiedFlagsAndTexts)
{
    HWND w = Open(kControls);
    ASSERT_TRUE(w);
    EXPECT_FALSE(DlgIsModified(w, 0));
    gxtest::Click(w, 5);
    EXPECT_TRUE(DlgIsModified(w, 5));
    EXPECT_TRUE(DlgIsModified(w, 0));
    EXPECT_EQ(0, DlgSetModified(w, 0, 0));
    EXPECT_FALSE(DlgIsModified(w, 0));
    EXPECT_EQ(-1, DlgSetModified(w, 999, 1));

    DlgSetText(w, 2, "abc");
    int changes = S.editChanges;
    DlgSetText(w, 2, "abc"); // the same text: no change reported
    EXPECT_EQ(changes, S.editChanges);
    DlgSetText(w, 2, "12,3456");
    EXPECT_DOUBLE_EQ(12.34, DlgGetReal(w, 2, 2));
    DlgSetLong(w, 2, -70000);
    EXPECT_EQ(-70000, DlgGetLong(w, 2));
    EXPECT_EQ(0, DlgGetDate(w, 4)); // an empty picker
    DlgSetDate(w, 4, static_cast<uint16_t>((2004 - 1900) * 512 + 2 * 32 + 29));
    EXPECT_EQ((2004 - 1900) * 512 + 2 * 32 + 29, DlgGetDate(w, 4));
    TIMEREC t{5, 4, 13};
    DlgSetTime(w, 2, &t);
    EXPECT_EQ("13:04:05", gxtest::Text(w, 2));
    TIMEREC back{};
    DlgGetTime(w, 2, &back);
    EXPECT_EQ(13, back.hours);
    EXPECT_EQ(5, back.seconds);
    DlgSetText(w, 2, "40000:30"); // a duration beyond 16 signed bits
    DlgGetTime(w, 2, &back);
    EXPECT_EQ(40000, back.hours);
    EXPECT_EQ(30, back.minutes);
}

TEST_F(WinCore, ReadOnlyLocksOnlyLockableControls)
{
    HWND w = Open(kControls);
    DlgSetLockable(w, 1, 1);
    DlgSetLockable(w, 3, 1);
    DlgSetReadOnly(w, TRUE);
    HWND multi = DlgGetItem(w, 1);
    EXPECT_TRUE(IsWindowEnabled(multi)); // still scrolls
    EXPECT_TRUE(GetWindowLongA(multi, GWL_STYLE) & ES_READONLY);
    EXPECT_FALSE(IsWindowEnabled(DlgGetItem(w, 3)));
    EXPECT_TRUE(IsWindowEnabled(DlgGetItem(w, 2)));
    DlgSetReadOnly(w, FALSE);
    EXPECT_TRUE(IsWindowEnabled(DlgGetItem(w, 3)));
}

TEST_F(WinCore, ControlsInsidePanesAreFoundById)
{
    HWND w = Open(kControls);
    HWND pane = CreateWindowExA(0, "Static", "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, w,
                                reinterpret_cast<HMENU>(60), nullptr, nullptr);
    HWND inner = CreateWindowExA(0, "Button", "x", WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, pane,
                                 reinterpret_cast<HMENU>(61), nullptr, nullptr);
    EXPECT_EQ(inner, DlgGetItem(w, 61));
}

TEST_F(WinCore, SystemCommandsReachOnlyTheActiveWindow)
{
    HWND a = Open(kViewA);
    HWND b = Open(kViewB);
    ASSERT_EQ(b, WinGetDeskActive());
    SendMessageA(a, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_FALSE(IsIconic(a));
    SendMessageA(b, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_TRUE(IsIconic(b));
}

TEST_F(WinCore, FocusAndTheDefaultButton)
{
    HWND w = Open(kControls);
    EXPECT_EQ(0, DlgSetFocus(w, 999, 0, 0));
    EXPECT_EQ(1, DlgSelectAll(w, 2));
    EXPECT_EQ(2, DlgGetFocusId(w));
    // A push button that gets the focus takes the default look.
    DlgSetFocus(w, 3, 0, 0);
    EXPECT_EQ(BS_DEFPUSHBUTTON, GetWindowLongA(DlgGetItem(w, 3), GWL_STYLE) & BS_TYPEMASK);
    DlgSetFocus(w, 2, 0, 0);
    EXPECT_EQ(BS_PUSHBUTTON, GetWindowLongA(DlgGetItem(w, 3), GWL_STYLE) & BS_TYPEMASK);
    SendMessageA(w, GXM_SETDEFID, 3, 0);
    EXPECT_EQ(MAKELONG(3, DC_HASDEFID), SendMessageA(w, GXM_GETDEFID, 0, 0));
}

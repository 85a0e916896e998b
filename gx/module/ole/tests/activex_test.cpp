// The "ClsOle" window and its host against the stand-in's test control:
// creation by the control's misc status, drawing, focus, keys, size,
// coordinates and close, as the control's journal shows them.
#include <string>
#include <utility>
#include <vector>

#include "gxtest/gui.h"
#include "gxtest/shot.h"
#include "gxtk/window/wincreate.h"
#include "ole/olehost_internal.h"
#include "ole_fixture.h"

using RAZOdiz::CACTIVEX;

namespace {

constexpr int16_t kScreen = 9510;
constexpr int kBefore = 100, kControl = 101, kAfter = 102;
constexpr DWORD kVisible = OLEMISC_ACTIVATEWHENVISIBLE | OLEMISC_SETCLIENTSITEFIRST;

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

// Index of the first journal line equal to line at or after from; -1.
int Find(const std::vector<std::string>& lines, const std::string& line, int from = 0)
{
    for (int i = from; i < static_cast<int>(lines.size()); ++i)
        if (lines[i] == line) return i;
    return -1;
}

// The screen's WM_COMMAND messages, seen by a subclass.
std::vector<std::pair<WPARAM, LPARAM>> Commands;
WNDPROC ScreenProc = nullptr;

LRESULT CALLBACK RecordCommands(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_COMMAND) Commands.emplace_back(wp, lp);
    return CallWindowProcA(ScreenProc, w, msg, wp, lp);
}

std::string Joined(const std::vector<std::string>& lines)
{
    std::string all;
    for (const std::string& l : lines) all += l + " | ";
    return all;
}

class ActiveX : public OleHostTest {
protected:
    // The screen with the control, its misc status set first.
    HWND Open(DWORD misc)
    {
        gxtest::OleTestReset(misc);
        HWND screen = WinCreate(nullptr, kScreen, kScreen, nullptr, TRUE, 0);
        gxtest::Pump(50);
        return screen;
    }
    CACTIVEX* HostOf(HWND screen) { return RAZOdiz::ClsOleGetHost(gxtest::Item(screen, kControl)); }
    std::vector<std::string> Journal() { return Lines(gxtest::OleTestJournal()); }
};

} // namespace

TEST_F(ActiveX, AControlActiveWhenVisibleIsActivatedAtCreationThenToldOfUserMode)
{
    HWND screen = Open(kVisible);
    ASSERT_TRUE(screen);
    CACTIVEX* host = HostOf(screen);
    ASSERT_TRUE(host);
    EXPECT_TRUE(host->IsInPlaceActive());
    EXPECT_FALSE(host->IsUIActive());
    EXPECT_TRUE(host->IsRunningLocked());
    HWND inside = host->GetInPlaceWindow();
    ASSERT_TRUE(inside);
    EXPECT_EQ(gxtest::Item(screen, kControl), GetParent(inside));
    EXPECT_EQ(gxtest::Item(screen, kControl), RAZOdiz::OleHostFrame()->GetActiveControlWindow());

    std::vector<std::string> j = Journal();
    // The site first (the control asks for it), initialised, the site again,
    // the view advised, in-place activation, then the ambient change.
    const char* order[] = {"SetClientSite 1", "InitNew",   "SetClientSite 1", "Advise",
                           "SetAdvise 1",     "DoVerb -5", "InPlaceActive",   "Ambient -709 UserMode -1"};
    int at = 0;
    for (const char* line : order) {
        int found = Find(j, line, at);
        EXPECT_GE(found, at) << line << " in " << Joined(j);
        if (found >= 0) at = found + 1;
    }
    EXPECT_FALSE(gxtest::Shot(screen, "activex").empty());
    DestroyWindow(screen);
    gxtest::Pump();
    EXPECT_EQ(nullptr, RAZOdiz::OleHostFrame()->GetActiveControlWindow());
    EXPECT_EQ(0, gxtest::OleTestLive());
}

TEST_F(ActiveX, ARefusedActivationIsShownAndTheControlStays)
{
    boxes.Expect("", IDOK);
    HWND screen = Open(kVisible | OLEMISC_ONLYICONIC);
    ASSERT_TRUE(screen);
    CACTIVEX* host = HostOf(screen);
    ASSERT_TRUE(host);
    EXPECT_FALSE(host->IsInPlaceActive());
    EXPECT_GE(Find(Journal(), "Ambient -709 UserMode -1"), 0) << Joined(Journal());
    DestroyWindow(screen);
    gxtest::Pump();
    EXPECT_EQ(0, gxtest::OleTestLive());
}

TEST_F(ActiveX, AControlNotActivatedIsDrawnByTheHost)
{
    HWND screen = Open(0);
    ASSERT_TRUE(screen);
    CACTIVEX* host = HostOf(screen);
    ASSERT_TRUE(host);
    EXPECT_FALSE(host->IsInPlaceActive());
    EXPECT_EQ(nullptr, host->GetInPlaceWindow());
    std::vector<std::string> j = Journal();
    EXPECT_EQ(-1, Find(j, "DoVerb -5")) << Joined(j);
    EXPECT_GE(Find(j, "Ambient -709 UserMode -1"), 0) << Joined(j);
    gxtest::OleTestReset(0);
    HWND control = gxtest::Item(screen, kControl);
    RedrawWindow(control, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_GE(Find(Journal(), "Draw"), 0) << Joined(Journal());
    EXPECT_FALSE(gxtest::Shot(screen, "drawn").empty());
    DestroyWindow(screen);
    gxtest::Pump();
    EXPECT_EQ(0, gxtest::OleTestLive());
}

TEST_F(ActiveX, TheFocusUIActivatesAndGoesIntoTheControlsWindow)
{
    HWND screen = Open(kVisible);
    CACTIVEX* host = HostOf(screen);
    ASSERT_TRUE(host);
    gxtest::OleTestReset(kVisible);
    SetFocus(gxtest::Item(screen, kControl));
    gxtest::Pump(20);
    EXPECT_TRUE(host->IsUIActive());
    EXPECT_EQ(host->GetInPlaceWindow(), GetFocus());
    EXPECT_TRUE(RAZOdiz::OleHostFrame()->GetActiveObject());
    std::vector<std::string> j = Journal();
    for (const char* line : {"DoVerb -4", "UIActive", "FrameActivate 1", "DocActivate 1", "Focus"})
        EXPECT_GE(Find(j, line), 0) << line << " in " << Joined(j);

    // Closing: deactivated, unadvised, closed without saving, released.
    host->AddRef();
    gxtest::OleTestReset(kVisible);
    DestroyWindow(screen);
    gxtest::Pump();
    j = Journal();
    int at = 0;
    for (const char* line :
         {"UIDeactivate", "DocActivate 0", "InPlaceDeactivate", "Unadvise", "SetAdvise 0", "Close 1"}) {
        int found = Find(j, line, at);
        EXPECT_GE(found, at) << line << " in " << Joined(j);
        if (found >= 0) at = found + 1;
    }
    EXPECT_FALSE(host->IsUIActive());
    EXPECT_FALSE(host->IsInPlaceActive());
    EXPECT_FALSE(host->IsRunningLocked());
    EXPECT_EQ(nullptr, host->GetControl());
    EXPECT_EQ(nullptr, RAZOdiz::OleHostFrame()->GetActiveObject());
    EXPECT_EQ(0u, host->Release());
    EXPECT_EQ(0, gxtest::OleTestLive());
}

TEST_F(ActiveX, TabMovesThroughTheScreenAndEscapeCancelsIt)
{
    HWND screen = Open(0); // not active: the keys reach the host window
    HWND control = gxtest::Item(screen, kControl);
    ASSERT_TRUE(control);
    EXPECT_EQ(DLGC_WANTTAB, SendMessageA(control, WM_GETDLGCODE, 0, 0));
    SetFocus(control);
    gxtest::Key(VK_TAB);
    EXPECT_EQ(gxtest::Item(screen, kAfter), GetFocus());
    SetFocus(control);
    gxtest::Key(VK_TAB, false, true);
    EXPECT_EQ(gxtest::Item(screen, kBefore), GetFocus());
    SetFocus(control);
    Commands.clear();
    ScreenProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(screen, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RecordCommands)));
    gxtest::Key(VK_ESCAPE);
    gxtest::Pump(50);
    SetWindowLongPtrA(screen, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ScreenProc));
    ASSERT_EQ(1u, Commands.size());
    EXPECT_EQ(static_cast<WPARAM>(IDCANCEL), Commands[0].first);
    EXPECT_EQ(reinterpret_cast<LPARAM>(control), Commands[0].second);
    DestroyWindow(screen);
    gxtest::Pump();
    EXPECT_EQ(0, gxtest::OleTestLive());
}

TEST_F(ActiveX, TheSizeGoesToTheControlInHimetric)
{
    HWND screen = Open(kVisible);
    HWND control = gxtest::Item(screen, kControl);
    HDC dc = GetDC(control);
    const int dpiX = GetDeviceCaps(dc, LOGPIXELSX), dpiY = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(control, dc);
    gxtest::OleTestReset(kVisible);
    SetWindowPos(control, nullptr, 0, 0, dpiX, dpiY / 2, SWP_NOMOVE | SWP_NOZORDER);
    std::vector<std::string> j = Journal();
    EXPECT_GE(Find(j, "Extent 2540 1270"), 0) << Joined(j);
    DestroyWindow(screen);
    gxtest::Pump();
}

TEST_F(ActiveX, TransformCoordsChecksItsFlagsAndConvertsAtTheScreensDpi)
{
    HWND screen = Open(kVisible);
    CACTIVEX* host = HostOf(screen);
    ASSERT_TRUE(host);
    IOleControlSite* site = nullptr;
    ASSERT_EQ(S_OK, host->QueryInterface(IID_IOleControlSite, reinterpret_cast<void**>(&site)));
    HDC dc = GetDC(nullptr);
    const int dpi = GetDeviceCaps(dc, LOGPIXELSX);
    ReleaseDC(nullptr, dc);
    ASSERT_EQ(96, dpi) << "the test display's resolution";
    struct Case {
        DWORD flags;
        HRESULT hr;
    } refused[] = {
        {XFORMCOORDS_HIMETRICTOCONTAINER | XFORMCOORDS_CONTAINERTOHIMETRIC, E_INVALIDARG},
        {XFORMCOORDS_POSITION | XFORMCOORDS_SIZE | XFORMCOORDS_HIMETRICTOCONTAINER, E_INVALIDARG},
        {0, E_UNEXPECTED},
    };
    POINTL himetric{2540, 1270};
    POINTF container{0, 0};
    for (const Case& c : refused)
        EXPECT_EQ(c.hr, site->TransformCoords(&himetric, &container, c.flags)) << c.flags;
    EXPECT_EQ(E_POINTER, site->TransformCoords(nullptr, &container, XFORMCOORDS_SIZE));
    ASSERT_EQ(S_OK, site->TransformCoords(&himetric, &container,
                                          XFORMCOORDS_SIZE | XFORMCOORDS_HIMETRICTOCONTAINER));
    EXPECT_FLOAT_EQ(96.0f, container.x);
    EXPECT_FLOAT_EQ(48.0f, container.y);
    container = POINTF{48.0f, 96.0f};
    ASSERT_EQ(S_OK, site->TransformCoords(&himetric, &container,
                                          XFORMCOORDS_POSITION | XFORMCOORDS_CONTAINERTOHIMETRIC));
    EXPECT_EQ(1270, himetric.x);
    EXPECT_EQ(2540, himetric.y);
    site->Release();
    DestroyWindow(screen);
    gxtest::Pump();
}

TEST_F(ActiveX, InPlaceNotificationsKeepOneRunningLockAndRedrawAsAsked)
{
    HWND screen = Open(0);
    CACTIVEX* host = HostOf(screen);
    ASSERT_TRUE(host);
    IOleInPlaceSiteEx* site = nullptr;
    ASSERT_EQ(S_OK, host->QueryInterface(IID_IOleInPlaceSiteEx, reinterpret_cast<void**>(&site)));
    EXPECT_FALSE(host->IsRunningLocked());
    BOOL noRedraw = TRUE;
    EXPECT_EQ(S_OK, site->OnInPlaceActivateEx(&noRedraw, 0));
    EXPECT_FALSE(noRedraw);
    EXPECT_EQ(S_OK, site->OnUIActivate());
    EXPECT_TRUE(host->IsRunningLocked());
    EXPECT_EQ(S_OK, site->OnUIDeactivate(FALSE));
    gxtest::OleTestReset(0);
    EXPECT_EQ(S_OK, site->OnInPlaceDeactivateEx(TRUE));
    EXPECT_FALSE(host->IsInPlaceActive());
    EXPECT_EQ(-1, Find(Journal(), "Draw"));
    site->OnInPlaceActivate();
    EXPECT_EQ(S_OK, site->OnInPlaceDeactivateEx(FALSE));
    EXPECT_FALSE(host->IsInPlaceActive());
    EXPECT_GE(Find(Journal(), "Draw"), 0);
    EXPECT_EQ(S_FALSE, site->Scroll(SIZE{1, 1}));
    site->Release();
    host->AddRef();
    DestroyWindow(screen);
    gxtest::Pump();
    EXPECT_FALSE(host->IsRunningLocked()); // given back once, at close
    host->Release();
}

TEST_F(ActiveX, TheHostAnswersItsSitesByInterface)
{
    HWND screen = Open(0);
    CACTIVEX* host = HostOf(screen);
    ASSERT_TRUE(host);
    const IID* answered[] = {
        &IID_IOleControlSite, &IID_IPropertyNotifySink, &IID_IOleInPlaceSiteEx, &IID_IOleInPlaceSite,
        &IID_IOleClientSite,  &IID_IAdviseSink,         &IID_IDispatch,         &IID_IUnknown};
    for (const IID* iid : answered) {
        IUnknown* out = nullptr;
        EXPECT_EQ(S_OK, host->QueryInterface(*iid, reinterpret_cast<void**>(&out)));
        ASSERT_TRUE(out);
        out->Release();
    }
    void* none = reinterpret_cast<void*>(1);
    EXPECT_EQ(E_NOINTERFACE, host->QueryInterface(IID_IOleContainer, &none));
    EXPECT_EQ(nullptr, none);
    IOleControlSite* control = nullptr;
    host->QueryInterface(IID_IOleControlSite, reinterpret_cast<void**>(&control));
    IDispatch* extended = reinterpret_cast<IDispatch*>(1);
    EXPECT_EQ(E_POINTER, control->GetExtendedControl(nullptr));
    EXPECT_EQ(E_NOTIMPL, control->GetExtendedControl(&extended));
    EXPECT_EQ(nullptr, extended);
    control->Release();
    DestroyWindow(screen);
    gxtest::Pump();
}

TEST_F(ActiveX, AProgIdNotRegisteredMakesNoControlWindow)
{
    HWND w = CreateWindowExA(0, "ClsOle", "GxTest.Absent", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, frame,
                             nullptr, GxGetInstance(), nullptr);
    EXPECT_EQ(nullptr, w);
    EXPECT_EQ(0, gxtest::OleTestLive());
}

TEST_F(ActiveX, AWindowTextLongerThan254CharactersIsCutBeforeTheLookUp)
{
    // A ProgID of exactly 254 characters for the test control.
    const std::string progId = "GxTest." + std::string(247, 'L');
    ASSERT_EQ(254u, progId.size());
    const std::string key = progId + "\\CLSID";
    const char clsid[] = "{9A274275-5315-4110-B04F-885D76A2F3F2}";
    ASSERT_EQ(ERROR_SUCCESS, RegSetValueA(HKEY_CLASSES_ROOT, key.c_str(), REG_SZ, clsid, sizeof clsid - 1));
    gxtest::OleTestReset(0);
    const std::string text = progId + "-suite ignoree";
    HWND w = CreateWindowExA(0, "ClsOle", text.c_str(), WS_CHILD, 0, 0, 50, 50, frame, nullptr,
                             GxGetInstance(), nullptr);
    EXPECT_TRUE(w);
    EXPECT_TRUE(RAZOdiz::ClsOleGetHost(w));
    if (w) DestroyWindow(w);
    RegDeleteKeyA(HKEY_CLASSES_ROOT, key.c_str());
    RegDeleteKeyA(HKEY_CLASSES_ROOT, progId.c_str());
    EXPECT_EQ(0, gxtest::OleTestLive());
}

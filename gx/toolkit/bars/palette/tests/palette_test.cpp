// Palettes on the main frame's dock bars: docking into rows, the default
// and the restored layouts, dragging with the mouse, and the tool bars'
// command states, tidying and pop.
#include <vector>

#include <windows.h>

#include <commctrl.h>

#include "gxtest/gui.h"
#include "gxtest/shot.h"
#include "gxtest/toolkit_fixture.h"
#include "gxtk/bars/palette.h"
#include "gxtk/commands/cmdstate.h"
#include "gxtk/controls/pop.h"
#include "gxtk/controls/toolbar.h"
#include "gxtk/ids.h"
#include "gxtk/messages.h"
#include "gxtk/settings/settings.h"

namespace {

constexpr int16_t kPlain = 9330, kWithPop = 9331, kSecond = 9332;
constexpr short kCommands = 9340;
constexpr int16_t kWindowsPopup = 9335;
const char kKey[] = "Software\\GxTests\\Palettes";

class Palettes : public ToolkitTest {
protected:
    void SetUp() override
    {
        ToolkitTest::SetUp();
        ASSERT_EQ(0, CmdLoad(nullptr, kCommands));
        // An empty store: no palette has a saved state.
        RegDeleteTreeA(HKEY_CURRENT_USER, kKey);
        PaletteLoad(kKey);
        SetForegroundWindow(frame);
        gxtest::Pump(20);
    }
    void TearDown() override
    {
        for (HWND p : made)
            if (IsWindow(p)) DestroyWindow(p);
        SystemParametersInfoA(SPI_SETDRAGFULLWINDOWS, TRUE, nullptr, 0);
        PaletteLoad(kKey);
        CmdFreeAll();
        ToolkitTest::TearDown();
    }
    HWND Make(int16_t id)
    {
        HWND p = PaletteCreate(id);
        if (p) made.push_back(p);
        return p;
    }
    static PALETTEINFO Info(HWND p)
    {
        PALETTEINFO e{};
        PaletteFind(p, &e);
        return e;
    }
    static HWND Bar(int b) { return ModGetDockBar(b); }
    // The panel's rectangle in its dock bar.
    static RECT InBar(HWND p)
    {
        PALETTEINFO e = Info(p);
        RECT r{};
        GetWindowRect(e.panel, &r);
        MapWindowPoints(nullptr, GetParent(e.panel), reinterpret_cast<POINT*>(&r), 2);
        return r;
    }
    static int Thickness(int b)
    {
        RECT r{};
        GetClientRect(Bar(b), &r);
        return b < 2 ? r.bottom : r.right;
    }
    static void DockAt(HWND p, int bar, POINT inBar)
    {
        ClientToScreen(Bar(bar), &inBar);
        PaletteMoveTo(p, bar, inBar);
    }
    // A point of the palette's caption, on the screen.
    static POINT Caption(HWND p)
    {
        RECT r;
        GetWindowRect(p, &r);
        POINT client{0, 0};
        ClientToScreen(p, &client);
        return POINT{(r.left + r.right) / 2 - 10, (r.top + GetSystemMetrics(SM_CYFRAME) + client.y) / 2};
    }
    std::vector<HWND> made;
};

INPUT MouseTo(POINT p)
{
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    in.mi.dx = MulDiv(p.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
    in.mi.dy = MulDiv(p.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
    return in;
}

INPUT Button(DWORD flags)
{
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = flags;
    return in;
}

// A drag from one screen point to another, ended by Escape or by the release.
void Drag(POINT from, POINT to, bool escape)
{
    std::vector<INPUT> seq{MouseTo(from), Button(MOUSEEVENTF_LEFTDOWN), MouseTo(to)};
    if (escape) {
        seq.push_back(gxtest::KeyInput(VK_ESCAPE, false));
        seq.push_back(gxtest::KeyInput(VK_ESCAPE, true));
    }
    seq.push_back(Button(MOUSEEVENTF_LEFTUP));
    SendInput(static_cast<UINT>(seq.size()), seq.data(), sizeof(INPUT));
    gxtest::Pump(300);
}

} // namespace

TEST_F(Palettes, DockingOnAnEmptyTopBarOpensRowZeroAtYZero)
{
    struct CASE {
        int x;        // drop point in the bar; INT_MAX: past its right end
        int expected; // INT_MAX: the panel ends 2 past the bar's right edge
    } cases[] = {{120, 120}, {0, 0}, {-40, -2}, {INT_MAX, INT_MAX}};
    for (const CASE& c : cases) {
        HWND p = Make(kPlain);
        ASSERT_TRUE(p);
        RECT barRect;
        GetClientRect(Bar(0), &barRect);
        int x = c.x == INT_MAX ? barRect.right - 10 : c.x;
        DockAt(p, 0, POINT{x, 7});
        SIZE m = PaletteDockedSize(p, 0);
        RECT r = InBar(p);
        PALETTEINFO e = Info(p);
        EXPECT_TRUE(e.docked) << c.x;
        EXPECT_EQ(0, e.bar);
        EXPECT_EQ(0, r.top) << c.x;
        EXPECT_EQ(c.expected == INT_MAX ? barRect.right + 2 - (m.cx + 4) : c.expected, r.left) << c.x;
        EXPECT_EQ(m.cx + 4, r.right - r.left);
        EXPECT_EQ(m.cy + 2, r.bottom - r.top);
        EXPECT_EQ(m.cy, Thickness(0)) << "the bar is as thick as its row";
        EXPECT_EQ(r.left, e.x);
        EXPECT_FALSE(IsWindowVisible(p)) << "a docked palette's window is hidden";
        EXPECT_TRUE(IsWindowVisible(e.panel));
        DestroyWindow(p);
        EXPECT_EQ(0, Thickness(0)) << "the bar empties with its last panel";
    }
}

TEST_F(Palettes, RowsOpenBelowAndCloseTheirGap)
{
    HWND a = Make(kPlain), b = Make(kSecond);
    ASSERT_TRUE(a && b);
    DockAt(a, 0, POINT{40, 0});
    int h = PaletteDockedSize(a, 0).cy;
    // Dropped just under the first row: a second row.
    DockAt(b, 0, POINT{60, h});
    EXPECT_EQ(0, InBar(a).top);
    EXPECT_EQ(h, InBar(b).top);
    EXPECT_EQ(2 * h, Thickness(0));
    // Dropped on the first row with room left: the same row, after it.
    PaletteMoveTo(b, -1, POINT{300, 300});
    EXPECT_EQ(h, Thickness(0)) << "the row left empty is closed";
    DockAt(b, 0, POINT{50, 2});
    EXPECT_EQ(0, InBar(b).top);
    EXPECT_EQ(InBar(a).right - 2, InBar(b).left) << "neighbours overlap by 2 pixels";
    // The first row's only panel leaves: the second row moves up.
    DockAt(b, 0, POINT{60, h});
    PaletteMoveTo(a, -1, POINT{300, 300});
    EXPECT_EQ(0, InBar(b).top);
    EXPECT_EQ(h, Thickness(0));
    EXPECT_FALSE(Info(a).docked);
    EXPECT_TRUE(IsWindowVisible(a));
    EXPECT_EQ(a, GetParent(Info(a).panel));
}

TEST_F(Palettes, WithoutLayoutTheDefaultPalettesDockOnTopAtMinusTwo)
{
    HWND a = Make(kPlain), b = Make(kSecond);
    ASSERT_TRUE(a && b);
    ASSERT_EQ(0, PaletteLayoutRestore());
    for (HWND p : {a, b}) {
        PaletteSetDefaultDocked(p);
        DockBarShow(p, TRUE);
    }
    RECT ra = InBar(a), rb = InBar(b);
    EXPECT_EQ(0, ra.top);
    EXPECT_EQ(0, rb.top);
    EXPECT_EQ(-2, rb.left) << "the last shown goes first";
    EXPECT_EQ(rb.right - 2, ra.left);
    EXPECT_TRUE(PaletteIsVisible(a) && PaletteIsVisible(b));
    EXPECT_EQ(Bar(0), GetParent(Info(a).panel));
    EXPECT_FALSE(gxtest::Shot(frame, "default-palettes").empty());
}

TEST_F(Palettes, TheLayoutComesBackFromTheStore)
{
    HWND a = Make(kPlain);
    ASSERT_TRUE(a);
    DockAt(a, 0, POINT{100, 0});
    DockBarShow(a, TRUE);
    SetWindowTextA(a, "Renommée");
    DestroyWindow(a);

    PALETTERECORD saved{};
    ASSERT_EQ(0, PaletteGet(kPlain, &saved));
    EXPECT_STREQ("Renommée", saved.title);
    EXPECT_EQ(1, saved.visible);
    EXPECT_EQ(1, saved.docked);
    EXPECT_EQ(0, saved.bar);
    EXPECT_EQ(100, saved.x);
    EXPECT_EQ(0, saved.y);
    ASSERT_EQ(4, saved.count);
    const uint16_t expected[] = {1001, 0, 1002, 1003};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(expected[k], saved.commands[k]) << k;

    // Saved with two buttons and floating on the second palette.
    PALETTERECORD floating = saved;
    strcpy(floating.title, "Flottante");
    floating.docked = 0;
    floating.count = 2;
    floating.commands[0] = 1003;
    floating.commands[1] = 1001;
    ASSERT_EQ(0, PaletteSet(kSecond, &floating));

    a = Make(kPlain);
    HWND b = Make(kSecond);
    ASSERT_TRUE(a && b);
    char title[64];
    GetWindowTextA(a, title, sizeof title);
    EXPECT_STREQ("Renommée", title);
    EXPECT_EQ(2, SendMessageA(Info(b).toolbar, TB_BUTTONCOUNT, 0, 0));
    EXPECT_EQ(0, ToolbarFindButton(Info(b).toolbar, 1003));
    EXPECT_FALSE(PaletteIsVisible(a)) << "shown only by the restore";
    ASSERT_EQ(1, PaletteLayoutRestore());
    EXPECT_TRUE(Info(a).docked);
    EXPECT_TRUE(PaletteIsVisible(a));
    EXPECT_EQ(100, InBar(a).left);
    EXPECT_EQ(0, InBar(a).top);
    EXPECT_FALSE(Info(b).docked);
    EXPECT_TRUE(PaletteIsVisible(b));
}

TEST_F(Palettes, ADragEndedByEscape)
{
    for (BOOL full : {FALSE, TRUE}) {
        SystemParametersInfoA(SPI_SETDRAGFULLWINDOWS, full, nullptr, 0);
        HWND p = Make(kPlain);
        ASSERT_TRUE(p);
        PaletteMoveTo(p, -1, POINT{300, 300});
        DockBarShow(p, TRUE);
        gxtest::Pump(50);
        RECT before;
        GetWindowRect(p, &before);
        POINT from = Caption(p);
        Drag(from, POINT{from.x + 60, from.y + 40}, true);
        RECT after;
        GetWindowRect(p, &after);
        // Without full-window dragging only an outline moved; with it the
        // palette stays where the last step put it.
        int dx = full ? 60 : 0, dy = full ? 40 : 0;
        EXPECT_EQ(before.left + dx, after.left) << full;
        EXPECT_EQ(before.top + dy, after.top) << full;
        EXPECT_FALSE(Info(p).docked);
        DestroyWindow(p);
    }
}

TEST_F(Palettes, APaletteWithAPopNeverDocksLeftOrRight)
{
    struct CASE {
        int16_t id;
        bool sideways;
    } cases[] = {{kPlain, true}, {kWithPop, false}};
    SystemParametersInfoA(SPI_SETDRAGFULLWINDOWS, FALSE, nullptr, 0);
    for (const CASE& c : cases) {
        HWND p = Make(c.id);
        ASSERT_TRUE(p);
        EXPECT_TRUE(PaletteCanDock(p, 0));
        EXPECT_TRUE(PaletteCanDock(p, 1));
        EXPECT_EQ(c.sideways, PaletteCanDock(p, 2));
        EXPECT_EQ(c.sideways, PaletteCanDock(p, 3));
        PaletteMoveTo(p, -1, POINT{300, 300});
        DockBarShow(p, TRUE);
        gxtest::Pump(50);
        // Released over the left bar's drop zone.
        POINT to{4, 200};
        ClientToScreen(frame, &to);
        Drag(Caption(p), to, false);
        PALETTEINFO e = Info(p);
        EXPECT_EQ(c.sideways, e.docked != 0) << c.id;
        if (c.sideways) {
            EXPECT_EQ(Bar(2), GetParent(e.panel));
        }
        DestroyWindow(p);
    }
}

TEST_F(Palettes, DoubleClicksDockAgainAndFloat)
{
    HWND p = Make(kPlain);
    ASSERT_TRUE(p);
    DockAt(p, 0, POINT{80, 0});
    DockBarShow(p, TRUE);
    RECT r = InBar(p);
    SendMessageA(Bar(0), WM_LBUTTONDBLCLK, 0, MAKELPARAM(r.left + 5, r.top + 5));
    EXPECT_FALSE(Info(p).docked);
    EXPECT_TRUE(IsWindowVisible(p));
    SendMessageA(p, WM_LBUTTONDBLCLK, 0, 0);
    EXPECT_TRUE(Info(p).docked);
    EXPECT_EQ(80, InBar(p).left) << "back at its saved place";
}

TEST_F(Palettes, TheMenuItemOfAPaletteTogglesIt)
{
    HWND a = Make(kPlain), b = Make(kSecond);
    ASSERT_TRUE(a && b);
    for (HWND p : {a, b}) {
        PaletteSetDefaultDocked(p);
        DockBarShow(p, TRUE);
    }
    SendMessageA(a, WM_COMMAND, IDM_PALETTEFIRST + 1, 0);
    EXPECT_FALSE(PaletteIsVisible(b));
    EXPECT_FALSE(IsWindowVisible(Info(b).panel));
    EXPECT_EQ(Bar(0), GetParent(Info(a).panel));
    SendMessageA(a, WM_COMMAND, IDM_PALETTEFIRST + 1, 0);
    EXPECT_TRUE(PaletteIsVisible(b));
    EXPECT_TRUE(IsWindowVisible(Info(b).panel));
    // Closing from the system menu hides it too.
    SendMessageA(a, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_FALSE(PaletteIsVisible(a));
}

TEST_F(Palettes, ThePaletteMenuHelpsInTheStatusBar)
{
    HWND p = Make(kPlain);
    ASSERT_TRUE(p);
    HWND status = ModGetStatusBar();
    struct CASE {
        UINT command;
        const char* help;
    } cases[] = {
        {IDM_PALCUSTOMIZEBAR, "Affiche la fen\xeatre de personnalisation."},
        {IDM_PALCUSTOMIZE, "Affiche la fen\xeatre des barres d'outils."},
        {IDM_PALETTEFIRST, "Affiche/cache cette barre d'outils."},
        {IDM_PALETTEFIRST + 2, "Affiche/cache cette barre d'outils."},
    };
    HMENU menu = CreatePopupMenu();
    for (const CASE& c : cases) {
        SendMessageA(p, WM_MENUSELECT, MAKEWPARAM(c.command, MF_STRING), reinterpret_cast<LPARAM>(menu));
        char text[256] = "";
        SendMessageA(status, SB_GETTEXTA, 0, reinterpret_cast<LPARAM>(text));
        EXPECT_STREQ(c.help, text) << c.command;
    }
    SendMessageA(p, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    EXPECT_FALSE(SendMessageA(status, SB_ISSIMPLE, 0, 0));
    DestroyMenu(menu);
}

TEST_F(Palettes, AChosenPopItemIsACommand)
{
    HWND p = Make(kWithPop);
    ASSERT_TRUE(p);
    BarPopSetItems(kWindowsPopup, 158);
    static std::vector<WPARAM> commands;
    static WNDPROC frameProc = nullptr;
    commands.clear();
    frameProc = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(frame, GWLP_WNDPROC));
    WNDPROC spy = [](HWND w, UINT msg, WPARAM wp, LPARAM lp) -> LRESULT {
        return GxProcGuard("FrameSpy", LRESULT(0), [&] {
            if (msg == WM_COMMAND) commands.push_back(wp);
            return CallWindowProcA(frameProc, w, msg, wp, lp);
        });
    };
    SetWindowLongPtrA(frame, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(spy));
    POPREQITEM same{POPN_ITEMCHOSEN, 0, 0, 0}, other{POPN_ITEMCHOSEN, 2, 0, 2};
    SendMessageA(p, GXM_COMMAND, kBarPopId, reinterpret_cast<LPARAM>(&same));
    SendMessageA(p, GXM_COMMAND, kBarPopId, reinterpret_cast<LPARAM>(&other));
    SetWindowLongPtrA(frame, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(frameProc));
    ASSERT_EQ(1u, commands.size()) << "the same item again is no command";
    EXPECT_EQ(160u, LOWORD(commands[0]));
}

TEST_F(Palettes, ATightWidthWrapsTheToolBar)
{
    HWND p = Make(kPlain);
    ASSERT_TRUE(p);
    SIZE wide = PaletteMeasure(p, -1, 600, 0);
    SIZE tight = PaletteMeasure(p, -1, 10, 0);
    EXPECT_LT(tight.cx, wide.cx);
    EXPECT_GT(tight.cy, wide.cy);
    SIZE top = PaletteDockedSize(p, 0), left = PaletteDockedSize(p, 2);
    EXPECT_EQ(wide.cy, top.cy) << "one row on a horizontal bar";
    EXPECT_EQ(wide.cx + 8, top.cx) << "room for the gripper";
    EXPECT_GT(left.cy, left.cx) << "one column on a vertical bar";
}

TEST_F(Palettes, TheTopBorderTradesWidthForHeight)
{
    SystemParametersInfoA(SPI_SETDRAGFULLWINDOWS, FALSE, nullptr, 0);
    HWND p = Make(kPlain);
    ASSERT_TRUE(p);
    PaletteMoveTo(p, -1, POINT{300, 300});
    DockBarShow(p, TRUE);
    gxtest::Pump(50);
    RECT wide;
    GetWindowRect(p, &wide);
    POINT border{(wide.left + wide.right) / 2, wide.top + 1};
    ASSERT_EQ(HTTOP, SendMessageA(p, WM_NCHITTEST, 0, MAKELPARAM(border.x, border.y)));
    Drag(border, POINT{border.x, border.y - 40}, false);
    RECT narrow;
    GetWindowRect(p, &narrow);
    EXPECT_LT(narrow.right - narrow.left, wide.right - wide.left) << "upwards: narrower";
    EXPECT_GT(narrow.bottom - narrow.top, wide.bottom - wide.top) << "and taller";
    EXPECT_EQ(wide.bottom, narrow.bottom) << "anchored at the bottom right";
    EXPECT_EQ(wide.right, narrow.right);
    // Two buttons a row, then the border dragged down.
    SIZE two = PaletteMeasure(p, -1, 66, 0);
    RECT r{0, 0, two.cx, two.cy};
    AdjustWindowRectEx(&r, static_cast<DWORD>(GetWindowLongA(p, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongA(p, GWL_EXSTYLE)));
    SetWindowPos(p, nullptr, 0, 0, r.right - r.left, r.bottom - r.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    GetWindowRect(p, &narrow);
    border = POINT{(narrow.left + narrow.right) / 2, narrow.top + 1};
    ASSERT_EQ(HTTOP, SendMessageA(p, WM_NCHITTEST, 0, MAKELPARAM(border.x, border.y)));
    Drag(border, POINT{border.x, border.y + 40}, false);
    RECT back;
    GetWindowRect(p, &back);
    EXPECT_GT(back.right - back.left, narrow.right - narrow.left) << "downwards: wider";
    EXPECT_LT(back.bottom - back.top, narrow.bottom - narrow.top) << "and lower";
}

TEST_F(Palettes, CommandStatesReachEveryToolBar)
{
    HWND a = Make(kPlain), b = Make(kSecond);
    ASSERT_TRUE(a && b);
    struct CASE {
        WORD command;
        BOOL enable;
        BOOL answer;
    } cases[] = {
        {1002, FALSE, FALSE},
        {1002, TRUE, TRUE},
        {1004, TRUE, FALSE}, // offered only: no tool bar shows it
        {1999, TRUE, FALSE},
    };
    for (const CASE& c : cases) {
        PaletteEnableCommand(c.command, c.enable);
        EXPECT_EQ(c.answer, PaletteIsCommandEnabled(c.command)) << c.command;
        if (c.answer) {
            EXPECT_TRUE(SendMessageA(Info(b).toolbar, TB_ISBUTTONENABLED, c.command, 0)) << c.command;
        }
    }
    CmdEnable(1003, FALSE);
    EXPECT_FALSE(SendMessageA(Info(b).toolbar, TB_ISBUTTONENABLED, 1003, 0)) << "through the command table";
    PaletteCheckCommand(1001, TRUE);
    EXPECT_TRUE(SendMessageA(Info(a).toolbar, TB_ISBUTTONCHECKED, 1001, 0));
}

TEST_F(Palettes, RemovedCommandsAndEmptiedBarsAreTidied)
{
    HWND p = Make(kPlain);
    ASSERT_TRUE(p);
    PaletteSetDefaultDocked(p);
    DockBarShow(p, TRUE);
    HWND tb = Info(p).toolbar;
    EXPECT_EQ(0, PaletteRemoveCommand(1001));
    EXPECT_EQ(-1, ToolbarFindButton(tb, 1001));
    EXPECT_EQ(0, ToolbarFindButton(tb, 1002)) << "the leading separator goes";
    TBBUTTON offered{};
    char name[300];
    for (int k = 0; ToolbarGetEntry(tb, k, &offered, name); ++k) EXPECT_NE(1001, offered.idCommand) << k;

    // Only separators left: the palette is hidden.
    TBBUTTON sep{};
    sep.fsStyle = TBSTYLE_SEP;
    SendMessageA(tb, TB_INSERTBUTTONA, 0, reinterpret_cast<LPARAM>(&sep));
    while (ToolbarFindButton(tb, 1002) >= 0)
        SendMessageA(tb, TB_DELETEBUTTON, ToolbarFindButton(tb, 1002), 0);
    while (ToolbarFindButton(tb, 1003) >= 0)
        SendMessageA(tb, TB_DELETEBUTTON, ToolbarFindButton(tb, 1003), 0);
    PaletteRefresh(Info(p).panel, FALSE);
    EXPECT_FALSE(PaletteIsVisible(p));
    EXPECT_EQ(0, Thickness(0));
    EXPECT_EQ(1, DockBarShow(p, FALSE)) << "nothing changed: the button count";
    SendMessageA(tb, TB_DELETEBUTTON, 0, 0);
    EXPECT_EQ(0, DockBarShow(p, TRUE)) << "a bar without a button is never shown";
    EXPECT_FALSE(PaletteIsVisible(p));
}

TEST_F(Palettes, TheToolBarPop)
{
    EXPECT_EQ(0, BarPopGetCommand()) << "no palette has a pop";
    HWND p = Make(kWithPop);
    ASSERT_TRUE(p);
    HWND pop = GetDlgItem(Info(p).panel, kBarPopId);
    ASSERT_TRUE(pop);
    struct CASE {
        int16_t popup;
        WORD command;
        long count, current;
        bool enabled;
    } cases[] = {
        {kWindowsPopup, 159, 3, 1, true},
        {kWindowsPopup, 161, 3, 1, true}, // beyond the items: kept
        {kWindowsPopup, 160, 3, 2, true},
        {0, 0, 0, -1, false},
    };
    for (const CASE& c : cases) {
        BarPopSetItems(c.popup, c.command);
        EXPECT_EQ(c.count, PopGetCount(pop)) << c.command;
        if (c.count) {
            EXPECT_EQ(c.current, PopGetCur(pop)) << c.command;
        }
        EXPECT_EQ(c.enabled, IsWindowEnabled(pop) != 0) << c.command;
    }
    BarPopSetItems(kWindowsPopup, 159);
    EXPECT_EQ(159, BarPopGetCommand());
}

TEST_F(Palettes, TheFrameWithPalettes)
{
    HWND a = Make(kPlain), b = Make(kWithPop), c = Make(kSecond);
    ASSERT_TRUE(a && b && c);
    for (HWND p : {a, b}) {
        PaletteSetDefaultDocked(p);
        DockBarShow(p, TRUE);
    }
    BarPopSetItems(kWindowsPopup, 159);
    DockAt(c, 2, POINT{0, 20});
    DockBarShow(c, TRUE);
    gxtest::Pump(100);
    EXPECT_EQ(Bar(2), GetParent(Info(c).panel));
    EXPECT_GT(Thickness(2), 0);
    EXPECT_FALSE(gxtest::Shot(frame, "frame-palettes").empty());
}

// The main frame and the screens in it: menu help in the status bar (the
// commands' long texts for the frame's menus, the help strings for a
// screen's system menu), and the captions on the program's activation.
#include <string>

#include <windows.h>

#include <commctrl.h>

#include "gxtest/toolkit_fixture.h"
#include "gxtk/commands/cmdstate.h"
#include "gxtk/ids.h"
#include "gxtk/window/wincreate.h"
#include "gxtk/window/windesk.h"

namespace {

constexpr short kCommands = 9500;
constexpr WORD kMenuBar = 9500, kDelete = 1003, kNotInTable = 1006, kFileHeading = 1000;
constexpr int16_t kScreen = 9203;

class Frame : public ToolkitTest {
protected:
    void TearDown() override
    {
        CmdFreeAll();
        ToolkitTest::TearDown();
    }
    HWND Status() { return ModGetStatusBar(); }
    // The text of the status bar's simple part, or "(parts)" out of it.
    std::string Shown()
    {
        if (!SendMessageA(Status(), SB_ISSIMPLE, 0, 0)) return "(parts)";
        char text[256] = "";
        SendMessageA(Status(), SB_GETTEXTA, 0, reinterpret_cast<LPARAM>(text));
        return text;
    }
    void Select(HWND w, UINT item, UINT flags, HMENU menu)
    {
        SendMessageA(w, WM_MENUSELECT, MAKEWPARAM(item, flags), reinterpret_cast<LPARAM>(menu));
    }
    // A pixel of the window's caption, right of its title, as drawn on the
    // screen.
    static COLORREF Caption(HWND w)
    {
        gxtest::Pump(20);
        RECT r;
        GetWindowRect(w, &r);
        POINT client{0, 0};
        ClientToScreen(w, &client);
        int x = r.left + (r.right - r.left) * 3 / 4;
        int y = (r.top + client.y) / 2;
        HDC dc = GetDC(nullptr);
        COLORREF c = GetPixel(dc, x, y);
        ReleaseDC(nullptr, dc);
        return c;
    }
};

} // namespace

TEST_F(Frame, MenuHelpShowsTheCommandsLongTexts)
{
    ASSERT_EQ(0, CmdLoad(nullptr, kCommands));
    HMENU bar = LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kMenuBar));
    ASSERT_TRUE(bar);
    HMENU file = GetSubMenu(bar, 0);
    // The heading's command is the id its pop-up item holds.
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_ID;
    info.wID = kFileHeading;
    ASSERT_TRUE(SetMenuItemInfoA(bar, 0, TRUE, &info));

    struct Step {
        const char* what;
        UINT item, flags;
        HMENU menu;
        std::string shown;
    };
    const Step steps[] = {
        {"a command", kDelete, MF_STRING | MF_HILITE, file, "Supprime les \xe9l\xe9ments s\xe9lectionn\xe9s"},
        {"a pop-up item", 0, MF_POPUP | MF_HILITE, bar, "Menu Fichier"},
        {"a command the table does not hold", kNotInTable, MF_STRING | MF_HILITE, file, ""},
        {"the menu closed", 0, 0xFFFF, nullptr, "(parts)"},
    };
    for (const Step& s : steps) {
        Select(frame, s.item, s.flags, s.menu);
        EXPECT_EQ(s.shown, Shown()) << s.what;
    }
    DestroyMenu(bar);
}

TEST_F(Frame, ScreenMenuHelpShowsTheHelpStringsOfItsCommands)
{
    HWND screen = WinCreate(nullptr, kScreen, kScreen, nullptr, TRUE, 0);
    ASSERT_TRUE(screen);
    HMENU system = GetSystemMenu(screen, FALSE);
    Select(screen, IDM_CLOSELIST, MF_STRING | MF_HILITE | MF_SYSMENU, system);
    EXPECT_EQ("Ferme toutes les fen\xeatres de la liste", Shown());
    Select(screen, SC_MOVE, MF_STRING | MF_HILITE | MF_SYSMENU, system); // no help string
    EXPECT_EQ("", Shown());
    Select(screen, 0, 0xFFFF, nullptr);
    EXPECT_EQ("(parts)", Shown());
}

TEST_F(Frame, ProgramActivationLeavesTheCaptionsToAnotherActiveWindow)
{
    HWND screen = WinCreate(nullptr, kScreen, kScreen, nullptr, TRUE, 0);
    ASSERT_TRUE(screen);
    SetForegroundWindow(frame);
    SetActiveWindow(frame);
    ASSERT_TRUE(gxtest::WaitFor([&] { return GetActiveWindow() == frame; }));

    // The frame active: the program's activation follows wParam.
    COLORREF active = Caption(frame), screenActive = Caption(screen);
    SendMessageA(frame, WM_ACTIVATEAPP, FALSE, 0);
    COLORREF inactive = Caption(frame), screenInactive = Caption(screen);
    ASSERT_NE(active, inactive);
    ASSERT_NE(screenActive, screenInactive);
    SendMessageA(frame, WM_ACTIVATEAPP, TRUE, 0);
    EXPECT_EQ(active, Caption(frame));
    EXPECT_EQ(screenActive, Caption(screen));

    // A window of its own in front: that one keeps the active look.
    HWND box = CreateWindowExA(0, "STATIC", "Bo\xeete", WS_POPUP | WS_CAPTION | WS_VISIBLE, 500, 400, 200,
                               100, frame, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_TRUE(box);
    SetActiveWindow(box);
    ASSERT_TRUE(gxtest::WaitFor([&] { return GetActiveWindow() == box; }));
    ASSERT_EQ(inactive, Caption(frame));
    SendMessageA(frame, WM_ACTIVATEAPP, TRUE, 0);
    EXPECT_EQ(inactive, Caption(frame));
    EXPECT_EQ(screenInactive, Caption(screen));
    DestroyWindow(box);
}

// The window list in the frame's window pop-up (id 132 of menu 2000), and
// the tiling of the desk windows.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <windows.h>

#include <gtest/gtest.h>

#include "gxtest/modalsteps.h"
#include "gxtest/toolkit_fixture.h"
#include "gxtk/commands/winlist.h"
#include "gxtk/ids.h"
#include "gxtk/list/list.h"
#include "gxtk/messages.h"
#include "gxtk/window/dlgctrl.h"
#include "gxtk/window/wincreate.h"

namespace {

constexpr WORD kMenu = 2000;
constexpr short kWindowMenu = 132;
constexpr short kScreen = 9520;

struct Shown {
    UINT id;
    std::string text;
    bool checked;
};

// Desk windows for the arrangement, by title: "liste" is a list window,
// "fiche" a screen of that list, "autre" no list window (closed), "tenace"
// one that does not close on Cancel.
constexpr short kListId = 9522;

LRESULT ArrangeWork(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    char title[32] = "";
    GetWindowTextA(w, title, sizeof title);
    std::string t = title;
    if (msg == GXM_GETGROUP) return t == "fiche" ? kListId : 0;
    if (msg == GXM_ISLISTWINDOW) return t == "liste" || t == "fiche";
    if (msg != GXM_COMMAND || LOWORD(wp) != IDCANCEL) return 0;
    // A screen closes itself on Cancel, as the program's screens do.
    if (t != "tenace") WinClose(w);
    return 1;
}

LRESULT CALLBACK ArrangeProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    return GxProcGuard("ArrangeProc", LRESULT(0), [&] { return ArrangeWork(w, msg, wp, lp); });
}

class WindowList : public ToolkitTest {
protected:
    void SetUp() override
    {
        ToolkitTest::SetUp();
        SetMenu(frame, LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kMenu)));
        WinListInit(kWindowMenu);
    }
    void TearDown() override
    {
        ToolkitTest::TearDown();
        WinListDone();
        HMENU bar = GetMenu(frame);
        SetMenu(frame, nullptr);
        DestroyMenu(bar);
    }
    HWND Open(const std::string& title)
    {
        HWND w = WinCreate(nullptr, kScreen, kScreen, nullptr, TRUE, 0);
        if (w) SetWindowTextA(w, title.c_str());
        return w;
    }
    // The window pop-up's items after its own (its first item and the
    // separator the list put before its items).
    std::vector<Shown> Items() const
    {
        HMENU popup = GetSubMenu(GetMenu(frame), 2);
        std::vector<Shown> items;
        for (int pos = 2, n = GetMenuItemCount(popup); pos < n; ++pos) {
            char text[300] = "";
            GetMenuStringA(popup, static_cast<UINT>(pos), text, sizeof text, MF_BYPOSITION);
            UINT state = GetMenuState(popup, static_cast<UINT>(pos), MF_BYPOSITION);
            items.push_back({GetMenuItemID(popup, pos), text, (state & MF_CHECKED) != 0});
        }
        return items;
    }
};

TEST_F(WindowList, TenWindowsGiveNineNumbersAndMoreThenRenumber)
{
    std::vector<HWND> w;
    for (int i = 1; i <= 10; ++i) {
        w.push_back(Open("F" + std::to_string(i)));
        ASSERT_TRUE(w.back());
    }
    HMENU popup = GetSubMenu(GetMenu(frame), 2);
    EXPECT_TRUE(GetMenuState(popup, 1, MF_BYPOSITION) & MF_SEPARATOR);
    std::vector<Shown> items = Items();
    ASSERT_EQ(10u, items.size());
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(static_cast<UINT>(IDM_WINDOWITEMLAST - i), items[i].id);
        EXPECT_EQ("&" + std::to_string(i + 1) + " F" + std::to_string(i + 1), items[i].text);
    }
    EXPECT_EQ(static_cast<UINT>(IDM_MOREWINDOWS), items[9].id);
    EXPECT_EQ("Plus de &fen\xEAtres...", items[9].text);

    // Activation checks the window's item, or item 97 for the tenth.
    WinActivate(w[1]);
    items = Items();
    EXPECT_TRUE(items[1].checked);
    EXPECT_FALSE(items[9].checked);
    WinActivate(w[9]);
    items = Items();
    EXPECT_FALSE(items[1].checked);
    EXPECT_TRUE(items[9].checked);

    // The third closed: the tenth window takes number 9 and the freed id.
    const UINT thirdId = IDM_WINDOWITEMLAST - 2;
    DestroyWindow(w[2]);
    items = Items();
    ASSERT_EQ(9u, items.size()); // item 97 gone with nine windows left
    const char* titles[] = {"F1", "F2", "F4", "F5", "F6", "F7", "F8", "F9", "F10"};
    for (int i = 0; i < 9; ++i) EXPECT_EQ("&" + std::to_string(i + 1) + " " + titles[i], items[i].text);
    EXPECT_EQ(thirdId, items[8].id);
    EXPECT_EQ(w[9], WinListWindowOfCommand(static_cast<WORD>(thirdId)));
    EXPECT_EQ(nullptr, WinListWindowOfCommand(IDM_MOREWINDOWS));

    // A retitled window's item follows.
    SetWindowTextA(w[9], "Dixieme");
    EXPECT_EQ("&9 Dixieme", Items()[8].text);
}

TEST_F(WindowList, FreedIdsAreTakenHighestFirst)
{
    HWND a = Open("A"), b = Open("B");
    ASSERT_TRUE(a && b);
    DestroyWindow(a);
    HWND c = Open("C");
    std::vector<Shown> items = Items();
    ASSERT_EQ(2u, items.size());
    EXPECT_EQ("&1 B", items[0].text);
    EXPECT_EQ(static_cast<UINT>(IDM_WINDOWITEMLAST - 1), items[0].id);
    EXPECT_EQ("&2 C", items[1].text);
    EXPECT_EQ(static_cast<UINT>(IDM_WINDOWITEMLAST), items[1].id);
    EXPECT_EQ(c, WinListWindowOfCommand(IDM_WINDOWITEMLAST));
}

TEST_F(WindowList, MoreWindowsDialogActivatesTheChosenOne)
{
    std::vector<HWND> w;
    for (int i = 1; i <= 11; ++i) w.push_back(Open("F" + std::to_string(i)));
    WinActivate(w[1]);
    long rows = 0, selected = -1;
    gxtest::ModalSteps steps("S\xE9lection d'une fen\xEAtre");
    steps.Run({[&](HWND dlg) {
                  HWND list = DlgGetItem(dlg, IDC_MOREWINDOWSLIST);
                  rows = ListGetRowCount(list);
                  selected = ListGetFirstSelected(list, nullptr);
                  ListSelectOnlyRow(list, 10, 0);
                  DlgSendCommand(dlg, IDOK, 0);
                  return true;
              }},
              [] { WinListChooseMore(); });
    EXPECT_EQ(11, rows);
    EXPECT_EQ(1, selected); // the active window's row
    EXPECT_EQ(w[10], WinGetActive());
}

TEST_F(WindowList, ArrangingKeepsListWindowsAndRaisesTheTopOnesList)
{
    ASSERT_EQ(0, WinRegisterProc(kScreen, ArrangeProc));
    auto open = [&](short id, const char* title) {
        HWND w = WinCreate(nullptr, id, kScreen, nullptr, TRUE, 0);
        SetWindowTextA(w, title);
        return w;
    };
    HWND list = open(kListId, "liste");
    HWND other = open(kScreen, "autre");
    HWND form = open(kScreen, "fiche");
    ASSERT_TRUE(list && other && form);
    WinArrangeDesk(TRUE);
    EXPECT_FALSE(IsWindow(other));
    EXPECT_EQ(list, GetWindow(desk, GW_CHILD)); // the form's list on top
    RECT a, b;
    GetWindowRect(list, &a);
    GetWindowRect(form, &b);
    EXPECT_NE(a.left, b.left); // side by side
    EXPECT_EQ(a.top, b.top);

    // A window that refuses to close stops the arrangement: nothing moves.
    HWND stubborn = open(kScreen, "tenace");
    ASSERT_TRUE(stubborn);
    SetWindowPos(list, nullptr, 3, 5, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    WinArrangeDesk(TRUE);
    EXPECT_TRUE(IsWindow(stubborn));
    GetWindowRect(list, &a);
    MapWindowPoints(nullptr, desk, reinterpret_cast<POINT*>(&a), 2);
    EXPECT_EQ(3, a.left);
    ShowWindow(frame, SW_RESTORE);
}

TEST_F(WindowList, TilingFillsRowsAsWideAsTheMinimumWidthAllows)
{
    RECT client;
    GetClientRect(desk, &client);
    const int W = client.right;
    const struct {
        int fit; // minimum widths that fit across the desk
        std::vector<int> rows;
    } cases[] = {
        {5, {5}},
        {2, {1, 2, 2}},
    };
    for (const auto& c : cases) {
        std::vector<HWND> w;
        for (int i = 0; i < 5; ++i) {
            w.push_back(Open("T" + std::to_string(i)));
            RECT track{W / c.fit - 2, 0, 0, 0};
            WinSetTrackSize(w.back(), &track);
        }
        WinTileDesk(5);
        std::map<LONG, std::vector<LONG>> rows; // top: lefts
        for (HWND h : w) {
            RECT r;
            GetWindowRect(h, &r);
            MapWindowPoints(nullptr, desk, reinterpret_cast<POINT*>(&r), 2);
            rows[r.top].push_back(r.left);
        }
        std::vector<int> counts;
        for (auto& [top, lefts] : rows) counts.push_back(static_cast<int>(lefts.size()));
        EXPECT_EQ(c.rows, counts) << c.fit;
        EXPECT_EQ(0, rows.begin()->first) << c.fit;
        for (HWND h : w) DestroyWindow(h);
    }
}

} // namespace

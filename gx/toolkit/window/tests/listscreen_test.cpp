// A record list on a toolkit window: the bars it names scroll it, the
// window reports its position when it becomes active, the window's height
// follows whole rows, and the tracking sizes it proposes follow its columns.
#include <cstdio>
#include <vector>

#include <windows.h>

#include "gxtest/shot.h"
#include "gxtest/toolkit_fixture.h"
#include "gxtk/base/procguard.h"
#include "gxtk/list/list.h"
#include "gxtk/list/listreq.h"
#include "gxtk/messages.h"
#include "gxtk/records.h"
#include "gxtk/window/wincreate.h"
#include "gxtk/window/windesk.h"

namespace {

constexpr int16_t kListScreen = 9206, kOtherScreen = 9203;
constexpr int16_t kList = 9210, kVBar = 9211, kHBar = 9212;
constexpr int kRows = 100, kRowHeight = 16, kHeaderHeight = 20;

struct ListScreenState {
    bool followsRows = false;              // answers GXM_ROWLIST with its list
    std::vector<LISTREQ_FIRSTROW> reports; // each list position it was told
} L;

void DrawCell(const LISTREQ_DRAWCELL* r)
{
    char text[64];
    if (r->column == 1)
        snprintf(text, sizeof text, "L%03d", static_cast<int>(r->row) + 1);
    else
        snprintf(text, sizeof text, "Article num\xe9ro %d, vis et boulons", static_cast<int>(r->row) + 1);
    RECT rc = r->rect;
    DrawTextA(r->dc, text, -1, &rc, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

LRESULT OnListRequest(HWND w, LPARAM lp)
{
    switch (*reinterpret_cast<const int16_t*>(lp)) {
    case LREQ_DRAWCELL:
        DrawCell(reinterpret_cast<const LISTREQ_DRAWCELL*>(lp));
        return 0;
    case LREQ_DRAWHEAD: {
        auto* r = reinterpret_cast<const LISTREQ_DRAWHEAD*>(lp);
        RECT rc = r->rect;
        DrawTextA(r->dc, r->column == 1 ? "Code" : "Libell\xe9", -1, &rc,
                  DT_SINGLELINE | DT_VCENTER | DT_CENTER);
        return 0;
    }
    case LREQ_FIRSTROW:
        L.reports.push_back(*reinterpret_cast<const LISTREQ_FIRSTROW*>(lp));
        return 0;
    default:
        return ListDefSourceProc(w, kList, reinterpret_cast<void*>(lp));
    }
}

LRESULT ListScreenProcWork(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG: {
        HWND list = GetDlgItem(w, kList);
        LISTDESC d{};
        ListGetDesc(list, &d);
        d.base = -1;
        d.headerHeight = kHeaderHeight;
        d.columnsId = kList;
        d.vScrollId[1] = kVBar;
        d.hScrollId[1] = kHBar;
        d.gridLines = 1;
        d.rowHeight = kRowHeight;
        d.rowCount = kRows;
        ListSetDesc(list, &d, FALSE);
        ListFitToParent(list, 0, 0);
        return 0;
    }
    case WM_SIZE:
        if (HWND list = GetDlgItem(w, kList)) ListFitToParent(list, 0, 0);
        return 0;
    case GXM_ROWLIST:
        return L.followsRows ? reinterpret_cast<LRESULT>(GetDlgItem(w, kList)) : 0;
    case GXM_COMMAND:
        if (static_cast<int16_t>(wp) == kList && lp) return OnListRequest(w, lp);
        return 0;
    default:
        return 0;
    }
}

LRESULT CALLBACK ListScreenProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    return GxProcGuard("ListScreenProc", LRESULT(0), [&] { return ListScreenProcWork(w, msg, wp, lp); });
}

class ListScreen : public ToolkitTest {
protected:
    void SetUp() override
    {
        ToolkitTest::SetUp();
        L = ListScreenState{};
        ASSERT_EQ(0, WinRegisterProc(kListScreen, ListScreenProc));
    }
    void Open()
    {
        screen = WinOpen(kListScreen, kListScreen, 0, 0, FALSE);
        ASSERT_TRUE(screen);
        list = GetDlgItem(screen, kList);
        vbar = GetDlgItem(screen, kVBar);
        hbar = GetDlgItem(screen, kHBar);
        ASSERT_TRUE(list && vbar && hbar);
        gxtest::Pump(50);
    }
    long Top() { return ListGetTopRow(list, nullptr); }
    int Height(HWND h)
    {
        RECT r;
        GetWindowRect(h, &r);
        return r.bottom - r.top;
    }
    // The list's top in the window's client area.
    int ListTop()
    {
        RECT r;
        GetWindowRect(list, &r);
        MapWindowPoints(nullptr, screen, reinterpret_cast<POINT*>(&r), 2);
        return r.top;
    }
    HWND screen = nullptr, list = nullptr, vbar = nullptr, hbar = nullptr;
};

} // namespace

TEST_F(ListScreen, TheBarsItNamesScrollIt)
{
    Open();
    ASSERT_EQ(0, Top());
    RECT v, h;
    GetClientRect(vbar, &v);
    GetClientRect(hbar, &h);
    int arrow = GetSystemMetrics(SM_CYVSCROLL), harrow = GetSystemMetrics(SM_CXHSCROLL);

    gxtest::MouseClickAt(vbar, v.right / 2, v.bottom - arrow / 2); // down arrow
    EXPECT_EQ(1, Top());
    gxtest::MouseClickAt(vbar, v.right / 2, v.bottom - arrow - 4); // the page under the thumb
    EXPECT_GT(Top(), 2);
    long top = Top();
    gxtest::MouseClickAt(hbar, h.right - harrow / 2, h.bottom / 2); // right arrow
    gxtest::MouseClickAt(hbar, h.right - harrow / 2, h.bottom / 2);
    EXPECT_GT(GetScrollPos(hbar, SB_CTL), 0);
    EXPECT_EQ(top, Top());
    EXPECT_FALSE(gxtest::Shot(screen, "list-scrolled-by-its-bars").empty());

    // A bar reaches the list only in its own direction, and a window's own
    // scroll bar (no control) never does.
    int hpos = GetScrollPos(hbar, SB_CTL);
    SendMessageA(screen, WM_VSCROLL, SB_LINEDOWN, reinterpret_cast<LPARAM>(hbar));
    SendMessageA(screen, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(top, Top());
    SendMessageA(screen, WM_HSCROLL, SB_LINERIGHT, reinterpret_cast<LPARAM>(vbar));
    EXPECT_EQ(hpos, GetScrollPos(hbar, SB_CTL));
}

TEST_F(ListScreen, ActivationReportsTheListPosition)
{
    Open();
    ListShowRow(list, 60, 0);
    long top = Top();
    ASSERT_GT(top, 0);
    LISTDESC d{};
    ASSERT_EQ(0, ListGetDesc(list, &d));
    ASSERT_GT(d.loaded[1], 1);
    HWND other = WinOpen(kOtherScreen, kOtherScreen, 0, 0, FALSE);
    ASSERT_TRUE(other);
    ASSERT_EQ(other, WinGetActive());

    L.reports.clear();
    WinActivate(screen);
    ASSERT_EQ(screen, WinGetActive());
    ASSERT_EQ(1u, L.reports.size());
    EXPECT_EQ(LREQ_FIRSTROW, L.reports[0].code);
    EXPECT_EQ(top + 1, L.reports[0].firstPlusOne);
    EXPECT_EQ(kRows - d.loaded[1] + 1, L.reports[0].firstRows); // the possible first rows
}

TEST_F(ListScreen, TheHeightFollowsWholeRows)
{
    struct Case {
        const char* what;
        bool follows;
        int change; // asked height minus the current one
    };
    const Case cases[] = {
        {"grows a little", true, 7},    {"grows by rows and a bit", true, 3 * kRowHeight + 5},
        {"shrinks a little", true, -5}, {"shrinks by rows and a bit", true, -2 * kRowHeight - 3},
        {"no list followed", false, 7},
    };
    L.followsRows = true;
    Open();
    RECT r;
    GetWindowRect(screen, &r);
    auto rowArea = [&] {
        RECT lc;
        GetClientRect(list, &lc);
        return static_cast<int>(lc.bottom) - kHeaderHeight;
    };
    EXPECT_EQ(0, rowArea() % kRowHeight) << "opened";
    for (const Case& c : cases) {
        L.followsRows = c.follows;
        int before = Height(screen);
        int asked = before + c.change;
        SetWindowPos(screen, nullptr, 0, 0, r.right - r.left, asked,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        int got = Height(screen);
        if (!c.follows) {
            EXPECT_EQ(asked, got) << c.what;
            SetWindowPos(screen, nullptr, 0, 0, r.right - r.left, before, SWP_NOMOVE | SWP_NOZORDER);
            continue;
        }
        EXPECT_EQ(0, rowArea() % kRowHeight) << c.what;
        if (c.change > 0) {
            EXPECT_LE(got, asked) << c.what;
            EXPECT_GT(got, asked - kRowHeight) << c.what;
        } else {
            EXPECT_GE(got, asked) << c.what;
            EXPECT_LT(got, asked + kRowHeight) << c.what;
        }
    }
}

TEST_F(ListScreen, TrackSizesFollowTheVisibleColumns)
{
    Open();
    RECT none{}, withList{}, withBar{};
    WinComputeTrackSize(screen, 0, &none);
    WinComputeTrackSize(screen, kList, &withList);
    WinComputeTrackSize(screen, kVBar, &withBar); // not a list: as without one
    EXPECT_TRUE(EqualRect(&none, &withBar));
    EXPECT_EQ(0, none.right);

    int columns = 0;
    for (long k = 0, n = ListGetColumnCount(list); k < n; ++k) {
        LISTCOLENTRY c{};
        ASSERT_EQ(0, ListGetColumn(list, k, &c));
        if (c.visible) columns += c.width;
    }
    RECT wr, cr;
    GetWindowRect(screen, &wr);
    GetClientRect(screen, &cr);
    int frameWidth = (wr.right - wr.left) - cr.right;
    int widest = frameWidth + GetSystemMetrics(SM_CXVSCROLL) + 4 * GetSystemMetrics(SM_CXBORDER) + columns;
    ASSERT_GT(widest, wr.right - wr.left); // the columns are wider than the window
    EXPECT_EQ(none.left, withList.left);
    EXPECT_EQ(widest, withList.right);
    EXPECT_EQ(none.top + ListTop() + kHeaderHeight + 2 * kRowHeight, withList.top);
    EXPECT_EQ(0, withList.bottom);

    // A window already wider than its columns keeps its width as the most.
    SetWindowPos(screen, nullptr, 0, 0, widest + 40, wr.bottom - wr.top, SWP_NOMOVE | SWP_NOZORDER);
    WinComputeTrackSize(screen, kList, &withList);
    EXPECT_EQ(widest + 40, withList.right);
}

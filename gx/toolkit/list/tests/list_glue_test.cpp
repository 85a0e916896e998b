// A list split into column panes with header controls: whatever opens,
// moves or closes the left pane, scrolls a pane or resizes a column in the
// left pane, the controls stay over the main pane's columns.
#include <string>
#include <vector>

#include "gxtest/listbase.h"
#include "gxtest/shot.h"
#include "gxtest/toolkit_fixture.h"
#include "gxtk/list/list.h"

namespace {

constexpr int kListId = 9480, kContainerId = 9481, kFirstEditId = 9482, kColumns = 5;
constexpr int kLeftBarId = 9490, kMainBarId = 9491, kVBarId = 9492, kColBoxId = 9493;
constexpr int kListTop = 50, kListWidth = 300, kListHeight = 200;

HFONT OwnerFont = nullptr;

LRESULT CALLBACK OwnerProc(HWND h, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == GXM_COMMAND && lp)
        return ListDefSourceProc(h, static_cast<short>(wp), reinterpret_cast<void*>(lp));
    if (msg == WM_SETFONT) OwnerFont = reinterpret_cast<HFONT>(wp);
    if (msg == WM_GETFONT) return reinterpret_cast<LRESULT>(OwnerFont);
    if ((msg == WM_HSCROLL || msg == WM_VSCROLL) && lp)
        if (HWND list = GetDlgItem(h, kListId)) return SendMessageA(list, msg, wp, lp);
    return DefWindowProcA(h, msg, wp, lp);
}

// Real mouse input in one batch: the button goes down at `from`, the
// pointer moves to `to` in two steps, the button goes up there.
void Drag(HWND list, POINT from, POINT to)
{
    SetForegroundWindow(GetAncestor(list, GA_ROOT));
    gxtest::Pump(20);
    int cx = GetSystemMetrics(SM_CXSCREEN) - 1, cy = GetSystemMetrics(SM_CYSCREEN) - 1;
    auto at = [&](POINT p, DWORD flags) {
        ClientToScreen(list, &p);
        INPUT in{};
        in.type = INPUT_MOUSE;
        in.mi.dx = MulDiv(p.x, 65535, cx);
        in.mi.dy = MulDiv(p.y, 65535, cy);
        in.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
        return in;
    };
    POINT half{(from.x + to.x) / 2, (from.y + to.y) / 2};
    INPUT seq[] = {at(from, 0), at(from, MOUSEEVENTF_LEFTDOWN), at(half, 0), at(to, 0),
                   at(to, MOUSEEVENTF_LEFTUP)};
    SendInput(5, seq, sizeof(INPUT));
    gxtest::Pump(150);
}

class SplitHeader : public ToolkitTest {
protected:
    static void SetUpTestSuite()
    {
        ToolkitTest::SetUpTestSuite();
        ListRegisterClasses();
        listbase::RegisterOwner(OwnerProc, "GxSplitHeaderOwner");
    }
    void SetUp() override
    {
        ToolkitTest::SetUp();
        owner = CreateWindowExA(0, "GxSplitHeaderOwner", "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 10, 10,
                                420, 330, desk, nullptr, GetModuleHandleA(nullptr), nullptr);
        SendMessageA(owner, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);
        Child("STATIC", SS_ETCHEDHORZ, kContainerId, 0, 0, 10, 10);
        for (int i = 0; i < kColumns; ++i)
            Child("EDIT", WS_BORDER | ES_AUTOHSCROLL, kFirstEditId + i, 0, 0, 40, 20);
        Child("SCROLLBAR", SBS_HORZ, kLeftBarId, 0, 0, 0, 0);
        Child("SCROLLBAR", SBS_HORZ, kMainBarId, 0, 0, 0, 0);
        Child("SCROLLBAR", SBS_VERT, kVBarId, 0, 0, 0, 0);
        Child("Split", 0, kColBoxId, 0, 0, 0, 0);
        list = CreateWindowExA(0, "List", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 10, kListTop, kListWidth,
                               kListHeight, owner, reinterpret_cast<HMENU>(kListId),
                               GetModuleHandleA(nullptr), nullptr);
        ASSERT_TRUE(list);
        LISTDESC d{};
        ListGetDesc(list, &d);
        d.base = -1;
        d.headerHeight = 20;
        d.columnsId = kListId;
        d.vScrollId[1] = kVBarId;
        d.hScrollId[0] = kLeftBarId;
        d.hScrollId[1] = kMainBarId;
        d.colSplitterId = kColBoxId;
        d.gridLines = 1;
        d.rowHeight = 16;
        d.rowCount = 30;
        ASSERT_EQ(0, ListSetDesc(list, &d, TRUE));
        ListPlace(list, 0, 0, kListWidth, kListHeight);
        ListLayoutColumns(list, TRUE);
        UpdateWindow(owner);
    }
    void TearDown() override
    {
        if (owner) DestroyWindow(owner);
        ToolkitTest::TearDown();
    }
    HWND Child(const char* cls, DWORD style, int id, int x, int y, int w, int h)
    {
        HWND c = CreateWindowExA(0, cls, "", WS_CHILD | WS_VISIBLE | style, x, y, w, h, owner,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr),
                                 nullptr);
        SendMessageA(c, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);
        return c;
    }
    // The left edge of the main pane in the list's client coordinates:
    // right of the splitter box while the list is split.
    int MainLeft()
    {
        LISTDESC d{};
        ListGetDesc(list, &d);
        if (!d.colSplit) return 0;
        RECT box{};
        GetWindowRect(GetDlgItem(owner, kColBoxId), &box);
        MapWindowPoints(nullptr, list, reinterpret_cast<POINT*>(&box), 2);
        return box.right;
    }
    // Each control spans its column as the main pane shows it.
    void ExpectControlsOverMainColumns(const std::string& step)
    {
        int x = MainLeft() - GetScrollPos(GetDlgItem(owner, kMainBarId), SB_CTL);
        for (long k = 0, n = ListGetColumnCount(list); k < n; ++k) {
            LISTCOLENTRY c{};
            ASSERT_EQ(0, ListGetColumn(list, k, &c));
            RECT r{};
            GetWindowRect(gxtest::Item(owner, kFirstEditId + c.id - 1), &r);
            MapWindowPoints(nullptr, list, reinterpret_cast<POINT*>(&r), 2);
            EXPECT_NEAR(x, r.left, 2) << step << ": control of column " << c.id;
            EXPECT_NEAR(x + c.width, r.right, 2) << step << ": control of column " << c.id;
            x += c.width;
        }
    }

    HWND owner = nullptr, list = nullptr;
};

TEST_F(SplitHeader, ControlsStayOverTheMainPaneColumns)
{
    HWND mainBar = GetDlgItem(owner, kMainBarId), leftBar = GetDlgItem(owner, kLeftBarId);
    ExpectControlsOverMainColumns("unsplit");
    LISTCOLENTRY first{};
    ASSERT_EQ(0, ListGetColumn(list, 0, &first));
    struct Step {
        const char* what;
        void (*act)(HWND list, HWND mainBar, HWND leftBar);
        int split;
        int widened; // the first column's growth so far
        bool shot = false;
    };
    const Step steps[] = {
        {"opened", [](HWND l, HWND, HWND) { ListMoveSplitter(l, 0, 100); }, 1, 0},
        {"main pane scrolled",
         [](HWND l, HWND m, HWND) {
             SendMessageA(GetParent(l), WM_HSCROLL, SB_LINERIGHT, reinterpret_cast<LPARAM>(m));
         },
         1, 0},
        {"left pane scrolled",
         [](HWND l, HWND, HWND b) {
             SendMessageA(GetParent(l), WM_HSCROLL, SB_PAGERIGHT, reinterpret_cast<LPARAM>(b));
         },
         1, 0},
        {"left pane widened", [](HWND l, HWND, HWND) { ListMoveSplitter(l, 0, 140); }, 1, 0, true},
        // The first column's right boundary dragged in the left pane.
        {"column widened in the left pane",
         [](HWND l, HWND, HWND b) {
             LISTCOLENTRY c{};
             ListGetColumn(l, 0, &c);
             int x = c.width - GetScrollPos(b, SB_CTL);
             Drag(l, POINT{x, 10}, POINT{x + 20, 10});
         },
         1, 20},
        {"left pane narrowed", [](HWND l, HWND, HWND) { ListMoveSplitter(l, 0, 90); }, 1, 20},
        {"closed", [](HWND l, HWND, HWND) { ListMoveSplitter(l, 0, 1); }, 0, 20},
    };
    for (const Step& s : steps) {
        s.act(list, mainBar, leftBar);
        UpdateWindow(owner);
        gxtest::Pump(20);
        LISTDESC d{};
        ListGetDesc(list, &d);
        ASSERT_EQ(s.split, d.colSplit) << s.what;
        ExpectControlsOverMainColumns(s.what);
        LISTCOLENTRY now{};
        ListGetColumn(list, 0, &now);
        EXPECT_EQ(first.width + s.widened, now.width) << s.what;
        if (s.shot) {
            for (int i = 0; i < kColumns; ++i) {
                std::string text = "Filtre " + std::to_string(i + 1);
                SetWindowTextA(gxtest::Item(owner, kFirstEditId + i), text.c_str());
            }
            InvalidateRect(owner, nullptr, TRUE);
            UpdateWindow(owner);
            gxtest::Shot(owner, "record-list-split-header");
        }
    }
}

} // namespace

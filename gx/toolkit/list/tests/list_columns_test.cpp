// The columns of the record list: header controls laid over the columns,
// horizontal scrolling that keeps controls, header cells and cells together,
// column resizing and moving by scripted mouse, header push buttons, the
// column operations.
#include <map>
#include <string>
#include <vector>

#include <shlwapi.h>

#include "gxcore/errcodes.h"
#include "gxtest/dragmouse.h"
#include "gxtest/listbase.h"
#include "gxtest/shot.h"
#include "gxtest/toolkit_fixture.h"
#include "gxtk/base/procguard.h"
#include "gxtk/controls/pop.h"
#include "list_columns.h"

using namespace GXCore::ErrCodes;

namespace {

using namespace listcolumns;

TEST_F(ListColumns, HiddenColumnMovesTheNextHeaderControlsLeft)
{
    Describe();
    std::map<int, RECT> before;
    for (int id = 1; id <= 6; ++id) {
        ASSERT_TRUE(ControlShown(id)) << id;
        before[id] = ControlRect(id);
        // Each control spans its column's header cell, give or take the borders.
        ASSERT_EQ(1u, seen.heads.count(static_cast<int16_t>(id))) << id;
        EXPECT_NEAR(seen.heads[static_cast<int16_t>(id)].left, before[id].left, 2) << id;
        EXPECT_NEAR(seen.heads[static_cast<int16_t>(id)].right, before[id].right, 2) << id;
        EXPECT_LT(before[id].bottom, 0) << "above the list " << id;
    }
    int width = Column(2).width;
    ASSERT_GT(width, 0);
    EXPECT_EQ(1, ListFindColumn(list, 2));
    ASSERT_EQ(0, ListSetColumnVisible(list, 2, FALSE));
    EXPECT_EQ(0, ListFindColumn(list, 2));
    EXPECT_EQ(0, ListFindColumn(list, 99)) << "an absent column";
    EXPECT_EQ(GXERR_NOMEMORY, ListSetColumnVisible(list, 99, FALSE));
    ListLayoutColumns(list, TRUE);
    Repaint();
    EXPECT_FALSE(ControlShown(2));
    EXPECT_EQ(0u, seen.heads.count(2)) << "no header cell for the hidden column";
    EXPECT_EQ(before[1].left, ControlRect(1).left);
    for (int id = 3; id <= 6; ++id) {
        EXPECT_EQ(before[id].left - width, ControlRect(id).left) << id;
        EXPECT_EQ(before[id].right - width, ControlRect(id).right) << id;
        EXPECT_TRUE(ControlShown(id)) << id;
    }
    ASSERT_EQ(0, ListSetColumnVisible(list, 2, TRUE));
    ListLayoutColumns(list, TRUE);
    EXPECT_TRUE(ControlShown(2));
    EXPECT_EQ(before[3].left, ControlRect(3).left);
}

TEST_F(ListColumns, LastColumnTakesTheRoomLeftAndKeepsIt)
{
    Describe();
    // Columns wider than the list: the last keeps its width of 0.
    EXPECT_EQ(0, Column(7).width);
    EXPECT_TRUE(IsWindowEnabled(gxtest::Item(owner, kHBarId)));
    for (int16_t id : {3, 4, 5, 6}) ListSetColumnVisible(list, id, FALSE);
    RECT c;
    GetClientRect(list, &c);
    SendMessageA(list, WM_SIZE, 0, MAKELPARAM(c.right, c.bottom));
    int others = Column(1).width + Column(2).width;
    ASSERT_LT(others, c.right);
    EXPECT_EQ(c.right - others, Column(7).width) << "exactly the room left";
    EXPECT_FALSE(IsWindowEnabled(gxtest::Item(owner, kHBarId))) << "columns that fit do not scroll";

    // The last column narrowed by its end boundary fills the room again.
    gxtest::DragMouse(list, {c.right - 1, kHeaderHeight / 2},
                      {{c.right - 20, kHeaderHeight / 2}, {c.right - 40, kHeaderHeight / 2}});
    EXPECT_EQ(c.right - others, Column(7).width);
    EXPECT_EQ((Requests{{LREQ_COLRESIZED, 7}}), seen.requests);

    // A narrower list does not narrow the column again: the bar gets a range.
    SetWindowPos(list, nullptr, 0, 0, c.right - 80, c.bottom, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(c.right - others, Column(7).width);
    HWND bar = gxtest::Item(owner, kHBarId);
    EXPECT_TRUE(IsWindowEnabled(bar));
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_ALL;
    GetScrollInfo(bar, SB_CTL, &si);
    EXPECT_EQ(c.right - 1, si.nMax);
    EXPECT_EQ(static_cast<UINT>(c.right - 80), si.nPage);
}

TEST_F(ListColumns, ResizingStopsAtThreeBaseUnitsAndTellsTheOwner)
{
    Describe();
    int header = kHeaderHeight / 2;
    int w1 = Column(1).width;

    // Widening by 15 pixels.
    gxtest::DragMouse(list, {RightEdge(1), header},
                      {{RightEdge(1) + 8, header}, {RightEdge(1) + 15, header}});
    EXPECT_EQ(w1 + 15, Column(1).width);
    EXPECT_EQ((Requests{{LREQ_COLRESIZED, 1}}), seen.requests);

    // Far to the left: the column stops at 3 base units.
    seen.requests.clear();
    gxtest::DragMouse(list, {RightEdge(1), header}, {{3, header}});
    EXPECT_EQ(3 * BaseUnit(), Column(1).width);
    EXPECT_EQ((Requests{{LREQ_COLRESIZED, 1}}), seen.requests);

    // Nothing changes, nothing is sent: a drag that cannot narrow it more, a
    // drop outside the pane, a drop where it started, a fixed-width column.
    struct {
        const char* what;
        int16_t column;
        int dx;
    } still[] = {{"narrower than the limit", 1, -5},
                 {"out of the pane", 2, -400},
                 {"where it started", 2, 0},
                 {"fixed width", 4, 20}};
    for (auto& s : still) {
        seen.requests.clear();
        int w = Column(s.column).width, x = RightEdge(s.column);
        gxtest::DragMouse(list, {x, header}, {{x + s.dx / 2, header}, {x + s.dx, header}});
        EXPECT_EQ(w, Column(s.column).width) << s.what;
        EXPECT_TRUE(seen.requests.empty()) << s.what;
    }
}

TEST_F(ListColumns, BoundaryCursorOnlyOverResizableColumns)
{
    Describe();
    HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
    HCURSOR sizing = LoadCursorA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDCUR_SPLITWE));
    ASSERT_TRUE(sizing);
    struct {
        const char* what;
        int x, y;
        bool sizing;
    } points[] = {{"boundary of a resizable column", RightEdge(1), 5, true},
                  {"just left of it", RightEdge(1) - 2, 5, true},
                  {"past its zone", RightEdge(1) + 2, 5, false},
                  {"middle of a cell", RightEdge(1) - 20, 5, false},
                  {"boundary of a fixed-width column", RightEdge(4), 5, false},
                  {"boundary, below the header", RightEdge(1), kHeaderHeight + 5, false}};
    for (auto& p : points) {
        POINT pt{p.x, p.y};
        ClientToScreen(list, &pt);
        SetCursorPos(pt.x, pt.y);
        SetCursor(nullptr);
        EXPECT_EQ(1, SendMessageA(list, WM_SETCURSOR, reinterpret_cast<WPARAM>(list),
                                  MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)));
        EXPECT_EQ(p.sizing ? sizing : arrow, GetCursor()) << p.what;
    }
}

TEST_F(ListColumns, MovedColumnStopsNextToAFixedColumn)
{
    Describe();
    int y = kHeaderHeight / 2;
    using Ids = std::vector<int16_t>;
    ASSERT_EQ((Ids{1, 2, 3, 4, 5, 6, 7}), Order());
    // Column 5 dragged to the very left stops right of fixed column 3; the
    // owner hears of the column that was at its new place.
    int from = RightEdge(5) - 10;
    int left5 = RightEdge(5) - Column(5).width;
    gxtest::DragMouse(list, {from, y}, {{from - 60, y}, {from - left5 + 3, y}});
    EXPECT_EQ((Ids{1, 2, 3, 5, 4, 6, 7}), Order());
    EXPECT_EQ((Requests{{LREQ_COLMOVED, 5, 4}}), seen.requests);

    // Column 1 dragged past column 3 stops left of it.
    seen.requests.clear();
    from = RightEdge(1) - 5;
    gxtest::DragMouse(list, {from, y}, {{RightEdge(3) + 20, y}});
    EXPECT_EQ((Ids{2, 1, 3, 5, 4, 6, 7}), Order());
    EXPECT_EQ((Requests{{LREQ_COLMOVED, 1, 2}}), seen.requests);

    // The fixed column's cell ignores the drag; a short drag moves nothing.
    seen.requests.clear();
    from = RightEdge(3) - 10;
    gxtest::DragMouse(list, {from, y}, {{from - 150, y}});
    from = RightEdge(5) - 10;
    gxtest::DragMouse(list, {from, y}, {{from + 10, y}});
    EXPECT_EQ((Ids{2, 1, 3, 5, 4, 6, 7}), Order());
    EXPECT_TRUE(seen.requests.empty());
    // Header controls follow the new order.
    EXPECT_LT(ControlRect(2).left, ControlRect(1).left);
    EXPECT_LT(ControlRect(5).left, ControlRect(4).left);
}

TEST_F(ListColumns, HeaderButtonsClickOrMove)
{
    DestroyWindow(list);
    list = MakeList(LS_HEADBUTTONS);
    ASSERT_TRUE(list);
    Describe();
    int y = kHeaderHeight / 2;
    int mid = RightEdge(2) - Column(2).width / 2;
    using Ids = std::vector<int16_t>;

    gxtest::DragMouse(list, {mid, y}, {});
    EXPECT_EQ((Requests{{LREQ_HEADCLICK, 2}}), seen.requests) << "press and release";

    seen.requests.clear();
    gxtest::DragMouse(list, {mid, y}, {{mid + 2, y}, {mid + 2, y + 40}, {mid + 1, y + 60}});
    EXPECT_TRUE(seen.requests.empty()) << "released off the cell";

    seen.requests.clear();
    mid = RightEdge(3) - Column(3).width / 2;
    gxtest::DragMouse(list, {mid, y}, {{mid + 1, y}, {mid + 2, y}});
    EXPECT_EQ((Requests{{LREQ_HEADCLICK, 3}}), seen.requests) << "two pixels are still a click";

    // Over two pixels on a movable column the press becomes a move.
    seen.requests.clear();
    mid = RightEdge(1) - Column(1).width / 2;
    gxtest::DragMouse(list, {mid, y}, {{mid + 3, y}, {mid + Column(1).width + 4, y}});
    EXPECT_EQ((Ids{2, 1, 3, 4, 5, 6, 7}), Order());
    EXPECT_EQ((Requests{{LREQ_COLMOVED, 1, 2}}), seen.requests);
}

TEST_F(ListColumns, HorizontalScrollingKeepsHeaderControlsAndCellsAligned)
{
    Describe();
    HWND bar = gxtest::Item(owner, kHBarId);
    int margin = BaseUnit() / 2;
    RECT client;
    GetClientRect(list, &client);
    int total = RightEdge(7) + HScroll();
    ASSERT_GT(total, client.right);
    int u = BaseUnit();

    // The pixels left by a scroll are those a full repaint draws.
    auto grab = [&] {
        HDC screen = GetDC(list);
        HDC mem = CreateCompatibleDC(screen);
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bi.bmiHeader.biWidth = client.right;
        bi.bmiHeader.biHeight = -client.bottom;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        bi.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        HBITMAP bmp = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        HGDIOBJ old = SelectObject(mem, bmp);
        BitBlt(mem, 0, 0, client.right, client.bottom, screen, 0, 0, SRCCOPY);
        std::vector<uint32_t> px(static_cast<uint32_t*>(bits),
                                 static_cast<uint32_t*>(bits) + client.right * client.bottom);
        SelectObject(mem, old);
        DeleteObject(bmp);
        DeleteDC(mem);
        ReleaseDC(list, screen);
        return px;
    };
    struct {
        const char* what;
        WPARAM wp;
        int expect;
    } steps[] = {{"line right", SB_LINERIGHT, u},
                 {"page right", SB_PAGERIGHT, 5 * u},
                 {"thumb past the end", MAKEWPARAM(SB_THUMBTRACK, 5000), total - client.right},
                 {"line right at the end", SB_LINERIGHT, total - client.right},
                 {"page left", SB_PAGELEFT, total - client.right - 4 * u},
                 {"thumb", MAKEWPARAM(SB_THUMBPOSITION, 17), 17},
                 {"line left", SB_LINELEFT, 17 - u}};
    for (auto& s : steps) {
        SendMessageA(owner, WM_HSCROLL, s.wp, reinterpret_cast<LPARAM>(bar));
        UpdateWindow(list);
        gxtest::Pump(20);
        ASSERT_EQ(s.expect, HScroll()) << s.what;
        std::vector<uint32_t> scrolled = grab();
        Repaint();
        EXPECT_TRUE(scrolled == grab()) << s.what << ": scrolled pixels differ from a repaint";
        for (int16_t id = 1; id <= 6; ++id) {
            int left = RightEdge(id) - Column(id).width;
            ASSERT_TRUE(seen.cells.count(id) || left >= client.right || RightEdge(id) <= 0) << s.what << id;
            if (seen.cells.count(id)) {
                EXPECT_EQ(left + margin, seen.cells[id].left) << s.what << " cell " << id;
            }
            EXPECT_NEAR(left, ControlRect(id).left, 2) << s.what << " control " << id;
            EXPECT_NEAR(RightEdge(id), ControlRect(id).right, 2) << s.what << " control " << id;
        }
    }
    for (int id = 1; id <= 7; ++id) {
        std::string text = "Filtre " + std::to_string(id);
        SetWindowTextA(gxtest::Item(owner, kFirstEditId + id - 1), text.c_str());
    }
    gxtest::Shot(frame, "record-list-header-scrolled");
}

TEST_F(ListColumns, ShowColumnAndColumnScroll)
{
    Describe();
    RECT client;
    GetClientRect(list, &client);
    // The wide column ends at the right edge of the view.
    ASSERT_GT(RightEdge(6), client.right);
    ListShowColumn(list, static_cast<int16_t>(kFirstEditId + 5));
    EXPECT_EQ(client.right, RightEdge(6));
    EXPECT_EQ(RightEdge(6) - Column(6).width, static_cast<int16_t>(LOWORD(ListGetColumnScroll(list, 5))));
    // A column left of the view starts at its left edge.
    ListShowColumn(list, static_cast<int16_t>(kFirstEditId + 1));
    EXPECT_EQ(0, RightEdge(2) - Column(2).width);
    int before = HScroll();
    ListShowColumn(list, static_cast<int16_t>(kFirstEditId + 2));
    EXPECT_EQ(before, HScroll()) << "a column in view stays";
    ListShowColumn(list, 1234);
    EXPECT_EQ(before, HScroll()) << "not a header control";
    EXPECT_EQ(0, ListGetColumnScroll(list, 7));
    EXPECT_EQ(0, ListGetColumnScroll(list, -1));
}

TEST_F(ListColumns, ColumnOperations)
{
    Describe();
    EXPECT_EQ(7, ListGetColumnCount(list));
    LISTCOLENTRY c{};
    EXPECT_EQ(GXERR_SUBSCRIPT, ListGetColumn(list, 7, &c));
    EXPECT_EQ(-1, ListGetColumnId(list, -1));
    EXPECT_EQ(3, ListGetColumnId(list, 2));
    EXPECT_EQ(ListGetColumnArray(list) != nullptr, true);

    // Inserted in characters, kept in pixels, visible as asked.
    int unit = Column(1).width / 8;
    LISTCOLENTRY added{42, 5, 0, 1, 1};
    ASSERT_EQ(0, ListInsertColumn(list, 1, &added));
    EXPECT_EQ(42, ListGetColumnId(list, 1));
    EXPECT_EQ(5 * unit, Column(42).width);
    EXPECT_EQ(0, ListFindColumn(list, 42));
    EXPECT_NE(0, ListInsertColumn(list, 99, &added));

    EXPECT_EQ(0, ListRemoveColumn(list, 42));
    EXPECT_EQ(GXERR_NOMEMORY, ListRemoveColumn(list, 42));
    EXPECT_EQ(7, ListGetColumnCount(list));
    EXPECT_EQ(0, ListRemoveColumn(list, -1));
    EXPECT_EQ(0, ListGetColumnCount(list));

    ASSERT_EQ(0, ListLoadColumns(list, kSmallListId));
    EXPECT_EQ((std::vector<int16_t>{7, 8, 9}), Order());
    EXPECT_EQ(0, ListFindColumn(list, 8));
    EXPECT_EQ(GXERR_NOMEMORY, ListLoadColumns(list, 9449));
    EXPECT_EQ(3, ListGetColumnCount(list)) << "a missing resource keeps the columns";

    // Header controls by column and back.
    ASSERT_EQ(0, ListLoadColumns(list, kListId));
    EXPECT_EQ(kFirstEditId + 2, ListHeadGetControl(list, 2));
    EXPECT_EQ(kContainerId, ListHeadGetControl(list, -1));
    EXPECT_EQ(-1, ListHeadGetControl(list, 7));
    EXPECT_EQ(4, ListHeadFindColumn(list, static_cast<int16_t>(kFirstEditId + 3)));
    EXPECT_EQ(-1, ListHeadFindColumn(list, 1234));
    EXPECT_EQ(-1, ListHeadSetControl(list, 77, kFirstEditId));

    HFONT font = reinterpret_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    HDC dc = GetDC(list);
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(list, dc);
    EXPECT_EQ(tm.tmHeight + 3 * GetSystemMetrics(SM_CXBORDER), ListCalcHeaderHeight(list));
}

TEST_F(ListColumns, HeaderControlRebound)
{
    Describe();
    RECT old = ControlRect(3);
    HWND spare = gxtest::Item(owner, kSpareEditId);
    ASSERT_EQ(0, ListHeadSetControl(list, 3, static_cast<int16_t>(kSpareEditId)));
    RECT r{};
    GetWindowRect(spare, &r);
    MapWindowPoints(nullptr, list, reinterpret_cast<POINT*>(&r), 2);
    EXPECT_EQ(old.left, r.left);
    EXPECT_EQ(old.right, r.right);
    EXPECT_NE(owner, GetParent(spare)) << "in the container";
    EXPECT_EQ(owner, GetParent(gxtest::Item(owner, kFirstEditId + 2)))
        << "the old control is the frame's again";
    EXPECT_EQ(3, ListHeadFindColumn(list, static_cast<int16_t>(kSpareEditId)));
    EXPECT_EQ(-1, ListHeadFindColumn(list, static_cast<int16_t>(kFirstEditId + 2)));

    // A header with its container only leaves the controls alone.
    ASSERT_EQ(0, ListLoadHeader(list, kBareHeadId));
    RECT container{};
    GetWindowRect(gxtest::Item(owner, kContainerId), &container);
    ListSetColumnVisible(list, 1, FALSE);
    ListLayoutColumns(list, TRUE);
    RECT after{};
    GetWindowRect(gxtest::Item(owner, kContainerId), &after);
    EXPECT_TRUE(EqualRect(&container, &after));
    EXPECT_EQ(-1, ListHeadGetControl(list, 0));
    EXPECT_EQ(owner, GetParent(spare)) << "detached with the old header";
}

TEST_F(ListColumns, AttachedPopEditFollowsItsHeaderControl)
{
    HWND edit = Child("SubEdit", WS_BORDER, kPopEditId, 300, 280, 60, 20);
    HWND pop = Child("PrePop", POPS_ATTACHED, kPopId, 300, 280, 80, 20);
    ASSERT_EQ(edit, PopGetEdit(pop));
    Describe();
    ASSERT_EQ(0, ListLoadHeader(list, kPopHeadId));
    ListLayoutColumns(list, TRUE);
    HWND container = gxtest::Item(owner, kContainerId);
    EXPECT_EQ(container, GetParent(pop));
    EXPECT_EQ(container, GetParent(edit));
    EXPECT_EQ(owner, GetParent(gxtest::Item(owner, kFirstEditId))) << "the old header's controls went back";
    RECT r{};
    GetWindowRect(pop, &r);
    MapWindowPoints(nullptr, list, reinterpret_cast<POINT*>(&r), 2);
    EXPECT_NEAR(RightEdge(6), r.right, 2);
    EXPECT_TRUE(IsWindowVisible(pop));
    EXPECT_TRUE(IsWindowVisible(edit));
    ListSetColumnVisible(list, 6, FALSE);
    ListLayoutColumns(list, TRUE);
    EXPECT_FALSE(IsWindowVisible(pop));
    EXPECT_FALSE(IsWindowVisible(edit)) << "the edit goes with its pop";
}

TEST_F(ListColumns, LeftPaneScrollLeavesTheHeaderControls)
{
    Child("Split", 0, kColBoxId, 0, 0, 4, 4);
    HWND left = Child("SCROLLBAR", SBS_HORZ, kLeftBarId, 0, 0, 10, 16);
    LISTDESC d{};
    ListGetDesc(list, &d);
    d.base = -1;
    d.headerHeight = kHeaderHeight;
    d.columnsId = kListId;
    d.vScrollId[1] = kVBarId;
    d.hScrollId[0] = kLeftBarId;
    d.hScrollId[1] = kHBarId;
    d.colSplitterId = kColBoxId;
    d.rowHeight = 16;
    d.rowCount = kRows;
    ASSERT_EQ(0, ListSetDesc(list, &d, TRUE));
    RECT c;
    GetClientRect(list, &c);
    ListPlace(list, 0, 0, c.right, c.bottom);
    ListMoveSplitter(list, 0, 100);
    ASSERT_EQ(1, ListGetDesc(list, &d) == 0 ? d.colSplit : 0);
    // The main pane's position moved with the split: the screen lays out again.
    ListLayoutColumns(list, TRUE);
    UpdateWindow(owner);
    Repaint();

    // The band from the container's top down to the list.
    RECT band{};
    GetWindowRect(gxtest::Item(owner, kContainerId), &band);
    RECT l{};
    GetWindowRect(list, &l);
    band.bottom = l.top;
    auto grab = [&] {
        HDC screen = GetDC(nullptr);
        std::vector<COLORREF> px;
        for (int y = band.top; y < band.bottom; ++y)
            for (int x = band.left; x < band.right; x += 3) px.push_back(GetPixel(screen, x, y));
        ReleaseDC(nullptr, screen);
        return px;
    };
    std::vector<RECT> before;
    for (int id = 1; id <= 6; ++id) before.push_back(ControlRect(id));
    std::vector<COLORREF> pixels = grab();

    SendMessageA(owner, WM_HSCROLL, SB_LINERIGHT, reinterpret_cast<LPARAM>(left));
    UpdateWindow(owner);
    gxtest::Pump(20);
    ASSERT_EQ(BaseUnit(), GetScrollPos(left, SB_CTL));
    EXPECT_EQ(-BaseUnit(), static_cast<int16_t>(HIWORD(ListGetColumnScroll(list, 0))));
    EXPECT_EQ(-HScroll(), static_cast<int16_t>(LOWORD(ListGetColumnScroll(list, 0))));
    for (int id = 1; id <= 6; ++id) {
        RECT now = ControlRect(id);
        EXPECT_TRUE(EqualRect(&before[id - 1], &now)) << id;
    }
    EXPECT_TRUE(pixels == grab()) << "the header band keeps its pixels";
}

TEST_F(ListColumns, InvalidateColumnCoversItsCells)
{
    Describe();
    ValidateRect(list, nullptr);
    ListInvalidateColumn(list, 2, 3);
    RECT u{};
    ASSERT_TRUE(GetUpdateRect(list, &u, FALSE));
    int left = RightEdge(2) - Column(2).width;
    EXPECT_EQ(left, u.left);
    EXPECT_EQ(RightEdge(2), u.right);
    EXPECT_EQ(kHeaderHeight + 3 * 16, u.top);
    EXPECT_EQ(kHeaderHeight + 4 * 16, u.bottom);

    ValidateRect(list, nullptr);
    ListInvalidateColumn(list, 2, kRows + 5);
    EXPECT_FALSE(GetUpdateRect(list, &u, FALSE)) << "a row not shown";
    ListInvalidateColumn(list, -1, -1);
    ASSERT_TRUE(GetUpdateRect(list, &u, FALSE));
    RECT client;
    GetClientRect(list, &client);
    EXPECT_EQ(kHeaderHeight, u.top);
    EXPECT_EQ(client.bottom, u.bottom);
}

} // namespace

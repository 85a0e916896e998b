// Split panes of the record list and the splitter bar: drags by the mouse,
// each pane's own cache and scrolling, the placement of the frame, scroll
// bars, splitter boxes and corner box; a screenshot of a list split both
// ways.
#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "gxtest/dragmouse.h"
#include "gxtest/listbase.h"
#include "gxtest/listowner.h"
#include "gxtest/shot.h"
#include "gxtest/toolkit_fixture.h"
#include "gxtk/base/procguard.h"
#include "gxtk/controls/split.h"
#include "gxtk/list/list.h"
#include "gxtk/list/listreq.h"

namespace {

constexpr int kListId = 9410, kVBar0 = 9411, kVBar1 = 9412, kHBar0 = 9413, kHBar1 = 9414, kColBox = 9415,
              kRowBox = 9416, kCorner = 9417, kLoneBox = 9418;
constexpr int kItems = 3000;
constexpr int kHeader = 20, kRowHeight = 16, kWidth = 480, kHeight = 300;

struct Seen {
    std::vector<int16_t> splits;      // LREQ_SPLITMOVED
    std::vector<int32_t> dataRows;    // LREQ_ROWDATA
    std::vector<int32_t> splitNotes;  // SPLITN_MOVED of a splitter box
    std::vector<LPARAM> partnerMoves; // SPLIT_MOVED posted to a partner
    std::vector<WPARAM> partnerKinds;
    std::map<int, std::vector<RECT>> cellsOfColumn; // LREQ_DRAWCELL, by column id
    int32_t firstPlusOne = 0;
};

std::vector<long> Sides(const RECT& r)
{
    return {r.left, r.top, r.right, r.bottom};
}

RECT InOwner(HWND w)
{
    RECT r{};
    GetWindowRect(w, &r);
    MapWindowPoints(nullptr, GetParent(w), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// The left button goes down at the centre of the window and comes up
// after the cursor moved by (dx, dy), while the window's drag loop runs.
void Drag(HWND w, int dx, int dy)
{
    RECT r;
    GetWindowRect(w, &r);
    POINT from{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    gxtest::DragPace pace;
    pace.moves = gxtest::DragPace::Thread;
    pace.afterMs = 100;
    gxtest::DragMouse(nullptr, from, {{from.x + dx, from.y + dy}}, pace);
}

class SplitFixture : public gxtest::ListTest {
protected:
    void SetUp() override
    {
        ListTest::SetUp();
        answers.requests = [this](HWND, short, LPARAM lp) { return Answer(lp); };
        answers.scrollsTo = kListId;
        // A window of its own: the splitter boxes report to it as their frame.
        owner = answers.Create(nullptr, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 60, 60, 620, 420,
                               gxtest::GuiFont());
        // The partner of a lone splitter only records the moves posted to it.
        partnerAnswers.messages = [this](HWND, UINT msg, WPARAM wp, LPARAM lp) -> std::optional<LRESULT> {
            if (msg != SPLIT_MOVED) return std::nullopt;
            seen.partnerKinds.push_back(wp);
            seen.partnerMoves.push_back(lp);
            return 0;
        };
    }
    void TearDown() override
    {
        if (owner) DestroyWindow(owner);
        ListTest::TearDown();
    }
    std::optional<LRESULT> Answer(LPARAM lp)
    {
        switch (*reinterpret_cast<int16_t*>(lp)) {
        case LREQ_SPLITMOVED:
            seen.splits.push_back(reinterpret_cast<LISTREQ_SPLIT*>(lp)->splitter);
            return 0;
        case LREQ_ROWDATA: {
            auto* r = reinterpret_cast<LISTREQ_ROWDATA*>(lp);
            seen.dataRows.push_back(r->row);
            return VX_SetRecordPos(r->desc->base, r->desc->index, r->pos, r->data);
        }
        case SPLITN_MOVED:
            seen.splitNotes.push_back(reinterpret_cast<SPLITNOTE*>(lp)->pos);
            return 0;
        case LREQ_DRAWCELL: {
            auto* r = reinterpret_cast<LISTREQ_DRAWCELL*>(lp);
            seen.cellsOfColumn[r->column].push_back(r->rect);
            auto* it = static_cast<listbase::ITEM*>(r->data);
            const char* text = r->column == 1 ? it->code : r->column == 2 ? nullptr : it->label;
            char number[16];
            if (!text) {
                wsprintfA(number, "%ld", static_cast<long>(it->no));
                text = number;
            }
            DrawTextA(r->dc, text, -1, &r->rect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
            return 0;
        }
        case LREQ_DRAWHEAD: {
            auto* r = reinterpret_cast<LISTREQ_DRAWHEAD*>(lp);
            const char* names[] = {"", "Code", "Num\xe9ro", "Libell\xe9", "Autre"};
            DrawTextA(r->dc, names[r->column], -1, &r->rect, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
            return 0;
        }
        case LREQ_FIRSTROW:
            seen.firstPlusOne = reinterpret_cast<LISTREQ_FIRSTROW*>(lp)->firstPlusOne;
            return 0;
        default:
            return std::nullopt;
        }
    }
    // A child control of size 0, as a template gives it.
    HWND Control(const char* cls, DWORD style, int id)
    {
        return CreateWindowExA(0, cls, "", WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, owner,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr),
                               nullptr);
    }
    gxtest::ListOwner answers, partnerAnswers;
    Seen seen;
    HWND owner = nullptr;
};

// The splitter bar alone: where the drag stops and what it reports.
class SplitterBar : public SplitFixture {};

TEST_F(SplitterBar, ReportsTheDraggedPositionWithinItsLimits)
{
    LONG units = GetDialogBaseUnits();
    int bx = LOWORD(units), by = HIWORD(units);
    int cx = GetSystemMetrics(SM_CXBORDER), cy = GetSystemMetrics(SM_CYBORDER);
    HWND partner = partnerAnswers.Create(owner, WS_CHILD | WS_VISIBLE, 100, 50, 300, 200);
    struct Case {
        bool horizontal, withPartner;
        int dx, dy;
        int expect; // position reported
    };
    // Both boxes stand inside the partner's span: the vertical one at x 250,
    // the horizontal one at y 150.
    const Case cases[] = {
        {false, true, 60, 0, 250 + 60 - 100},            // inside the limits
        {false, true, 1000, 0, 400 - 3 * bx - 100 - cx}, // stops 3 base widths before the right
        {false, true, -1000, 0, -cx},                    // never left of the partner
        {true, true, 0, 1000, 250 - 2 * by - 50 - cy},   // stops 2 base heights above the bottom
        {true, true, 0, -1000, -cy},                     // never above the partner
        {false, false, 0, 0, 250}, // a click: the current place, in the frame's coordinates
        {true, false, 0, 0, 150},
    };
    for (const Case& c : cases) {
        HWND box = CreateWindowExA(
            0, "Split", "", WS_CHILD | WS_VISIBLE | (c.horizontal ? DWORD{SPS_HORIZONTAL} : DWORD{0}),
            c.horizontal ? 410 : 250, c.horizontal ? 150 : 260, c.horizontal ? 20 : 6, c.horizontal ? 6 : 20,
            owner, reinterpret_cast<HMENU>(kLoneBox), GetModuleHandleA(nullptr), nullptr);
        ASSERT_TRUE(box);
        if (c.withPartner) SetWindowLongPtrA(box, 0, reinterpret_cast<LONG_PTR>(partner));
        seen = Seen{};
        Drag(box, c.dx, c.dy);
        ASSERT_EQ(1u, seen.splitNotes.size()) << c.dx << "," << c.dy;
        EXPECT_EQ(c.expect, seen.splitNotes[0]) << c.dx << "," << c.dy;
        if (c.withPartner) {
            ASSERT_EQ(1u, seen.partnerMoves.size());
            EXPECT_EQ(c.expect, seen.partnerMoves[0]);
            EXPECT_EQ(c.horizontal ? WPARAM{SPS_HORIZONTAL} : WPARAM{0}, seen.partnerKinds[0]);
        } else {
            EXPECT_TRUE(seen.partnerMoves.empty()) << "no partner, no SPLIT_MOVED";
        }
        EXPECT_EQ(DLGC_STATIC, SendMessageA(box, WM_GETDLGCODE, 0, 0));
        EXPECT_NE(box, GetCapture());
        DestroyWindow(box);
    }
}

// A list over the tests' base with every companion control.
class SplitList : public SplitFixture {
protected:
    static void SetUpTestSuite()
    {
        SplitFixture::SetUpTestSuite();
        OpenBase("splits.vdb", kItems);
    }
    void SetUp() override
    {
        SplitFixture::SetUp();
        vbar0 = Control("SCROLLBAR", SBS_VERT, kVBar0);
        vbar1 = Control("SCROLLBAR", SBS_VERT, kVBar1);
        hbar0 = Control("SCROLLBAR", SBS_HORZ, kHBar0);
        hbar1 = Control("SCROLLBAR", SBS_HORZ, kHBar1);
        colBox = Control("Split", 0, kColBox);
        rowBox = Control("Split", 0, kRowBox);
        corner = Control("SCROLLBAR", SBS_SIZEGRIP, kCorner);
        list = CreateWindowExA(0, "List", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 12, 12, 400, 200, owner,
                               reinterpret_cast<HMENU>(kListId), GetModuleHandleA(nullptr), nullptr);
        ASSERT_TRUE(list);
        LISTDESC d{};
        ListGetDesc(list, &d);
        d.base = Db->base;
        d.file = listbase::F_ITEM;
        d.index = listbase::IIT_NO;
        d.headerHeight = kHeader;
        d.rowDataSize = sizeof(listbase::ITEM);
        d.columnsId = kListId;
        d.vScrollId[0] = kVBar0;
        d.vScrollId[1] = kVBar1;
        d.hScrollId[0] = kHBar0;
        d.hScrollId[1] = kHBar1;
        d.colSplitterId = kColBox;
        d.rowSplitterId = kRowBox;
        d.cornerId = kCorner;
        d.gridLines = 1;
        d.rowHeight = kRowHeight;
        d.rowCount = -1;
        desc = d;
        ASSERT_EQ(0, ListSetDesc(list, &d, FALSE));
        ListPlace(list, 0, 0, kWidth, kHeight);
        UpdateWindow(owner);
        seen = Seen{};
    }
    LISTDESC State()
    {
        LISTDESC d{};
        ListGetDesc(list, &d);
        return d;
    }
    // Every loaded row of the pane holds the record of its row number.
    void ExpectCacheRight(int pane, const char* step)
    {
        LISTDESC d = State();
        ASSERT_GT(d.loaded[pane], 0) << step;
        for (int j = 0; j < d.loaded[pane]; ++j) {
            uint32_t pos = 0;
            HdlArrayGet(d.rowPos[pane], j, &pos);
            ASSERT_EQ(Db->PosOf(d.topRow[pane] + j + 1), pos) << step << " pane " << pane << " slot " << j;
            listbase::ITEM it{};
            HdlArrayGet(d.rowData[pane], j, &it);
            ASSERT_EQ(d.topRow[pane] + j + 1, it.no) << step << " pane " << pane << " data of slot " << j;
        }
    }
    // Row data were asked only for rows one of the panes shows.
    void ExpectOnlyShownRowsRead(const char* step)
    {
        LISTDESC d = State();
        for (int32_t row : seen.dataRows) {
            bool shown = false;
            for (int pane = 0; pane < 2; ++pane)
                if ((pane == 1 || d.rowSplit) && row >= d.topRow[pane] &&
                    row < d.topRow[pane] + d.loaded[pane])
                    shown = true;
            EXPECT_TRUE(shown) << step << ": row " << row << " read but not shown";
        }
    }
    int Fit(int paneHeight) { return (paneHeight + kRowHeight - 1) / kRowHeight; }

    HWND list = nullptr, vbar0 = nullptr, vbar1 = nullptr, hbar0 = nullptr, hbar1 = nullptr, colBox = nullptr,
         rowBox = nullptr, corner = nullptr;
    LISTDESC desc{};
};

TEST_F(SplitList, TheSunkenFrameEnclosesTheListAndItsCompanions)
{
    int v = GetSystemMetrics(SM_CXVSCROLL), h = GetSystemMetrics(SM_CYVSCROLL);
    RECT l = InOwner(list);
    EXPECT_EQ(kWidth, l.right - l.left);
    EXPECT_EQ(kHeight, l.bottom - l.top);
    LISTDESC d = State();
    ASSERT_TRUE(d.frameWnd);
    RECT f = InOwner(d.frameWnd);
    EXPECT_EQ(Sides(RECT{l.left - 2, l.top - 2, l.right + v + 2, l.bottom + h + 2}), Sides(f));
    EXPECT_TRUE(GetWindowLongA(d.frameWnd, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
    for (HWND w : {list, vbar0, vbar1, hbar0, hbar1, colBox, rowBox, corner}) {
        RECT r = InOwner(w), both;
        UnionRect(&both, &r, &f);
        EXPECT_TRUE(EqualRect(&both, &f)) << GetDlgCtrlID(w) << " outside the frame";
    }
    // Boxes between the bars of their row and column, the corner where
    // they meet.
    RECT c = InOwner(colBox), r = InOwner(rowBox);
    EXPECT_EQ(InOwner(hbar0).right, c.left);
    EXPECT_EQ(c.right, InOwner(hbar1).left);
    EXPECT_EQ(InOwner(hbar1).right, l.right);
    EXPECT_EQ(InOwner(vbar0).bottom, r.top);
    EXPECT_EQ(r.bottom, InOwner(vbar1).top);
    EXPECT_EQ(InOwner(vbar1).bottom, l.bottom);
    EXPECT_EQ(Sides(RECT{l.right, l.bottom, l.right + v, l.bottom + h}), Sides(InOwner(corner)));
    EXPECT_TRUE(IsWindowEnabled(corner));
    EXPECT_EQ(reinterpret_cast<LONG_PTR>(list), GetWindowLongPtrA(rowBox, 0));
    EXPECT_TRUE(GetWindowLongA(rowBox, GWL_STYLE) & SPS_HORIZONTAL);
    EXPECT_FALSE(GetWindowLongA(colBox, GWL_STYLE) & SPS_HORIZONTAL);

    // A maximized frame has its corner box disabled.
    SetWindowLongA(owner, GWL_STYLE, GetWindowLongA(owner, GWL_STYLE) | WS_MAXIMIZE);
    ListPlace(list, 0, 0, kWidth, kHeight);
    EXPECT_FALSE(IsWindowEnabled(corner));
}

TEST_F(SplitList, FitsToWholeRowsAndToItsParent)
{
    ListPlace(list, 0, 0, kWidth, 250);
    ASSERT_EQ(0, ListFitHeightToRows(list, 0, 0));
    RECT c;
    GetClientRect(list, &c);
    EXPECT_EQ(0, (c.bottom - kHeader) % kRowHeight);
    EXPECT_EQ(kHeader + 14 * kRowHeight, c.bottom) << "250 - 20 holds 14 whole rows";

    ASSERT_EQ(0, ListFitToParent(list, 0, 0));
    LISTDESC d = State();
    RECT f = InOwner(d.frameWnd), o;
    GetClientRect(owner, &o);
    EXPECT_EQ(o.right, f.right) << "the frame reaches the parent's right";
    EXPECT_EQ(o.bottom, f.bottom);
}

TEST_F(SplitList, DraggedRowSplitterOpensAnUpperPaneThatScrollsApart)
{
    ExpectCacheRight(1, "set");
    int w = HIWORD(GetDialogBaseUnits());
    // The upper pane ends at 100 from the list's top.
    RECT box = InOwner(rowBox), l = InOwner(list);
    Drag(rowBox, 0, 100 - (box.top - l.top));
    ASSERT_EQ((std::vector<int16_t>{1}), seen.splits);
    LISTDESC d = State();
    ASSERT_EQ(1, d.rowSplit);
    ASSERT_GE(100, 2 * w);
    int fit0 = Fit(100 - kHeader);
    EXPECT_EQ(0, d.topRow[0]);
    EXPECT_EQ(fit0, d.loaded[0]) << "the rows that were on screen in its area";
    EXPECT_EQ(fit0 - 1, d.topRow[1]) << "the main pane goes on from the last of them";
    EXPECT_EQ(100, InOwner(rowBox).top - l.top);
    EXPECT_EQ(100, InOwner(vbar0).bottom - l.top);
    ExpectCacheRight(0, "split");
    ExpectCacheRight(1, "split");
    ExpectOnlyShownRowsRead("split");
    EXPECT_EQ(1, seen.firstPlusOne) << "LREQ_FIRSTROW follows the upper pane";
    gxtest::Shot(owner, "split-rows");

    // Each pane scrolls with its own bar; the other keeps its rows.
    for (int pane : {1, 0}) {
        for (int code : {SB_PAGEDOWN, SB_LINEDOWN, SB_LINEDOWN, SB_LINEUP}) {
            LISTDESC before = State();
            seen = Seen{};
            SendMessageA(owner, WM_VSCROLL, code, reinterpret_cast<LPARAM>(pane ? vbar1 : vbar0));
            LISTDESC after = State();
            EXPECT_EQ(before.topRow[1 - pane], after.topRow[1 - pane]) << "pane " << pane << " code " << code;
            EXPECT_NE(before.topRow[pane], after.topRow[pane]) << "pane " << pane << " code " << code;
            ExpectCacheRight(0, "scrolled");
            ExpectCacheRight(1, "scrolled");
            ExpectOnlyShownRowsRead("scrolled");
        }
    }
    LISTDESC s = State();
    EXPECT_EQ(s.topRow[0] + 1, seen.firstPlusOne);
    uint32_t pos = 0;
    EXPECT_EQ(s.topRow[0], ListGetTopRow(list, &pos)) << "the upper pane's first row while split";
    EXPECT_EQ(Db->PosOf(s.topRow[0] + 1), pos);

    // The wheel over the upper pane scrolls the upper pane.
    POINT pt{50, kHeader + 5};
    ClientToScreen(list, &pt);
    SendMessageA(list, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), MAKELPARAM(pt.x, pt.y));
    EXPECT_LT(s.topRow[0], State().topRow[0]);
    EXPECT_EQ(s.topRow[1], State().topRow[1]);
    ExpectCacheRight(0, "wheel");
}

TEST_F(SplitList, ClosingAndIgnoredMovesOfTheRowSplitter)
{
    ListMoveSplitter(list, 1, 120);
    ASSERT_EQ(1, State().rowSplit);
    SendMessageA(owner, WM_VSCROLL, SB_PAGEDOWN, reinterpret_cast<LPARAM>(vbar1));
    int mainTop = State().topRow[1];
    seen = Seen{};
    ListMoveSplitter(list, 1, 122);
    EXPECT_TRUE(seen.splits.empty()) << "a move under 3 pixels is ignored";

    // Resizing the upper pane keeps both caches right.
    ListMoveSplitter(list, 1, 160);
    ASSERT_EQ(1, State().rowSplit);
    EXPECT_EQ(Fit(160 - kHeader), State().loaded[0]);
    ExpectCacheRight(0, "resized");
    ExpectCacheRight(1, "resized");

    seen = Seen{};
    int w = HIWORD(GetDialogBaseUnits());
    ListMoveSplitter(list, 1, 2 * w - 1);
    LISTDESC d = State();
    EXPECT_EQ((std::vector<int16_t>{1}), seen.splits);
    EXPECT_EQ(0, d.rowSplit);
    EXPECT_EQ(0, d.loaded[0]);
    EXPECT_EQ(mainTop, d.topRow[1]) << "the main pane keeps its top row";
    EXPECT_EQ(Fit(kHeight - kHeader), d.loaded[1]);
    EXPECT_EQ(0, InOwner(vbar0).bottom - InOwner(vbar0).top);
    ExpectCacheRight(1, "closed");
}

TEST_F(SplitList, ColumnSplitKeepsTheLeftColumnsAndTheMainColumnsInPlace)
{
    int u = LOWORD(GetDialogBaseUnits());
    SetScrollPos(hbar1, SB_CTL, 30, TRUE);
    RECT box = InOwner(colBox), l = InOwner(list);
    int boxWidth = box.right - box.left;
    Drag(colBox, 150 - (box.left - l.left), 0);
    ASSERT_EQ((std::vector<int16_t>{0}), seen.splits);
    LISTDESC d = State();
    ASSERT_EQ(1, d.colSplit);
    EXPECT_EQ(150, InOwner(colBox).left - l.left);
    EXPECT_EQ(150, InOwner(hbar0).right - InOwner(hbar0).left);
    EXPECT_EQ(30, GetScrollPos(hbar0, SB_CTL));
    EXPECT_EQ(30 + 150 + boxWidth, GetScrollPos(hbar1, SB_CTL))
        << "the main pane's columns stay where they were on screen";

    // The left pane keeps showing the first columns from its own position
    // while the main pane scrolls.
    SetScrollPos(hbar0, SB_CTL, 0, FALSE);
    SetScrollPos(hbar1, SB_CTL, 20, FALSE);
    seen = Seen{};
    InvalidateRect(list, nullptr, FALSE);
    UpdateWindow(list);
    int margin = u / 2;
    std::set<int> lefts;
    for (const RECT& r : seen.cellsOfColumn[1]) lefts.insert(r.left);
    EXPECT_TRUE(lefts.count(margin)) << "column 1 at the left pane's left edge";
    EXPECT_TRUE(lefts.count(150 + boxWidth - 20 + margin)) << "column 1 scrolled in the main pane";
    gxtest::Shot(owner, "split-columns");

    // Back under 3 base widths: the left pane closes, the main position returns to 0.
    seen = Seen{};
    ListMoveSplitter(list, 0, 3 * u - 1);
    EXPECT_EQ((std::vector<int16_t>{0}), seen.splits);
    EXPECT_EQ(0, State().colSplit);
    EXPECT_EQ(0, InOwner(hbar0).right - InOwner(hbar0).left);
    EXPECT_EQ(0, GetScrollPos(hbar1, SB_CTL));
}

TEST_F(SplitList, SplitsCloseWhenTheListGetsTooSmallOrANewDescriptionComes)
{
    int u = LOWORD(GetDialogBaseUnits()), w = HIWORD(GetDialogBaseUnits());
    ListMoveSplitter(list, 0, 200);
    ListMoveSplitter(list, 1, 150);
    ASSERT_EQ(1, State().colSplit);
    ASSERT_EQ(1, State().rowSplit);
    InvalidateRect(owner, nullptr, TRUE);
    UpdateWindow(owner);
    gxtest::Shot(owner, "split-both");

    // Still room for both main bars: nothing closes.
    int boxWidth = InOwner(colBox).right - InOwner(colBox).left;
    int boxHeight = InOwner(rowBox).bottom - InOwner(rowBox).top;
    seen = Seen{};
    ListPlace(list, 0, 0, 200 + boxWidth + 3 * u, 150 + boxHeight + 2 * w);
    EXPECT_TRUE(seen.splits.empty());
    EXPECT_EQ(1, State().colSplit);
    EXPECT_EQ(1, State().rowSplit);
    // One pixel less each way closes both.
    ListPlace(list, 0, 0, 200 + boxWidth + 3 * u - 1, 150 + boxHeight + 2 * w - 1);
    EXPECT_EQ((std::vector<int16_t>{0, 1}), seen.splits);
    EXPECT_EQ(0, State().colSplit);
    EXPECT_EQ(0, State().rowSplit);

    ListPlace(list, 0, 0, kWidth, kHeight);
    ListMoveSplitter(list, 0, 200);
    ListMoveSplitter(list, 1, 150);
    seen = Seen{};
    ASSERT_EQ(0, ListSetDesc(list, &desc, TRUE));
    LISTDESC d = State();
    EXPECT_EQ(0, d.colSplit);
    EXPECT_EQ(0, d.rowSplit);
    EXPECT_EQ((std::vector<int16_t>{0, 1}), seen.splits);
    ExpectCacheRight(1, "new description");
}

TEST_F(SplitList, ShowsAndFocusesRowsByNumberOrRecord)
{
    seen = Seen{};
    ListShowRow(list, 500, 0);
    LISTDESC d = State();
    EXPECT_EQ(500, d.topRow[1]);
    ExpectCacheRight(1, "row 500");
    ExpectOnlyShownRowsRead("row 500");

    // Near the end the pane ends with the last row.
    ListShowRow(list, -1, Db->PosOf(kItems - 1));
    d = State();
    EXPECT_EQ(kItems, d.topRow[1] + d.loaded[1]);
    EXPECT_EQ(Fit(kHeight - kHeader), d.loaded[1]);
    ExpectCacheRight(1, "end");

    ListSetCurrentRow(list, -1, Db->PosOf(43), TRUE);
    EXPECT_EQ(42, ListGetCurrentRow(list));
    EXPECT_EQ(Db->PosOf(43), State().focusPos);
    ListSetCurrentRow(list, 7, 0, FALSE);
    EXPECT_EQ(7, ListGetCurrentRow(list));
    EXPECT_EQ(Db->PosOf(8), State().focusPos) << "the record is read for the row";
    ListSetCurrentRow(list, kItems, 0, FALSE);
    EXPECT_EQ(7, ListGetCurrentRow(list)) << "a row past the end changes nothing";

    uint32_t pos = 0;
    EXPECT_EQ(State().topRow[1], ListGetTopRow(list, &pos));
    EXPECT_EQ(Db->PosOf(State().topRow[1] + 1), pos);
}

} // namespace

namespace {

TEST_F(SplitList, ClicksAndKeysInTheUpperPane)
{
    ListMoveSplitter(list, 1, 100);
    ASSERT_EQ(1, State().rowSplit);
    RECT box = InOwner(rowBox), l = InOwner(list);
    int bandBottom = box.bottom - l.top;
    auto click = [&](int y) {
        POINT pt{60, y}, screen{60, y};
        ClientToScreen(list, &screen);
        SetCursorPos(screen.x, screen.y);
        SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    };
    click(kHeader + 2 * kRowHeight + 8);
    EXPECT_EQ(2, ListGetCurrentRow(list)) << "slot 2 of the upper pane";
    LISTDESC d = State();
    click(bandBottom + kRowHeight + 8);
    EXPECT_EQ(d.topRow[1] + 1, ListGetCurrentRow(list)) << "slot 1 of the main pane";
    click(bandBottom - 2);
    EXPECT_EQ(d.topRow[1] + 1, ListGetCurrentRow(list)) << "a click on the splitter band selects nothing";
    LISTSELRANGE r{};
    ASSERT_EQ(0, ListGetSelRange(list, 0, &r));
    EXPECT_EQ(d.topRow[1] + 1, r.first);
    EXPECT_EQ(Db->PosOf(d.topRow[1] + 2), r.firstPos);

    // The keys act on the upper pane: the focus row, below it, is brought
    // into it and the step scrolls it; the main pane stays.
    SendMessageA(list, WM_KEYDOWN, VK_DOWN, 0);
    LISTDESC after = State();
    EXPECT_EQ(d.topRow[1] + 2, after.focusRow);
    EXPECT_EQ(d.topRow[1], after.topRow[1]);
    EXPECT_EQ(after.focusRow, after.topRow[0] + after.loaded[0] - 1) << "the focus row ends the upper pane";
    ExpectCacheRight(0, "key down");
    ExpectCacheRight(1, "key down");
}

} // namespace

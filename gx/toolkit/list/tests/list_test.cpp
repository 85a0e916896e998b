// The record list over the tests' base: only the rows shown are read, the
// row counts of the engine and the owner, scrolling that keeps the cache
// right, LREQ_FIRSTROW, painting by cell requests; a screenshot.
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "gxtest/dragmouse.h"
#include "gxtest/listbase.h"
#include "gxtest/listowner.h"
#include "gxtest/shot.h"
#include "gxtest/toolkit_fixture.h"
#include "gxtk/base/procguard.h"
#include "gxtk/list/list.h"
#include "gxtk/list/listreq.h"

namespace {

constexpr int kListId = 9400, kNoColumnsId = 9409, kBarId = 9401;
constexpr int kItems = 10000;

struct Counts {
    std::map<int, int> byCode;
    std::set<int32_t> cellRows;
    int32_t firstPlusOne = 0, firstRows = 0;
    std::vector<std::pair<int32_t, uint32_t>> eachRows;
};

class RecordList : public gxtest::ListTest {
protected:
    static void SetUpTestSuite()
    {
        ListTest::SetUpTestSuite();
        OpenBase("lists.vdb", kItems);
    }
    void SetUp() override
    {
        ListTest::SetUp();
        answers.requests = [this](HWND, short, LPARAM lp) { return Answer(lp); };
        answers.messages = [this](HWND, UINT msg, WPARAM, LPARAM lp) -> std::optional<LRESULT> {
            if (msg == GXM_CTRLSHIFTTEXT && lp) typed += reinterpret_cast<const char*>(lp);
            return std::nullopt;
        };
        answers.scrollsTo = kListId;
        owner = answers.Create(desk, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 10, 10, 560, 330,
                               gxtest::GuiFont());
        bar = CreateWindowExA(0, "SCROLLBAR", "", WS_CHILD | WS_VISIBLE | SBS_VERT, 530, 10, 16, 300, owner,
                              reinterpret_cast<HMENU>(kBarId), GetModuleHandleA(nullptr), nullptr);
        list = CreateWindowExA(0, "List", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 10, 10, 536, 300, owner,
                               reinterpret_cast<HMENU>(kListId), GetModuleHandleA(nullptr), nullptr);
    }
    void TearDown() override
    {
        if (owner) DestroyWindow(owner);
        ListTest::TearDown();
    }
    std::optional<LRESULT> Answer(LPARAM lp)
    {
        int16_t code = *reinterpret_cast<int16_t*>(lp);
        ++counts.byCode[code];
        switch (code) {
        case LREQ_DRAWCELL: {
            auto* r = reinterpret_cast<LISTREQ_DRAWCELL*>(lp);
            counts.cellRows.insert(r->row);
            auto* it = static_cast<listbase::ITEM*>(r->data);
            const char* text = r->column == 1 ? it->code : r->column == 3 ? it->label : nullptr;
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
            const char* names[] = {"", "Code", "Num\xe9ro", "Libell\xe9"};
            DrawTextA(r->dc, names[r->column], -1, &r->rect, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
            return 0;
        }
        case LREQ_ROWDATA: {
            auto* r = reinterpret_cast<LISTREQ_ROWDATA*>(lp);
            return VX_SetRecordPos(r->desc->base, r->desc->index, r->pos, r->data);
        }
        case LREQ_EACHROW: {
            auto* n = reinterpret_cast<LISTEACHNOTE*>(lp);
            counts.eachRows.emplace_back(n->row, n->record);
            return 0;
        }
        case LREQ_FIRSTROW: {
            auto* r = reinterpret_cast<LISTREQ_FIRSTROW*>(lp);
            counts.firstPlusOne = r->firstPlusOne;
            counts.firstRows = r->firstRows;
            return 0;
        }
        default:
            return std::nullopt;
        }
    }
    LISTDESC Describe(int32_t rowCount, int16_t rowDataSize)
    {
        LISTDESC d{};
        ListGetDesc(list, &d);
        d.base = Db->base;
        d.file = listbase::F_ITEM;
        d.index = listbase::IIT_NO;
        d.headerHeight = 20;
        d.rowDataSize = rowDataSize;
        d.columnsId = kListId;
        d.vScrollId[1] = kBarId;
        d.gridLines = 1;
        d.rowHeight = 16;
        d.rowCount = rowCount;
        return d;
    }
    // Every loaded row holds the record of its row number (item row + 1).
    void ExpectCacheRight(const char* step)
    {
        LISTDESC d{};
        ASSERT_EQ(0, ListGetDesc(list, &d));
        ASSERT_GT(d.loaded[1], 0) << step;
        for (int j = 0; j < d.loaded[1]; ++j) {
            uint32_t pos = 0;
            HdlArrayGet(d.rowPos[1], j, &pos);
            ASSERT_EQ(Db->PosOf(d.topRow[1] + j + 1), pos) << step << " slot " << j;
        }
        EXPECT_EQ(d.topRow[1] + 1, counts.firstPlusOne) << step;
        EXPECT_EQ(kItems - d.loaded[1] + 1, counts.firstRows) << step;
    }
    int TopRow()
    {
        LISTDESC d{};
        ListGetDesc(list, &d);
        return d.topRow[1];
    }

    gxtest::ListOwner answers;
    Counts counts;
    std::string typed; // texts of the GXM_CTRLSHIFTTEXT the owner received
    HWND owner = nullptr, bar = nullptr, list = nullptr;
};

TEST_F(RecordList, NotCreatedWithoutItsColumns)
{
    ASSERT_TRUE(list);
    HWND none = CreateWindowExA(0, "List", "", WS_CHILD, 0, 0, 100, 100, owner,
                                reinterpret_cast<HMENU>(kNoColumnsId), GetModuleHandleA(nullptr), nullptr);
    EXPECT_EQ(nullptr, none);
    EXPECT_EQ(DLGC_WANTALLKEYS, SendMessageA(list, WM_GETDLGCODE, 0, 0));
}

TEST_F(RecordList, RowCountsOfTheEngineAndTheOwner)
{
    for (int32_t given : {-1, -2, 25}) {
        LISTDESC d = Describe(given, 0);
        ASSERT_EQ(0, ListSetDesc(list, &d, TRUE));
        EXPECT_EQ(given == 25 ? 25 : kItems, ListGetRowCount(list)) << given;
        EXPECT_EQ(0, ListGetCurrentRow(list));
    }
}

TEST_F(RecordList, ReadsOnlyTheRowsShown)
{
    LISTDESC d = Describe(-1, sizeof(listbase::ITEM));
    counts = Counts{};
    ASSERT_EQ(0, ListSetDesc(list, &d, TRUE));
    UpdateWindow(list);
    LISTDESC got{};
    ListGetDesc(list, &got);
    int fit = (300 - 20 + 15) / 16;
    EXPECT_EQ(fit, got.loaded[1]);
    EXPECT_EQ(fit, counts.byCode[LREQ_ROWDATA]) << "one row data request per row shown";
    EXPECT_LE(counts.byCode[LREQ_READNEXT], fit);
    EXPECT_EQ(0, counts.byCode[LREQ_GOTO]);
    EXPECT_FALSE(counts.cellRows.empty());
    EXPECT_LT(*counts.cellRows.rbegin(), fit) << "cells of rows shown only";
    EXPECT_EQ(static_cast<int16_t>(3 * counts.cellRows.size()), counts.byCode[LREQ_DRAWCELL]);
    EXPECT_EQ(3, counts.byCode[LREQ_DRAWHEAD]);
    gxtest::Shot(frame, "record-list");
}

TEST_F(RecordList, ScrollingKeepsTheCacheRight)
{
    LISTDESC d = Describe(-1, 0);
    ASSERT_EQ(0, ListSetDesc(list, &d, TRUE));
    UpdateWindow(list);
    ExpectCacheRight("set");

    SendMessageA(list, WM_VSCROLL, SB_LINEDOWN, reinterpret_cast<LPARAM>(bar));
    EXPECT_EQ(1, TopRow());
    ExpectCacheRight("line down");
    SendMessageA(list, WM_VSCROLL, SB_PAGEDOWN, reinterpret_cast<LPARAM>(bar));
    LISTDESC got{};
    ListGetDesc(list, &got);
    EXPECT_EQ(1 + got.loaded[1] - 1, TopRow());
    ExpectCacheRight("page down");
    SendMessageA(list, WM_VSCROLL, SB_LINEUP, reinterpret_cast<LPARAM>(bar));
    ExpectCacheRight("line up");
    SendMessageA(list, WM_VSCROLL, SB_PAGEUP, reinterpret_cast<LPARAM>(bar));
    ExpectCacheRight("page up");

    counts = Counts{};
    int top = TopRow();
    POINT pt{50, 100};
    ClientToScreen(list, &pt);
    SendMessageA(list, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), MAKELPARAM(pt.x, pt.y));
    int lines = static_cast<int>(GetWheelScrollLines());
    EXPECT_EQ(top + (lines == -1 ? got.loaded[1] - 1 : lines), TopRow());
    ExpectCacheRight("wheel");
    EXPECT_EQ(1, counts.byCode[LREQ_GOTO]) << "the wheel jumps from the first record";
    UpdateWindow(list);
    EXPECT_EQ(0, counts.byCode[LREQ_ROWDATA]);
}

TEST_F(RecordList, OneRowListIgnoresScrolling)
{
    LISTDESC d = Describe(1, 0);
    ASSERT_EQ(0, ListSetDesc(list, &d, TRUE));
    SendMessageA(list, WM_VSCROLL, SB_LINEDOWN, reinterpret_cast<LPARAM>(bar));
    POINT pt{50, 100};
    ClientToScreen(list, &pt);
    SendMessageA(list, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), MAKELPARAM(pt.x, pt.y));
    EXPECT_EQ(0, TopRow());
}

TEST_F(RecordList, TypedTextReachesTheFrameAsOneText)
{
    ListTypedText()[0] = 0;
    typed.clear();
    for (char c : std::string("AB1 ")) SendMessageA(list, WM_CHAR, static_cast<unsigned char>(c), 0);
    SendMessageA(list, WM_CHAR, 8, 0); // not printable
    EXPECT_STREQ("AB1 ", ListTypedText());
    SendMessageA(list, WM_TIMER, 351, 0);
    EXPECT_STREQ("AB1 ", ListTypedText()) << "other timers do nothing";
    EXPECT_EQ("", typed);
    SendMessageA(list, WM_TIMER, 350, 0);
    EXPECT_STREQ("", ListTypedText());
    EXPECT_EQ("AB1 ", typed);
    SendMessageA(list, WM_TIMER, 350, 0);
    EXPECT_EQ("AB1 ", typed) << "an empty buffer sends nothing";
}

} // namespace

namespace {

// Modifier keys as GetKeyState sees them on this thread.
void SetModifiers(bool ctrl, bool shift)
{
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[VK_CONTROL] = ctrl ? 0x80 : 0;
    keys[VK_SHIFT] = shift ? 0x80 : 0;
    SetKeyboardState(keys);
}

class ListSelection : public RecordList {
protected:
    void SetUp() override
    {
        RecordList::SetUp();
        LISTDESC d = Describe(-1, 0);
        ASSERT_EQ(0, ListSetDesc(list, &d, TRUE));
        UpdateWindow(list);
    }
    void TearDown() override
    {
        SetModifiers(false, false);
        RecordList::TearDown();
    }
    // A click on slot j, the cursor held there (the tracking pass reads it).
    void ClickSlot(int j, bool ctrl = false, bool shift = false)
    {
        POINT pt{60, 20 + j * 16 + 8};
        POINT screen = pt;
        ClientToScreen(list, &screen);
        SetCursorPos(screen.x, screen.y);
        SetModifiers(ctrl, shift);
        SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
        SetModifiers(false, false);
    }
    std::vector<std::pair<int, int>> Ranges()
    {
        std::vector<std::pair<int, int>> out;
        LISTSELRANGE r{};
        for (long i = 0; ListGetSelRange(list, i, &r) == 0; ++i) {
            EXPECT_EQ(Db->PosOf(r.first + 1), r.firstPos);
            EXPECT_EQ(Db->PosOf(r.last + 1), r.lastPos);
            out.emplace_back(r.first, r.last);
        }
        return out;
    }
    using R = std::vector<std::pair<int, int>>;
};

TEST_F(ListSelection, PlainCtrlAndShiftClicks)
{
    ClickSlot(2);
    EXPECT_EQ((R{{2, 2}}), Ranges());
    EXPECT_EQ(2, ListGetCurrentRow(list));
    EXPECT_EQ(1, counts.byCode[LREQ_KEYUP]) << "the end of the gesture";
    ClickSlot(5, true);
    EXPECT_EQ((R{{2, 2}, {5, 5}}), Ranges());
    // Two ranges: the extension starts at the focus row.
    ClickSlot(8, false, true);
    EXPECT_EQ((R{{5, 8}}), Ranges());
    // One range ending at the focus row: its other end is the anchor.
    ClickSlot(3, false, true);
    EXPECT_EQ((R{{3, 5}}), Ranges());
    EXPECT_EQ(3, ListGetCurrentRow(list));
    ClickSlot(4, true);
    EXPECT_EQ((R{{3, 3}, {5, 5}}), Ranges());
    EXPECT_EQ(2, ListCountSelected(list));
    ClickSlot(9);
    EXPECT_EQ((R{{9, 9}}), Ranges());
    gxtest::Shot(frame, "record-list-selection");
}

TEST_F(ListSelection, SingleSelectionIgnoresShiftAndCtrl)
{
    SetWindowLongA(list, GWL_STYLE, GetWindowLongA(list, GWL_STYLE) | LS_SINGLESEL);
    ClickSlot(2);
    ClickSlot(5, true);
    EXPECT_EQ((R{{5, 5}}), Ranges());
    ClickSlot(8, false, true);
    EXPECT_EQ((R{{8, 8}}), Ranges());
}

TEST_F(ListSelection, KeysMoveTheFocusAndTheSelection)
{
    ClickSlot(0);
    SendMessageA(list, WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(1, ListGetCurrentRow(list));
    EXPECT_EQ((R{{1, 1}}), Ranges());
    SendMessageA(list, WM_KEYDOWN, VK_END, 0);
    EXPECT_EQ(kItems - 1, ListGetCurrentRow(list));
    ExpectCacheRight("end");
    SendMessageA(list, WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(kItems - 1, ListGetCurrentRow(list)) << "the last row stays";
    SendMessageA(list, WM_KEYDOWN, VK_NEXT, 0);
    EXPECT_EQ(kItems - 1, ListGetCurrentRow(list));
    SetModifiers(false, true);
    SendMessageA(list, WM_KEYDOWN, VK_UP, 0);
    SendMessageA(list, WM_KEYDOWN, VK_UP, 0);
    SetModifiers(false, false);
    EXPECT_EQ((R{{kItems - 3, kItems - 1}}), Ranges());
    SendMessageA(list, WM_KEYDOWN, VK_HOME, 0);
    EXPECT_EQ(0, ListGetCurrentRow(list));
    ExpectCacheRight("home");

    counts = Counts{};
    SendMessageA(list, WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(1, counts.byCode[LREQ_ACTIVATE]);
    SetModifiers(true, false);
    SendMessageA(list, WM_KEYDOWN, VK_SPACE, 0);
    SetModifiers(false, false);
    EXPECT_EQ(0, ListCountSelected(list));
    SendMessageA(list, WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(1, counts.byCode[LREQ_ACTIVATE]) << "Enter on an unselected focus row";
}

TEST_F(ListSelection, HoldingBelowThePaneScrollsToTheLastRow)
{
    LISTDESC d = Describe(40, 0);
    ASSERT_EQ(0, ListSetDesc(list, &d, TRUE));
    UpdateWindow(list);
    // The button goes down on the first row; the mouse goes below the pane
    // and stays there until the list scrolled to the last row.
    gxtest::DragPace pace;
    pace.moves = gxtest::DragPace::Thread;
    pace.moveAfterMs = 300;
    pace.releaseAfterMs = 2500;
    pace.until = [&] { return ListGetCurrentRow(list) == 39; };
    pace.untilMs = 6000;
    pace.afterMs = 50;
    gxtest::DragMouse(list, {60, 28}, {{60, 400}}, pace);
    EXPECT_EQ(39, ListGetCurrentRow(list));
    EXPECT_EQ((R{{39, 39}}), Ranges());
    EXPECT_EQ(40 - (300 - 20 + 15) / 16, TopRow());
}

} // namespace

namespace {

TEST_F(ListSelection, ForEachSelectedWalksTheRangesWithTheirRecords)
{
    EXPECT_EQ(0, ListForEachSelected(list, nullptr, 0, LREQ_EACHROW, nullptr)) << "nothing selected";
    ClickSlot(2);
    ClickSlot(4, false, true);
    ClickSlot(7, true);
    ASSERT_EQ(4, ListCountSelected(list));
    counts = Counts{};
    int seen = 0;
    // The owner's procedure counts LREQ_EACHROW in byCode; the notes go to it.
    ListForEachSelected(list, nullptr, 0, LREQ_EACHROW, &seen);
    EXPECT_EQ(4, counts.byCode[LREQ_EACHROW]);
    std::vector<std::pair<int32_t, uint32_t>> expect;
    for (int row : {2, 3, 4, 7}) expect.emplace_back(row, Db->PosOf(row + 1));
    EXPECT_EQ(expect, counts.eachRows);

    ClickSlot(1);
    counts = Counts{};
    EXPECT_EQ(0, ListForEachSelected(list, nullptr, 0, LREQ_EACHROW, &seen));
    EXPECT_EQ(1, counts.byCode[LREQ_EACHROW]);
}

} // namespace

namespace {

TEST_F(ListSelection, AddedRecordTakesItsRowAndMovesTheSelection)
{
    ClickSlot(3);
    listbase::ITEM it = listbase::Item(0); // ranked first by its number
    ASSERT_EQ(0, VX_Acces(Db->base, VXACC_INSERT, listbase::F_ITEM, &it));
    uint32_t pos = Db->PosOf(0);
    ASSERT_NE(0u, pos);
    EXPECT_EQ(0, ListAddRecord(list, pos, TRUE));
    UpdateWindow(list);
    EXPECT_EQ(kItems + 1, ListGetRowCount(list));
    EXPECT_EQ(4, ListGetCurrentRow(list));
    LISTSELRANGE r{};
    ASSERT_EQ(0, ListGetSelRange(list, 0, &r));
    EXPECT_EQ(4, r.first);
    EXPECT_EQ(4, r.last);
    LISTDESC d{};
    ListGetDesc(list, &d);
    uint32_t first = 0, second = 0;
    HdlArrayGet(d.rowPos[1], 0, &first);
    HdlArrayGet(d.rowPos[1], 1, &second);
    EXPECT_EQ(pos, first);
    EXPECT_EQ(Db->PosOf(1), second);
    // The base goes back as the other tests know it.
    ASSERT_EQ(0, VX_SetRecordPos(Db->base, listbase::IIT_NO, pos, &it));
    ASSERT_EQ(0, VX_Acces(Db->base, VXACC_DELETE, listbase::F_ITEM, &it));
}

} // namespace

// The selection operations and the index change of an engine list (500
// items): range bounds carry their records, a deselected row splits its
// range with its neighbours' records, a row named by its record is found
// and shown, a new index keeps the current record where it stood.
#include <utility>
#include <vector>

#include "gxtest/listbase.h"
#include "gxtest/toolkit_fixture.h"
#include "gxtk/list/list.h"

namespace {

constexpr int kListId = 9400; // the columns of the record list tests
constexpr int kItems = 500, kHeader = 20, kRowHeight = 16;

LRESULT CALLBACK SourceOwnerProc(HWND h, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == GXM_COMMAND && lp)
        return ListDefSourceProc(h, static_cast<short>(wp), reinterpret_cast<void*>(lp));
    return DefWindowProcA(h, msg, wp, lp);
}

class SelectionOps : public ToolkitTest {
protected:
    static void SetUpTestSuite()
    {
        ToolkitTest::SetUpTestSuite();
        ListRegisterClasses();
        WNDCLASSA wc{};
        wc.lpfnWndProc = SourceOwnerProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "GxSelOpsOwner";
        RegisterClassA(&wc);
        Db = new listbase::Base;
        DbError = Db->Open("selops.vdb", kItems);
    }
    static void TearDownTestSuite()
    {
        delete Db;
        Db = nullptr;
        ToolkitTest::TearDownTestSuite();
    }
    void SetUp() override
    {
        ToolkitTest::SetUp();
        ASSERT_EQ(0, DbError);
        owner = CreateWindowExA(0, "GxSelOpsOwner", "", WS_CHILD | WS_VISIBLE, 10, 10, 400, 300, desk,
                                nullptr, GetModuleHandleA(nullptr), nullptr);
        list = CreateWindowExA(0, "List", "", WS_CHILD | WS_VISIBLE, 10, 10, 380, 20 + 10 * kRowHeight, owner,
                               reinterpret_cast<HMENU>(kListId), GetModuleHandleA(nullptr), nullptr);
        ASSERT_TRUE(list);
        LISTDESC d{};
        ListGetDesc(list, &d);
        d.base = Db->base;
        d.file = listbase::F_ITEM;
        d.index = listbase::IIT_NO;
        d.headerHeight = kHeader;
        d.columnsId = kListId;
        d.rowHeight = kRowHeight;
        d.rowCount = -1;
        ASSERT_EQ(0, ListSetDesc(list, &d, TRUE));
    }
    void TearDown() override
    {
        if (owner) DestroyWindow(owner);
        ToolkitTest::TearDown();
    }
    // Ranges as rows; every bound carries its own record.
    std::vector<std::pair<int, int>> Ranges()
    {
        std::vector<std::pair<int, int>> out;
        LISTSELRANGE r{};
        for (long i = 0; ListGetSelRange(list, i, &r) == 0; ++i) {
            EXPECT_EQ(Db->PosOf(r.first + 1), r.firstPos) << "range " << i;
            EXPECT_EQ(Db->PosOf(r.last + 1), r.lastPos) << "range " << i;
            out.emplace_back(r.first, r.last);
        }
        return out;
    }
    // Every loaded row holds the record of its row.
    void ExpectCacheRight()
    {
        LISTDESC d{};
        ASSERT_EQ(0, ListGetDesc(list, &d));
        ASSERT_GT(d.loaded[1], 0);
        for (int j = 0; j < d.loaded[1]; ++j) {
            uint32_t pos = 0;
            HdlArrayGet(d.rowPos[1], j, &pos);
            ASSERT_EQ(Db->PosOf(d.topRow[1] + j + 1), pos) << "slot " << j;
        }
    }
    LISTDESC Desc()
    {
        LISTDESC d{};
        ListGetDesc(list, &d);
        return d;
    }
    using R = std::vector<std::pair<int, int>>;

    static inline listbase::Base* Db = nullptr;
    static inline short DbError = 0;
    HWND owner = nullptr, list = nullptr;
};

TEST_F(SelectionOps, RangesCarryTheirRecords)
{
    ASSERT_EQ(0, ListSelectAll(list, TRUE));
    EXPECT_EQ((R{{0, kItems - 1}}), Ranges());
    // A row far from the pane: its neighbours are read through the source.
    ASSERT_EQ(0, ListSelectRow(list, 200, 0, FALSE, TRUE));
    EXPECT_EQ((R{{0, 199}, {201, kItems - 1}}), Ranges());
    ASSERT_EQ(0, ListSelectRow(list, 200, Db->PosOf(201), TRUE, TRUE));
    EXPECT_EQ((R{{0, 199}, {200, 200}, {201, kItems - 1}}), Ranges()) << "selected again, with its record";
    EXPECT_EQ(kItems, ListCountSelected(list));
    uint32_t pos = 0;
    EXPECT_EQ(0, ListGetFirstSelected(list, &pos));
    EXPECT_EQ(Db->PosOf(1), pos);
    ListClearSelection(list, TRUE);
    EXPECT_EQ(-1, ListGetFirstSelected(list, &pos));
    EXPECT_EQ(0u, pos);
}

TEST_F(SelectionOps, RowNamedByItsRecordIsFoundAndShown)
{
    ASSERT_EQ(0, ListSelectOnlyRow(list, -1, Db->PosOf(301)));
    LISTDESC d = Desc();
    EXPECT_EQ(300, d.focusRow);
    EXPECT_EQ(Db->PosOf(301), d.focusPos);
    EXPECT_EQ(300, d.topRow[1]) << "the row first in the pane";
    EXPECT_EQ((R{{300, 300}}), Ranges());
    ExpectCacheRight();

    ASSERT_EQ(0, ListSelectOnlyRow(list, kItems - 2, 0));
    d = Desc();
    EXPECT_EQ(kItems, d.topRow[1] + d.loaded[1]) << "near the end the pane ends with the last row";
    EXPECT_EQ(Db->PosOf(kItems - 1), d.focusPos);
    ExpectCacheRight();

    EXPECT_EQ(-1, ListSelectOnlyRow(list, -1, 0)) << "no record";
    EXPECT_EQ(-1, ListSelectRow(list, kItems, 0, TRUE, FALSE)) << "out of range";
}

TEST_F(SelectionOps, NewIndexKeepsTheCurrentRecordInPlace)
{
    ASSERT_EQ(0, ListSelectOnlyRow(list, 120, 0));
    SendMessageA(list, WM_VSCROLL, SB_LINEUP, 0);
    SendMessageA(list, WM_VSCROLL, SB_LINEUP, 0);
    LISTDESC before = Desc();
    ASSERT_EQ(118, before.topRow[1]);

    EXPECT_EQ(0, ListSetIndex(list, listbase::IIT_CODE));
    LISTDESC d = Desc();
    EXPECT_EQ(listbase::IIT_CODE, ListGetIndex(list));
    EXPECT_EQ(120, d.focusRow);
    EXPECT_EQ(before.focusPos, d.focusPos);
    EXPECT_EQ(118, d.topRow[1]) << "the same offset from the pane's top";
    EXPECT_EQ((R{{120, 120}}), Ranges());
    ExpectCacheRight();
    EXPECT_EQ(0, ListSetIndex(list, listbase::IIT_CODE)) << "unchanged index";

    SetWindowLongA(list, GWL_STYLE, GetWindowLongA(list, GWL_STYLE) | LS_TREE);
    EXPECT_EQ(-1, ListSetIndex(list, listbase::IIT_NO));
    EXPECT_EQ(listbase::IIT_CODE, ListGetIndex(list));
}

} // namespace

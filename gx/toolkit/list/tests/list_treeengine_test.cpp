// Engine tree lists over the tests' base: children loaded on expanding and
// forgotten on collapsing, records added, removed and moved under their
// parents; a plain engine list that follows the changes notified for its
// file.
#include <cstring>
#include <utility>
#include <vector>

#include "gxtest/shot.h"
#include "list_tree.h"

namespace {

using namespace listtree;

// Engine tree lists: 20 roots (items 1 to 20), each with three children.
class EngineTree : public TreeTest {
protected:
    static void SetUpTestSuite()
    {
        TreeTest::SetUpTestSuite();
        OpenBase("trees.vdb", 2100);
    }
    void SetUp() override
    {
        TreeTest::SetUp();
        EngineBase = Db->base;
    }
};

TEST_F(EngineTree, ExpandLoadsChildrenAndCollapseForgetsThem)
{
    list = MakeList(LS_TREE);
    ASSERT_TRUE(list);
    LISTDESC d = Describe(Db->base, 20, sizeof(listbase::ITEM));
    ASSERT_EQ(0, ListSetDesc(list, &d, TRUE));
    EXPECT_EQ(20, ListGetRowCount(list));
    EXPECT_EQ(Db->PosOf(3), ListGetRowRecord(list, 2));
    EXPECT_EQ(2, ListFindTreeRecord(list, Db->PosOf(3)));

    // Rows 0 to 3 selected; the children of row 1 come inside the range.
    Click(60, 0);
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[VK_SHIFT] = 0x80;
    SetKeyboardState(keys);
    Click(60, 3);
    keys[VK_SHIFT] = 0;
    SetKeyboardState(keys);
    int32_t second = ListGetEntryNode(list, 1);
    log.clear();
    ListTreeExpand(Desc().tree, second);
    EXPECT_EQ(23, ListGetRowCount(list));
    EXPECT_EQ((std::vector<std::pair<int, int>>{{0, 1}, {5, 6}}), Ranges())
        << "the new rows are not selected";
    EXPECT_EQ(6, ListGetCurrentRow(list));
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(Db->PosOf(201 + k), ListGetRowRecord(list, ListTreeIndexToRow(list, 2 + k))) << k;
    EXPECT_EQ(23, HdlArrayCount(Desc().entryKeys));
    Notes inserted = Only({LREQ_ROWINSERTED, LREQ_NODEEXPANDED, LREQ_EXPANDED});
    ASSERT_EQ(5u, inserted.size());
    EXPECT_EQ(LREQ_NODEEXPANDED, inserted[0].code)
        << "children come with the default answer to LREQ_NODEEXPANDED";
    EXPECT_EQ((Note{LREQ_EXPANDED, second, static_cast<int32_t>(Db->PosOf(2))}), inserted.back());
    UpdateWindow(list);
    gxtest::Shot(frame, "record-list-engine-tree");

    HANDLE tree = Desc().tree;
    int32_t children[3] = {ListTreeNodeAtRow(tree, 2), ListTreeNodeAtRow(tree, 3),
                           ListTreeNodeAtRow(tree, 4)};
    log.clear();
    ListTreeCollapse(tree, second);
    EXPECT_EQ((Notes{{LREQ_ROWREMOVED, children[0], 2},
                     {LREQ_ROWREMOVED, children[1], 2},
                     {LREQ_ROWREMOVED, children[2], 2},
                     {LREQ_NODECOLLAPSED, second, 0}}),
              Only({LREQ_ROWREMOVED, LREQ_NODECOLLAPSED}));
    EXPECT_EQ((std::vector<std::pair<int, int>>{{0, 1}, {2, 3}}), Ranges()) << "the ranges close up again";
    EXPECT_EQ(20, ListGetRowCount(list));
    EXPECT_EQ(20, HdlArrayCount(Desc().entryKeys)) << "the children were forgotten";
}

TEST_F(EngineTree, AddedRecordAppearsUnderItsExpandedParentAndIsSelected)
{
    list = MakeList(LS_TREE);
    LISTDESC d = Describe(Db->base, 20, sizeof(listbase::ITEM));
    ASSERT_EQ(0, ListSetDesc(list, &d, TRUE));
    ListTreeExpand(Desc().tree, ListGetEntryNode(list, 0)); // item 1: 101 to 103
    ASSERT_EQ(23, ListGetRowCount(list));
    ListUpdateRecord(list, Db->PosOf(102), FALSE, TRUE);
    EXPECT_EQ(23, ListGetRowCount(list)) << "an unchanged record stays";
    log.clear();
    ListRemoveRow(list, ListFindTreeRecord(list, Db->PosOf(102)), TRUE);
    EXPECT_EQ(22, ListGetRowCount(list));
    EXPECT_EQ(-1, ListFindTreeRecord(list, Db->PosOf(102)));
    EXPECT_EQ(20, Desc().rowCount) << "roots only";
    ListAddRecord(list, Db->PosOf(102), TRUE);
    EXPECT_EQ(23, ListGetRowCount(list));
    long entry = ListFindTreeRecord(list, Db->PosOf(102));
    ASSERT_GE(entry, 0);
    EXPECT_EQ(2, ListRowToTreeIndex(list, entry)) << "its rank among the children";
    EXPECT_EQ(2, ListGetCurrentRow(list));
    EXPECT_EQ((std::vector<std::pair<int, int>>{{2, 2}}), Ranges());
}

TEST_F(EngineTree, ARecordUnderTwoParentsGoesFromBoth)
{
    list = MakeList(LS_TREE);
    LISTDESC d = Describe(Db->base, 20, sizeof(listbase::ITEM));
    ASSERT_EQ(0, ListSetDesc(list, &d, TRUE));
    ListTreeExpand(Desc().tree, ListGetEntryNode(list, 0)); // 101, 102, 103
    ListTreeExpand(Desc().tree, ListGetEntryNode(list, 2)); // 301 to 303, 102
    ASSERT_EQ(27, ListGetRowCount(list));
    uint32_t pos = Db->PosOf(102);
    ASSERT_EQ(Db->PosOf(102), ListGetRowRecord(list, ListTreeIndexToRow(list, 9)));
    ListRemoveRow(list, ListFindTreeRecord(list, pos), TRUE);
    EXPECT_EQ(25, ListGetRowCount(list));
    EXPECT_EQ(-1, ListFindTreeRecord(list, pos));
    EXPECT_EQ(20, Desc().rowCount) << "no root went";
    EXPECT_EQ(25, HdlArrayCount(Desc().entryKeys));
    // Added back: it comes under both expanded parents; the first row
    // that shows it is selected.
    ListAddRecord(list, pos, TRUE);
    EXPECT_EQ(2, ListGetCurrentRow(list));
    EXPECT_EQ((std::vector<std::pair<int, int>>{{2, 2}}), Ranges());
    int shown = 0;
    for (long e = 0; e < HdlArrayCount(Desc().entryKeys); ++e) shown += ListGetRowRecord(list, e) == pos;
    EXPECT_EQ(2, shown) << "under 1 and under 3";
    EXPECT_EQ(27, ListGetRowCount(list));
}

TEST_F(EngineTree, UpdatedRecordMovesUnderItsNewParent)
{
    list = MakeList(LS_TREE);
    LISTDESC d = Describe(Db->base, 20, sizeof(listbase::ITEM));
    ASSERT_EQ(0, ListSetDesc(list, &d, TRUE));
    ListTreeExpand(Desc().tree, ListGetEntryNode(list, 0)); // 101 to 103
    ListTreeExpand(Desc().tree, ListGetEntryNode(list, 1)); // 201 to 203
    ASSERT_EQ(26, ListGetRowCount(list));
    uint32_t pos = Db->PosOf(103);
    int32_t second = ListGetEntryNode(list, 1);
    Moved103 = true;
    ListUpdateRecord(list, pos, FALSE, TRUE);
    EXPECT_EQ(26, ListGetRowCount(list));
    long entry = ListFindTreeRecord(list, pos);
    ASSERT_GE(entry, 0);
    EXPECT_EQ(second, ListGetItemParent(list, ListGetRowItem(list, entry))) << "103 under item 2";
    int shown = 0;
    for (long e = 0; e < HdlArrayCount(Desc().entryKeys); ++e) shown += ListGetRowRecord(list, e) == pos;
    EXPECT_EQ(1, shown);
    long row = ListRowToTreeIndex(list, entry);
    EXPECT_GT(row, ListRowToTreeIndex(list, 1)) << "below item 2";
    EXPECT_LT(row, ListRowToTreeIndex(list, 2)) << "above item 3";
    EXPECT_EQ(row, ListGetCurrentRow(list));
}

// A plain engine list whose owner follows the changes notified for its
// file: the changed record's row is read again and redrawn.
TEST_F(EngineTree, NotifiedChangeRefreshesTheRow)
{
    ASSERT_TRUE(WinFileRegInit());
    list = MakeList(0);
    LISTDESC d = Describe(Db->base, -1, sizeof(listbase::ITEM));
    d.treeColumnId = 0;
    ASSERT_EQ(0, ListSetDesc(list, &d, TRUE));
    ASSERT_EQ(0, WinRegisterFile(owner, listbase::F_ITEM, Db->base));
    uint32_t pos = Db->PosOf(4);
    listbase::ITEM it{};
    ASSERT_EQ(0, VX_SetRecordPos(Db->base, listbase::IIT_NO, pos, &it));
    strcpy(it.label, "Article chang\xe9");
    ASSERT_EQ(0, VX_Acces(Db->base, VXACC_REWRITE, listbase::F_ITEM, &it));
    DataRows.clear();
    Updates.clear();
    WinNotifyRecordUpdated(Db->base, listbase::F_ITEM, 0, 0, 0, static_cast<int32_t>(pos));
    EXPECT_EQ(1u, Updates.size());
    EXPECT_EQ(std::vector<int32_t>{3}, DataRows) << "row 3 alone is read again";
    char buffer[sizeof(listbase::ITEM)] = {};
    ASSERT_EQ(0, ListGetVisibleRowData(list, 3, buffer));
    EXPECT_STREQ("Article chang\xe9", reinterpret_cast<listbase::ITEM*>(buffer)->label);
    EXPECT_EQ(3, ListFindRecordRow(list, pos));
    // The row shown keeps its cached record.
    ListRedrawRow(list, 3);
    EXPECT_EQ((std::vector<int32_t>{3, 3}), DataRows);

    // Deleted, then added again: the rows after it move up, then down.
    auto cachedNo = [&](int slot) {
        LISTDESC d{};
        ListGetDesc(list, &d);
        listbase::ITEM row{};
        HdlArrayGet(d.rowData[1], slot, &row);
        return row.no;
    };
    pos = Db->PosOf(6);
    ASSERT_EQ(0, VX_SetRecordPos(Db->base, listbase::IIT_NO, pos, &it));
    ASSERT_EQ(0, VX_Acces(Db->base, VXACC_DELETE, listbase::F_ITEM, &it));
    WinNotifyRecordDeleted(Db->base, listbase::F_ITEM, 0, 0, static_cast<int32_t>(pos));
    EXPECT_EQ(2099, ListGetRowCount(list));
    EXPECT_EQ(7, cachedNo(5));
    EXPECT_EQ(5, cachedNo(4));
    listbase::ITEM six = listbase::Item(6);
    ASSERT_EQ(0, VX_Acces(Db->base, VXACC_INSERT, listbase::F_ITEM, &six));
    WinNotifyRecordInserted(Db->base, listbase::F_ITEM, 0, 0, static_cast<int32_t>(Db->PosOf(6)));
    EXPECT_EQ(2100, ListGetRowCount(list));
    EXPECT_EQ(6, cachedNo(5));
    EXPECT_EQ(7, cachedNo(6));
    WinUnregisterAll(owner);
    WinFileRegFree();
}

} // namespace

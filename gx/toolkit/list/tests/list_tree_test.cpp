// In-memory tree lists: expanding and collapsing by mouse and keys, entries
// inserted, removed and refreshed with the selection, focus and cache kept,
// the selection walked by entries; a plain in-memory list whose rows come
// and go one at a time.
#include <string>
#include <utility>
#include <vector>

#include "gxtest/shot.h"
#include "list_tree.h"

namespace {

using namespace listtree;

// A model: A (A1 (A1a, A1b), A2), B (B1), C.
MemoryModel Sample()
{
    MemoryModel m;
    m.names = {"A", "A1", "A1a", "A1b", "A2", "B", "B1", "C"};
    m.parent = {0, 1, 2, 2, 1, 0, 6, 0};
    return m;
}

TEST_F(TreeTest, MemoryTreeShowsRootsAndOpensByMouseAndKeys)
{
    MemoryModel m = Sample();
    MemoryTree(m);
    UpdateWindow(list);
    EXPECT_EQ((std::vector<std::string>{"A", "B", "C"}), Shown());
    EXPECT_EQ(8, Desc().rowCount) << "the entries";
    EXPECT_EQ(1, ListEntryHasChildren(list, 0));
    EXPECT_EQ(0, ListEntryHasChildren(list, 7));

    // The box of a root lies in the tree column's first 20 pixels.
    Click(10, 0);
    EXPECT_EQ((std::vector<std::string>{"A", "A1", "A2", "B", "C"}), Shown());
    EXPECT_EQ((Notes{{LREQ_EXPANDED, 1, 0}}), Only({LREQ_EXPANDED})) << "the item and 0";
    Click(35, 1); // A1's box: 20 to 40
    EXPECT_EQ((std::vector<std::string>{"A", "A1", "A1a", "A1b", "A2", "B", "C"}), Shown());
    Click(60, 2); // right of A1a's place: a plain click
    EXPECT_EQ(7, ListGetRowCount(list));
    EXPECT_EQ(2, ListGetCurrentRow(list));
    ExpectCacheRight("opened");
    UpdateWindow(list);
    gxtest::Shot(frame, "record-list-tree");

    Click(30, 1);
    EXPECT_EQ((std::vector<std::string>{"A", "A1", "A2", "B", "C"}), Shown());
    EXPECT_EQ(2, ListGetCurrentRow(list)) << "the focus stays at its index, on A2";
    // Keys: right opens the focus row's node, left closes it.
    Click(60, 3);
    SendMessageA(list, WM_KEYDOWN, VK_RIGHT, 0);
    EXPECT_EQ((std::vector<std::string>{"A", "A1", "A2", "B", "B1", "C"}), Shown());
    SendMessageA(list, WM_KEYDOWN, VK_LEFT, 0);
    EXPECT_EQ((std::vector<std::string>{"A", "A1", "A2", "B", "C"}), Shown());
    ExpectCacheRight("closed");

    EXPECT_EQ(0, ListTreeExpandLevels(list, 0));
    EXPECT_EQ(8, ListGetRowCount(list)) << "the whole tree";
    EXPECT_EQ(2, ListGetItemParent(list, 3)) << "A1a's parent is A1 (key 2)";
    EXPECT_EQ(0, ListGetItemParent(list, 6));
    EXPECT_EQ(-1, ListGetItemParent(list, 42));
    EXPECT_EQ(2, ListRowToTreeIndex(list, 2));
    EXPECT_EQ(6, ListRowToTreeIndex(list, 6)) << "B1 under B";
}

TEST_F(TreeTest, MemoryInsertionAndRemovalKeepSelectionFocusAndCache)
{
    MemoryModel m = Sample();
    MemoryTree(m);
    ListTreeExpandLevels(list, 0);
    ASSERT_EQ((std::vector<std::string>{"A", "A1", "A1a", "A1b", "A2", "B", "B1", "C"}), Shown());
    // Rows 2 to 4 selected, the focus on 4.
    Click(60, 2);
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[VK_SHIFT] = 0x80;
    SetKeyboardState(keys);
    Click(60, 4);
    keys[VK_SHIFT] = 0;
    SetKeyboardState(keys);
    ASSERT_EQ((std::vector<std::pair<int, int>>{{2, 4}}), Ranges());

    // A new last entry under A1: its row comes after A1b, inside the range.
    m.names.push_back("A1c");
    m.parent.push_back(2);
    HdlArraySetCount(&rows, 9);
    log.clear();
    ListInsertRowAt(list, rows, 8, TRUE);
    EXPECT_EQ((std::vector<std::string>{"A", "A1", "A1a", "A1b", "A1c", "A2", "B", "B1", "C"}), Shown());
    EXPECT_EQ(9, Desc().rowCount);
    EXPECT_EQ((Notes{{LREQ_ROWINSERTED, ListGetEntryNode(list, 8), 4}}), Only({LREQ_ROWINSERTED}));
    EXPECT_EQ((std::vector<std::pair<int, int>>{{4, 4}}), Ranges()) << "the new row alone";
    EXPECT_EQ(4, ListGetCurrentRow(list));
    EXPECT_EQ(9, ListGetCurrentItem(list));
    ExpectCacheRight("inserted");

    // An entry inserted between A1a and A1b whose parent is A: among A's
    // children it goes before the first whose entry follows it (A2).
    m.names.push_back("A3"); // key 10
    m.parent.push_back(1);
    HdlArraySetCount(&rows, 10);
    ListInsertRowAt(list, rows, 3, TRUE);
    EXPECT_EQ((std::vector<std::string>{"A", "A1", "A1a", "A1b", "A1c", "A3", "A2", "B", "B1", "C"}),
              Shown());
    EXPECT_EQ(5, ListGetCurrentRow(list));
    ExpectCacheRight("inserted under another parent");

    // A row with children stays; a leaf goes, the rows after it move up.
    ListRemoveRow(list, 1, TRUE);
    EXPECT_EQ(10, ListGetRowCount(list));
    long a1a = ListFindRowItem(list, 3);
    ASSERT_EQ(2, a1a);
    int32_t node = ListGetEntryNode(list, a1a);
    log.clear();
    ListRemoveRow(list, a1a, TRUE);
    EXPECT_EQ((std::vector<std::string>{"A", "A1", "A1b", "A1c", "A3", "A2", "B", "B1", "C"}), Shown());
    EXPECT_EQ((Notes{{LREQ_ROWREMOVED, node, 2}}), Only({LREQ_ROWREMOVED}));
    EXPECT_EQ(9, Desc().rowCount);
    EXPECT_EQ(4, ListGetCurrentRow(list)) << "the focus row moved up with A3";
    EXPECT_EQ((std::vector<std::pair<int, int>>{{4, 4}}), Ranges());
    EXPECT_EQ(10, ListGetCurrentItem(list));
    ExpectCacheRight("removed");
}

TEST_F(TreeTest, ForEachSelectedNamesEntriesWithTheirItems)
{
    MemoryModel m = Sample();
    MemoryTree(m);
    Click(10, 0); // A opens: A, A1, A2, B, C
    Click(60, 1);
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[VK_SHIFT] = 0x80;
    SetKeyboardState(keys);
    Click(60, 3);
    keys[VK_SHIFT] = 0;
    SetKeyboardState(keys);
    ASSERT_EQ((std::vector<std::pair<int, int>>{{1, 3}}), Ranges());
    std::vector<std::pair<int32_t, int32_t>> notes; // row, item
    answers.requests = [&](HWND h, short id, LPARAM lp) -> std::optional<LRESULT> {
        if (*reinterpret_cast<int16_t*>(lp) != LREQ_EACHROW) return Answer(h, id, lp);
        auto* n = reinterpret_cast<LISTEACHNOTE*>(lp);
        EXPECT_EQ(0u, n->record);
        notes.emplace_back(n->row, n->item);
        return 0;
    };
    ListForEachSelected(list, nullptr, 0, LREQ_EACHROW, nullptr);
    // A1 (entry 1, key 2), A2 (entry 4, key 5), B (entry 5, key 6).
    EXPECT_EQ((std::vector<std::pair<int32_t, int32_t>>{{1, 2}, {4, 5}, {5, 6}}), notes);
}

TEST_F(TreeTest, RefreshMovesAnEntryUnderItsNewParent)
{
    MemoryModel m = Sample();
    MemoryTree(m);
    ListTreeExpandLevels(list, 0);
    // C now belongs to B; A1 to B too, but A1 has children and stays.
    m.parent[7] = 6;
    m.parent[1] = 6;
    ListRedrawRow(list, 7);
    ListRedrawRow(list, 1);
    EXPECT_EQ((std::vector<std::string>{"A", "A1", "A1a", "A1b", "A2", "B", "B1", "C"}), Shown());
    EXPECT_EQ(6, ListGetItemParent(list, 8)) << "C under B";
    EXPECT_EQ(1, ListGetItemParent(list, 2)) << "A1 kept its place";
    ExpectCacheRight("refreshed");
    // An entry whose parent and children are unchanged is redrawn in place.
    log.clear();
    ListRedrawRow(list, 6);
    EXPECT_EQ((Notes{{LREQ_ROWCHANGED, ListGetEntryNode(list, 6), 6}}), Only({LREQ_ROWCHANGED}));
}

TEST_F(TreeTest, RemovingTheLastTreeRowLeavesNoCurrentRow)
{
    MemoryModel m;
    m.names = {"Seul"};
    m.parent = {0};
    MemoryTree(m);
    ASSERT_EQ(0, ListGetCurrentRow(list));
    HdlArraySetCount(&rows, 0);
    ListRemoveRowAt(list, rows, 0, TRUE);
    EXPECT_EQ(0, ListGetRowCount(list));
    EXPECT_EQ(-1, ListGetCurrentRow(list));
    EXPECT_EQ(-1, ListGetCurrentItem(list));
    EXPECT_EQ(0, Desc().loaded[1]);
}

// A plain in-memory list: rows inserted and removed one at a time.
TEST_F(TreeTest, PlainMemoryRowsInsertedAndRemoved)
{
    list = MakeList(0);
    rows = HdlArrayNew(4, 0);
    LISTDESC d = Describe(-1, 0, 4);
    d.treeColumnId = 0;
    ASSERT_EQ(0, ListSetDesc(list, &d, TRUE));
    EXPECT_EQ(-1, ListGetCurrentRow(list));
    const int fit = (200 - kHeader + kRow - 1) / kRow;
    for (int n = 1; n <= 31; ++n) {
        HdlArraySetCount(&rows, n);
        ListInsertRowAt(list, rows, n - 1, TRUE);
        LISTDESC got = Desc();
        ASSERT_EQ(n, ListGetRowCount(list));
        EXPECT_EQ(n - 1, ListGetCurrentRow(list)) << n;
        EXPECT_EQ((std::vector<std::pair<int, int>>{{n - 1, n - 1}}), Ranges()) << n;
        EXPECT_LE(got.topRow[1], n - 1) << "the new row is shown";
        EXPECT_GT(got.topRow[1] + got.loaded[1], n - 1);
        EXPECT_EQ(std::min(n, fit), got.loaded[1]);
    }
    // The focus row, last, goes: the focus takes the new last row.
    HdlArraySetCount(&rows, 30);
    ListRemoveRowAt(list, rows, 30, TRUE);
    EXPECT_EQ(29, ListGetCurrentRow(list));
    EXPECT_TRUE(Ranges().empty());
    EXPECT_EQ(30, Desc().topRow[1] + Desc().loaded[1]) << "the pane ends with the last row";
    // A row before the pane's top: the pane keeps its rows.
    int top = Desc().topRow[1];
    ListRemoveRow(list, 0, TRUE);
    EXPECT_EQ(top - 1, Desc().topRow[1]);
    EXPECT_EQ(28, ListGetCurrentRow(list));
    while (ListGetRowCount(list) > 0) ListRemoveRow(list, 0, TRUE);
    EXPECT_EQ(0, Desc().topRow[1]);
    EXPECT_EQ(0, Desc().loaded[1]);
    EXPECT_EQ(-1, ListGetCurrentRow(list)) << "no row, no current row";
    ListRemoveRow(list, 0, TRUE);
    EXPECT_EQ(0, ListGetRowCount(list));
}

} // namespace

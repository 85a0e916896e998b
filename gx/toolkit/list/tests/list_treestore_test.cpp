// The node store of the tree rows alone: the rows it keeps as nodes are
// added, expanded and collapsed, the order of its notifications, the hits
// on a node's box.
#include <vector>

#include "list_tree.h"

namespace {

using namespace listtree;

// The node store alone, its notifications going to a plain child window.
class TreeStore : public TreeTest {
protected:
    void SetUp() override
    {
        TreeTest::SetUp();
        logger = CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 1, 1, owner,
                                 reinterpret_cast<HMENU>(kLoggerId), GetModuleHandleA(nullptr), nullptr);
        tree = ListTreeNew(logger);
        ASSERT_TRUE(tree);
    }
    void TearDown() override
    {
        ListTreeFree(tree);
        TreeTest::TearDown();
    }
    std::vector<int32_t> Rows()
    {
        std::vector<int32_t> out;
        for (long r = 0; r < ListTreeRowCount(tree); ++r) out.push_back(ListTreeNodeAtRow(tree, r));
        return out;
    }
    HWND logger = nullptr;
    HANDLE tree = nullptr;
};

TEST_F(TreeStore, EmptyTree)
{
    EXPECT_EQ(1, ListTreeNewNumber(tree));
    EXPECT_EQ(0, ListTreeRowCount(tree));
    EXPECT_EQ(0, ListTreeNodeAtRow(tree, 0));
    EXPECT_EQ(-1, ListTreeInsertNode(tree, 7, 0, 1, 0)) << "an unknown node to insert before";
    EXPECT_TRUE(log.empty());
}

TEST_F(TreeStore, RowsFollowExpansionAndNewChildren)
{
    // 1 (2, 3 (5, 6)), 4; children added after the roots go to the end.
    ASSERT_EQ(0, ListTreeAddNode(tree, 0, 1, 10, 0));
    ASSERT_EQ(0, ListTreeAddNode(tree, 1, 0, 20, 0));
    ASSERT_EQ(0, ListTreeAddNode(tree, 1, 1, 30, 0));
    ASSERT_EQ(0, ListTreeAddNode(tree, 0, 0, 40, 0));
    ASSERT_EQ(0, ListTreeAddNode(tree, 3, 0, 50, 0));
    ASSERT_EQ(0, ListTreeAddNode(tree, 3, 0, 60, 0));
    EXPECT_EQ((std::vector<int32_t>{1, 4}), Rows());
    EXPECT_EQ(2, ListTreeChildCount(tree, 1));
    EXPECT_EQ(3, ListTreeNthChild(tree, 1, 1));
    EXPECT_EQ(0, ListTreeNthChild(tree, 1, 2));
    EXPECT_EQ(2, ListTreeDepth(tree, 3));
    EXPECT_EQ(60, ListTreeIndent(tree, 5));

    ListTreeExpand(tree, 3);
    EXPECT_EQ((std::vector<int32_t>{1, 4}), Rows()) << "a node under a collapsed parent stays closed";
    ListTreeExpand(tree, 2);
    EXPECT_FALSE(ListTreeIsExpanded(tree, 2)) << "a node without children";
    ListTreeExpand(tree, 1);
    ListTreeExpand(tree, 3);
    EXPECT_EQ((std::vector<int32_t>{1, 2, 3, 5, 6, 4}), Rows());

    // A new child of 1 follows the visible descendants of its last child.
    log.clear();
    ASSERT_EQ(0, ListTreeAddNode(tree, 1, 0, 70, 0));
    EXPECT_EQ((std::vector<int32_t>{1, 2, 3, 5, 6, 7, 4}), Rows());
    EXPECT_EQ((Notes{{LREQ_ROWINSERTED, 7, 5}}), log);
    // Inserted before a visible node, it takes that node's row; its first
    // child makes 4 a parent (redrawn).
    log.clear();
    ASSERT_EQ(0, ListTreeInsertNode(tree, 2, 0, 80, 0));
    ASSERT_EQ(0, ListTreeAddNode(tree, 4, 0, 90, 0));
    EXPECT_EQ((std::vector<int32_t>{1, 8, 2, 3, 5, 6, 7, 4}), Rows());
    EXPECT_EQ((Notes{{LREQ_ROWINSERTED, 8, 1}, {LREQ_ROWCHANGED, 4, 7}}), log);
    EXPECT_EQ(1, ListTreeHasChildren(tree, 4));

    ListTreeCollapse(tree, 3);
    EXPECT_EQ((std::vector<int32_t>{1, 8, 2, 3, 7, 4}), Rows()) << "exactly the children's rows go";
    ListTreeRemoveNode(tree, 0);
    EXPECT_EQ(0, ListTreeRowCount(tree));
    EXPECT_EQ(0, ListTreeFirstChild(tree, 0));
}

TEST_F(TreeStore, CollapseAnnouncesDeepestFirstAndTheNodeLast)
{
    // 1 (2 (4, 5), 3)
    ListTreeAddNode(tree, 0, 1, 1, 0);
    ListTreeAddNode(tree, 1, 1, 2, 0);
    ListTreeAddNode(tree, 1, 0, 3, 0);
    ListTreeAddNode(tree, 2, 0, 4, 0);
    ListTreeAddNode(tree, 2, 0, 5, 0);
    ListTreeExpand(tree, 1);
    ListTreeExpand(tree, 2);
    ASSERT_EQ((std::vector<int32_t>{1, 2, 4, 5, 3}), Rows());
    log.clear();
    ListTreeCollapse(tree, 1);
    EXPECT_EQ((Notes{{LREQ_ROWREMOVED, 4, 2},
                     {LREQ_ROWREMOVED, 5, 2},
                     {LREQ_NODECOLLAPSED, 2, 0},
                     {LREQ_ROWREMOVED, 2, 1},
                     {LREQ_ROWREMOVED, 3, 1},
                     {LREQ_NODECOLLAPSED, 1, 0}}),
              log);
    EXPECT_EQ((std::vector<int32_t>{1}), Rows());
    EXPECT_FALSE(ListTreeIsExpanded(tree, 2)) << "the whole subtree closes";

    // A flag going to 0 on an expanded node collapses it before storing.
    ListTreeExpand(tree, 1);
    log.clear();
    ListTreeSetNode(tree, 1, 0, 99);
    EXPECT_EQ((Notes{{LREQ_ROWREMOVED, 2, 1},
                     {LREQ_ROWREMOVED, 3, 1},
                     {LREQ_NODECOLLAPSED, 1, 0},
                     {LREQ_ROWCHANGED, 1, 0}}),
              log);
    uint32_t data = 0;
    EXPECT_EQ(0, ListTreeGetData(tree, 1, &data));
    EXPECT_EQ(99u, data);
}

TEST_F(TreeStore, BoxHitEdges)
{
    ListTreeAddNode(tree, 0, 1, 1, 0);
    ListTreeAddNode(tree, 1, 1, 2, 0);
    ListTreeAddNode(tree, 0, 0, 3, 0);
    // Depth 2 in a cell at 100: the box spans 120 to 140, both ends in.
    struct Case {
        int32_t node;
        int x;
        int hit;
    } cases[] = {{2, 119, 0}, {2, 120, 1}, {2, 130, 1}, {2, 140, 1}, {2, 141, 0},
                 {2, 100, 0}, {1, 100, 1}, {1, 120, 1}, {3, 110, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(c.hit, ListTreeHitButton(tree, c.node, c.x, 5, 100)) << c.node << " at " << c.x;
}

} // namespace

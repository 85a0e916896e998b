// Tree rows of the record list: the node store and the order of its
// notifications, expanding and collapsing by mouse and keys, entries
// inserted, removed and refreshed in in-memory and engine tree lists, and
// a list that follows the changes notified for its file.
#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "gxtest/listbase.h"
#include "gxtest/shot.h"
#include "gxtest/toolkit_fixture.h"
#include "gxtk/files/filereg.h"
#include "gxtk/list/list.h"

namespace {

constexpr int kListId = 9421, kLoggerId = 9420, kBarId = 9422;
constexpr int kHeader = 20, kRow = 16;

struct Note {
    int16_t code;
    int32_t a, b;
    bool operator==(const Note& o) const { return code == o.code && a == o.a && b == o.b; }
};
std::ostream& operator<<(std::ostream& os, const Note& n)
{
    return os << "{" << n.code << ", " << n.a << ", " << n.b << "}";
}
using Notes = std::vector<Note>;

// The rows an in-memory owner keeps: key i + 1 is element i; parents by key.
struct MemoryModel {
    std::vector<uint32_t> parent; // parent key of each key - 1
    std::vector<std::string> names;
    bool HasChildren(uint32_t key) const
    {
        return std::find(parent.begin(), parent.end(), key) != parent.end();
    }
};

Notes* Log = nullptr;
MemoryModel* Model = nullptr;
short EngineBase = -1;
std::vector<int32_t> DataRows;                 // rows of the LREQ_ROWDATA requests
std::vector<std::pair<int, uint32_t>> Updates; // file notifications seen

bool Logged(int16_t code)
{
    return code == LREQ_HASCHILDREN || code == LREQ_PARENT ||
           (code >= LREQ_EXPANDED && code <= LREQ_COLLAPSED) ||
           (code >= LREQ_NODEEXPANDED && code <= LREQ_ROWREMOVED);
}

// Engine children: item n (n <= 20) has the items 100n + 1 to 100n + 3;
// item 102 has a second parent, item 3, where it comes last; item 103
// moves to item 2 (last) once Moved103 is set.
bool Moved103 = false;
std::vector<int> ChildrenOf(int n)
{
    if (n < 1 || n > 20) return {};
    std::vector<int> kids{100 * n + 1, 100 * n + 2, 100 * n + 3};
    if (n == 3) kids.push_back(102);
    if (n == 1 && Moved103) kids.pop_back();
    if (n == 2 && Moved103) kids.push_back(103);
    return kids;
}

// The item number of a record; the source's current record stays.
int ItemNo(uint32_t pos)
{
    listbase::ITEM it{};
    HGLOBAL saved = VX_Save();
    bool read = pos && VX_SetRecordPos(EngineBase, listbase::IIT_NO, pos, &it) == 0;
    if (saved) VX_Restore(saved);
    return read ? it.no : 0;
}

// The source on item n; its position, 0 when absent.
uint32_t GoTo(int n)
{
    listbase::ITEM it = listbase::Item(n);
    uint32_t pos = 0;
    if (VX_Acces(EngineBase, VXACC_EQUAL, listbase::IIT_NO, &it) == 0) VX_GetRecordPos(EngineBase, 0, &pos);
    return pos;
}

int CurrentNo()
{
    uint32_t pos = 0;
    VX_GetRecordPos(EngineBase, 0, &pos);
    return ItemNo(pos);
}

LRESULT EngineAnswer(LPARAM lp)
{
    auto code = *reinterpret_cast<int16_t*>(lp);
    if (code == LREQ_FIRSTCHILD || code == LREQ_NEXTCHILD) {
        auto* r = reinterpret_cast<LISTREQ_CHILD*>(lp);
        std::vector<int> kids = ChildrenOf(ItemNo(r->parent));
        size_t next = 0;
        // The next child follows the current one (the list saved its context).
        if (code == LREQ_NEXTCHILD)
            next = std::find(kids.begin(), kids.end(), CurrentNo()) - kids.begin() + 1;
        return next < kids.size() && GoTo(kids[next]) ? 0 : 1;
    }
    auto* r = reinterpret_cast<LISTREQ_TREE*>(lp);
    if (code == LREQ_HASCHILDREN) return !ChildrenOf(ItemNo(static_cast<uint32_t>(r->b))).empty();
    if (code == LREQ_PARENT) {
        int n = ItemNo(static_cast<uint32_t>(r->c));
        if (n == 103 && Moved103) return static_cast<LRESULT>(GoTo(2));
        return n <= 100 ? 0 : static_cast<LRESULT>(GoTo(n / 100));
    }
    if (code == LREQ_MOREPARENTS) {
        // The source stands on the previous parent.
        bool second = ItemNo(static_cast<uint32_t>(r->a)) == 102 && CurrentNo() == 1;
        return second ? static_cast<LRESULT>(GoTo(3)) : 0;
    }
    return -1; // not an engine tree question
}

LRESULT CALLBACK OwnerProc(HWND h, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == GXM_COMMAND && lp && static_cast<int>(wp) == kLoggerId) {
        auto* r = reinterpret_cast<LISTREQ_TREE*>(lp);
        if (Log) Log->push_back({r->code, r->a, r->b});
        return 0;
    }
    if (msg == GXM_COMMAND && lp) {
        auto code = *reinterpret_cast<int16_t*>(lp);
        auto* t = reinterpret_cast<LISTREQ_TREE*>(lp);
        if (Log && Logged(code)) Log->push_back({code, t->a, t->b});
        if (EngineBase >= 0) {
            LRESULT a = EngineAnswer(lp);
            if (a != -1) return a;
        } else if (Model && code == LREQ_HASCHILDREN) {
            return Model->HasChildren(static_cast<uint32_t>(t->a));
        } else if (Model && code == LREQ_PARENT) {
            uint32_t key = static_cast<uint32_t>(t->a);
            return key && key <= Model->parent.size() ? Model->parent[key - 1] : 0;
        }
        switch (code) {
        case LREQ_ROWDATA: {
            auto* r = reinterpret_cast<LISTREQ_ROWDATA*>(lp);
            DataRows.push_back(r->row);
            if (EngineBase >= 0) return VX_SetRecordPos(r->desc->base, r->desc->index, r->pos, r->data);
            int32_t key = ListGetRowItem(GetDlgItem(h, kListId), r->row);
            memcpy(r->data, &key, 4);
            return 0;
        }
        case LREQ_DRAWCELL: {
            auto* r = reinterpret_cast<LISTREQ_DRAWCELL*>(lp);
            std::string text;
            if (EngineBase >= 0 && r->data) {
                auto* it = static_cast<listbase::ITEM*>(r->data);
                text = r->column == 3 ? it->label : it->code;
            } else if (Model && r->column == 1) {
                int32_t key = ListGetRowItem(GetDlgItem(h, kListId), r->row);
                if (key > 0 && static_cast<size_t>(key) <= Model->names.size()) text = Model->names[key - 1];
            }
            DrawTextA(r->dc, text.c_str(), -1, &r->rect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
            return 0;
        }
        default:
            return ListDefSourceProc(h, static_cast<short>(wp), reinterpret_cast<void*>(lp));
        }
    }
    if (msg == WM_GX_RECUPDATED || msg == WM_GX_RECINSERTED || msg == WM_GX_RECDELETED) {
        auto* n = reinterpret_cast<FILENOTIFY*>(lp);
        Updates.emplace_back(static_cast<int>(msg), static_cast<uint32_t>(n->position));
        HWND list = GetDlgItem(h, kListId);
        if (msg == WM_GX_RECUPDATED) ListUpdateRecord(list, static_cast<uint32_t>(n->position), FALSE, TRUE);
        if (msg == WM_GX_RECINSERTED) ListAddRecord(list, static_cast<uint32_t>(n->position), TRUE);
        if (msg == WM_GX_RECDELETED)
            ListRemoveRow(list, ListFindRecordRow(list, static_cast<uint32_t>(n->position)), TRUE);
        return 0;
    }
    return DefWindowProcA(h, msg, wp, lp);
}

class TreeTest : public ToolkitTest {
protected:
    static void SetUpTestSuite()
    {
        ToolkitTest::SetUpTestSuite();
        ListRegisterClasses();
        listbase::RegisterOwner(OwnerProc, "GxTreeOwner");
    }
    void SetUp() override
    {
        ToolkitTest::SetUp();
        Log = &log;
        DataRows.clear();
        owner = CreateWindowExA(0, "GxTreeOwner", "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 10, 10, 420,
                                250, desk, nullptr, GetModuleHandleA(nullptr), nullptr);
        SendMessageA(owner, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);
    }
    void TearDown() override
    {
        Log = nullptr;
        Model = nullptr;
        Moved103 = false;
        EngineBase = -1;
        if (owner) DestroyWindow(owner);
        if (rows) HdlArrayFree(rows);
        ToolkitTest::TearDown();
    }
    HWND MakeList(DWORD style)
    {
        bar = CreateWindowExA(0, "SCROLLBAR", "", WS_CHILD | WS_VISIBLE | SBS_VERT, 390, 10, 16, 200, owner,
                              reinterpret_cast<HMENU>(kBarId), GetModuleHandleA(nullptr), nullptr);
        return CreateWindowExA(0, "List", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, 10, 10, 396, 200,
                               owner, reinterpret_cast<HMENU>(kListId), GetModuleHandleA(nullptr), nullptr);
    }
    LISTDESC Describe(int16_t base, int32_t count, int16_t dataSize)
    {
        LISTDESC d{};
        ListGetDesc(list, &d);
        d.base = base;
        d.file = listbase::F_ITEM;
        d.index = listbase::IIT_NO;
        d.headerHeight = kHeader;
        d.rowDataSize = dataSize;
        d.columnsId = kListId;
        d.vScrollId[1] = kBarId;
        d.rowHeight = kRow;
        d.rowCount = count;
        d.treeColumnId = 1;
        d.rowArray = rows;
        return d;
    }
    // An in-memory tree list over the model (keys 1 to n).
    void MemoryTree(MemoryModel& m)
    {
        Model = &m;
        list = MakeList(LS_TREE);
        ASSERT_TRUE(list);
        rows = HdlArrayNew(4, static_cast<long>(m.parent.size()));
        LISTDESC d = Describe(-1, static_cast<int32_t>(m.parent.size()), 4);
        ASSERT_EQ(0, ListSetDesc(list, &d, TRUE));
    }
    LISTDESC Desc()
    {
        LISTDESC d{};
        ListGetDesc(list, &d);
        return d;
    }
    // The names of the rows shown, in display order.
    std::vector<std::string> Shown()
    {
        std::vector<std::string> out;
        for (long r = 0, n = ListGetRowCount(list); r < n; ++r) {
            int32_t key = ListGetRowItem(list, ListTreeIndexToRow(list, r));
            out.push_back(key > 0 && static_cast<size_t>(key) <= Model->names.size() ? Model->names[key - 1]
                                                                                     : "?");
        }
        return out;
    }
    // Every loaded slot caches the data of the entry its row shows.
    void ExpectCacheRight(const char* step)
    {
        LISTDESC d = Desc();
        EXPECT_EQ(std::min<long>(ListGetRowCount(list) - d.topRow[1], (200 - kHeader + kRow - 1) / kRow),
                  d.loaded[1])
            << step;
        for (int j = 0; j < d.loaded[1]; ++j) {
            int32_t cached = 0;
            HdlArrayGet(d.rowData[1], j, &cached);
            EXPECT_EQ(ListGetRowItem(list, ListTreeIndexToRow(list, d.topRow[1] + j)), cached)
                << step << " slot " << j;
        }
    }
    Notes Only(std::initializer_list<int16_t> codes)
    {
        Notes out;
        for (const Note& n : log)
            if (std::find(codes.begin(), codes.end(), n.code) != codes.end()) out.push_back(n);
        return out;
    }
    std::vector<std::pair<int, int>> Ranges()
    {
        std::vector<std::pair<int, int>> out;
        LISTSELRANGE r{};
        for (long i = 0; ListGetSelRange(list, i, &r) == 0; ++i) out.emplace_back(r.first, r.last);
        return out;
    }
    void Click(int x, int slot)
    {
        POINT pt{x, kHeader + slot * kRow + kRow / 2};
        POINT screen = pt;
        ClientToScreen(list, &screen);
        SetCursorPos(screen.x, screen.y);
        SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    }

    Notes log;
    HWND owner = nullptr, bar = nullptr, list = nullptr;
    HDLARRAY rows = nullptr;
};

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

// Engine tree lists: 20 roots (items 1 to 20), each with three children.
class EngineTree : public TreeTest {
protected:
    static void SetUpTestSuite()
    {
        TreeTest::SetUpTestSuite();
        Db = new listbase::Base;
        DbError = Db->Open("trees.vdb", 2100);
    }
    static void TearDownTestSuite()
    {
        delete Db;
        Db = nullptr;
        TreeTest::TearDownTestSuite();
    }
    void SetUp() override
    {
        TreeTest::SetUp();
        ASSERT_EQ(0, DbError);
        EngineBase = Db->base;
    }
    static inline listbase::Base* Db = nullptr;
    static inline short DbError = 0;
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

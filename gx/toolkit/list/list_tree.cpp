// The node store of a tree list: the node array, the visible sequence and
// the notifications that keep the list's rows in step with them.
//
// Invariants:
//  1. The children of one parent lie next to each other in the node array,
//     in display order; the roots likewise. A first child goes to the end
//     of the array, later children right after the parent's last child.
//  2. New numbers are the largest number plus 1; none is reused while a
//     larger one exists.
//  3. A node has a row when it is a root or its parent is visible and
//     expanded; the rows of an expanded node's visible descendants follow
//     its row, depth first.
//  4. Every change of the visible sequence is announced to the owner after
//     it is made (LREQ_ROWINSERTED, LREQ_ROWREMOVED, LREQ_ROWCHANGED), so
//     that the list reloads rows the sequence already holds.
#include <algorithm>
#include <cstring>

#include "gxcore/errcodes.h"
#include "gxtk/draw/draw.h"
#include "gxtk/ids.h"
#include "gxtk/list/listreq.h"
#include "gxtk/list/listtree.h"
#include "gxtk/toolkit.h"
#include "gxtk/window/winlock.h"
#include "list/list_internal.h"

using namespace GXCore::ErrCodes;

namespace {

constexpr int kIndent = 20; // pixels per level; also the box's width

struct LISTTREE {
    HWND owner;
    HDLARRAY visible; // node numbers, one per row
    HDLARRAY nodes;   // LISTTREENODE
    int32_t quiet;    // nonzero: no notifications (a rebuild)
};

// The tree block, locked while this lives.
using Tree = WinLock<LISTTREE>;

bool NodeAt(HDLARRAY nodes, long i, LISTTREENODE* n) noexcept
{
    return i >= 0 && HdlArrayGet(nodes, i, n) == 0;
}

bool GetNode(HANDLE tree, int32_t number, LISTTREENODE* n) noexcept
{
    Tree t(tree);
    return t && number > 0 && NodeAt(t->nodes, ListTreeFindNode(t->nodes, number), n);
}

void Notify(HANDLE tree, int16_t code, int32_t a, int32_t b) noexcept
{
    HWND owner = nullptr;
    {
        Tree t(tree);
        if (!t || t->quiet) return;
        owner = t->owner;
    }
    LISTREQ_TREE req{code, a, b, 0};
    if (owner) listwnd::Request(owner, &req);
}

long FindRowIn(HDLARRAY visible, int32_t node) noexcept
{
    return node > 0 ? HdlArrayFind(visible, 0, -1, 4, &node) : -1;
}

short InsertRow(HANDLE tree, long row, int32_t node) noexcept
{
    Tree t(tree);
    if (!t) return GXERR_HANDLE;
    return HdlArrayInsert(&t->visible, row, &node);
}

// The node array locked once for a scan (trees of many roots are built
// one node at a time).
class Nodes {
public:
    explicit Nodes(HDLARRAY a) noexcept : a_(a), n_(HdlArrayCount(a)), locked_(n_ > 0)
    {
        if (locked_) p_ = static_cast<const LISTTREENODE*>(HdlArrayLock(a_, 0));
        if (!p_) n_ = 0;
    }
    ~Nodes()
    {
        if (locked_) HdlArrayUnlock(a_);
    }
    Nodes(const Nodes&) = delete;
    Nodes& operator=(const Nodes&) = delete;
    long Count() const noexcept { return n_; }
    LISTTREENODE At(long i) const noexcept
    {
        LISTTREENODE e;
        memcpy(&e, p_ + i, sizeof e); // packed elements
        return e;
    }

private:
    HDLARRAY a_;
    long n_;
    bool locked_;
    const LISTTREENODE* p_ = nullptr;
};

// Index in the node array of the parent's last child, -1 when none.
long LastChildIndex(HDLARRAY nodes, int32_t parent) noexcept
{
    Nodes all(nodes);
    long last = -1;
    for (long i = 0; i < all.Count(); ++i) {
        if (all.At(i).parent == parent)
            last = i;
        else if (last >= 0)
            break;
    }
    return last;
}

// The row after the visible subtree of a node shown on `row`.
long RowAfterSubtree(HANDLE tree, long row) noexcept
{
    int depth = ListTreeDepth(tree, ListTreeNodeAtRow(tree, row));
    long count = ListTreeRowCount(tree), r = row + 1;
    while (r < count && ListTreeDepth(tree, ListTreeNodeAtRow(tree, r)) > depth) ++r;
    return r;
}

// The parent becomes a node with children; a visible one is redrawn.
void MarkParent(HANDLE tree, int32_t parent) noexcept
{
    if (parent == 0) return;
    long row = -1;
    {
        Tree t(tree);
        if (!t) return;
        long i = ListTreeFindNode(t->nodes, parent);
        LISTTREENODE p{};
        if (!NodeAt(t->nodes, i, &p) || p.hasChildren) return;
        p.hasChildren = 1;
        HdlArraySet(t->nodes, i, &p);
        row = FindRowIn(t->visible, parent);
    }
    if (row >= 0) Notify(tree, LREQ_ROWCHANGED, parent, static_cast<int32_t>(row));
}

bool ShowsChildren(HANDLE tree, int32_t parent) noexcept
{
    return parent == 0 || ListTreeIsExpanded(tree, parent);
}

} // namespace

HANDLE ListTreeNew(HWND list) noexcept
{
    HANDLE h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(LISTTREE));
    if (!h) return nullptr;
    {
        Tree t(h);
        if (t) {
            t->owner = list;
            t->visible = HdlArrayNew(4, 0);
            t->nodes = HdlArrayNew(sizeof(LISTTREENODE), 0);
            if (t->visible && t->nodes) return h;
            if (t->visible) HdlArrayFree(t->visible);
            if (t->nodes) HdlArrayFree(t->nodes);
        }
    }
    GlobalFree(h);
    return nullptr;
}

void ListTreeFree(HANDLE tree) noexcept
{
    if (!tree) return;
    {
        Tree t(tree);
        if (t) {
            if (t->visible) HdlArrayFree(t->visible);
            if (t->nodes) HdlArrayFree(t->nodes);
        }
    }
    GlobalFree(tree);
}

int32_t ListTreeNewNumber(HANDLE tree) noexcept
{
    Tree t(tree);
    int32_t top = 0;
    if (!t) return 1;
    Nodes all(t->nodes);
    for (long i = 0; i < all.Count(); ++i) top = std::max(top, all.At(i).number);
    return top + 1;
}

long ListTreeFindNode(HDLARRAY nodes, int32_t number) noexcept
{
    return number > 0 ? HdlArrayFind(nodes, 0, -1, 4, &number) : -1;
}

short ListTreeGetData(HANDLE tree, int32_t node, uint32_t* data) noexcept
{
    LISTTREENODE n{};
    if (!GetNode(tree, node, &n)) return -1;
    if (data) *data = n.data;
    return 0;
}

int32_t ListTreeGetParent(HANDLE tree, int32_t node) noexcept
{
    LISTTREENODE n{};
    return GetNode(tree, node, &n) ? n.parent : 0;
}

int32_t ListTreeHasChildren(HANDLE tree, int32_t node) noexcept
{
    LISTTREENODE n{};
    return GetNode(tree, node, &n) ? n.hasChildren : 0;
}

int32_t ListTreeIsExpanded(HANDLE tree, int32_t node) noexcept
{
    LISTTREENODE n{};
    return GetNode(tree, node, &n) ? n.expanded : 0;
}

int32_t ListTreeNthChild(HANDLE tree, int32_t node, long n) noexcept
{
    Tree t(tree);
    if (!t || n < 0) return 0;
    long seen = 0;
    bool inRun = false;
    for (long i = 0, c = HdlArrayCount(t->nodes); i < c; ++i) {
        LISTTREENODE e{};
        NodeAt(t->nodes, i, &e);
        if (e.parent != node) {
            if (inRun) break;
            continue;
        }
        inRun = true;
        if (seen++ == n) return e.number;
    }
    return 0;
}

int32_t ListTreeFirstChild(HANDLE tree, int32_t node) noexcept
{
    return ListTreeNthChild(tree, node, 0);
}

int32_t ListTreeNextSibling(HANDLE tree, int32_t node) noexcept
{
    Tree t(tree);
    if (!t) return 0;
    long i = ListTreeFindNode(t->nodes, node);
    LISTTREENODE self{}, next{};
    if (!NodeAt(t->nodes, i, &self) || !NodeAt(t->nodes, i + 1, &next)) return 0;
    return next.parent == self.parent ? next.number : 0;
}

long ListTreeChildCount(HANDLE tree, int32_t node) noexcept
{
    long n = 0;
    for (int32_t c = ListTreeFirstChild(tree, node); c; c = ListTreeNextSibling(tree, c)) ++n;
    return n;
}

int ListTreeDepth(HANDLE tree, int32_t node) noexcept
{
    int depth = 0;
    // A broken parent chain ends at the array's size.
    for (long guard = 0; node > 0 && guard <= 1 << 20; ++guard) {
        LISTTREENODE n{};
        if (!GetNode(tree, node, &n)) break;
        ++depth;
        node = n.parent;
    }
    return depth;
}

int ListTreeIndent(HANDLE tree, int32_t node) noexcept
{
    return kIndent * ListTreeDepth(tree, node);
}

long ListTreeFindRow(HANDLE tree, int32_t node) noexcept
{
    Tree t(tree);
    return t ? FindRowIn(t->visible, node) : -1;
}

int32_t ListTreeNodeAtRow(HANDLE tree, long row) noexcept
{
    Tree t(tree);
    int32_t node = 0;
    if (!t || row < 0 || HdlArrayGet(t->visible, row, &node)) return 0;
    return node;
}

long ListTreeRowCount(HANDLE tree) noexcept
{
    Tree t(tree);
    return t ? HdlArrayCount(t->visible) : 0;
}

short ListTreeAddNode(HANDLE tree, int32_t parent, int32_t hasChildren, uint32_t data,
                      int32_t number) noexcept
{
    if (!number) number = ListTreeNewNumber(tree);
    long prevRow = -1;
    {
        Tree t(tree);
        if (!t) return GXERR_HANDLE;
        long last = LastChildIndex(t->nodes, parent);
        LISTTREENODE n{number, hasChildren ? 1 : 0, parent, data, 0};
        LISTTREENODE prev{};
        if (last >= 0) NodeAt(t->nodes, last, &prev);
        short rc = last >= 0 ? HdlArrayInsert(&t->nodes, last + 1, &n) : HdlArrayAppend(&t->nodes, &n);
        if (rc) return rc;
        if (last >= 0) prevRow = FindRowIn(t->visible, prev.number);
    }
    MarkParent(tree, parent);
    if (!ShowsChildren(tree, parent)) return 0;
    long row;
    if (prevRow >= 0)
        row = RowAfterSubtree(tree, prevRow);
    else if (parent)
        row = ListTreeFindRow(tree, parent) + 1;
    else
        row = ListTreeRowCount(tree);
    if (short rc = InsertRow(tree, row, number)) return rc;
    Notify(tree, LREQ_ROWINSERTED, number, static_cast<int32_t>(row));
    return 0;
}

short ListTreeInsertNode(HANDLE tree, int32_t before, int32_t hasChildren, uint32_t data,
                         int32_t number) noexcept
{
    LISTTREENODE b{};
    if (!GetNode(tree, before, &b)) return -1;
    if (!number) number = ListTreeNewNumber(tree);
    long row = -1;
    {
        Tree t(tree);
        LISTTREENODE n{number, hasChildren ? 1 : 0, b.parent, data, 0};
        if (short rc = HdlArrayInsert(&t->nodes, ListTreeFindNode(t->nodes, before), &n)) return rc;
        row = FindRowIn(t->visible, before);
    }
    MarkParent(tree, b.parent);
    if (!ShowsChildren(tree, b.parent) || row < 0) return 0;
    if (short rc = InsertRow(tree, row, number)) return rc;
    Notify(tree, LREQ_ROWINSERTED, number, static_cast<int32_t>(row));
    return 0;
}

void ListTreeSetNode(HANDLE tree, int32_t node, int32_t hasChildren, uint32_t data) noexcept
{
    LISTTREENODE n{};
    if (!GetNode(tree, node, &n)) return;
    if (n.hasChildren && !hasChildren) ListTreeCollapse(tree, node);
    long row = -1;
    {
        Tree t(tree);
        long i = ListTreeFindNode(t->nodes, node);
        if (!NodeAt(t->nodes, i, &n)) return;
        n.hasChildren = hasChildren ? 1 : 0;
        n.data = data;
        HdlArraySet(t->nodes, i, &n);
        row = FindRowIn(t->visible, node);
    }
    if (row >= 0) Notify(tree, LREQ_ROWCHANGED, node, static_cast<int32_t>(row));
}

void ListTreeRemoveNode(HANDLE tree, int32_t node) noexcept
{
    if (node == 0) {
        while (int32_t root = ListTreeFirstChild(tree, 0)) ListTreeRemoveNode(tree, root);
        return;
    }
    LISTTREENODE n{};
    if (!GetNode(tree, node, &n)) return;
    if (n.expanded) ListTreeCollapse(tree, node);
    // Descendants first, so that each keeps its parent while it is found.
    while (int32_t child = ListTreeFirstChild(tree, node)) ListTreeRemoveNode(tree, child);
    long row = -1;
    {
        Tree t(tree);
        if (!t) return;
        HdlArrayDelete(&t->nodes, ListTreeFindNode(t->nodes, node));
        row = FindRowIn(t->visible, node);
        if (row >= 0) HdlArrayDelete(&t->visible, row);
    }
    if (row >= 0) Notify(tree, LREQ_ROWREMOVED, node, static_cast<int32_t>(row));
}

void ListTreeExpand(HANDLE tree, int32_t node) noexcept
{
    LISTTREENODE n{};
    if (!GetNode(tree, node, &n) || !n.hasChildren || n.expanded) return;
    long row = ListTreeFindRow(tree, node);
    if (row < 0) return;
    {
        Tree t(tree);
        n.expanded = 1;
        HdlArraySet(t->nodes, ListTreeFindNode(t->nodes, node), &n);
    }
    long r = row + 1;
    for (int32_t c = ListTreeFirstChild(tree, node); c; c = ListTreeNextSibling(tree, c), ++r) {
        if (InsertRow(tree, r, c)) break;
        Notify(tree, LREQ_ROWINSERTED, c, static_cast<int32_t>(r));
    }
    Notify(tree, LREQ_NODEEXPANDED, node, 0);
}

void ListTreeCollapse(HANDLE tree, int32_t node) noexcept
{
    LISTTREENODE n{};
    if (!GetNode(tree, node, &n) || !n.hasChildren || !n.expanded) return;
    long row = ListTreeFindRow(tree, node);
    for (int32_t c = ListTreeFirstChild(tree, node); c; c = ListTreeNextSibling(tree, c)) {
        ListTreeCollapse(tree, c);
        if (row < 0) continue;
        int32_t shown = 0;
        {
            Tree t(tree);
            if (HdlArrayGet(t->visible, row + 1, &shown) || shown != c) continue;
            HdlArrayDelete(&t->visible, row + 1);
        }
        Notify(tree, LREQ_ROWREMOVED, c, static_cast<int32_t>(row + 1));
    }
    {
        Tree t(tree);
        long i = ListTreeFindNode(t->nodes, node);
        if (NodeAt(t->nodes, i, &n)) {
            n.expanded = 0;
            HdlArraySet(t->nodes, i, &n);
        }
    }
    Notify(tree, LREQ_NODECOLLAPSED, node, 0);
}

void ListTreeDrawButton(HANDLE tree, int32_t node, HDC dc, const RECT* cell) noexcept
{
    LISTTREENODE n{};
    if (!GetNode(tree, node, &n) || !n.hasChildren) return;
    RECT box = *cell;
    box.left = cell->left + ListTreeIndent(tree, node) - kIndent;
    box.right = box.left + kIndent;
    if (box.right >= cell->right) return;
    // Magenta is the pictures' transparent colour.
    DrawBitmapText(nullptr, dc, &box, n.expanded ? IDB_TREEOPEN : IDB_TREESHUT, 0, nullptr, 0);
}

int ListTreeHitButton(HANDLE tree, int32_t node, int x, int, int cellLeft) noexcept
{
    if (!ListTreeHasChildren(tree, node)) return 0;
    int right = cellLeft + ListTreeIndent(tree, node);
    return x >= right - kIndent && x <= right ? 1 : 0;
}

namespace listwnd {

void TreeSetQuiet(HANDLE tree, bool quiet) noexcept
{
    Tree t(tree);
    if (t) t->quiet = quiet ? 1 : 0;
}

} // namespace listwnd

// A list's tree seen from its entries: entries and nodes, the owner's
// answers about parents and children, building the tree, loading the
// children of engine records, the box under the mouse and the keys, and
// the default answers to the tree's notifications.
//
// Invariants:
//  1. entryKeys and entryNodes are parallel: entry i is shown by node
//     entryNodes[i] (0 when the entry has no node).
//  2. Engine lists hold only the roots and the children of expanded nodes;
//     a collapse forgets the children, an expansion reads them again.
//  3. Every request to the owner that may move the engine's current record
//     while children are read runs between VX_Save and VX_Restore.
#include <vector>

#include "gxcore/errcodes.h"
#include "gxtk/list/listreq.h"
#include "gxtk/list/listtree.h"
#include "list/list_internal.h"
#include "vodex/intf/vodexintf.h"

using namespace GXCore::ErrCodes;

namespace listwnd {

namespace {

// The engine's access context, restored when this ends.
class SavedContext {
public:
    SavedContext() noexcept : h_(VX_Save()) {}
    ~SavedContext()
    {
        if (h_) VX_Restore(h_);
    }
    SavedContext(const SavedContext&) = delete;
    SavedContext& operator=(const SavedContext&) = delete;

private:
    HGLOBAL h_;
};

int32_t EntryNode(const LISTDESC* d, long entry) noexcept
{
    int32_t node = 0;
    if (!d->entryNodes || entry < 0 || HdlArrayGet(d->entryNodes, entry, &node)) return 0;
    return node;
}

long NodeEntry(const LISTDESC* d, int32_t node) noexcept
{
    return node > 0 && d->entryNodes ? HdlArrayFind(d->entryNodes, 0, -1, 4, &node) : -1;
}

uint32_t LargestKey(const LISTDESC* d) noexcept
{
    uint32_t top = 0;
    for (long i = 0, n = HdlArrayCount(d->entryKeys); i < n; ++i) {
        uint32_t k = 0;
        HdlArrayGet(d->entryKeys, i, &k);
        if (k > top) top = k;
    }
    return top;
}

// The node, its descendants and their entries leave the tree and the
// entry arrays.
void DropEntries(LISTDESC* d, int32_t node) noexcept
{
    for (int32_t c = ListTreeFirstChild(d->tree, node); c; c = ListTreeNextSibling(d->tree, c))
        DropEntries(d, c);
    long e = NodeEntry(d, node);
    if (e >= 0) {
        HdlArrayDelete(&d->entryKeys, e);
        HdlArrayDelete(&d->entryNodes, e);
    }
}

// The row of a node whose box changed, where a pane shows it.
void InvalidateTreeCell(HWND list, const LISTDESC* d, long row) noexcept
{
    InvalidateRowBands(list, d, row);
}

// The column under x of a column pane whose columns start at paneLeft
// (scanned from the last; its right edge is not tested); index 0 and false
// when none lies strictly left of x.
long TreeColumnAtX(const LISTDESC* d, int x, int paneLeft, bool* found) noexcept
{
    std::vector<int> lefts;
    int left = paneLeft;
    long n = HdlArrayCount(d->columns);
    try {
        for (long k = 0; k < n; ++k) {
            LISTCOLENTRY c{};
            HdlArrayGet(d->columns, k, &c);
            lefts.push_back(left);
            if (c.visible) left += c.width;
        }
    } catch (...) {
        n = 0;
    }
    for (long k = n - 1; k >= 0; --k) {
        LISTCOLENTRY c{};
        HdlArrayGet(d->columns, k, &c);
        if (!c.visible) continue;
        if (lefts[static_cast<size_t>(k)] < x) {
            *found = true;
            return k;
        }
    }
    *found = false;
    return 0;
}

} // namespace

bool IsTree(const LISTDESC* d) noexcept
{
    return d->tree != nullptr;
}

uint32_t EntryKey(const LISTDESC* d, long entry) noexcept
{
    uint32_t key = 0;
    if (!d->entryKeys || entry < 0 || HdlArrayGet(d->entryKeys, entry, &key)) return 0;
    return key;
}

long FindRowKey(const LISTDESC* d, uint32_t key) noexcept
{
    return key && d->entryKeys ? HdlArrayFind(d->entryKeys, 0, -1, 4, &key) : -1;
}

long TreeRowEntry(const LISTDESC* d, long row) noexcept
{
    return IsTree(d) ? NodeEntry(d, ListTreeNodeAtRow(d->tree, row)) : row;
}

uint32_t TreeRowPos(const LISTDESC* d, long row) noexcept
{
    return IsMemory(d) ? 0 : EntryKey(d, TreeRowEntry(d, row));
}

int32_t AskHasChildren(HWND list, const LISTDESC* d, long entry, uint32_t key) noexcept
{
    if (!key) return 0;
    LISTREQ_TREE req{LREQ_HASCHILDREN, static_cast<int32_t>(key), IsMemory(d) ? 0 : static_cast<int32_t>(key),
                     static_cast<int32_t>(entry)};
    return Request(list, &req) ? 1 : 0;
}

int32_t AskParent(HWND list, const LISTDESC* d, long entry) noexcept
{
    uint32_t key = EntryKey(d, entry);
    if (!key) return 0;
    LISTREQ_TREE req{LREQ_PARENT, static_cast<int32_t>(key), static_cast<int32_t>(entry), 0};
    if (!IsMemory(d)) req = LISTREQ_TREE{LREQ_PARENT, 0, 0, static_cast<int32_t>(key)};
    auto parent = static_cast<uint32_t>(Request(list, &req));
    return parent ? EntryNode(d, FindRowKey(d, parent)) : 0;
}

void TreeRebuild(HWND list, LISTDESC* d) noexcept
{
    HANDLE tree = d->tree;
    TreeSetQuiet(tree, true);
    ListTreeRemoveNode(tree, 0);
    HdlArraySetCount(&d->entryNodes, 0);
    if (IsMemory(d)) {
        long rows = d->rowArray ? HdlArrayCount(d->rowArray) : 0;
        uint32_t next = LargestKey(d) + 1;
        while (HdlArrayCount(d->entryKeys) < rows)
            if (HdlArrayAppend(&d->entryKeys, &next) == 0)
                ++next;
            else
                break;
    } else {
        HdlArraySetCount(&d->entryKeys, 0);
        short rc = d->rowCount > 0 ? SourceRead(list, d, VXACC_FIRST) : 1;
        for (long i = 0; i < d->rowCount; ++i) {
            uint32_t pos = rc ? 0 : CurrentPos(d);
            if (HdlArrayAppend(&d->entryKeys, &pos)) break;
            rc = SourceRead(list, d, VXACC_NEXT);
        }
    }
    // The emptied tree numbers its nodes from 1 again.
    int32_t next = 1;
    for (long e = 0, n = HdlArrayCount(d->entryKeys); e < n; ++e) {
        uint32_t key = EntryKey(d, e);
        int32_t number = key ? next++ : 0;
        if (HdlArrayAppend(&d->entryNodes, &number)) break;
        if (!key) continue;
        int32_t flag = 0;
        {
            SavedContext saved;
            flag = AskHasChildren(list, d, e, key);
        }
        int32_t parent = IsMemory(d) ? AskParent(list, d, e) : 0;
        ListTreeAddNode(tree, parent, flag, key, number);
    }
    TreeSetQuiet(tree, false);
}

void TreeLoadChildren(HWND list, LISTDESC* d, uint32_t parentPos, int32_t parentNode) noexcept
{
    LISTREQ_CHILD req{LREQ_FIRSTCHILD, d, parentPos, 0};
    while (Request(list, &req) == 0) {
        uint32_t pos = CurrentPos(d);
        int32_t number = ListTreeNewNumber(d->tree);
        if (HdlArrayAppend(&d->entryKeys, &pos)) break;
        if (HdlArrayAppend(&d->entryNodes, &number)) {
            HdlArrayDelete(&d->entryKeys, HdlArrayCount(d->entryKeys) - 1);
            break;
        }
        {
            SavedContext saved;
            int32_t flag = AskHasChildren(list, d, HdlArrayCount(d->entryKeys) - 1, pos);
            ListTreeAddNode(d->tree, parentNode, flag, pos, number);
        }
        req = LISTREQ_CHILD{LREQ_NEXTCHILD, d, parentPos, 0};
    }
}

void TreeUnloadChildren(LISTDESC* d, int32_t node) noexcept
{
    while (int32_t c = ListTreeFirstChild(d->tree, node)) {
        DropEntries(d, c);
        ListTreeRemoveNode(d->tree, c);
    }
}

long TreeChildRank(HWND list, LISTDESC* d, uint32_t parentPos, uint32_t pos) noexcept
{
    SavedContext saved;
    LISTREQ_CHILD req{LREQ_FIRSTCHILD, d, parentPos, 0};
    LRESULT rc = Request(list, &req);
    if (rc == 1) return 0;
    if (rc) return -1;
    LISTREQ_COUNT count{LREQ_COUNT, CurrentPos(d), pos, d, 0};
    if (Request(list, &count)) return -1;
    return count.count;
}

// A new entry and node for a record under a parent node (0: a root) at a
// rank among its siblings; the new entry, -1 on failure.
long TreeAddRecord(HWND list, LISTDESC* d, uint32_t pos, long rank, int32_t parentNode) noexcept
{
    int32_t number = ListTreeNewNumber(d->tree);
    long entry = parentNode ? HdlArrayCount(d->entryKeys) : rank;
    if (entry < 0 || entry > HdlArrayCount(d->entryKeys)) entry = HdlArrayCount(d->entryKeys);
    if (HdlArrayInsert(&d->entryKeys, entry, &pos)) return -1;
    if (HdlArrayInsert(&d->entryNodes, entry, &number)) {
        HdlArrayDelete(&d->entryKeys, entry);
        return -1;
    }
    SavedContext saved;
    int32_t flag = AskHasChildren(list, d, entry, pos);
    int32_t before =
        ListTreeChildCount(d->tree, parentNode) ? ListTreeNthChild(d->tree, parentNode, rank) : 0;
    if (before)
        ListTreeInsertNode(d->tree, before, flag, pos, number);
    else
        ListTreeAddNode(d->tree, parentNode, flag, pos, number);
    return entry;
}

void TreeExpandAll(HANDLE tree, int32_t node, int depth) noexcept
{
    for (int32_t c = ListTreeFirstChild(tree, node); c; c = ListTreeNextSibling(tree, c)) {
        if (!ListTreeIsExpanded(tree, c)) ListTreeExpand(tree, c);
        if (depth != 0) TreeExpandAll(tree, c, depth - 1);
    }
}

bool TreeClick(HWND list, LISTDESC* d, int x, int y) noexcept
{
    if (!IsTree(d) || d->rowHeight <= 0) return false;
    int pane = RowPaneAt(list, d, y);
    RECT r = RowPaneRect(list, d, pane);
    if (y < r.top || y >= r.bottom) return false;
    long j = (y - r.top) / d->rowHeight;
    if (j >= d->loaded[pane]) return false;
    int32_t node = ListTreeNodeAtRow(d->tree, d->topRow[pane] + j);
    int cp = ColPaneAt(list, d, x);
    int paneLeft = ColPaneRect(list, d, cp).left - HScrollPos(list, d, cp);
    bool found = false;
    long k = TreeColumnAtX(d, x, paneLeft, &found);
    if (!found || !node) return false;
    LISTCOLENTRY c{};
    HdlArrayGet(d->columns, k, &c);
    int left = paneLeft + ColumnOffset(d, k);
    if (c.id != d->treeColumnId || !ListTreeHitButton(d->tree, node, x, y, left)) return false;
    if (ListTreeIsExpanded(d->tree, node))
        ListTreeCollapse(d->tree, node);
    else
        ListTreeExpand(d->tree, node);
    return true;
}

bool TreeKey(HWND, LISTDESC* d, bool expand) noexcept
{
    if (!IsTree(d)) return false;
    int32_t node = ListTreeNodeAtRow(d->tree, d->focusRow);
    if (!ListTreeHasChildren(d->tree, node)) return false;
    bool open = ListTreeIsExpanded(d->tree, node) != 0;
    if (expand == open) return false;
    if (expand)
        ListTreeExpand(d->tree, node);
    else
        ListTreeCollapse(d->tree, node);
    return true;
}

void OnRowInserted(HWND list, LISTDESC* d, long row) noexcept;
void OnRowRemoved(HWND list, LISTDESC* d, long row) noexcept;

short TreeDefault(HWND list, void* request) noexcept
{
    auto* r = static_cast<LISTREQ_TREE*>(request);
    Desc d(list);
    if (!d || !IsTree(d.get())) return 0;
    int32_t node = r->a;
    switch (r->code) {
    case LREQ_NODEEXPANDED:
    case LREQ_NODECOLLAPSED: {
        uint32_t data = 0;
        ListTreeGetData(d->tree, node, &data);
        bool memory = IsMemory(d.get());
        LISTREQ_TREE note{static_cast<int16_t>(r->code == LREQ_NODEEXPANDED ? LREQ_EXPANDED : LREQ_COLLAPSED),
                          memory ? static_cast<int32_t>(data) : node, memory ? 0 : static_cast<int32_t>(data),
                          0};
        if (r->code == LREQ_NODEEXPANDED) {
            InvalidateTreeCell(list, d.get(), ListTreeFindRow(d->tree, node));
            if (!memory) TreeLoadChildren(list, d.get(), data, node);
            Request(list, &note);
        } else {
            Request(list, &note);
            if (!memory) TreeUnloadChildren(d.get(), node);
            InvalidateTreeCell(list, d.get(), ListTreeFindRow(d->tree, node));
        }
        return 0;
    }
    case LREQ_ROWCHANGED: {
        uint32_t data = 0;
        ListTreeGetData(d->tree, node, &data);
        RefreshRow(list, d.get(), r->b, IsMemory(d.get()) ? 0 : data);
        return 0;
    }
    case LREQ_ROWINSERTED:
        OnRowInserted(list, d.get(), r->b);
        return 0;
    case LREQ_ROWREMOVED:
        OnRowRemoved(list, d.get(), r->b);
        return 0;
    default:
        return 0;
    }
}

} // namespace listwnd

using listwnd::Desc;

int32_t ListGetEntryNode(HWND list, long entry) noexcept
{
    Desc d(list);
    return d ? listwnd::EntryNode(d.get(), entry) : 0;
}

long ListFindNodeEntry(HWND list, int32_t node) noexcept
{
    Desc d(list);
    return d ? listwnd::NodeEntry(d.get(), node) : -1;
}

int32_t ListGetEntryParent(HWND list, long entry) noexcept
{
    Desc d(list);
    return d && d->tree ? ListTreeGetParent(d->tree, listwnd::EntryNode(d.get(), entry)) : 0;
}

int32_t ListEntryHasChildren(HWND list, long entry) noexcept
{
    Desc d(list);
    return d && d->tree ? ListTreeHasChildren(d->tree, listwnd::EntryNode(d.get(), entry)) : 0;
}

long ListTreeRowToEntry(HWND list, long row) noexcept
{
    Desc d(list);
    return d && d->tree ? listwnd::TreeRowEntry(d.get(), row) : -1;
}

long ListTreeEntryToRow(HWND list, long entry) noexcept
{
    Desc d(list);
    return d && d->tree ? ListTreeFindRow(d->tree, listwnd::EntryNode(d.get(), entry)) : -1;
}

void ListTreeExpandAll(HWND list, int32_t node, int depth) noexcept
{
    HANDLE tree = nullptr;
    {
        Desc d(list);
        if (!d) return;
        tree = d->tree;
    }
    if (tree) listwnd::TreeExpandAll(tree, node, depth);
}

int ListTreeClickButton(HWND list, int x, int y) noexcept
{
    Desc d(list);
    return d && listwnd::TreeClick(list, d.get(), x, y) ? 1 : 0;
}

short ListTreeExpandLevels(HWND list, int levels) noexcept
{
    {
        Desc d(list);
        if (!d) return GXERR_HANDLE;
        if (!d->tree) return 0;
    }
    // Depth -1 and below never reaches 0: the whole tree.
    ListTreeExpandAll(list, 0, levels <= 0 ? -1 : levels - 1);
    return 0;
}

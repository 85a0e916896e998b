// One entry inserted into, removed from or refreshed in a list without a
// reload: the entry arrays, the tree, the selection, the focus row, the
// pane tops and the pane caches move in step.
//
// Invariants:
//  1. The entry arrays change before the tree does, so that the rows the
//     tree announces (LREQ_ROWINSERTED, LREQ_ROWREMOVED) already map to the
//     right entries when the panes reload them.
//  2. Selection ranges stay sorted and within the row count; a row
//     inserted inside a range is not selected (the range is split).
//  3. Failures are swallowed: the list stays as far as the change got.
#include <algorithm>

#include "gxtk/list/listreq.h"
#include "gxtk/list/listtree.h"
#include "gxtk/messages.h"
#include "list/list_internal.h"
#include "vodex/intf/vodexintf.h"

namespace listwnd {

long TreeChildRank(HWND list, LISTDESC* d, uint32_t parentPos, uint32_t pos) noexcept;
long TreeAddRecord(HWND list, LISTDESC* d, uint32_t pos, long rank, int32_t parentNode) noexcept;
void TreeUnloadChildren(LISTDESC* d, int32_t node) noexcept;
int32_t AskHasChildren(HWND list, const LISTDESC* d, long entry, uint32_t key) noexcept;
int32_t AskParent(HWND list, const LISTDESC* d, long entry) noexcept;

namespace {

template <typename F> void ForEachPane(const LISTDESC* d, F f)
{
    for (int pane = d->rowSplit ? 0 : 1; pane < 2; ++pane) f(pane);
}

uint32_t RowPos(const LISTDESC* d, long row) noexcept
{
    if (IsMemory(d) || row < 0 || row >= RowCount(d)) return 0;
    if (IsTree(d)) return TreeRowPos(d, row);
    for (int pane = 0; pane < 2; ++pane) {
        long j = row - d->topRow[pane];
        if (d->rowPos[pane] && j >= 0 && j < d->loaded[pane]) return RowPosAt(d, pane, static_cast<int>(j));
    }
    return 0;
}

void SelSetSingle(LISTDESC* d, long row, uint32_t pos) noexcept
{
    HdlArraySetCount(&d->selection, 0);
    SelAddRange(&d->selection, static_cast<int32_t>(row), pos, static_cast<int32_t>(row), pos);
    d->focusRow = static_cast<int32_t>(row);
    d->focusPos = pos;
}

// Range bounds after `row` move by `delta`, within the rows.
void ShiftRanges(LISTDESC* d, long row, int delta, bool atOrAfter) noexcept
{
    long last = std::max(0L, RowCount(d) - 1);
    for (long i = 0, n = HdlArrayCount(d->selection); i < n; ++i) {
        LISTSELRANGE r{};
        HdlArrayGet(d->selection, i, &r);
        auto moves = [&](int32_t v) { return atOrAfter ? v >= row : v > row; };
        if (moves(r.first)) r.first = static_cast<int32_t>(std::min<long>(r.first + delta, last));
        if (moves(r.last)) r.last = static_cast<int32_t>(std::min<long>(r.last + delta, last));
        HdlArraySet(d->selection, i, &r);
    }
}

void InvalidateRows(HWND list, const LISTDESC* d, int pane, long from) noexcept
{
    RECT r = RowPaneRect(list, d, pane);
    long j = std::max(0L, from - d->topRow[pane]);
    r.top += static_cast<int>(j) * d->rowHeight;
    if (r.top < r.bottom) InvalidateRect(list, &r, FALSE);
}

void ReloadPane(HWND list, LISTDESC* d, int pane) noexcept
{
    LoadPane(list, d, RowPos(d, d->topRow[pane]), pane);
    UpdateVScroll(list, d, pane);
}

int ShowContext(int fit) noexcept
{
    return fit < 4 ? 0 : fit / 2 - 1;
}

void InsertPlain(LISTENTRYCHANGE* c, LISTDESC* d) noexcept
{
    HWND list = c->list;
    if (IsMemory(d) && (c->key || HdlArrayCount(d->entryKeys) > 0))
        HdlArrayInsert(&d->entryKeys, c->entry, &c->key);
    ++d->rowCount;
    SelSetSingle(d, c->entry, c->record);
    int pane = d->rowSplit ? 0 : 1;
    ShowRowInPane(list, d, c->entry, c->record, ShowContext(PaneRowsFit(list, d, pane)), pane);
    if (d->rowSplit) {
        // The main pane keeps showing the same rows.
        if (d->topRow[1] >= c->entry && d->rowCount > 1) {
            d->topRow[1] = std::min(d->topRow[1] + 1, d->rowCount - 1);
        } else {
            uint32_t top = d->rowCount > 1 ? RowPosAt(d, 1, 0) : c->record;
            LoadPane(list, d, top, 1);
        }
        PullRowsDown(list, d, 1);
    }
    ForEachPane(d, [&](int p) { UpdateVScroll(list, d, p); });
}

// Where a new in-memory node goes: before the first sibling whose entry
// comes after it, so that siblings keep the order of their entries; the
// last child when none does.
int32_t SiblingAfter(const LISTDESC* d, int32_t parent, long entry) noexcept
{
    for (int32_t s = ListTreeFirstChild(d->tree, parent); s; s = ListTreeNextSibling(d->tree, s)) {
        int32_t node = s;
        long e = d->entryNodes ? HdlArrayFind(d->entryNodes, 0, -1, 4, &node) : -1;
        if (e > entry) return s;
    }
    return 0;
}

void InsertMemoryTree(LISTENTRYCHANGE* c, LISTDESC* d) noexcept
{
    HWND list = c->list;
    if (!c->key) {
        uint32_t top = 0;
        for (long i = 0, n = HdlArrayCount(d->entryKeys); i < n; ++i) top = std::max(top, EntryKey(d, i));
        c->key = top + 1;
    }
    int32_t none = 0;
    if (HdlArrayInsert(&d->entryKeys, c->entry, &c->key)) return;
    if (HdlArrayInsert(&d->entryNodes, c->entry, &none)) {
        HdlArrayDelete(&d->entryKeys, c->entry);
        return;
    }
    ++d->rowCount;
    int32_t parent = AskParent(list, d, c->entry);
    int32_t flag = AskHasChildren(list, d, c->entry, c->key);
    int32_t number = ListTreeNewNumber(d->tree);
    HdlArraySet(d->entryNodes, c->entry, &number);
    int32_t next = 0;
    if (c->entry + 1 < HdlArrayCount(d->entryNodes)) HdlArrayGet(d->entryNodes, c->entry + 1, &next);
    int32_t before = 0;
    if (next && ListTreeGetParent(d->tree, next) == parent)
        before = next;
    else if (next)
        before = SiblingAfter(d, parent, c->entry);
    if (before)
        ListTreeInsertNode(d->tree, before, flag, c->key, number);
    else
        ListTreeAddNode(d->tree, parent, flag, c->key, number);
    long row = ListTreeFindRow(d->tree, number);
    if (row >= 0) SelSetSingle(d, row, 0);
}

void InsertEngineTree(LISTENTRYCHANGE* c, LISTDESC* d) noexcept
{
    HWND list = c->list;
    uint32_t record = c->record;
    LISTREQ_TREE ask{LREQ_PARENT, 0, 0, static_cast<int32_t>(record)};
    auto parent = static_cast<uint32_t>(Request(list, &ask));
    long shown = -1; // the first row that shows the record
    auto note = [&](long entry) {
        long row = ListTreeFindRow(d->tree, EntryKey(d, entry) ? ListGetEntryNode(list, entry) : 0);
        if (row >= 0 && (shown < 0 || row < shown)) shown = row;
    };
    if (parent) {
        while (parent) {
            long rank = TreeChildRank(list, d, parent, record);
            for (long e = HdlArrayCount(d->entryKeys) - 1; rank >= 0 && e >= 0; --e) {
                if (EntryKey(d, e) != parent) continue;
                int32_t node = ListGetEntryNode(list, e);
                if (!ListTreeHasChildren(d->tree, node))
                    ListTreeSetNode(d->tree, node, 1, parent);
                else if (ListTreeIsExpanded(d->tree, node))
                    note(TreeAddRecord(list, d, record, rank, node));
            }
            if (SourceSetPos(d, parent)) break;
            LISTREQ_TREE more{LREQ_MOREPARENTS, static_cast<int32_t>(record), 0, 0};
            parent = static_cast<uint32_t>(Request(list, &more));
        }
    } else {
        long after = CountAfter(list, d, record);
        long entry = after < 0 ? -1 : d->rowCount - after;
        if (after < 0 || entry > d->rowCount) {
            LISTDESC copy = *d;
            copy.rowCount = d->rowCount + 1;
            ListSetDesc(list, &copy, FALSE);
            return;
        }
        ++d->rowCount;
        note(TreeAddRecord(list, d, record, entry, 0));
    }
    if (shown >= 0) SelSetSingle(d, shown, record);
}

void DeletePlain(HWND list, long entry, uint32_t record, LISTDESC* d) noexcept
{
    if (entry < 0) entry = FindRowKey(d, record);
    if (entry < 0 || entry >= d->rowCount) return;
    if (IsMemory(d) && entry < HdlArrayCount(d->entryKeys)) HdlArrayDelete(&d->entryKeys, entry);
    uint32_t pos = record ? record : RowPos(d, entry);
    uint32_t next = SourceNeighbour(list, d, VXACC_NEXT, pos);
    uint32_t prev = SourceNeighbour(list, d, VXACC_PREVIOUS, pos);
    SelRemoveRange(&d->selection, static_cast<int32_t>(entry), prev, static_cast<int32_t>(entry), next);
    long count = d->rowCount - 1;
    if (d->focusRow > entry) {
        --d->focusRow;
    } else if (d->focusRow == entry) {
        d->focusRow = static_cast<int32_t>(std::max(0L, std::min<long>(d->focusRow, count - 1)));
        if (!IsMemory(d)) d->focusPos = entry == count ? SourceNeighbour(list, d, VXACC_LAST, 0) : next;
        if (count == 0) {
            d->focusRow = -1; // no row, no current row
            d->focusPos = 0;
        }
    }
    // The pane caches still hold the removed row: their records stay right
    // for the rows before it, and the top row's record is read from them.
    uint32_t tops[2] = {};
    ForEachPane(d, [&](int p) {
        tops[p] = RowPosAt(d, p, d->topRow[p] == entry ? 1 : 0);
        if (IsMemory(d)) tops[p] = 0;
    });
    d->rowCount = static_cast<int32_t>(count);
    ShiftRanges(d, entry, -1, false);
    ForEachPane(d, [&](int p) {
        if (count == 0) {
            d->topRow[p] = 0;
            d->loaded[p] = 0;
            return;
        }
        if (d->topRow[p] > 0 && d->topRow[p] > entry) --d->topRow[p];
        d->topRow[p] = static_cast<int32_t>(std::min<long>(d->topRow[p], count - 1));
        LoadPane(list, d, tops[p], p);
        PullRowsDown(list, d, p);
    });
    ForEachPane(d, [&](int p) { UpdateVScroll(list, d, p); });
}

void DeleteTreeEntry(LISTDESC* d, long entry) noexcept
{
    int32_t node = 0;
    HdlArrayGet(d->entryNodes, entry, &node);
    HdlArrayDelete(&d->entryKeys, entry);
    HdlArrayDelete(&d->entryNodes, entry);
    if (node) ListTreeRemoveNode(d->tree, node);
}

void DeleteTree(HWND list, long entry, uint32_t record, LISTDESC* d) noexcept
{
    if (record) entry = FindRowKey(d, record);
    if (entry < 0 || entry >= HdlArrayCount(d->entryKeys)) return;
    if (IsMemory(d)) {
        int32_t node = ListGetEntryNode(list, entry);
        if (ListTreeFirstChild(d->tree, node)) return; // a row with children stays
        --d->rowCount;
        DeleteTreeEntry(d, entry);
        return;
    }
    uint32_t pos = EntryKey(d, entry);
    // The record may be shown under several parents: every entry goes,
    // the last first.
    for (;;) {
        long e = HdlArrayCount(d->entryKeys) - 1;
        while (e >= 0 && EntryKey(d, e) != pos) --e;
        if (e < 0) break;
        int32_t node = 0;
        HdlArrayGet(d->entryNodes, e, &node);
        bool root = ListTreeGetParent(d->tree, node) == 0;
        ListTreeCollapse(d->tree, node);
        TreeUnloadChildren(d, node);
        long at = node ? HdlArrayFind(d->entryNodes, 0, -1, 4, &node) : e;
        if (at < 0) break;
        if (root) --d->rowCount;
        DeleteTreeEntry(d, at);
    }
}

} // namespace

void RefreshRow(HWND list, LISTDESC* d, long row, uint32_t pos) noexcept
{
    ForEachPane(d, [&](int p) {
        long j = row - d->topRow[p];
        if (row < 0 || j < 0 || j >= d->loaded[p]) return;
        uint32_t at = pos ? pos : RowPosAt(d, p, static_cast<int>(j));
        StoreRow(list, d, at, static_cast<int>(j), p);
        RECT r = RowPaneRect(list, d, p);
        r.top += static_cast<int>(j) * d->rowHeight;
        r.bottom = r.top + d->rowHeight;
        InvalidateRect(list, &r, FALSE);
    });
}

void ShowRowInPane(HWND list, LISTDESC* d, long row, uint32_t pos, int context, int pane) noexcept
{
    int n = PaneRowsFit(list, d, pane);
    long count = RowCount(d);
    long loaded = std::max(0L, std::min<long>(n, count - row));
    d->topRow[pane] = static_cast<int32_t>(row);
    if (!IsMemory(d) && pos && SourceSetPos(d, pos)) pos = 0;
    int i = 0;
    while (d->topRow[pane] - i > 0 && (i < context || loaded + i < n)) {
        if (pos && SourceRead(list, d, VXACC_PREVIOUS)) pos = 0;
        ++i;
    }
    d->loaded[pane] = static_cast<int32_t>(std::min<long>(loaded + i, count));
    d->topRow[pane] -= i;
    if (pos) pos = CurrentPos(d);
    LoadPane(list, d, pos, pane);
}

void OnRowInserted(HWND list, LISTDESC* d, long r) noexcept
{
    ShiftRanges(d, r, 1, true);
    if (RowInSelection(d, r))
        SelRemoveRange(&d->selection, static_cast<int32_t>(r), RowPos(d, r - 1), static_cast<int32_t>(r),
                       RowPos(d, r + 1));
    if (d->focusRow >= r) ++d->focusRow;
    ForEachPane(d, [&](int p) {
        ReloadPane(list, d, p);
        InvalidateRows(list, d, p, std::max<long>(r, d->topRow[p]));
    });
    NotifyState(list);
}

void OnRowRemoved(HWND list, LISTDESC* d, long r) noexcept
{
    long count = RowCount(d);
    SelRemoveRange(&d->selection, static_cast<int32_t>(r), RowPos(d, r - 1), static_cast<int32_t>(r),
                   RowPos(d, r));
    ShiftRanges(d, r, -1, false);
    if (d->focusRow > r)
        --d->focusRow;
    else if (d->focusRow == r)
        d->focusRow = static_cast<int32_t>(count ? std::min<long>(r, count - 1) : -1);
    d->focusPos = d->focusRow >= 0 && d->focusRow < count ? RowPos(d, d->focusRow) : 0;
    ForEachPane(d, [&](int p) {
        if (d->topRow[p] > 0 && d->topRow[p] > r) --d->topRow[p];
        d->topRow[p] = static_cast<int32_t>(std::max(0L, std::min<long>(d->topRow[p], count - 1)));
        int fit = PaneRowsFit(list, d, p);
        long from = std::max<long>(r, d->topRow[p]);
        if (fit + d->topRow[p] >= count) {
            d->topRow[p] = static_cast<int32_t>(std::max(0L, count - fit));
            from = d->topRow[p];
        }
        ReloadPane(list, d, p);
        InvalidateRows(list, d, p, from);
    });
    NotifyState(list);
}

void InsertEntry(LISTENTRYCHANGE* change) noexcept
{
    if (!change || !change->desc) return;
    LISTDESC* d = change->desc;
    if (!IsTree(d))
        InsertPlain(change, d);
    else if (IsMemory(d))
        InsertMemoryTree(change, d);
    else
        InsertEngineTree(change, d);
}

void DeleteEntry(HWND list, long entry, uint32_t record, LISTDESC* d) noexcept
{
    if (!d) return;
    if (IsTree(d))
        DeleteTree(list, entry, record, d);
    else
        DeletePlain(list, entry, record, d);
}

void RefreshEntry(HWND list, long entry, uint32_t record, LISTDESC* d) noexcept
{
    if (!d) return;
    if (!IsTree(d)) {
        RefreshRow(list, d, entry, IsMemory(d) ? 0 : record);
        return;
    }
    if (record)
        entry = FindRowKey(d, record);
    else
        record = EntryKey(d, entry);
    if (entry < 0 || !record) return;
    int32_t node = ListGetEntryNode(list, entry);
    int32_t hadFlag = ListTreeHasChildren(d->tree, node);
    int32_t oldParent = ListTreeGetParent(d->tree, node);
    // Engine records go to the owner by record position, as every other
    // parent and children request of an engine list names them.
    int32_t flag = AskHasChildren(list, d, entry, record);
    int32_t parent = AskParent(list, d, entry);
    bool loaded = ListTreeFirstChild(d->tree, node) != 0;
    if (hadFlag && !flag && loaded) return;
    if (parent == oldParent) {
        uint32_t data = 0;
        ListTreeGetData(d->tree, node, &data);
        ListTreeSetNode(d->tree, node, flag, data);
        return;
    }
    if (loaded) return; // a moved node with children stays where it is
    DeleteEntry(list, entry, 0, d);
    LISTENTRYCHANGE again{list, static_cast<int32_t>(entry), IsMemory(d) ? 0 : record,
                          IsMemory(d) ? record : 0, d};
    InsertEntry(&again);
}

} // namespace listwnd

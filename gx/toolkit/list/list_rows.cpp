// The public row operations of a list: rows and their records and items,
// rows inserted, removed, updated and redrawn. On tree lists the rows that
// callers name are entries; the list's own state uses display rows.
#include <algorithm>
#include <cstring>

#include "gxcore/errcodes.h"
#include "gxtk/list/listreq.h"
#include "gxtk/list/listtree.h"
#include "gxtk/messages.h"
#include "gxtk/toolkit.h"
#include "list/list_internal.h"
#include "vodex/intf/vodexintf.h"

using namespace GXCore::ErrCodes;

using listwnd::Desc;

namespace listwnd {
long TreeChildRank(HWND list, LISTDESC* d, uint32_t parentPos, uint32_t pos) noexcept;
int32_t AskHasChildren(HWND list, const LISTDESC* d, long entry, uint32_t key) noexcept;
} // namespace listwnd

namespace {

using namespace listwnd;

int32_t NodeOf(const LISTDESC* d, long entry) noexcept
{
    int32_t node = 0;
    if (!d->entryNodes || entry < 0 || HdlArrayGet(d->entryNodes, entry, &node)) return 0;
    return node;
}

long EntryOfNode(const LISTDESC* d, int32_t node) noexcept
{
    return node > 0 && d->entryNodes ? HdlArrayFind(d->entryNodes, 0, -1, 4, &node) : -1;
}

// The item of an entry: its key in memory, its node on engine trees.
int32_t ItemOf(const LISTDESC* d, long entry) noexcept
{
    if (IsMemory(d)) return static_cast<int32_t>(EntryKey(d, entry));
    return IsTree(d) ? NodeOf(d, entry) : 0;
}

long EntryOfItem(const LISTDESC* d, int32_t item) noexcept
{
    if (IsMemory(d)) return FindRowKey(d, static_cast<uint32_t>(item));
    return IsTree(d) ? EntryOfNode(d, item) : -1;
}

// A caller's row as a display row.
long DisplayRow(const LISTDESC* d, long row) noexcept
{
    return IsTree(d) ? ListTreeFindRow(d->tree, NodeOf(d, row)) : row;
}

void Finish(HWND list, BOOL redraw) noexcept
{
    if (redraw) InvalidateRect(list, nullptr, FALSE);
    NotifyState(list);
}

// The tree part of an update: the record moves when its parent changed
// or its rank among its siblings did; else its entries are refreshed.
void UpdateTreeRecord(HWND list, LISTDESC* d, uint32_t pos) noexcept
{
    LISTREQ_TREE ask{LREQ_PARENT, 0, 0, static_cast<int32_t>(pos)};
    auto parent = static_cast<uint32_t>(Request(list, &ask));
    LISTREQ_TREE more{LREQ_MOREPARENTS, static_cast<int32_t>(pos), 0, 0};
    bool several = Request(list, &more) != 0;
    long entry = FindRowKey(d, pos);
    int32_t node = NodeOf(d, entry);
    int32_t parentNode = ListTreeGetParent(d->tree, node);
    uint32_t shownParent = parentNode ? EntryKey(d, EntryOfNode(d, parentNode)) : 0;
    bool move = several || entry < 0 || shownParent != parent;
    if (!move) {
        long rank = parent ? TreeChildRank(list, d, parent, pos) : RankOf(list, d, pos);
        if (rank < 0) return;
        move = ListTreeNthChild(d->tree, parentNode, rank) != node;
    }
    if (move) {
        if (entry >= 0) listwnd::DeleteEntry(list, entry, 0, d);
        LISTENTRYCHANGE change{list, d->rowCount, pos, 0, d};
        listwnd::InsertEntry(&change);
        return;
    }
    for (long e = 0; e < HdlArrayCount(d->entryKeys); ++e) {
        if (EntryKey(d, e) != pos) continue;
        HGLOBAL saved = VX_Save();
        int32_t flag = AskHasChildren(list, d, e, pos);
        if (saved) VX_Restore(saved);
        ListTreeSetNode(d->tree, NodeOf(d, e), flag, pos);
    }
}

void UpdatePlainRecord(HWND list, LISTDESC* d, uint32_t pos, BOOL move) noexcept
{
    long row = RankOf(list, d, pos);
    if (row < 0 || row >= d->rowCount) return;
    if (!move) {
        RefreshRow(list, d, row, pos);
        return;
    }
    HdlArraySetCount(&d->selection, 0);
    SelAddRange(&d->selection, static_cast<int32_t>(row), pos, static_cast<int32_t>(row), pos);
    d->focusRow = static_cast<int32_t>(row);
    d->focusPos = pos;
    int pane = d->rowSplit ? 0 : 1;
    int fit = PaneRowsFit(list, d, pane);
    ShowRowInPane(list, d, row, pos, fit < 4 ? 0 : fit / 2 - 1, pane);
    if (d->rowSplit) LoadPane(list, d, RowPosAt(d, 1, 0), 1);
    UpdateVScroll(list, d, pane);
}

} // namespace

int16_t ListGetTreeColumn(HWND list) noexcept
{
    Desc d(list);
    return d ? d->treeColumnId : 0;
}

HDLARRAY ListGetRowArray(HWND list) noexcept
{
    Desc d(list);
    return d ? d->rowArray : nullptr;
}

long ListTreeIndexToRow(HWND list, long displayRow) noexcept
{
    Desc d(list);
    if (!d || displayRow < 0 || displayRow >= RowCount(d.get())) return -1;
    return TreeRowEntry(d.get(), displayRow);
}

long ListRowToTreeIndex(HWND list, long row) noexcept
{
    Desc d(list);
    return d ? DisplayRow(d.get(), row) : -1;
}

int32_t ListGetItemParent(HWND list, int32_t item) noexcept
{
    Desc d(list);
    if (!d || !IsTree(d.get())) return 0;
    long entry = EntryOfItem(d.get(), item);
    if (entry < 0) return -1;
    int32_t parent = ListTreeGetParent(d->tree, NodeOf(d.get(), entry));
    return parent ? ItemOf(d.get(), EntryOfNode(d.get(), parent)) : 0;
}

long ListFindTreeRecord(HWND list, uint32_t pos) noexcept
{
    Desc d(list);
    if (!d || IsMemory(d.get()) || !IsTree(d.get())) return -1;
    return FindRowKey(d.get(), pos);
}

long ListFindRowItem(HWND list, int32_t item) noexcept
{
    Desc d(list);
    return d ? EntryOfItem(d.get(), item) : -1;
}

int32_t ListGetRowItem(HWND list, long row) noexcept
{
    Desc d(list);
    return d ? ItemOf(d.get(), row) : 0;
}

int32_t ListGetCurrentItem(HWND list) noexcept
{
    Desc d(list);
    if (!d || d->focusRow < 0) return -1;
    int32_t item = ItemOf(d.get(), TreeRowEntry(d.get(), d->focusRow));
    return item ? item : -1;
}

void ListInsertRowAt(HWND list, HDLARRAY rowArray, long row, BOOL redraw) noexcept
{
    {
        Desc d(list);
        if (!d || !IsMemory(d.get())) return;
        d->rowArray = rowArray;
        LISTENTRYCHANGE change{list, static_cast<int32_t>(row), 0, 0, d.get()};
        listwnd::InsertEntry(&change);
    }
    Finish(list, redraw);
}

void ListRemoveRowAt(HWND list, HDLARRAY rowArray, long row, BOOL redraw) noexcept
{
    {
        Desc d(list);
        if (!d || !IsMemory(d.get())) return;
        d->rowArray = rowArray;
        listwnd::DeleteEntry(list, row, 0, d.get());
    }
    Finish(list, redraw);
}

void ListRemoveRow(HWND list, long row, BOOL redraw) noexcept
{
    {
        Desc d(list);
        if (!d || RowCount(d.get()) == 0) return;
        listwnd::DeleteEntry(list, row, 0, d.get());
    }
    Finish(list, redraw);
}

void ListUpdateRecord(HWND list, uint32_t pos, BOOL move, BOOL redraw) noexcept
{
    {
        Desc d(list);
        if (!d || !pos) return;
        if (IsTree(d.get()))
            UpdateTreeRecord(list, d.get(), pos);
        else
            UpdatePlainRecord(list, d.get(), pos, move);
    }
    Finish(list, redraw);
}

void ListRedrawRow(HWND list, long row) noexcept
{
    {
        Desc d(list);
        if (!d) return;
        // An engine list without tree reads the row from the record its
        // panes cached for it: a row that is not shown needs no redraw.
        listwnd::RefreshEntry(list, row, 0, d.get());
    }
    NotifyState(list);
}

long ListFindRecordRow(HWND list, uint32_t pos) noexcept
{
    Desc d(list);
    if (!d || !pos) return -1;
    if (IsTree(d.get())) return FindRowKey(d.get(), pos);
    return RecordRow(list, d.get(), pos);
}

uint32_t ListGetRowRecord(HWND list, long row) noexcept
{
    Desc d(list);
    if (!d || IsMemory(d.get())) return 0;
    if (IsTree(d.get())) return EntryKey(d.get(), row);
    if (row < 0 || row >= d->rowCount) return 0;
    long j = row - d->topRow[1];
    if (j >= 0 && j < d->loaded[1]) return RowPosAt(d.get(), 1, static_cast<int>(j));
    HGLOBAL saved = VX_Save();
    uint32_t pos = PosOfRow(list, d.get(), static_cast<int32_t>(row));
    if (saved) VX_Restore(saved);
    return pos;
}

short ListGetVisibleRowData(HWND list, long row, void* buffer) noexcept
{
    Desc d(list);
    if (!d) return GXERR_NOMEMORY;
    int pane = d->rowSplit ? 0 : 1;
    long j = DisplayRow(d.get(), row) - d->topRow[pane];
    if (d->rowDataSize <= 0 || !d->rowData[pane] || row < 0 || j < 0 || j >= d->loaded[pane] || !buffer)
        return GXERR_NOMEMORY;
    return HdlArrayGet(d->rowData[pane], j, buffer) ? GXERR_NOMEMORY : 0;
}

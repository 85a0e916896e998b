// The selection operations of a list as screens call them: clear, select
// all, select or deselect one row, select one row alone and show it.
// Rows named by record (-1) are found in the main pane's cache first, then
// ranked through the source; engine access contexts are kept across.
#include <algorithm>

#include "gxcore/errcodes.h"
#include "list/list_internal.h"
#include "vodex/intf/vodexintf.h"

using namespace GXCore::ErrCodes;

using listwnd::Desc;

namespace {

constexpr int kMainPane = 1;
constexpr short kNoRow = -1;

bool PaneShown(const LISTDESC* d, int pane) noexcept
{
    return pane == kMainPane || d->rowSplit != 0;
}

// The record of a row (0 for in-memory lists and failures).
uint32_t RecordOfRow(HWND list, LISTDESC* d, long row) noexcept
{
    if (listwnd::IsMemory(d) || row < 0 || row >= d->rowCount) return 0;
    long j = row - d->topRow[kMainPane];
    if (j >= 0 && j < d->loaded[kMainPane]) return listwnd::RowPosAt(d, kMainPane, static_cast<int>(j));
    HGLOBAL saved = VX_Save();
    uint32_t pos = listwnd::PosOfRow(list, d, static_cast<int32_t>(row));
    if (saved) VX_Restore(saved);
    return pos;
}

// Resolves a row given by number or by record; false when there is none.
bool Resolve(HWND list, LISTDESC* d, long* row, uint32_t* pos) noexcept
{
    if (*row == -1) *row = listwnd::RecordRow(list, d, *pos);
    if (*row < 0 || *row >= d->rowCount) return false;
    if (!*pos) *pos = RecordOfRow(list, d, *row);
    return true;
}

void InvalidateRow(HWND list, const LISTDESC* d, long row) noexcept
{
    if (d->rowHeight <= 0) return;
    for (int pane = 0; pane < 2; ++pane) {
        if (!PaneShown(d, pane)) continue;
        long j = row - d->topRow[pane];
        if (j < 0 || j >= d->loaded[pane]) continue;
        RECT p = listwnd::RowPaneRect(list, d, pane);
        RECT band{p.left, p.top + static_cast<int>(j) * d->rowHeight, p.right,
                  p.top + static_cast<int>(j + 1) * d->rowHeight};
        InvalidateRect(list, &band, FALSE);
    }
}

void InvalidateSelected(HWND list, const LISTDESC* d) noexcept
{
    for (int pane = 0; pane < 2; ++pane) {
        if (!PaneShown(d, pane)) continue;
        for (int j = 0; j < d->loaded[pane]; ++j)
            if (listwnd::RowInSelection(d, d->topRow[pane] + j)) InvalidateRow(list, d, d->topRow[pane] + j);
    }
}

// The row first in the active pane, or, near the end, the pane ending with
// the last row.
void ShowRow(HWND list, LISTDESC* d, long row, uint32_t pos) noexcept
{
    int pane = d->rowSplit ? 0 : kMainPane;
    d->topRow[pane] = static_cast<int32_t>(row);
    listwnd::LoadPane(list, d, pos, pane);
    listwnd::PullRowsDown(list, d, pane);
    listwnd::SetVScrollPos(list, d, d->topRow[pane], TRUE, pane);
    InvalidateRect(list, nullptr, FALSE);
}

} // namespace

void ListClearSelection(HWND list, BOOL redraw) noexcept
{
    Desc d(list);
    if (!d || !d->selection) return;
    if (redraw) InvalidateSelected(list, d.get());
    HdlArraySetCount(&d->selection, 0);
}

long ListGetFirstSelected(HWND list, uint32_t* pos) noexcept
{
    Desc d(list);
    if (pos) *pos = 0;
    LISTSELRANGE r{};
    if (!d || HdlArrayCount(d->selection) <= 0 || HdlArrayGet(d->selection, 0, &r)) return -1;
    if (pos) *pos = r.firstPos;
    return r.first;
}

BOOL ListIsRowSelected(HWND list, long row) noexcept
{
    Desc d(list);
    return d && listwnd::RowInSelection(d.get(), row) ? TRUE : FALSE;
}

short ListSelectAll(HWND list, BOOL redraw) noexcept
{
    if (GetWindowLongA(list, GWL_STYLE) & LS_SINGLESEL) return -1;
    Desc d(list);
    if (!d) return GXERR_HANDLE;
    if (d->rowCount <= 0) return GXERR_NOMEMORY;
    uint32_t first = 0, last = 0;
    if (!listwnd::IsMemory(d.get())) {
        HGLOBAL saved = VX_Save();
        if (listwnd::SourceRead(list, d.get(), VXACC_FIRST) == 0) first = listwnd::CurrentPos(d.get());
        if (first && listwnd::SourceRead(list, d.get(), VXACC_LAST) == 0) last = listwnd::CurrentPos(d.get());
        if (saved) VX_Restore(saved);
        if (!first || !last) return GXERR_NOMEMORY;
    }
    HDLARRAY all = HdlArrayNew(sizeof(LISTSELRANGE), 0);
    LISTSELRANGE r{0, first, d->rowCount - 1, last};
    if (!all || HdlArrayAppend(&all, &r)) {
        if (all) HdlArrayFree(all);
        return GXERR_NOMEMORY;
    }
    HdlArrayFree(d->selection);
    d->selection = all;
    if (redraw) InvalidateRect(list, nullptr, FALSE);
    return 0;
}

short ListSelectRow(HWND list, long row, uint32_t pos, BOOL select, BOOL redraw) noexcept
{
    Desc d(list);
    if (!d) return GXERR_HANDLE;
    if (!Resolve(list, d.get(), &row, &pos)) return kNoRow;
    bool selected = listwnd::RowInSelection(d.get(), row);
    if (selected == (select != 0)) return kNoRow;
    auto r = static_cast<int32_t>(row);
    short rc;
    if (select) {
        // A single-selection list keeps one row at most.
        if (GetWindowLongA(list, GWL_STYLE) & LS_SINGLESEL) {
            if (redraw) InvalidateSelected(list, d.get());
            HdlArraySetCount(&d->selection, 0);
        }
        rc = listwnd::SelAddRange(&d->selection, r, pos, r, pos);
    } else {
        rc = listwnd::SelRemoveRange(&d->selection, r,
                                     listwnd::SourceNeighbour(list, d.get(), VXACC_PREVIOUS, pos), r,
                                     listwnd::SourceNeighbour(list, d.get(), VXACC_NEXT, pos));
    }
    if (rc == 0 && redraw) InvalidateRow(list, d.get(), row);
    return rc;
}

short ListSelectOnlyRow(HWND list, long row, uint32_t pos) noexcept
{
    Desc d(list);
    if (!d) return GXERR_HANDLE;
    if (!Resolve(list, d.get(), &row, &pos)) return kNoRow;
    long top = d->topRow[kMainPane];
    bool inView = !d->rowSplit && row >= top && row < top + d->loaded[kMainPane];
    InvalidateSelected(list, d.get());
    HdlArraySetCount(&d->selection, 0);
    InvalidateRow(list, d.get(), d->focusRow);
    auto r = static_cast<int32_t>(row);
    short rc = listwnd::SelAddRange(&d->selection, r, pos, r, pos);
    d->focusRow = r;
    d->focusPos = pos;
    if (inView)
        InvalidateRow(list, d.get(), row);
    else
        ShowRow(list, d.get(), row, pos);
    return rc;
}

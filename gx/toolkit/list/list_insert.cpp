// A record added to the source of an engine list: its row is inserted
// where the index ranks it, the selection and the focus row move with the
// rows after it. Tree lists hand the record to the entry insertion.
#include "gxcore/errcodes.h"
#include "list/list_internal.h"
#include "vodex/intf/vodexintf.h"

using namespace GXCore::ErrCodes;

namespace {

// Selection bounds at or after the row move down by one; a range the new
// row falls into is split around it.
void ShiftSelection(LISTDESC* d, int32_t row) noexcept
{
    for (long i = 0; i < HdlArrayCount(d->selection); ++i) {
        LISTSELRANGE r{};
        HdlArrayGet(d->selection, i, &r);
        if (r.first >= row) {
            ++r.first;
            ++r.last;
            HdlArraySet(d->selection, i, &r);
        } else if (r.last >= row) {
            LISTSELRANGE low{r.first, r.firstPos, row - 1, 0}, high{row + 1, 0, r.last + 1, r.lastPos};
            HdlArraySet(d->selection, i, &low);
            if (HdlArrayInsert(&d->selection, i + 1, &high) == 0) ++i;
        }
    }
}

} // namespace

void listwnd::InsertRow(HWND list, LISTDESC* d, int32_t row) noexcept
{
    ++d->rowCount;
    ShiftSelection(d, row);
    if (d->focusRow >= row) ++d->focusRow;
    // Each shown pane keeps the records it showed above the new row; a
    // pane that shows the new row is loaded again from its first row.
    for (int pane = 0; pane < 2; ++pane) {
        if (!listwnd::RowPaneShown(d, pane)) continue;
        if (row < d->topRow[pane]) {
            ++d->topRow[pane];
        } else if (row < d->topRow[pane] + listwnd::PaneRowsFit(list, d, pane)) {
            uint32_t first = row == d->topRow[pane] ? 0 : listwnd::RowPosAt(d, pane, 0);
            if (!first) first = listwnd::PosOfRow(list, d, d->topRow[pane]);
            listwnd::LoadPane(list, d, first, pane);
        }
        listwnd::SetVScrollRange(list, d, pane, FALSE);
        listwnd::SetVScrollPos(list, d, d->topRow[pane], FALSE, pane);
    }
}

short ListAddRecord(HWND list, uint32_t pos, BOOL redraw) noexcept
{
    LISTDESC copy{};
    bool tree = false, rebuild = false;
    {
        listwnd::Desc d(list);
        if (!d) return GXERR_HANDLE;
        tree = listwnd::IsTree(d.get());
        if (tree) {
            // Tree lists place the record under each of its parents; the
            // rows the tree announces repaint themselves.
            listwnd::LISTENTRYCHANGE change{list, d->rowCount, pos, 0, d.get()};
            listwnd::InsertEntry(&change);
        } else {
            HGLOBAL saved = VX_Save();
            long after = listwnd::CountAfter(list, d.get(), pos);
            if (saved) VX_Restore(saved);
            if (after < 0) return GXERR_UNKNOWN;
            auto row = static_cast<int32_t>(d->rowCount - after);
            rebuild = row < 0 || row > d->rowCount;
            if (!rebuild) {
                listwnd::InsertRow(list, d.get(), row);
            } else {
                copy = *d.get();
                copy.rowCount = d->rowCount + 1;
            }
        }
    }
    short rc = rebuild ? ListSetDesc(list, &copy, FALSE) : 0;
    if (redraw && !tree) ListInvalidate(list);
    listwnd::NotifyState(list);
    return rc;
}

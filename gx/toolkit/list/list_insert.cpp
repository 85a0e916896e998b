// A record added to the source of an engine list: its row is inserted
// where the index ranks it, the selection and the focus row move with the
// rows after it. Tree lists hand the record to the entry insertion.
#include "gxcore/errcodes.h"
#include "list/list_internal.h"
#include "vodex/intf/vodexintf.h"

using namespace GXCore::ErrCodes;

namespace {

constexpr int kPane = 1;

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
    if (row < d->topRow[kPane]) {
        ++d->topRow[kPane];
    } else if (row < d->topRow[kPane] + listwnd::PaneRowsFit(list, d, kPane)) {
        uint32_t first = row == d->topRow[kPane] ? 0 : listwnd::RowPosAt(d, kPane, 0);
        if (!first) first = listwnd::PosOfRow(list, d, d->topRow[kPane]);
        listwnd::LoadPane(list, d, first, kPane);
    }
    listwnd::UpdateVScroll(list, d, kPane);
}

short ListAddRecord(HWND list, uint32_t pos, BOOL redraw) noexcept
{
    LISTDESC copy{};
    int32_t row = -1;
    {
        listwnd::Desc d(list);
        if (!d) return GXERR_HANDLE;
        if (listwnd::IsTree(d.get())) {
            // Tree lists place the record under each of its parents.
            listwnd::LISTENTRYCHANGE change{list, d->rowCount, pos, 0, d.get()};
            listwnd::InsertEntry(&change);
            return 0;
        }
        HGLOBAL saved = VX_Save();
        long after = listwnd::CountAfter(list, d.get(), pos);
        if (saved) VX_Restore(saved);
        if (after < 0) return GXERR_UNKNOWN;
        row = static_cast<int32_t>(d->rowCount - after);
        if (row >= 0 && row <= d->rowCount) {
            listwnd::InsertRow(list, d.get(), row);
        } else {
            copy = *d.get();
            copy.rowCount = d->rowCount + 1;
            row = -1;
        }
    }
    short rc = row >= 0 ? 0 : ListSetDesc(list, &copy, FALSE);
    if (redraw) InvalidateRect(list, nullptr, FALSE);
    return rc;
}

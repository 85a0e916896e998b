// The public column operations of a list: reading, inserting, hiding and
// removing columns, reloading them from a resource, and invalidating
// their cells.
#include <algorithm>

#include "gxcore/errcodes.h"
#include "list/list_internal.h"

using namespace GXCore::ErrCodes;

using listwnd::Desc;

namespace {

long FindId(const LISTDESC* d, int16_t id) noexcept
{
    return d->columns ? HdlArrayFind(d->columns, 0, -1, 2, &id) : -1;
}

short SetVisible(LISTDESC* d, int16_t id, BOOL visible) noexcept
{
    long k = FindId(d, id);
    if (k < 0) return GXERR_NOMEMORY;
    LISTCOLENTRY c = listwnd::ColumnAt(d, k);
    c.visible = visible ? 1 : 0;
    return HdlArraySet(d->columns, k, &c);
}

} // namespace

long ListGetColumnCount(HWND list) noexcept
{
    Desc d(list);
    return d ? HdlArrayCount(d->columns) : 0;
}

short ListGetColumn(HWND list, long index, LISTCOLENTRY* entry) noexcept
{
    Desc d(list);
    if (!d) return GXERR_HANDLE;
    if (!entry || index < 0 || index >= HdlArrayCount(d->columns)) return GXERR_SUBSCRIPT;
    return HdlArrayGet(d->columns, index, entry);
}

int16_t ListGetColumnId(HWND list, long index) noexcept
{
    LISTCOLENTRY c{};
    return ListGetColumn(list, index, &c) ? -1 : c.id;
}

int16_t ListFindColumn(HWND list, int16_t id) noexcept
{
    Desc d(list);
    if (!d) return 0;
    long k = FindId(d.get(), id);
    return k < 0 ? 0 : listwnd::ColumnAt(d.get(), k).visible;
}

HDLARRAY ListGetColumnArray(HWND list) noexcept
{
    Desc d(list);
    return d ? d->columns : nullptr;
}

short ListSetColumnVisible(HWND list, int16_t id, BOOL visible) noexcept
{
    Desc d(list);
    return d ? SetVisible(d.get(), id, visible) : GXERR_HANDLE;
}

short ListRemoveColumn(HWND list, int16_t id) noexcept
{
    Desc d(list);
    if (!d) return GXERR_HANDLE;
    if (id == -1) {
        if (!d->columns) return GXERR_NOMEMORY;
        for (long k = 0, n = HdlArrayCount(d->columns); k < n; ++k) {
            LISTCOLENTRY c = listwnd::ColumnAt(d.get(), k);
            c.visible = 0;
            HdlArraySet(d->columns, k, &c);
        }
        return HdlArraySetCount(&d->columns, 0);
    }
    short rc = SetVisible(d.get(), id, FALSE);
    return rc ? rc : HdlArrayDelete(&d->columns, FindId(d.get(), id));
}

short ListInsertColumn(HWND list, long index, const LISTCOLENTRY* entry) noexcept
{
    if (!entry) return GXERR_NOMEMORY;
    Desc d(list);
    if (!d) return GXERR_HANDLE;
    if (!d->columns) return GXERR_NOMEMORY;
    LISTCOLENTRY c = *entry;
    int unit = listwnd::AverageCharWidth(GetParent(list));
    c.width = static_cast<int16_t>(std::min(0x7FFF, c.width * unit));
    if (short rc = HdlArrayInsert(&d->columns, index, &c)) return rc;
    return SetVisible(d.get(), c.id, entry->visible);
}

short ListLoadColumns(HWND list, int16_t columnsId) noexcept
{
    Desc d(list);
    if (!d) return GXERR_HANDLE;
    HDLARRAY cols =
        listwnd::ColumnsRead(nullptr, static_cast<UINT>(static_cast<uint16_t>(columnsId)), GetParent(list));
    if (!cols) return GXERR_NOMEMORY;
    if (d->columns) HdlArrayFree(d->columns);
    d->columns = cols;
    d->columnsId = columnsId;
    return 0;
}

void ListInvalidateColumn(HWND list, int16_t id, long row) noexcept
{
    Desc d(list);
    if (!d || !d->columns) return;
    for (int rp = 0; rp < 2; ++rp) {
        if (rp == 0 && !d->rowSplit) continue;
        RECT rows = listwnd::RowPaneRect(list, d.get(), rp);
        if (row != -1) {
            long j = row - d->topRow[rp];
            if (j < 0 || j >= d->loaded[rp] || d->rowHeight <= 0) continue;
            rows.top += static_cast<int>(j) * d->rowHeight;
            rows.bottom = rows.top + d->rowHeight;
        }
        for (int cp = 0; cp < 2; ++cp) {
            if (cp == 0 && !d->colSplit) continue;
            RECT pane = listwnd::ColPaneRect(list, d.get(), cp), area;
            if (!IntersectRect(&area, &pane, &rows)) continue;
            int left = pane.left - listwnd::HScrollPos(list, d.get(), cp);
            for (long k = 0, n = HdlArrayCount(d->columns); k < n; ++k) {
                LISTCOLENTRY c = listwnd::ColumnAt(d.get(), k);
                if (!c.visible || (id != -1 && c.id != id)) continue;
                int x = left + listwnd::ColumnOffset(d.get(), k);
                RECT cell{x, area.top, x + c.width, area.bottom}, part;
                if (IntersectRect(&part, &cell, &area)) InvalidateRect(list, &part, FALSE);
            }
        }
    }
}

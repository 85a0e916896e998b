// Configuring a list from its description and reading it back.
#include <algorithm>
#include <cstddef>
#include <cstring>

#include "gxcore/errcodes.h"
#include "gxtk/controls/split.h"
#include "gxtk/list/listtree.h"
#include "list/list_internal.h"
#include "vodex/intf/vodexintf.h"

using namespace GXCore::ErrCodes;

using listwnd::Desc;

namespace {

int FontRowHeight(HWND list, HFONT font) noexcept
{
    HDC dc = GetDC(list);
    HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    if (old) SelectObject(dc, old);
    ReleaseDC(list, dc);
    return tm.tmHeight + tm.tmExternalLeading;
}

void FreeCaches(LISTDESC* d) noexcept
{
    for (HDLARRAY* a : {&d->rowPos[0], &d->rowPos[1], &d->rowData[0], &d->rowData[1]}) {
        if (*a) HdlArrayFree(*a);
        *a = nullptr;
    }
}

short Configure(HWND list, LISTDESC* d, const LISTDESC* in) noexcept
{
    HWND frame = GetParent(list);
    if (in->columnsId != d->columnsId && in->columnsId) {
        if (HDLARRAY cols = listwnd::ColumnsRead(nullptr, static_cast<UINT>(in->columnsId), frame)) {
            if (d->columns) HdlArrayFree(d->columns);
            d->columns = cols;
        }
        listwnd::ApplySavedLayout(list, d, in->columnsId);
    }
    // A new row set empties the entries: an engine source, or another row
    // array than the list had.
    bool newRows = in->base != -1 || !d->rowArray || d->rowArray != in->rowArray;
    // The description part: base to the corner box, and the grid lines.
    memcpy(d, in, offsetof(LISTDESC, rowArray));
    d->rowArray = in->rowArray;
    if (newRows && d->entryKeys) HdlArraySetCount(&d->entryKeys, 0);
    if (GetWindowLongA(list, GWL_STYLE) & LS_TREE) {
        if (newRows && d->entryNodes) HdlArraySetCount(&d->entryNodes, 0);
        if (!d->entryNodes) d->entryNodes = HdlArrayNew(4, 0);
        if (!d->tree) d->tree = ListTreeNew(list);
        if (!d->entryNodes || !d->tree) return GXERR_NOMEMORY;
        d->treeColumnId = in->treeColumnId;
    } else {
        if (d->entryNodes) HdlArrayFree(d->entryNodes);
        d->entryNodes = nullptr;
        ListTreeFree(d->tree);
        d->tree = nullptr;
        d->treeColumnId = 0;
    }
    d->font = in->font ? in->font : reinterpret_cast<HFONT>(SendMessageA(frame, WM_GETFONT, 0, 0));
    d->rowHeight = in->rowHeight ? in->rowHeight : static_cast<int16_t>(FontRowHeight(list, d->font));
    // Tree rows leave room for their boxes.
    if (d->treeColumnId) d->rowHeight = std::max<int16_t>(d->rowHeight, HIWORD(GetDialogBaseUnits()));

    d->colSplit = d->rowSplit = 0;
    d->topRow[0] = d->topRow[1] = 0;
    d->focusRow = -1;
    d->focusPos = 0;
    d->loaded[0] = d->loaded[1] = 0;
    d->gesture = 0;
    if (d->selection) HdlArraySetCount(&d->selection, 0);
    FreeCaches(d);
    int fit = listwnd::PaneRowsFit(list, d, 1);
    for (int pane = 0; pane < 2; ++pane) {
        if (pane == 0 && !d->rowSplitterId) continue;
        if (!listwnd::IsMemory(d)) d->rowPos[pane] = HdlArrayNew(4, fit);
        if (d->rowDataSize > 0)
            d->rowData[pane] = HdlArrayNew(static_cast<unsigned short>(d->rowDataSize), fit);
    }

    d->rowCount = 0;
    uint32_t first = 0;
    if (in->rowCount != 0) {
        short rc = listwnd::SourceRead(list, d, VXACC_FIRST);
        if (rc != 0 && rc != 1) return rc;
        if (rc == 0) {
            first = listwnd::CurrentPos(d);
            if (in->rowCount == -2) {
                long after = listwnd::CountAfter(list, d, first);
                d->rowCount = after < 0 ? 0 : after + 1;
            } else if (in->rowCount == -1) {
                uint32_t n = 0;
                d->rowCount = VX_GetNbElem(d->base, d->file, d->index, &n) ? 0 : static_cast<int32_t>(n);
            } else {
                d->rowCount = in->rowCount;
            }
        }
    }
    if (d->tree && newRows) listwnd::TreeRebuild(list, d);
    listwnd::LoadPane(list, d, first, 1);
    listwnd::UpdateVScroll(list, d, 1);
    // A last column of width 0 takes the room left before the bars get their range.
    listwnd::FillLastColumn(list, d);
    listwnd::BindControls(list, d);
    listwnd::LayoutColumns(list, d, TRUE);
    if (listwnd::RowCount(d) > 0 && d->topRow[1] == 0) {
        d->focusRow = 0;
        d->focusPos = listwnd::RowPosAt(d, 1, 0);
        if (GetWindowLongA(list, GWL_STYLE) & LS_SINGLESEL) {
            LISTSELRANGE r{0, d->focusPos, 0, d->focusPos};
            HdlArrayAppend(&d->selection, &r);
        }
    }
    return 0;
}

} // namespace

short ListSetDesc(HWND list, const LISTDESC* desc, BOOL redraw) noexcept
{
    if (!list || !GetWindowLongPtrA(list, 0)) return GXERR_NOMEMORY;
    // Both splits are closed before the new description.
    SendMessageA(list, SPLIT_MOVED, 0, 0);
    SendMessageA(list, SPLIT_MOVED, SPS_HORIZONTAL, 0);
    short rc;
    {
        Desc d(list);
        if (!d) return GXERR_HANDLE;
        rc = Configure(list, d.get(), desc);
        if (rc) FreeCaches(d.get());
    }
    if (!rc) listwnd::AddMoveSelectionItem(list);
    if (redraw) ListInvalidate(list);
    listwnd::NotifyState(list);
    return rc;
}

short ListGetDesc(HWND list, LISTDESC* desc) noexcept
{
    Desc d(list);
    if (!d) return GXERR_HANDLE;
    *desc = *d.get();
    return 0;
}

long ListGetRowCount(HWND list) noexcept
{
    Desc d(list);
    return d ? listwnd::RowCount(d.get()) : -1;
}

long ListGetCurrentRow(HWND list) noexcept
{
    Desc d(list);
    return d ? d->focusRow : -1;
}

// Placement of a list: its panes' geometry, its companion controls (frame,
// scroll bars, splitter boxes, corner box) around it, fitting it to whole
// rows or to its parent, and the operations that move its shown rows.
#include <algorithm>
#include <cstdlib>

#include "gxcore/errcodes.h"
#include "gxtk/controls/split.h"
#include "gxtk/window/windesk.h"
#include "gxtk/window/winplace.h"
#include "list/list_internal.h"

using namespace GXCore::ErrCodes;

namespace {

using listwnd::Desc;

struct Metrics {
    int v, h, u, w, bx, by;
};

Metrics GetMetrics() noexcept
{
    LONG units = GetDialogBaseUnits();
    return Metrics{
        GetSystemMetrics(SM_CXVSCROLL), GetSystemMetrics(SM_CYVSCROLL), LOWORD(units), HIWORD(units),
        GetSystemMetrics(SM_CXBORDER),  GetSystemMetrics(SM_CYBORDER)};
}

RECT InParent(HWND w) noexcept
{
    return listwnd::RectInParent(w);
}

// Moved without repainting; the caller invalidates the frame afterwards.
void Move(HWND w, int x, int y, int cx, int cy) noexcept
{
    listwnd::MoveCompanion(w, x, y, cx, cy, false);
}

// Row -1 takes the record's row; a record 0 is read from the row.
bool ResolveRow(HWND list, LISTDESC* d, long& row, uint32_t& pos) noexcept
{
    if (row < 0) row = listwnd::RecordRow(list, d, pos);
    if (row < 0 || row >= listwnd::RowCount(d)) return false;
    if (!pos && !listwnd::IsMemory(d)) {
        for (int pane = 0; pane < 2 && !pos; ++pane)
            if (listwnd::RowPaneShown(d, pane) && row >= d->topRow[pane] &&
                row < d->topRow[pane] + d->loaded[pane])
                pos = listwnd::RowPosAt(d, pane, static_cast<int>(row - d->topRow[pane]));
        if (!pos) pos = listwnd::PosOfRow(list, d, static_cast<int32_t>(row));
    }
    return true;
}

} // namespace

namespace listwnd {

RECT RectInParent(HWND w) noexcept
{
    RECT r{};
    WinGetRectInParent(w, &r);
    return r;
}

void MoveCompanion(HWND w, int x, int y, int cx, int cy, bool redraw) noexcept
{
    if (!w) return;
    UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | (redraw ? 0 : SWP_NOREDRAW);
    SetWindowPos(w, nullptr, x, y, std::max(cx, 0), std::max(cy, 0), flags);
}

HWND Companion(HWND list, int16_t id) noexcept
{
    return id ? GetDlgItem(GetParent(list), id) : nullptr;
}

bool RowPaneShown(const LISTDESC* d, int pane) noexcept
{
    return pane == 1 || d->rowSplit;
}

RECT SplitterBand(HWND list, const LISTDESC* d, int kind) noexcept
{
    RECT band{};
    HWND box = Companion(list, kind == 0 ? d->colSplitterId : d->rowSplitterId);
    if (!box || !(kind == 0 ? d->colSplit : d->rowSplit)) return band;
    RECT c;
    GetClientRect(list, &c);
    GetWindowRect(box, &band);
    MapWindowPoints(nullptr, list, reinterpret_cast<POINT*>(&band), 2);
    if (kind == 0) {
        band.top = c.top;
        band.bottom = c.bottom;
    } else {
        band.left = c.left;
        band.right = c.right;
    }
    return band;
}

int RowPaneAt(HWND list, const LISTDESC* d, int y) noexcept
{
    RECT r = RowPaneRect(list, d, 0);
    return d->rowSplit && r.top <= y && y <= r.bottom ? 0 : 1;
}

void InvalidateRowBands(HWND list, const LISTDESC* d, long row) noexcept
{
    if (d->rowHeight <= 0 || row < 0) return;
    for (int pane = 0; pane < 2; ++pane) {
        long j = row - d->topRow[pane];
        if (!RowPaneShown(d, pane) || j < 0 || j >= d->loaded[pane]) continue;
        RECT r = RowPaneRect(list, d, pane);
        RECT band{r.left, r.top + static_cast<int>(j) * d->rowHeight, r.right,
                  r.top + static_cast<int>(j + 1) * d->rowHeight};
        InvalidateRect(list, &band, FALSE);
    }
}

} // namespace listwnd

void ListPlace(HWND list, int a, int b, int cx, int cy) noexcept
{
    HWND parent = GetParent(list);
    bool closeCols = false, closeRows = false;
    {
        Desc d(list);
        if (!d) return;
        Metrics m = GetMetrics();
        if (d->frameWnd) {
            RECT old = InParent(d->frameWnd);
            InvalidateRect(parent, &old, FALSE);
        }
        RECT l = InParent(list);
        RECT n{l.left, l.top, l.left + cx, l.top + cy};
        RECT f{n.left, n.top, n.right + (d->vScrollId[1] ? m.v : 0), n.bottom + (d->hScrollId[1] ? m.h : 0)};
        InflateRect(&f, 2, 2);
        Move(d->frameWnd, f.left, f.top, f.right - f.left, f.bottom - f.top);

        HWND bar0 = listwnd::Companion(list, d->hScrollId[0]),
             bar1 = listwnd::Companion(list, d->hScrollId[1]);
        if (HWND box = listwnd::Companion(list, d->colSplitterId)) {
            int boxW = m.u / 2 + 2 * m.bx;
            // Without a left bar the box's own place keeps the split.
            RECT r0 = bar0 ? InParent(bar0) : RECT{l.left, 0, InParent(box).left, 0};
            int w0 = std::max(0, std::min(static_cast<int>(r0.right - r0.left), cx - boxW));
            Move(bar0, n.left, n.bottom, w0, m.h);
            Move(box, n.left + w0, n.bottom, boxW, m.h);
            int x1 = w0 + boxW;
            Move(bar1, n.left + x1, n.bottom, cx - x1, m.h);
            closeCols = cx - x1 < 3 * m.u;
        } else {
            Move(bar1, n.left + a, n.bottom, cx - a, m.h);
        }
        HWND vbar0 = listwnd::Companion(list, d->vScrollId[0]),
             vbar1 = listwnd::Companion(list, d->vScrollId[1]);
        if (HWND box = listwnd::Companion(list, d->rowSplitterId)) {
            int boxH = m.w / 3 + m.by;
            RECT r0 = vbar0 ? InParent(vbar0) : RECT{0, l.top, 0, InParent(box).top};
            int h0 = std::max(0, std::min(static_cast<int>(r0.bottom - r0.top), cy - boxH));
            Move(vbar0, n.right, n.top, m.v, h0);
            Move(box, n.right, n.top + h0, m.v, boxH);
            int y1 = h0 + boxH;
            Move(vbar1, n.right, n.top + y1, m.v, cy - y1);
            closeRows = cy - y1 < 2 * m.w;
        } else {
            Move(vbar1, n.right, n.top + b, m.v, cy - b);
        }
        if (HWND corner = listwnd::Companion(list, d->cornerId)) {
            Move(corner, n.right, n.bottom, m.v, m.h);
            EnableWindow(corner, !IsZoomed(listwnd::Frame(list)));
        }
        SetWindowPos(list, nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
        // The companions were moved without repainting: the whole frame
        // area, children included, is drawn again.
        RECT nf = d->frameWnd ? InParent(d->frameWnd) : n;
        RedrawWindow(parent, &nf, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
        ValidateRect(parent, &n);
        InvalidateRect(list, nullptr, FALSE);
    }
    // Splits that no longer fit are closed once the list has its size.
    if (closeCols) SendMessageA(list, SPLIT_MOVED, 0, 0);
    if (closeRows) SendMessageA(list, SPLIT_MOVED, SPS_HORIZONTAL, 0);
}

short ListFitHeightToRows(HWND list, int a, int b) noexcept
{
    int width = 0, height = 0;
    {
        Desc d(list);
        if (!d) return GXERR_HANDLE;
        RECT c, w = InParent(list);
        GetClientRect(list, &c);
        int rest = d->rowHeight > 0 ? std::max(0L, c.bottom - d->headerHeight) % d->rowHeight : 0;
        width = w.right - w.left;
        height = w.bottom - w.top - rest;
    }
    ListPlace(list, a, b, width, height);
    ListLayoutColumns(list, TRUE);
    return 0;
}

void WinMoveToClientMargin(HWND control, BOOL left, BOOL top) noexcept
{
    if (!control || (!left && !top)) return;
    RECT r = InParent(control);
    int x = left ? 2 * GetSystemMetrics(SM_CXBORDER) : r.left;
    int y = top ? 3 * GetSystemMetrics(SM_CYBORDER) : r.top;
    SetWindowPos(control, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

short ListFitToParent(HWND list, int a, int b) noexcept
{
    int width = 0, height = 0, header = 0;
    {
        Desc d(list);
        if (!d) return GXERR_HANDLE;
        RECT pc, l = InParent(list);
        GetClientRect(GetParent(list), &pc);
        width = pc.right - l.left - 2 * GetSystemMetrics(SM_CXBORDER) -
                (d->rowSplitterId || d->vScrollId[1] ? GetSystemMetrics(SM_CXVSCROLL) : 0);
        height = pc.bottom - l.top - 2 * GetSystemMetrics(SM_CYBORDER) -
                 (d->colSplitterId || d->hScrollId[1] ? GetSystemMetrics(SM_CYHSCROLL) : 0);
        header = d->headerHeight;
    }
    if (height <= header) return 0;
    ListPlace(list, a, b, width, height);
    ListLayoutColumns(list, TRUE);
    return 0;
}

void ListInvalidate(HWND list) noexcept
{
    Desc d(list);
    if (!d || d->rowHeight == 0) return;
    for (int pane = 0; pane < 2; ++pane) {
        if (!listwnd::RowPaneShown(d.get(), pane)) continue;
        listwnd::SetVScrollRange(list, d.get(), pane, FALSE);
        listwnd::SetVScrollPos(list, d.get(), d->topRow[pane], FALSE, pane);
    }
    HWND parent = GetParent(list);
    RECT f = InParent(d->frameWnd ? d->frameWnd : list);
    RedrawWindow(parent, &f, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

void ListRelayout(HWND list) noexcept
{
    {
        Desc d(list);
        if (!d) return;
        if (d->rowHeight > 0 && listwnd::RowCount(d.get()) > 0)
            for (int pane = 0; pane < 2; ++pane) {
                if (!listwnd::RowPaneShown(d.get(), pane)) continue;
                listwnd::FitPane(list, d.get(), pane);
                listwnd::UpdateVScroll(list, d.get(), pane);
            }
        for (int pane = 0; pane < 2; ++pane)
            if (pane == 1 || d->colSplit) listwnd::UpdateHScroll(list, d.get(), pane);
    }
    ListLayoutColumns(list, TRUE);
    ListInvalidate(list);
}

long ListGetTopRow(HWND list, uint32_t* pos) noexcept
{
    Desc d(list);
    if (pos) *pos = 0;
    if (!d) return -1;
    int pane = listwnd::ActivePane(d.get());
    if (listwnd::RowCount(d.get()) <= 0 || d->loaded[pane] <= 0) return -1;
    if (pos) *pos = listwnd::RowPosAt(d.get(), pane, 0);
    return d->topRow[pane];
}

void ListShowRow(HWND list, long row, uint32_t pos) noexcept
{
    Desc d(list);
    if (!d || d->rowHeight <= 0 || !ResolveRow(list, d.get(), row, pos)) return;
    int pane = listwnd::ActivePane(d.get());
    d->topRow[pane] = static_cast<int32_t>(row);
    listwnd::LoadPane(list, d.get(), pos, pane);
    // Near the end the pane is filled upward so that it ends with the last row.
    listwnd::PullRowsDown(list, d.get(), pane);
    listwnd::SetVScrollRange(list, d.get(), pane, FALSE);
    listwnd::SetVScrollPos(list, d.get(), d->topRow[pane], TRUE, pane);
    RECT r = listwnd::RowPaneRect(list, d.get(), pane);
    InvalidateRect(list, &r, FALSE);
}

void ListSetCurrentRow(HWND list, long row, uint32_t pos, BOOL redraw) noexcept
{
    Desc d(list);
    if (!d || !ResolveRow(list, d.get(), row, pos)) return;
    bool repaint = redraw && GetFocus() == list;
    if (repaint) listwnd::InvalidateRowBands(list, d.get(), d->focusRow);
    d->focusRow = static_cast<int32_t>(row);
    d->focusPos = pos;
    if (repaint) {
        listwnd::InvalidateRowBands(list, d.get(), row);
        UpdateWindow(list);
    }
}

// Column panes and their horizontal scroll bars as the split panes use
// them: the pane rectangles beside the column splitter band, a pane's
// horizontal position (its bar's) and the bars' ranges; the binding of the
// companion controls to the list. The header controls' layout over the
// columns belongs to the columns and does nothing here yet.
#include <algorithm>

#include "gxtk/controls/split.h"
#include "list/list_internal.h"

namespace {

HWND HBar(HWND list, const LISTDESC* d, int pane) noexcept
{
    return listwnd::Companion(list, d->hScrollId[pane]);
}

} // namespace

namespace listwnd {

RECT ColPaneRect(HWND list, const LISTDESC* d, int pane) noexcept
{
    RECT c;
    GetClientRect(list, &c);
    if (!d->colSplit) return pane == 0 ? RECT{-1, -1, -1, -1} : c;
    RECT band = SplitterBand(list, d, 0);
    if (pane == 0) return RECT{0, c.top, band.left, c.bottom};
    return RECT{band.right, c.top, c.right, c.bottom};
}

int ColPaneAt(HWND list, const LISTDESC* d, int x) noexcept
{
    RECT r = ColPaneRect(list, d, 0);
    return d->colSplit && r.left <= x && x <= r.right ? 0 : 1;
}

int HScrollPos(HWND list, const LISTDESC* d, int pane) noexcept
{
    HWND bar = HBar(list, d, pane);
    return bar ? GetScrollPos(bar, SB_CTL) : 0;
}

void SetHScrollRange(HWND list, LISTDESC* d, int pane, BOOL redraw) noexcept
{
    HWND bar = HBar(list, d, pane);
    if (!bar) return;
    RECT r = ColPaneRect(list, d, pane);
    SCROLLINFO si{sizeof si,
                  SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL,
                  0,
                  ColumnsTotalWidth(d) - 1,
                  static_cast<UINT>(std::max(0L, r.right - r.left)),
                  0,
                  0};
    SendMessageA(bar, SBM_SETSCROLLINFO, redraw, reinterpret_cast<LPARAM>(&si));
    EnableWindow(bar, static_cast<int>(si.nPage) < si.nMax + 1);
}

void SetHScrollPos(HWND list, LISTDESC* d, int pos, BOOL redraw, int pane) noexcept
{
    HWND bar = HBar(list, d, pane);
    if (bar && IsWindowEnabled(bar)) SetScrollPos(bar, SB_CTL, pos, redraw);
}

void UpdateHScroll(HWND list, LISTDESC* d, int pane) noexcept
{
    RECT r = ColPaneRect(list, d, pane);
    int p = std::min(HScrollPos(list, d, pane), std::max(0, ColumnsTotalWidth(d) - (int)(r.right - r.left)));
    SetHScrollRange(list, d, pane, FALSE);
    SetHScrollPos(list, d, p, FALSE, pane);
}

void BindControls(HWND list, const LISTDESC* d) noexcept
{
    for (int pane = 0; pane < 2; ++pane) {
        if (!RowPaneShown(d, pane)) continue;
        SetVScrollRange(list, const_cast<LISTDESC*>(d), pane, TRUE);
    }
    for (int pane = 0; pane < 2; ++pane)
        if (pane == 1 || d->colSplit) SetHScrollRange(list, const_cast<LISTDESC*>(d), pane, TRUE);
    if (HWND box = Companion(list, d->colSplitterId))
        SetWindowLongPtrA(box, 0, reinterpret_cast<LONG_PTR>(list));
    if (HWND box = Companion(list, d->rowSplitterId)) {
        SetWindowLongPtrA(box, 0, reinterpret_cast<LONG_PTR>(list));
        SetWindowLongA(box, GWL_STYLE, GetWindowLongA(box, GWL_STYLE) | SPS_HORIZONTAL);
    }
}

} // namespace listwnd

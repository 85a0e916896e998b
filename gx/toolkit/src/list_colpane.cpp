// Column panes of a list and their horizontal scroll bars: the geometry
// that painting, the header and the column gestures share. The horizontal
// position of a pane is its scroll bar's; a pane without a bar stays at 0.
#include <algorithm>

#include "list_internal.h"

namespace {

HWND HBar(HWND list, const LISTDESC* d, int pane) noexcept
{
    return d->hScrollId[pane] ? GetDlgItem(GetParent(list), d->hScrollId[pane]) : nullptr;
}

// The column splitter box in the list's client coordinates, over the whole
// client height; empty while the columns are not split.
RECT ColumnSplitterBand(HWND list, const LISTDESC* d) noexcept
{
    RECT band{0, 0, 0, 0};
    HWND box = d->colSplitterId ? GetDlgItem(GetParent(list), d->colSplitterId) : nullptr;
    if (!d->colSplit || !box) return band;
    RECT c;
    GetClientRect(list, &c);
    GetWindowRect(box, &band);
    MapWindowPoints(nullptr, list, reinterpret_cast<POINT*>(&band), 2);
    band.top = c.top;
    band.bottom = c.bottom;
    return band;
}

} // namespace

namespace listwnd {

RECT ColPaneRect(HWND list, const LISTDESC* d, int pane) noexcept
{
    RECT c{};
    GetClientRect(list, &c);
    if (pane == 0) {
        if (!d->colSplit) return RECT{-1, -1, -1, -1};
        return RECT{0, c.top, ColumnSplitterBand(list, d).left, c.bottom};
    }
    return RECT{d->colSplit ? ColumnSplitterBand(list, d).right : c.left, c.top, c.right, c.bottom};
}

int ColPaneAt(HWND list, const LISTDESC* d, int x) noexcept
{
    RECT p = ColPaneRect(list, d, 0);
    return d->colSplit && p.left <= x && x <= p.right ? 0 : 1;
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
    RECT p = ColPaneRect(list, d, pane);
    SCROLLINFO si{sizeof si,
                  SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL,
                  0,
                  ColumnsTotalWidth(d) - 1,
                  static_cast<UINT>(std::max(0L, p.right - p.left)),
                  0,
                  0};
    SendMessageA(bar, SBM_SETSCROLLINFO, redraw, reinterpret_cast<LPARAM>(&si));
    // Columns that fit leave nothing to scroll.
    EnableWindow(bar, static_cast<int>(si.nPage) < si.nMax + 1);
}

void SetHScrollPos(HWND list, LISTDESC* d, int pos, BOOL redraw, int pane) noexcept
{
    HWND bar = HBar(list, d, pane);
    if (bar && IsWindowEnabled(bar)) SetScrollPos(bar, SB_CTL, pos, redraw);
}

void UpdateHScroll(HWND list, LISTDESC* d, int pane) noexcept
{
    RECT p = ColPaneRect(list, d, pane);
    int most = std::max(0, ColumnsTotalWidth(d) - static_cast<int>(p.right - p.left));
    int pos = std::min(HScrollPos(list, d, pane), most);
    SetHScrollRange(list, d, pane, FALSE);
    SetHScrollPos(list, d, pos, FALSE, pane);
}

void BindControls(HWND list, const LISTDESC* d) noexcept
{
    HWND frame = GetParent(list);
    for (int pane = 0; pane < 2; ++pane) SetHScrollRange(list, const_cast<LISTDESC*>(d), pane, FALSE);
    if (HWND box = d->colSplitterId ? GetDlgItem(frame, d->colSplitterId) : nullptr)
        SetWindowLongPtrA(box, 0, reinterpret_cast<LONG_PTR>(list));
    if (HWND box = d->rowSplitterId ? GetDlgItem(frame, d->rowSplitterId) : nullptr) {
        SetWindowLongPtrA(box, 0, reinterpret_cast<LONG_PTR>(list));
        SetWindowLongA(box, GWL_STYLE, GetWindowLongA(box, GWL_STYLE) | 0x10);
    }
}

} // namespace listwnd

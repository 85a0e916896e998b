// Horizontal scrolling of a list's column panes: the scroll bars' codes,
// bringing a header control's column into view, and the columns' offsets
// from the scroll positions. The header controls move with the main pane.
#include <algorithm>

#include "list/list_internal.h"

using listwnd::Desc;

namespace listwnd {

void HScrollPane(HWND list, LISTDESC* d, int code, int thumb, int pane) noexcept
{
    int p = HScrollPos(list, d, pane);
    int u = LOWORD(GetDialogBaseUnits());
    int v;
    switch (code) {
    case SB_LINELEFT:
        v = p - u;
        break;
    case SB_LINERIGHT:
        v = p + u;
        break;
    case SB_PAGELEFT:
        v = p - 4 * u;
        break;
    case SB_PAGERIGHT:
        v = p + 4 * u;
        break;
    default:
        v = thumb;
    }
    RECT r = ColPaneRect(list, d, pane);
    v = std::max(0, std::min(v, ColumnsTotalWidth(d) - static_cast<int>(r.right - r.left)));
    if (v == p) return;
    SetHScrollPos(list, d, v, TRUE, pane);
    // The header controls stay with the main pane.
    if (pane == 1)
        HeadScroll(list, d, p - v);
    else
        LayoutColumns(list, d, FALSE);
    ScrollWindow(list, p - v, 0, &r, &r);
    UpdateWindow(GetParent(list));
}

void OnHScroll(HWND list, WPARAM wp, LPARAM lp) noexcept
{
    int code = LOWORD(wp);
    if (code > SB_THUMBTRACK) return;
    Desc d(list);
    if (!d) return;
    HWND bar = reinterpret_cast<HWND>(lp);
    int pane = d->hScrollId[0] && bar == GetDlgItem(GetParent(list), d->hScrollId[0]) ? 0 : 1;
    if (pane == 0 && !d->colSplit) return;
    HScrollPane(list, d.get(), code, HIWORD(wp), pane);
}

} // namespace listwnd

void ListShowColumn(HWND list, int16_t control) noexcept
{
    Desc d(list);
    if (!d) return;
    int16_t id = listwnd::HeadFindColumn(d.get(), control);
    long k = id < 0 ? -1 : HdlArrayFind(d->columns, 0, -1, 2, &id);
    if (k < 0) return;
    int left = listwnd::ColumnOffset(d.get(), k);
    int right = left + listwnd::ColumnAt(d.get(), k).width;
    for (int pane = 0; pane < 2; ++pane) {
        if (pane == 0 && !d->colSplit) continue;
        RECT r = listwnd::ColPaneRect(list, d.get(), pane);
        int p = listwnd::HScrollPos(list, d.get(), pane), width = r.right - r.left;
        if (left < p)
            listwnd::HScrollPane(list, d.get(), SB_THUMBPOSITION, left, pane);
        else if (right > p + width)
            listwnd::HScrollPane(list, d.get(), SB_THUMBPOSITION, right - width, pane);
    }
}

long ListGetColumnScroll(HWND list, long index) noexcept
{
    Desc d(list);
    if (!d || index < 0 || index >= HdlArrayCount(d->columns)) return 0;
    int x = listwnd::ColumnOffset(d.get(), index);
    int main = x - listwnd::HScrollPos(list, d.get(), 1);
    int left = d->colSplit ? x - listwnd::HScrollPos(list, d.get(), 0) : 0;
    return static_cast<long>(MAKELONG(static_cast<WORD>(main), static_cast<WORD>(left)));
}

void ListBindControls(HWND list) noexcept
{
    Desc d(list);
    if (d) listwnd::BindControls(list, d.get());
}

// Split panes of a list: a splitter box moved opens, resizes or closes the
// left column pane or the upper row pane, and the owner hears of it by
// LREQ_SPLITMOVED.
#include <algorithm>
#include <cstdlib>

#include "gxtk/controls/split.h"
#include "gxtk/list/listreq.h"
#include "gxtk/window/winplace.h"
#include "list/list_internal.h"

namespace {

using listwnd::Desc;

RECT InParent(HWND w) noexcept
{
    return listwnd::RectInParent(w);
}

void Move(HWND w, int x, int y, int cx, int cy) noexcept
{
    listwnd::MoveCompanion(w, x, y, cx, cy, true);
}

void InvalidateFrom(HWND list, int x, int y) noexcept
{
    RECT c;
    GetClientRect(list, &c);
    c.left = std::max(c.left, static_cast<LONG>(x));
    c.top = std::max(c.top, static_cast<LONG>(y));
    InvalidateRect(list, &c, TRUE);
}

// false: the move was under 3 pixels.
bool MoveColumnSplitter(HWND list, LISTDESC* d, int p) noexcept
{
    HWND box = listwnd::Companion(list, d->colSplitterId);
    RECT s = InParent(box), l = InParent(list);
    int o = d->colSplit;
    int x = l.left + p;
    if (std::abs(x - static_cast<int>(s.left)) < 3) return false;
    int u = LOWORD(GetDialogBaseUnits());
    HWND bar0 = listwnd::Companion(list, d->hScrollId[0]), bar1 = listwnd::Companion(list, d->hScrollId[1]);
    RECT b0 = bar0 ? InParent(bar0) : RECT{l.left, s.top, l.left, s.bottom};
    b0.left = l.left;
    int w0 = x - b0.left;
    if (w0 < 3 * u) {
        w0 = 0;
        x = b0.left;
    }
    d->colSplit = w0 >= 3 * u ? 1 : 0;
    // The main bar starts right after the box, as the placement puts it.
    int boxW = s.right - s.left;
    Move(bar0, b0.left, s.top, w0, b0.bottom - b0.top);
    Move(box, x, s.top, boxW, s.bottom - s.top);
    if (bar1) {
        RECT b1 = InParent(bar1);
        Move(bar1, x + boxW, s.top, b1.right - (x + boxW), b1.bottom - b1.top);
    }
    if (!o && d->colSplit) {
        // The main pane's columns stay where they were on the screen.
        int q = listwnd::HScrollPos(list, d, 1);
        listwnd::SetHScrollRange(list, d, 0, FALSE);
        listwnd::SetHScrollPos(list, d, q, TRUE, 0);
        listwnd::SetHScrollRange(list, d, 1, FALSE);
        listwnd::SetHScrollPos(list, d, q + (x - s.left) + boxW, TRUE, 1);
        InvalidateFrom(list, listwnd::SplitterBand(list, d, 0).left, 0);
    } else if (o && !d->colSplit) {
        listwnd::SetHScrollRange(list, d, 1, FALSE);
        listwnd::SetHScrollPos(list, d, 0, TRUE, 1);
        ListInvalidate(list);
    } else {
        listwnd::UpdateHScroll(list, d, 0);
        listwnd::UpdateHScroll(list, d, 1);
        ListInvalidate(list);
    }
    // The main pane moved or its position changed: its header controls follow.
    listwnd::LayoutColumns(list, d, TRUE);
    return true;
}

bool MoveRowSplitter(HWND list, LISTDESC* d, int p) noexcept
{
    HWND box = listwnd::Companion(list, d->rowSplitterId);
    RECT s = InParent(box), l = InParent(list);
    int o = d->rowSplit;
    int y = l.top + p;
    if (std::abs(y - static_cast<int>(s.top)) < 3) return false;
    int w = HIWORD(GetDialogBaseUnits());
    HWND bar0 = listwnd::Companion(list, d->vScrollId[0]), bar1 = listwnd::Companion(list, d->vScrollId[1]);
    RECT b0 = bar0 ? InParent(bar0) : RECT{s.left, l.top, s.right, l.top};
    b0.top = l.top;
    int h0 = y - b0.top;
    if (h0 < 2 * w) {
        h0 = 0;
        y = b0.top;
    }
    d->rowSplit = h0 >= 2 * w ? 1 : 0;
    int boxH = s.bottom - s.top;
    Move(bar0, s.left, b0.top, b0.right - b0.left, h0);
    Move(box, s.left, y, s.right - s.left, boxH);
    if (bar1) {
        RECT b1 = InParent(bar1);
        Move(bar1, s.left, y + boxH, b1.right - b1.left, b1.bottom - (y + boxH));
    }
    if (!o && d->rowSplit) {
        // The upper pane keeps the rows on screen in its area; the main
        // pane goes on from the last of them. Only the rows the upper pane
        // shows are stored there (and asked for again).
        d->topRow[0] = d->topRow[1];
        int fit = listwnd::PaneRowsFit(list, d, 0);
        d->loaded[0] = std::min(fit, d->loaded[1]);
        for (int j = 0; j < d->loaded[0]; ++j) listwnd::StoreRow(list, d, listwnd::RowPosAt(d, 1, j), j, 0);
        listwnd::SetVScrollRange(list, d, 0, FALSE);
        listwnd::SetVScrollPos(list, d, d->topRow[0], TRUE, 0);
        int k = std::max(d->loaded[0] - 1, 0);
        uint32_t from = listwnd::RowPosAt(d, 1, k);
        d->topRow[1] += k;
        listwnd::LoadPane(list, d, from, 1);
        listwnd::PullRowsDown(list, d, 1);
        listwnd::SetVScrollRange(list, d, 1, FALSE);
        listwnd::SetVScrollPos(list, d, d->topRow[1], TRUE, 1);
        InvalidateFrom(list, 0, listwnd::SplitterBand(list, d, 1).top);
    } else if (o && !d->rowSplit) {
        listwnd::LoadPane(list, d, listwnd::RowPosAt(d, 1, 0), 1);
        listwnd::PullRowsDown(list, d, 1);
        listwnd::SetVScrollRange(list, d, 1, FALSE);
        listwnd::SetVScrollPos(list, d, d->topRow[1], FALSE, 1);
        d->loaded[0] = 0;
        d->topRow[0] = 0;
        ListInvalidate(list);
    } else {
        for (int pane = 0; pane < 2; ++pane) {
            if (!listwnd::RowPaneShown(d, pane)) continue;
            if (listwnd::RowCount(d) > 0) listwnd::FitPane(list, d, pane);
            listwnd::UpdateVScroll(list, d, pane);
        }
        ListInvalidate(list);
    }
    return true;
}

} // namespace

void ListMoveSplitter(HWND list, int kind, int position) noexcept
{
    bool moved;
    {
        Desc d(list);
        if (!d || !listwnd::Companion(list, kind == 0 ? d->colSplitterId : d->rowSplitterId)) return;
        moved = kind == 0 ? MoveColumnSplitter(list, d.get(), position)
                          : MoveRowSplitter(list, d.get(), position);
    }
    if (!moved) return;
    LISTREQ_SPLIT req{LREQ_SPLITMOVED, static_cast<int16_t>(kind)};
    listwnd::Request(list, &req);
}

void listwnd::OnSplitterMsg(HWND list, WPARAM wp, LPARAM lp) noexcept
{
    ListMoveSplitter(list, wp ? 1 : 0, static_cast<int16_t>(LOWORD(lp)));
}

// Row panes, the row cache and vertical scrolling of a list. Only the rows
// shown are read: one record per row scrolled, one jump from the first
// record for the thumb and the wheel.
#include <algorithm>
#include <cstring>

#include <windowsx.h>

#include "gxtk/list/listreq.h"
#include "gxtk/toolkit.h"
#include "list/list_internal.h"
#include "vodex/intf/vodexintf.h"

namespace listwnd {

RECT RowPaneRect(HWND list, const LISTDESC* d, int pane) noexcept
{
    RECT c{};
    GetClientRect(list, &c);
    if (!d->rowSplit) {
        if (pane == 0) return RECT{-1, -1, -1, -1}; // shown only while split
        return RECT{c.left, d->headerHeight, c.right, c.bottom};
    }
    RECT band = SplitterBand(list, d, 1);
    if (pane == 0) return RECT{c.left, d->headerHeight, c.right, band.top};
    return RECT{c.left, band.bottom, c.right, c.bottom};
}

int PaneRowsFit(HWND list, const LISTDESC* d, int pane) noexcept
{
    if (d->rowHeight <= 0) return 0;
    RECT r = RowPaneRect(list, d, pane);
    int h = r.bottom - r.top;
    return h <= 0 ? 0 : (h + d->rowHeight - 1) / d->rowHeight;
}

uint32_t RowPosAt(const LISTDESC* d, int pane, int j) noexcept
{
    uint32_t pos = 0;
    if (d->rowPos[pane]) HdlArrayGet(d->rowPos[pane], j, &pos);
    return pos;
}

static void SetRowPos(LISTDESC* d, int pane, int j, uint32_t pos) noexcept
{
    if (d->rowPos[pane]) HdlArraySet(d->rowPos[pane], j, &pos);
}

void StoreRow(HWND list, LISTDESC* d, uint32_t pos, int j, int pane) noexcept
{
    // A tree row's record is its entry's, whatever the caller read.
    long row = d->topRow[pane] + j;
    if (IsTree(d)) {
        pos = TreeRowPos(d, row);
        row = TreeRowEntry(d, row);
    }
    SetRowPos(d, pane, j, pos);
    if (d->rowDataSize > 0 && d->rowData[pane]) {
        if (void* data = HdlArrayLock(d->rowData[pane], j)) {
            memset(data, 0, static_cast<size_t>(d->rowDataSize));
            LRESULT rc = 0;
            if (IsMemory(d) || pos) {
                LISTREQ_ROWDATA req{LREQ_ROWDATA, static_cast<int32_t>(row), pos, data, d};
                rc = Request(list, &req);
            }
            HdlArrayUnlock(d->rowData[pane]);
            if (rc) {
                SetRowPos(d, pane, j, 0);
                return;
            }
        } else {
            HdlArrayUnlock(d->rowData[pane]);
        }
    }
    SourceSetPos(d, pos);
}

// Engine lists without tree walk the source from row to row; a tree row's
// record is its entry's, read from the tree.
static bool WalksSource(const LISTDESC* d) noexcept
{
    return !IsMemory(d) && !IsTree(d);
}

void LoadPane(HWND list, LISTDESC* d, uint32_t pos, int pane) noexcept
{
    int n = PaneRowsFit(list, d, pane);
    long t = d->topRow[pane], count = RowCount(d);
    if (IsTree(d) && !IsMemory(d)) {
        for (int j = 0; t + j < count && j < n; ++j) StoreRow(list, d, TreeRowPos(d, t + j), j, pane);
    } else if (!IsMemory(d)) {
        for (int j = 0; t + j < count && j < n; ++j) {
            if (pos) {
                short rc = j == 0 ? SourceSetPos(d, pos) : SourceRead(list, d, VXACC_NEXT);
                pos = rc ? 0 : CurrentPos(d);
            }
            StoreRow(list, d, pos, j, pane);
        }
    } else if (d->rowDataSize > 0) {
        for (int j = 0; t + j < count && j < n; ++j) StoreRow(list, d, 0, j, pane);
    }
    d->loaded[pane] = static_cast<int32_t>(std::max<long>(0, std::min<long>(n, count - t)));
}

// Moves the cache elements by one: down (k to k + 1) or up (k + 1 to k).
static void ShiftCache(LISTDESC* d, int pane, bool down) noexcept
{
    for (HDLARRAY a : {d->rowPos[pane], d->rowData[pane]}) {
        long n = HdlArrayCount(a);
        if (n <= 1) continue;
        auto* base = static_cast<unsigned char*>(HdlArrayLock(a, 0));
        long size = HdlArrayElemSize(a);
        if (base) {
            if (down)
                memmove(base + size, base, static_cast<size_t>((n - 1) * size));
            else
                memmove(base, base + size, static_cast<size_t>((n - 1) * size));
        }
        HdlArrayUnlock(a);
    }
}

bool PullRowsDown(HWND list, LISTDESC* d, int pane) noexcept
{
    int fit = PaneRowsFit(list, d, pane);
    int32_t before = d->topRow[pane];
    uint32_t p = 0;
    if (WalksSource(d)) {
        p = RowPosAt(d, pane, 0);
        if (SourceSetPos(d, p)) p = 0;
    }
    while (d->topRow[pane] > 0 && d->loaded[pane] < fit) {
        if (p) p = SourceRead(list, d, VXACC_PREVIOUS) ? 0 : CurrentPos(d);
        ShiftCache(d, pane, true);
        --d->topRow[pane];
        ++d->loaded[pane];
        StoreRow(list, d, p, 0, pane);
    }
    return d->topRow[pane] != before;
}

void FitPane(HWND list, LISTDESC* d, int pane) noexcept
{
    int n = PaneRowsFit(list, d, pane);
    if (d->loaded[pane] >= n) {
        d->loaded[pane] = n;
        return;
    }
    uint32_t p = 0;
    if (d->loaded[pane] > 0) {
        if (WalksSource(d) && SourceSetPos(d, RowPosAt(d, pane, d->loaded[pane] - 1)) == 0 &&
            SourceRead(list, d, VXACC_NEXT) == 0)
            p = CurrentPos(d);
    } else {
        if (WalksSource(d)) p = SourceRead(list, d, VXACC_FIRST) ? 0 : CurrentPos(d);
        SetVScrollPos(list, d, 0, FALSE, pane);
        d->topRow[pane] = 0;
    }
    while (d->topRow[pane] + d->loaded[pane] < RowCount(d) && d->loaded[pane] < n) {
        StoreRow(list, d, p, d->loaded[pane], pane);
        ++d->loaded[pane];
        if (p && WalksSource(d)) p = SourceRead(list, d, VXACC_NEXT) ? 0 : CurrentPos(d);
    }
    PullRowsDown(list, d, pane);
}

void ResizeCache(LISTDESC* d, int rows) noexcept
{
    for (int pane = 0; pane < 2; ++pane) {
        if (pane == 0 && !d->rowSplitterId) continue;
        for (HDLARRAY* a : {&d->rowPos[pane], &d->rowData[pane]}) {
            if (!*a) continue;
            long old = HdlArrayCount(*a);
            HdlArraySetCount(a, rows);
            // New elements start empty.
            for (long j = old; j < rows; ++j)
                if (void* e = HdlArrayLock(*a, j)) {
                    memset(e, 0, static_cast<size_t>(HdlArrayElemSize(*a)));
                    HdlArrayUnlock(*a);
                } else {
                    HdlArrayUnlock(*a);
                }
        }
    }
}

static HWND VBar(HWND list, const LISTDESC* d, int pane) noexcept
{
    return d->vScrollId[pane] ? GetDlgItem(GetParent(list), d->vScrollId[pane]) : nullptr;
}

int ActivePane(const LISTDESC* d) noexcept
{
    return d->rowSplit ? 0 : 1;
}

void SetVScrollRange(HWND list, LISTDESC* d, int pane, BOOL redraw) noexcept
{
    HWND bar = VBar(list, d, pane);
    if (!bar) return;
    SCROLLINFO si{sizeof si,
                  SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL,
                  0,
                  static_cast<int>(RowCount(d) - 1),
                  static_cast<UINT>(std::max(0, d->loaded[pane])),
                  0,
                  0};
    SendMessageA(bar, SBM_SETSCROLLINFO, redraw, reinterpret_cast<LPARAM>(&si));
    EnableWindow(bar, static_cast<int>(si.nPage) != si.nMax + 1);
}

// A pane without a bar has no position to report: no LREQ_FIRSTROW.
void SetVScrollPos(HWND list, LISTDESC* d, int pos, BOOL redraw, int pane) noexcept
{
    HWND bar = VBar(list, d, pane);
    if (!bar) return;
    if (IsWindowEnabled(bar)) SetScrollPos(bar, SB_CTL, pos, redraw);
    int min = 0, max = 0;
    GetScrollRange(bar, SB_CTL, &min, &max);
    if (pane == 1 && d->rowSplit) return;
    int active = ActivePane(d);
    int n = d->loaded[active] > 0 ? max - (d->loaded[active] - 1) + 1 : max + 1;
    LISTREQ_FIRSTROW req{LREQ_FIRSTROW, pos + 1, n};
    Request(list, &req);
}

void UpdateVScroll(HWND list, LISTDESC* d, int pane) noexcept
{
    HWND bar = VBar(list, d, pane);
    int p = bar ? GetScrollPos(bar, SB_CTL) : d->topRow[pane];
    p = static_cast<int>(std::min<long>(p, std::max<long>(0, RowCount(d) - d->loaded[pane])));
    SetVScrollRange(list, d, pane, FALSE);
    SetVScrollPos(list, d, p, FALSE, pane);
}

static void RedrawPane(HWND list, const LISTDESC* d, int pane) noexcept
{
    RECT r = RowPaneRect(list, d, pane);
    InvalidateRect(list, &r, FALSE);
    UpdateWindow(list);
}

// Thumb and wheel: one jump from the first record.
static void JumpTo(HWND list, LISTDESC* d, int pane, int32_t t) noexcept
{
    uint32_t pos = PosOfRow(list, d, t);
    d->topRow[pane] = t;
    LoadPane(list, d, pos, pane);
    SetVScrollPos(list, d, t, TRUE, pane);
    RECT r = RowPaneRect(list, d, pane);
    InvalidateRect(list, &r, FALSE);
}

static void ScrollPixels(HWND list, const LISTDESC* d, int pane, bool up) noexcept
{
    RECT r = RowPaneRect(list, d, pane);
    if (r.bottom - r.top < 2 * d->rowHeight) {
        InvalidateRect(list, &r, FALSE);
        return;
    }
    RECT part = r;
    if (up)
        part.top += d->rowHeight;
    else
        part.bottom -= d->rowHeight;
    ScrollWindow(list, 0, up ? -d->rowHeight : d->rowHeight, &part, &r);
}

bool ScrollRowDown(HWND list, LISTDESC* d, int pane) noexcept
{
    if (d->topRow[pane] + d->loaded[pane] >= RowCount(d) || d->loaded[pane] <= 0) return false;
    uint32_t p = 0;
    if (WalksSource(d) && SourceSetPos(d, RowPosAt(d, pane, d->loaded[pane] - 1)) == 0 &&
        SourceRead(list, d, VXACC_NEXT) == 0)
        p = CurrentPos(d);
    ++d->topRow[pane];
    ShiftCache(d, pane, false);
    StoreRow(list, d, p, d->loaded[pane] - 1, pane);
    ScrollPixels(list, d, pane, true);
    SetVScrollPos(list, d, d->topRow[pane], TRUE, pane);
    UpdateWindow(list);
    return true;
}

bool ScrollRowUp(HWND list, LISTDESC* d, int pane) noexcept
{
    if (d->topRow[pane] <= 0) return false;
    uint32_t p = 0;
    if (WalksSource(d) && SourceSetPos(d, RowPosAt(d, pane, 0)) == 0 &&
        SourceRead(list, d, VXACC_PREVIOUS) == 0)
        p = CurrentPos(d);
    --d->topRow[pane];
    ShiftCache(d, pane, true);
    StoreRow(list, d, p, 0, pane);
    ScrollPixels(list, d, pane, false);
    SetVScrollPos(list, d, d->topRow[pane], TRUE, pane);
    UpdateWindow(list);
    return true;
}

static void PageUp(HWND list, LISTDESC* d, int pane) noexcept
{
    int n = PaneRowsFit(list, d, pane);
    uint32_t p = 0;
    if (WalksSource(d)) {
        p = RowPosAt(d, pane, 0);
        if (SourceSetPos(d, p)) p = 0;
    }
    int k = 0;
    for (; k < n - 1 && d->topRow[pane] - k > 0; ++k)
        if (p && SourceRead(list, d, VXACC_PREVIOUS)) p = 0;
    if (p) p = CurrentPos(d);
    d->topRow[pane] -= k;
    LoadPane(list, d, p, pane);
    SetVScrollPos(list, d, d->topRow[pane], TRUE, pane);
    RedrawPane(list, d, pane);
}

static void PageDown(HWND list, LISTDESC* d, int pane) noexcept
{
    if (d->loaded[pane] <= 0) return;
    uint32_t p = RowPosAt(d, pane, d->loaded[pane] - 1);
    d->topRow[pane] += d->loaded[pane] - 1;
    LoadPane(list, d, p, pane);
    PullRowsDown(list, d, pane);
    SetVScrollPos(list, d, d->topRow[pane], TRUE, pane);
    RedrawPane(list, d, pane);
}

void OnVScroll(HWND list, WPARAM wp, LPARAM lp) noexcept
{
    int code = LOWORD(wp);
    if (code > SB_THUMBTRACK) return;
    Desc d(list);
    if (!d || RowCount(d.get()) <= 1) return;
    int pane = d->vScrollId[0] && reinterpret_cast<HWND>(lp) == VBar(list, d.get(), 0) ? 0 : 1;
    if (pane == 0 && !d->rowSplit) return;
    switch (code) {
    case SB_LINEUP:
        ScrollRowUp(list, d.get(), pane);
        break;
    case SB_LINEDOWN:
        ScrollRowDown(list, d.get(), pane);
        break;
    case SB_PAGEUP:
        PageUp(list, d.get(), pane);
        break;
    case SB_PAGEDOWN:
        PageDown(list, d.get(), pane);
        break;
    default: {
        HWND bar = reinterpret_cast<HWND>(lp);
        SCROLLINFO si{};
        si.cbSize = sizeof si;
        si.fMask = SIF_ALL;
        if (!bar || !GetScrollInfo(bar, SB_CTL, &si) || si.nTrackPos == si.nPos) break;
        JumpTo(list, d.get(), pane, si.nTrackPos);
    }
    }
}

void OnMouseWheel(HWND list, WPARAM wp, LPARAM lp) noexcept
{
    Desc d(list);
    if (!d || RowCount(d.get()) <= 1) return;
    POINT pt{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
    ScreenToClient(list, &pt);
    int pane = RowPaneAt(list, d.get(), pt.y);
    HWND bar = VBar(list, d.get(), pane);
    int c = bar ? GetScrollPos(bar, SB_CTL) : d->topRow[pane];
    int lines = static_cast<int>(GetWheelScrollLines());
    bool towardsUser = GET_WHEEL_DELTA_WPARAM(wp) < 0;
    int step = lines == -1 || lines == static_cast<int>(WHEEL_PAGESCROLL) ? d->loaded[pane] - 1 : lines;
    int t = c + (towardsUser ? step : -step);
    t = static_cast<int>(std::max<long>(0, std::min<long>(t, RowCount(d.get()) - d->loaded[pane])));
    if (t == c) return;
    JumpTo(list, d.get(), pane, t);
}

void OnSize(HWND list, int height) noexcept
{
    Desc d(list);
    if (!d || d->rowHeight <= 0) return;
    int r = (std::max(0, height - d->headerHeight) + d->rowHeight - 1) / d->rowHeight;
    ResizeCache(d.get(), r);
    if (RowCount(d.get()) != 0) FitPane(list, d.get(), 1);
    FillLastColumn(list, d.get());
    if (d->colSplit) UpdateHScroll(list, d.get(), 0);
    UpdateVScroll(list, d.get(), 1);
    UpdateHScroll(list, d.get(), 1);
    SaveLayout(list, d.get());
}

} // namespace listwnd

// Selection of a list by mouse and keyboard: sorted row ranges that carry
// the record positions of their bounds, the plain, toggle and extend
// gestures, the tracking loop and the keys.
#include <algorithm>

#include <windowsx.h>

#include "gxcore/errcodes.h"
#include "gxtk/list/listreq.h"
#include "list/list_internal.h"
#include "vodex/intf/vodexintf.h"

using namespace GXCore::ErrCodes;

namespace listwnd {

namespace {

LISTSELRANGE RangeAt(HDLARRAY a, long i) noexcept
{
    LISTSELRANGE r{};
    HdlArrayGet(a, i, &r);
    return r;
}

bool HasFocus(HWND list) noexcept
{
    return GetFocus() == list;
}

// Repaints a row in every shown pane where it is loaded, with its
// selection state.
void RepaintRow(HWND list, LISTDESC* d, long row, bool focus) noexcept
{
    for (int pane = 0; pane < 2; ++pane) {
        int j = static_cast<int>(row - d->topRow[pane]);
        if (!RowPaneShown(d, pane) || row < 0 || j < 0 || j >= d->loaded[pane]) continue;
        HDC dc = GetDC(list);
        PaintRow(list, dc, d, j, RowInSelection(d, row), focus, pane);
        ReleaseDC(list, dc);
    }
}

int Gesture(HWND list) noexcept
{
    if (GetWindowLongA(list, GWL_STYLE) & LS_SINGLESEL) return 0;
    if (GetKeyState(VK_SHIFT) < 0) return 2;
    return GetKeyState(VK_CONTROL) < 0 ? 1 : 0;
}

long CountSelected(const LISTDESC* d) noexcept
{
    long n = 0;
    for (long i = 0, c = HdlArrayCount(d->selection); i < c; ++i) {
        LISTSELRANGE r = RangeAt(d->selection, i);
        n += r.last - r.first + 1;
    }
    return n;
}

void SelClear(HWND list, LISTDESC* d, bool repaint) noexcept
{
    for (int pane = 0; repaint && pane < 2; ++pane) {
        if (!RowPaneShown(d, pane)) continue;
        for (int j = 0; j < d->loaded[pane]; ++j) {
            long row = d->topRow[pane] + j;
            if (!RowInSelection(d, row)) continue;
            HDC dc = GetDC(list);
            PaintRow(list, dc, d, j, false, HasFocus(list) && row == d->focusRow, pane);
            ReleaseDC(list, dc);
        }
    }
    HdlArraySetCount(&d->selection, 0);
}

void PickRow(HWND list, LISTDESC* d, int j, bool repaint, int pane) noexcept
{
    if (RowCount(d) <= 0) return;
    SelClear(list, d, repaint);
    if (repaint && HasFocus(list)) RepaintRow(list, d, d->focusRow, false);
    d->focusRow = d->topRow[pane] + j;
    d->focusPos = RowPosAt(d, pane, j);
    SelAddRange(&d->selection, d->focusRow, d->focusPos, d->focusRow, d->focusPos);
    if (repaint) RepaintRow(list, d, d->focusRow, HasFocus(list));
}

bool ToggleRow(HWND list, LISTDESC* d, int j, int pane) noexcept
{
    if (HasFocus(list)) RepaintRow(list, d, d->focusRow, false);
    int32_t r = d->topRow[pane] + j;
    short rc = 0;
    if (RowInSelection(d, r)) {
        uint32_t pos = RowPosAt(d, pane, j);
        rc = SelRemoveRange(&d->selection, r, SourceNeighbour(list, d, VXACC_PREVIOUS, pos), r,
                            SourceNeighbour(list, d, VXACC_NEXT, pos));
    } else {
        d->focusRow = r;
        d->focusPos = RowPosAt(d, pane, j);
        rc = SelAddRange(&d->selection, r, d->focusPos, r, d->focusPos);
    }
    RepaintRow(list, d, r, HasFocus(list) && r == d->focusRow);
    return rc == 0;
}

void ExtendSelection(HWND list, LISTDESC* d, int j, int pane) noexcept
{
    if (HasFocus(list)) RepaintRow(list, d, d->focusRow, false);
    int32_t anchor = d->focusRow;
    uint32_t anchorPos = d->focusPos;
    if (HdlArrayCount(d->selection) == 1) {
        LISTSELRANGE r = RangeAt(d->selection, 0);
        if (d->focusRow == r.first) {
            anchor = r.last;
            anchorPos = r.lastPos;
        } else if (d->focusRow == r.last) {
            anchor = r.first;
            anchorPos = r.firstPos;
        }
    }
    if (anchor < 0) {
        anchor = d->topRow[pane] + j;
        anchorPos = RowPosAt(d, pane, j);
    }
    int32_t n = d->topRow[pane] + j;
    int32_t lo = std::min(n, anchor), hi = std::max(n, anchor);
    for (int p = 0; p < 2; ++p) {
        if (!RowPaneShown(d, p)) continue;
        for (int k = 0; k < d->loaded[p]; ++k) {
            long row = d->topRow[p] + k;
            bool now = row >= lo && row <= hi;
            if (now == RowInSelection(d, row)) continue;
            HDC dc = GetDC(list);
            PaintRow(list, dc, d, k, now, false, p);
            ReleaseDC(list, dc);
        }
    }
    d->focusRow = n;
    d->focusPos = RowPosAt(d, pane, j);
    HdlArraySetCount(&d->selection, 0);
    SelAddRange(&d->selection, n, d->focusPos, anchor, anchorPos);
    if (HasFocus(list)) RepaintRow(list, d, n, true);
}

void ClickRow(HWND list, LISTDESC* d, int j, int pane) noexcept
{
    int32_t r = d->topRow[pane] + j;
    switch (d->gesture) {
    case 1:
        if (r == d->focusRow) return;
        if (HasFocus(list)) RepaintRow(list, d, d->focusRow, false);
        d->focusRow = r;
        d->focusPos = RowPosAt(d, pane, j);
        if (HasFocus(list)) RepaintRow(list, d, r, true);
        return;
    case 2:
        if (r == d->focusRow && RowInSelection(d, r)) return;
        ExtendSelection(list, d, j, pane);
        return;
    default:
        if (r == d->focusRow && RowInSelection(d, r) && CountSelected(d) == 1) return;
        PickRow(list, d, j, true, pane);
    }
}

void StepRow(HWND list, LISTDESC* d, bool up, int pane) noexcept
{
    int edge = up ? 0 : d->loaded[pane] - 1;
    if (edge < 0) return;
    ClickRow(list, d, edge, pane);
    if (up ? ScrollRowUp(list, d, pane) : ScrollRowDown(list, d, pane)) ClickRow(list, d, edge, pane);
}

void RedrawPane(HWND list, LISTDESC* d, int pane) noexcept
{
    RECT r = RowPaneRect(list, d, pane);
    InvalidateRect(list, &r, FALSE);
    UpdateWindow(list);
}

int RowAtPoint(HWND list, const LISTDESC* d, POINT pt, int pane) noexcept
{
    RECT r = RowPaneRect(list, d, pane);
    RECT band = SplitterBand(list, d, 0);
    if (d->rowHeight <= 0 || !PtInRect(&r, pt) || PtInRect(&band, pt)) return -1;
    int j = (pt.y - r.top) / d->rowHeight;
    return j < d->loaded[pane] ? j : -1;
}

void TrackSelection(HWND list, LISTDESC* d, int pane) noexcept
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) DispatchMessageA(&msg);
    while (PeekMessageA(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
    }
    RECT a = RowPaneRect(list, d, pane);
    bool up = false;
    for (;;) {
        POINT pt;
        GetCursorPos(&pt);
        ScreenToClient(list, &pt);
        if (pt.y < a.top || pt.y >= a.bottom) StepRow(list, d, pt.y <= a.top, pane);
        int k = d->rowHeight > 0 ? std::max(0L, (pt.y - a.top) / d->rowHeight) : 0;
        k = std::min(k, d->loaded[pane] - 1);
        if (k >= 0) ClickRow(list, d, k, pane);
        while (PeekMessageA(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
        }
        while (PeekMessageA(&msg, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE))
            if (msg.message == WM_LBUTTONUP) {
                up = true;
                break;
            }
        if (up || !(GetAsyncKeyState(GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON) & 0x8000))
            break;
    }
}

void ActivateRow(HWND list, int32_t row) noexcept
{
    {
        Desc d(list);
        if (d && IsTree(d.get())) row = static_cast<int32_t>(TreeRowEntry(d.get(), row));
    }
    LISTREQ_ROW req{LREQ_ACTIVATE, row};
    Request(list, &req);
}

void KeyPageUp(HWND list, LISTDESC* d) noexcept
{
    const int pane = ActivePane(d);
    if (d->topRow[pane] == 0 && d->focusRow == 0) return;
    int k = PaneRowsFit(list, d, pane) - 1;
    uint32_t p = d->focusPos;
    if (SourceSetPos(d, p)) p = 0;
    int i = 0;
    for (; i < k && d->focusRow - i > 0; ++i)
        if (p && SourceRead(list, d, VXACC_PREVIOUS)) p = 0;
    if (p) p = CurrentPos(d);
    d->topRow[pane] = d->focusRow - i;
    LoadPane(list, d, p, pane);
    SetVScrollPos(list, d, d->topRow[pane], TRUE, pane);
    RedrawPane(list, d, pane);
    ClickRow(list, d, 0, pane);
}

void KeyPageDown(HWND list, LISTDESC* d) noexcept
{
    const int pane = ActivePane(d);
    if (d->topRow[pane] + d->loaded[pane] == RowCount(d) &&
        d->focusRow == d->topRow[pane] + d->loaded[pane] - 1)
        return;
    d->topRow[pane] = d->focusRow;
    LoadPane(list, d, d->focusPos, pane);
    PullRowsDown(list, d, pane);
    SetVScrollPos(list, d, d->topRow[pane], TRUE, pane);
    RedrawPane(list, d, pane);
    ClickRow(list, d, d->loaded[pane] - 1, pane);
}

void KeyHome(HWND list, LISTDESC* d) noexcept
{
    const int pane = ActivePane(d);
    if (d->topRow[pane] == 0 && d->focusRow == 0) return;
    uint32_t p = SourceRead(list, d, VXACC_FIRST) ? 0 : CurrentPos(d);
    d->topRow[pane] = 0;
    LoadPane(list, d, p, pane);
    SetVScrollPos(list, d, 0, TRUE, pane);
    RedrawPane(list, d, pane);
    ClickRow(list, d, 0, pane);
}

void KeyEnd(HWND list, LISTDESC* d) noexcept
{
    const int pane = ActivePane(d);
    long n = RowCount(d);
    if (d->topRow[pane] + d->loaded[pane] == n && d->focusRow == n - 1) return;
    uint32_t p = SourceRead(list, d, VXACC_LAST) ? 0 : CurrentPos(d);
    d->topRow[pane] = static_cast<int32_t>(n - 1);
    d->loaded[pane] = 1;
    StoreRow(list, d, p, 0, pane);
    PullRowsDown(list, d, pane);
    SetVScrollPos(list, d, d->topRow[pane], TRUE, pane);
    RedrawPane(list, d, pane);
    ClickRow(list, d, d->loaded[pane] - 1, pane);
}

void ShowFocusRow(HWND list, LISTDESC* d) noexcept
{
    const int pane = ActivePane(d);
    uint32_t p = d->focusPos;
    if (SourceSetPos(d, p)) p = 0;
    if (d->topRow[pane] < d->focusRow) {
        int k = std::min(PaneRowsFit(list, d, pane) - 1, static_cast<int>(d->focusRow));
        int i = 0;
        for (; i < k; ++i)
            if (p && SourceRead(list, d, VXACC_PREVIOUS)) p = 0;
        if (p) p = CurrentPos(d);
        d->topRow[pane] = d->focusRow - k;
    } else {
        d->topRow[pane] = d->focusRow;
    }
    LoadPane(list, d, p, pane);
    SetVScrollPos(list, d, d->topRow[pane], TRUE, pane);
    RedrawPane(list, d, pane);
}

void KeyUpDown(HWND list, LISTDESC* d, bool up) noexcept
{
    const int pane = ActivePane(d);
    int i = d->focusRow - d->topRow[pane];
    if (i < 0 || i >= d->loaded[pane]) {
        ShowFocusRow(list, d);
        i = d->focusRow - d->topRow[pane];
    }
    if (up) {
        if (i <= 0 || i > d->loaded[pane] - 1)
            StepRow(list, d, true, pane);
        else
            ClickRow(list, d, i - 1, pane);
    } else {
        if (i < 0 || i >= d->loaded[pane] - 1)
            StepRow(list, d, false, pane);
        else
            ClickRow(list, d, i + 1, pane);
    }
}

void HScroll(HWND list, const LISTDESC* d, int code) noexcept
{
    if (!d->hScrollId[1]) return;
    HWND frame = GetParent(list);
    SendMessageA(frame, WM_HSCROLL, code, reinterpret_cast<LPARAM>(GetDlgItem(frame, d->hScrollId[1])));
}

} // namespace

bool RowInSelection(const LISTDESC* d, long row) noexcept
{
    for (long i = 0, n = HdlArrayCount(d->selection); i < n; ++i) {
        LISTSELRANGE r = RangeAt(d->selection, i);
        if (r.first > row) break;
        if (row <= r.last) return true;
    }
    return false;
}

short SelAddRange(HDLARRAY* ranges, int32_t a, uint32_t pa, int32_t b, uint32_t pb) noexcept
{
    if (a > b) {
        std::swap(a, b);
        std::swap(pa, pb);
    }
    LISTSELRANGE merged{a, pa, b, pb};
    long n = HdlArrayCount(*ranges);
    for (long i = 0; i < n; ++i) {
        LISTSELRANGE r = RangeAt(*ranges, i);
        if (r.first > b) break;
        if (r.first <= a && b <= r.last) return 0;
    }
    // Work on a copy so that a failure leaves the selection as it was.
    HDLARRAY copy = HdlArrayNew(sizeof(LISTSELRANGE), 0);
    if (!copy) return GXERR_NOMEMORY;
    long at = -1;
    for (long i = 0; i < n; ++i) {
        LISTSELRANGE r = RangeAt(*ranges, i);
        if (r.last >= a && r.first <= b) {
            if (r.first < merged.first) merged.first = r.first, merged.firstPos = r.firstPos;
            if (r.last > merged.last) merged.last = r.last, merged.lastPos = r.lastPos;
            continue;
        }
        if (at < 0 && r.first > b) {
            at = HdlArrayCount(copy);
            if (HdlArrayAppend(&copy, &merged)) {
                HdlArrayFree(copy);
                return GXERR_NOMEMORY;
            }
        }
        if (HdlArrayAppend(&copy, &r)) {
            HdlArrayFree(copy);
            return GXERR_NOMEMORY;
        }
    }
    if (at < 0 && HdlArrayAppend(&copy, &merged)) {
        HdlArrayFree(copy);
        return GXERR_NOMEMORY;
    }
    HdlArrayFree(*ranges);
    *ranges = copy;
    return 0;
}

short SelRemoveRange(HDLARRAY* ranges, int32_t a, uint32_t pa, int32_t b, uint32_t pb) noexcept
{
    for (long i = 0; i < HdlArrayCount(*ranges);) {
        LISTSELRANGE r = RangeAt(*ranges, i);
        if (r.last < a || r.first > b) {
            ++i;
            continue;
        }
        bool before = r.first<a, after = r.last> b;
        if (before && after) {
            LISTSELRANGE low{r.first, r.firstPos, a - 1, pa}, high{b + 1, pb, r.last, r.lastPos};
            HdlArraySet(*ranges, i, &low);
            if (short rc = HdlArrayInsert(ranges, i + 1, &high)) return rc;
            i += 2;
        } else if (before) {
            LISTSELRANGE low{r.first, r.firstPos, a - 1, pa};
            HdlArraySet(*ranges, i, &low);
            ++i;
        } else if (after) {
            LISTSELRANGE high{b + 1, pb, r.last, r.lastPos};
            HdlArraySet(*ranges, i, &high);
            ++i;
        } else if (short rc = HdlArrayDelete(ranges, i)) {
            return rc;
        }
    }
    return 0;
}

uint32_t SourceNeighbour(HWND list, LISTDESC* d, int16_t mode, uint32_t pos) noexcept
{
    if (IsMemory(d)) return 0;
    HGLOBAL saved = VX_Save();
    uint32_t result = 0;
    if ((!pos || SourceSetPos(d, pos) == 0) && SourceRead(list, d, mode) == 0) result = CurrentPos(d);
    if (saved) VX_Restore(saved);
    return result;
}

void OnLButtonDown(HWND list, LPARAM lp) noexcept
{
    UpdateWindow(GetParent(list));
    SetFocus(list);
    SetCapture(list);
    if (DragOnClick(list, lp)) {
        ReleaseCapture();
        return;
    }
    bool header = false;
    {
        Desc d(list);
        if (d) {
            d->gesture = static_cast<int16_t>(Gesture(list));
            POINT pt{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
            int zone = HeaderHitTest(list, d.get(), pt.x, pt.y);
            header = zone != 0;
            if (zone == 1) HeaderPress(list, d.get(), pt.x);
            if (zone == 2) ResizeColumn(list, d.get(), pt.x);
            int pane = RowPaneAt(list, d.get(), pt.y);
            int j = !header && pt.y >= d->headerHeight && RowCount(d.get()) > 0
                        ? RowAtPoint(list, d.get(), pt, pane)
                        : -1;
            // A click on a tree box only opens or closes the node.
            if (j >= 0 && TreeClick(list, d.get(), pt.x, pt.y)) j = -1;
            if (j >= 0) {
                bool go = true;
                if (d->gesture == 1)
                    go = ToggleRow(list, d.get(), j, pane);
                else
                    ClickRow(list, d.get(), j, pane);
                if (go) TrackSelection(list, d.get(), pane);
            }
        }
    }
    ReleaseCapture();
    if (!header) NotifyKeyUp(list, 0);
}

void OnDblClk(HWND list, LPARAM lp) noexcept
{
    int32_t row = -1;
    {
        Desc d(list);
        POINT pt{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        if (!d || TreeClick(list, d.get(), pt.x, pt.y)) return;
        if (RowAtPoint(list, d.get(), pt, RowPaneAt(list, d.get(), pt.y)) < 0 ||
            !RowInSelection(d.get(), d->focusRow))
            return;
        row = d->focusRow;
    }
    ActivateRow(list, row);
}

void OnKeyDown(HWND list, WPARAM key) noexcept
{
    Desc d(list);
    if (!d) return;
    d->gesture = static_cast<int16_t>(Gesture(list));
    long n = RowCount(d.get());
    HWND frame = Frame(list);
    switch (key) {
    case VK_TAB:
        PostMessageA(frame, WM_NEXTDLGCTL, GetKeyState(VK_SHIFT) < 0, 0);
        break;
    case VK_RETURN:
        if (d->focusRow >= 0 && RowInSelection(d.get(), d->focusRow)) ActivateRow(list, d->focusRow);
        break;
    case VK_ESCAPE:
        PostMessageA(frame, WM_COMMAND, IDCANCEL, MAKELPARAM(LOWORD(reinterpret_cast<UINT_PTR>(list)), 2));
        break;
    case VK_SPACE:
        if (n > 0 && d->gesture == 1) {
            int pane = ActivePane(d.get());
            int j = d->focusRow - d->topRow[pane];
            if (j >= 0 && j < d->loaded[pane]) ToggleRow(list, d.get(), j, pane);
        }
        break;
    case VK_PRIOR:
    case VK_NEXT:
    case VK_UP:
    case VK_DOWN:
        // Rows that came without a focus row (records added to an empty
        // list): the moves start at the first row.
        if (n <= 1) break;
        if (d->focusRow < 0)
            KeyHome(list, d.get());
        else if (key == VK_PRIOR)
            KeyPageUp(list, d.get());
        else if (key == VK_NEXT)
            KeyPageDown(list, d.get());
        else
            KeyUpDown(list, d.get(), key == VK_UP);
        break;
    case VK_END:
        if (n > 1) KeyEnd(list, d.get());
        break;
    case VK_HOME:
        if (n > 1) KeyHome(list, d.get());
        break;
    case VK_LEFT:
        if (!TreeKey(list, d.get(), false)) HScroll(list, d.get(), SB_LINELEFT);
        break;
    case VK_RIGHT:
        if (!TreeKey(list, d.get(), true)) HScroll(list, d.get(), SB_LINERIGHT);
        break;
    default:
        break;
    }
}

} // namespace listwnd

long ListCountSelected(HWND list) noexcept
{
    listwnd::Desc d(list);
    return d ? listwnd::CountSelected(d.get()) : -1;
}

short ListGetSelRange(HWND list, long index, LISTSELRANGE* range) noexcept
{
    listwnd::Desc d(list);
    if (!d) return GXERR_HANDLE;
    return HdlArrayGet(d->selection, index, range);
}

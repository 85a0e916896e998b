// Column gestures in a list's header band: dragging a column's right
// boundary resizes it, dragging a header cell moves the column, and with
// style 0x200 a header cell is a push button. Each gesture follows the
// mouse in its own loop with inverted outlines until the button is up,
// then changes `columns`, tells the owner (LREQ_COLRESIZED, LREQ_COLMOVED,
// LREQ_HEADCLICK) and stores the layout.
//
// Invariants:
//  1. A drag never makes a column narrower than 3 dialog base units.
//  2. A moved column never passes a column that cannot be moved.
//  3. Every outline drawn is drawn again (inverted away) before the end.
#include <algorithm>
#include <cstdlib>

#include <windowsx.h>

#include "gxtk/draw/draw.h"
#include "gxtk/ids.h"
#include "gxtk/list/listreq.h"
#include "gxtk/toolkit.h"
#include "list/list_internal.h"

namespace {

using namespace listwnd;

constexpr int kMinUnits = 3;  // narrowest width reached by a drag, in base units
constexpr int kClickSlop = 2; // a push-button cell moved this far is still clicked

// Inverts the one-pixel outline of a rectangle with the toolkit's pattern;
// drawing it twice restores the screen.
void XorBar(HDC dc, const RECT& r) noexcept
{
    HRGN rgn = CreateRectRgnIndirect(&r);
    if (!rgn) return;
    int oldRop = SetROP2(dc, R2_XORPEN);
    COLORREF oldBk = SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    COLORREF oldText = SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    if (HBRUSH brush = GetDitherBrush()) FrameRgn(dc, rgn, brush, 1, 1);
    SetTextColor(dc, oldText);
    SetBkColor(dc, oldBk);
    SetROP2(dc, oldRop);
    DeleteObject(rgn);
}

bool PtInHeaderCell(const LISTDESC* d, long k, const RECT& pane, int hpos, POINT pt) noexcept
{
    RECT r = ColumnRect(d, k, pane, hpos);
    r.bottom = d->headerHeight;
    return PtInRect(&r, pt) != FALSE;
}

void DrawHeaderPushed(HWND list, HDC dc, const LISTDESC* d, long k, const RECT& pane, int hpos,
                      bool pushed) noexcept
{
    RECT r = ColumnRect(d, k, pane, hpos);
    ++r.right;
    r.bottom = d->headerHeight;
    if (!pushed) {
        // The normal button comes back through WM_PAINT and LREQ_DRAWHEAD.
        InvalidateRect(list, &r, FALSE);
        UpdateWindow(list);
        return;
    }
    HRGN saved = CreateRectRgn(0, 0, 0, 0);
    int had = saved ? GetClipRgn(dc, saved) : -1;
    ScrollWindow(list, 1, 1, &r, &r);
    ExcludeClipRect(dc, r.left + 3, r.top + 3, r.right - 1, r.bottom - 1);
    DrawFrameControl(dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_PUSHED | DFCS_FLAT);
    SelectClipRgn(dc, had == 1 ? saved : nullptr);
    if (saved) DeleteObject(saved);
}

// A device context of the list clipped to a column pane.
class PaneDC {
public:
    PaneDC(HWND list, const RECT& pane) noexcept : w(list), dc(GetDC(list))
    {
        IntersectClipRect(dc, pane.left, pane.top, pane.right, pane.bottom);
    }
    ~PaneDC() { ReleaseDC(w, dc); }
    PaneDC(const PaneDC&) = delete;
    PaneDC& operator=(const PaneDC&) = delete;
    HWND w;
    HDC dc;
};

// The next mouse position of a gesture. Keyboard messages are dropped;
// false once the button is up (its WM_LBUTTONUP taken from the queue, or
// the button found up with no mouse message left).
bool NextPoint(HWND list, POINT* pt, bool* moved) noexcept
{
    MSG msg;
    *moved = false;
    PeekMessageA(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE);
    if (PeekMessageA(&msg, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
        if (msg.message == WM_LBUTTONUP) return false;
        if (msg.message == WM_MOUSEMOVE) {
            POINT p{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
            if (msg.hwnd && msg.hwnd != list) MapWindowPoints(msg.hwnd, list, &p, 1);
            *pt = p;
            *moved = true;
        }
        return true;
    }
    if (!(GetAsyncKeyState(GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON) & 0x8000)) return false;
    // Nothing queued: wait for input instead of spinning.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_INPUT);
    return true;
}

RECT Shifted(RECT r, int dx) noexcept
{
    OffsetRect(&r, dx, 0);
    return r;
}

// The target position of a column dropped with its outline at `o`, never
// past a column that cannot be moved.
long DropTarget(HWND list, const LISTDESC* d, long k, const RECT& o, int pane) noexcept
{
    long l = ColumnAtX(list, d, o.left, pane), r = ColumnAtX(list, d, o.right, pane);
    long t = l > k ? l : r < k ? r : k;
    if (t < k) {
        for (long i = k - 1; i >= t; --i)
            if (!ColumnAt(d, i).movable) return NextShownColumn(d, i);
    } else if (t > k) {
        for (long i = k + 1; i <= t; ++i)
            if (!ColumnAt(d, i).movable) return PrevShownColumn(d, i);
    }
    return t;
}

void MoveColumn(HWND list, LISTDESC* d, long k, long t, const RECT& pane, int hpos) noexcept
{
    LISTREQ_COLMOVED req{LREQ_COLMOVED, ColumnAt(d, k).id, ColumnAt(d, t).id};
    RECT client;
    GetClientRect(list, &client);
    long lo = std::min(k, t), hi = std::max(k, t), after = NextShownColumn(d, hi);
    RECT area{pane.left - hpos + ColumnOffset(d, lo), client.top,
              after > LastVisibleColumn(d) ? client.right : pane.left - hpos + ColumnOffset(d, after),
              client.bottom};
    LISTCOLENTRY moved = ColumnAt(d, k);
    if (HdlArrayDelete(&d->columns, k) || HdlArrayInsert(&d->columns, t, &moved)) return;
    InvalidateRect(list, d->colSplit ? nullptr : &area, FALSE);
    LayoutColumns(list, d, TRUE);
    UpdateWindow(GetParent(list));
    Request(list, &req);
    SaveLayout(list, d);
}

} // namespace

namespace listwnd {

RECT ColumnRect(const LISTDESC* d, long k, const RECT& pane, int hpos) noexcept
{
    int x = pane.left - hpos + ColumnOffset(d, k);
    return RECT{x + (k ? 1 : 0), 0, x + ColumnAt(d, k).width, pane.bottom};
}

int HeaderHitTest(HWND list, LISTDESC* d, int x, int y) noexcept
{
    POINT pt{x, y};
    int zone = 0;
    RECT p0 = ColPaneRect(list, d, 0), p1 = ColPaneRect(list, d, 1);
    p0.bottom = p1.bottom = d->headerHeight;
    if (PtInRect(&p0, pt) || PtInRect(&p1, pt)) {
        int pane = ColPaneAt(list, d, x);
        RECT p = ColPaneRect(list, d, pane);
        int left = p.left - HScrollPos(list, d, pane);
        bool boundary = false, first = true;
        for (long k = 0, n = HdlArrayCount(d->columns); k < n && !boundary; ++k) {
            if (!ColumnAt(d, k).visible) continue;
            int b = left + ColumnOffset(d, k);
            if (!first) boundary = b - 2 <= x && x < b + 2;
            first = false;
        }
        int end = left + ColumnsTotalWidth(d);
        boundary = boundary || (!first && end - 2 <= x && x < end + 2);
        zone = boundary ? (ColumnAt(d, ColumnAtX(list, d, x - 2, pane)).resizable ? 2 : -1) : 1;
    }
    HCURSOR cursor = zone == 2 ? LoadCursorA(GxGetInstance(), MAKEINTRESOURCEA(IDCUR_SPLITWE)) : nullptr;
    SetCursor(cursor ? cursor : LoadCursor(nullptr, IDC_ARROW));
    return zone;
}

void ResizeColumn(HWND list, LISTDESC* d, int x) noexcept
{
    int pane = ColPaneAt(list, d, x);
    RECT p = ColPaneRect(list, d, pane);
    int last = x;
    {
        PaneDC dc(list, p);
        XorBar(dc.dc, RECT{x, p.top, x + 1, p.bottom});
        POINT pt{x, 0};
        bool moved;
        while (NextPoint(list, &pt, &moved)) {
            if (!moved || pt.x == last) continue;
            XorBar(dc.dc, RECT{last, p.top, last + 1, p.bottom});
            last = pt.x;
            XorBar(dc.dc, RECT{last, p.top, last + 1, p.bottom});
        }
        XorBar(dc.dc, RECT{last, p.top, last + 1, p.bottom});
    }
    if (last == x || last <= p.left || last >= p.right) return;

    long k = PrevShownColumn(d, ColumnAtEdge(list, d, x + 3, pane));
    LISTCOLENTRY c{};
    if (HdlArrayGet(d->columns, k, &c)) return;
    int dx = std::max(last - x, kMinUnits * LOWORD(GetDialogBaseUnits()) - c.width);
    if (dx == 0) return;
    c.width = static_cast<int16_t>(std::min(0x7FFF, c.width + dx));
    HdlArraySet(d->columns, k, &c);
    FillLastColumn(list, d);

    RECT client;
    GetClientRect(list, &client);
    for (int q = 0; q < 2; ++q) {
        if (q == 0 && !d->colSplit) continue;
        RECT r = ColPaneRect(list, d, q);
        int before = HScrollPos(list, d, q);
        int pos = std::min(before, std::max(0, ColumnsTotalWidth(d) - static_cast<int>(r.right - r.left)));
        SetHScrollRange(list, d, q, FALSE);
        SetHScrollPos(list, d, pos, TRUE, q);
        if (pos == before) r = RECT{r.left + ColumnOffset(d, k) - pos, client.top, r.right, client.bottom};
        InvalidateRect(list, &r, FALSE);
    }
    LayoutColumns(list, d, TRUE);
    UpdateWindow(GetParent(list));
    LISTREQ_COLUMN req{LREQ_COLRESIZED, c.id};
    Request(list, &req);
    SaveLayout(list, d);
}

void HeaderPress(HWND list, LISTDESC* d, int x) noexcept
{
    int pane = ColPaneAt(list, d, x);
    RECT p = ColPaneRect(list, d, pane);
    int hpos = HScrollPos(list, d, pane);
    long k = ColumnAtX(list, d, x, pane);
    bool buttons = (GetWindowLongA(list, GWL_STYLE) & LS_HEADBUTTONS) != 0;
    bool movable = ColumnAt(d, k).movable != 0;
    bool pressed = false, moving = false;
    int shift = 0;
    RECT outline = ColumnRect(d, k, p, hpos);
    {
        PaneDC dc(list, p);
        if (buttons) {
            DrawHeaderPushed(list, dc.dc, d, k, p, hpos, true);
            pressed = true;
        } else if (movable) {
            XorBar(dc.dc, outline);
            moving = true;
        }
        POINT pt{x, 0};
        bool moved;
        while (NextPoint(list, &pt, &moved)) {
            if (!moved) continue;
            if (buttons && !moving) {
                if (movable && pressed && std::abs(pt.x - x) > kClickSlop) {
                    DrawHeaderPushed(list, dc.dc, d, k, p, hpos, false);
                    pressed = false;
                    moving = true;
                    shift = pt.x - x;
                    XorBar(dc.dc, Shifted(outline, shift));
                } else if (PtInHeaderCell(d, k, p, hpos, pt) != pressed) {
                    pressed = !pressed;
                    DrawHeaderPushed(list, dc.dc, d, k, p, hpos, pressed);
                }
            } else if (moving && pt.x - x != shift) {
                XorBar(dc.dc, Shifted(outline, shift));
                shift = pt.x - x;
                XorBar(dc.dc, Shifted(outline, shift));
            }
        }
        if (moving) XorBar(dc.dc, Shifted(outline, shift));
        if (pressed) DrawHeaderPushed(list, dc.dc, d, k, p, hpos, false);
    }
    if (moving) {
        RECT o = Shifted(outline, shift);
        bool inside = (p.left < o.left && o.left < p.right) || (p.left < o.right && o.right < p.right);
        long t = inside ? DropTarget(list, d, k, o, pane) : k;
        if (t != k) MoveColumn(list, d, k, t, p, hpos);
    } else if (pressed) {
        LISTREQ_COLUMN req{LREQ_HEADCLICK, ColumnAt(d, k).id};
        Request(list, &req);
    }
}

} // namespace listwnd

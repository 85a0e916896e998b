// The header controls of a list: dialog controls of the frame (entry
// fields, pops) laid out over the columns, just above the header band,
// inside a container control so that they move and clip together.
//
// Invariants:
//  1. Entry 0 of `header` names the container; every later entry binds a
//     column id to a control. Nothing is laid out without a control entry.
//  2. The controls follow the main column pane's horizontal position only.
//  3. A control whose column is missing or hidden is hidden.
#include "gxcore/errcodes.h"
#include "gxtk/controls/pop.h"
#include "gxtk/window/dlgctrl.h"
#include "gxtk/window/winstate.h"
#include "list/list_internal.h"

using namespace GXCore::ErrCodes;

using listwnd::Desc;

namespace {

LISTHEADENTRY HeadEntry(const LISTDESC* d, long i) noexcept
{
    LISTHEADENTRY e{};
    if (HdlArrayGet(d->header, i, &e)) e = LISTHEADENTRY{0, -1};
    return e;
}

bool HasControls(const LISTDESC* d) noexcept
{
    return d->header && HdlArrayCount(d->header) > 1;
}

RECT RectIn(HWND frame, HWND w) noexcept
{
    RECT r{};
    GetWindowRect(w, &r);
    MapWindowPoints(nullptr, frame, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// The edit window of a pop that is the drop button of an edit.
HWND PopPartner(HWND control) noexcept
{
    if (!control || WinCompareClass(control, CTRLKIND_PREPOP) != 0) return nullptr;
    if (!(GetWindowLongA(control, GWL_STYLE) & POPS_ATTACHED)) return nullptr;
    return PopGetEdit(control);
}

void Reparent(HWND list, const LISTDESC* d, bool attach) noexcept
{
    if (!HasControls(d)) return;
    HWND frame = GetParent(list);
    HWND container = DlgGetItem(frame, HeadEntry(d, 0).column);
    if (!container) return;
    if (attach)
        SetWindowLongA(container, GWL_EXSTYLE, GetWindowLongA(container, GWL_EXSTYLE) | WS_EX_CONTROLPARENT);
    HWND parent = attach ? container : frame;
    for (long i = 1, n = HdlArrayCount(d->header); i < n; ++i) {
        HWND c = DlgGetItem(frame, HeadEntry(d, i).control);
        if (!c) continue;
        HWND partner = PopPartner(c);
        if (GetParent(c) != parent) SetParent(c, parent);
        if (partner && GetParent(partner) != parent) SetParent(partner, parent);
    }
}

struct Geometry {
    HWND frame, container;
    RECT list;   // the list in the frame's client coordinates
    RECT border; // the frame window around the list and its bars
    int cxb, cyb;
};

Geometry Measure(HWND list, const LISTDESC* d) noexcept
{
    Geometry g{};
    g.frame = GetParent(list);
    g.container = DlgGetItem(g.frame, HeadEntry(d, 0).column);
    g.list = RectIn(g.frame, list);
    g.border = d->frameWnd ? RectIn(g.frame, d->frameWnd) : g.list;
    g.cxb = GetSystemMetrics(SM_CXBORDER);
    g.cyb = GetSystemMetrics(SM_CYBORDER);
    return g;
}

// The container spans the header row and the frame window; only the
// strips that changed are erased.
void PlaceContainer(const Geometry& g, const LISTDESC* d) noexcept
{
    HWND first = DlgGetItem(g.frame, HeadEntry(d, 1).control);
    RECT f = first ? RectIn(g.frame, first) : RECT{};
    int h = f.bottom - f.top;
    RECT n{g.border.left, g.list.top - h - 6 * g.cyb, g.border.right, g.border.bottom};
    RECT o = RectIn(g.frame, g.container);
    SetWindowPos(g.container, nullptr, n.left, n.top, n.right - n.left, n.bottom - n.top,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    if (n.top == o.top) n.bottom = o.bottom = g.list.top - 2 * g.cyb;
    if (o.right > n.right)
        n.right -= 2 * g.cxb;
    else if (o.right < n.right)
        o.right -= 2 * g.cxb;
    if (o.left < n.left)
        n.left += 2 * g.cxb;
    else if (o.left > n.left)
        o.left += 2 * g.cxb;
    if (EqualRect(&n, &o)) return;
    HRGN a = CreateRectRgnIndirect(&n), b = CreateRectRgnIndirect(&o);
    if (a && b && CombineRgn(a, a, b, RGN_XOR) != ERROR) InvalidateRgn(g.frame, a, TRUE);
    if (a) DeleteObject(a);
    if (b) DeleteObject(b);
}

// The header band in the frame's client coordinates.
RECT HeaderBand(const Geometry& g) noexcept
{
    RECT c = RectIn(g.frame, g.container);
    return RECT{g.border.left, c.top + 2 * g.cyb, g.border.right, g.list.top - 2 * g.cyb};
}

void ShowControl(HWND frame, int16_t id, bool show) noexcept
{
    DlgShowItem(frame, id, show);
    if (HWND partner = PopPartner(DlgGetItem(frame, id))) ShowWindow(partner, show ? SW_SHOWNA : SW_HIDE);
}

} // namespace

namespace listwnd {

void HeadAttach(HWND list, const LISTDESC* d) noexcept
{
    Reparent(list, d, true);
}

void HeadDetach(HWND list, const LISTDESC* d) noexcept
{
    Reparent(list, d, false);
}

int16_t HeadGetControl(const LISTDESC* d, long k) noexcept
{
    if (!HasControls(d)) return -1;
    if (k == -1) return HeadEntry(d, 0).column;
    if (k < 0 || k >= HdlArrayCount(d->columns)) return -1;
    int16_t id = ColumnAt(d, k).id;
    for (long i = 1, n = HdlArrayCount(d->header); i < n; ++i)
        if (HeadEntry(d, i).column == id) return HeadEntry(d, i).control;
    return -1;
}

int16_t HeadFindColumn(const LISTDESC* d, int16_t control) noexcept
{
    if (!d->header) return -1;
    for (long i = 1, n = HdlArrayCount(d->header); i < n; ++i)
        if (HeadEntry(d, i).control == control) return HeadEntry(d, i).column;
    return -1;
}

int HeadCountControls(HDLARRAY header, int16_t column) noexcept
{
    int count = 0;
    long n = HdlArrayCount(header);
    for (long i = 1; i < n; ++i) {
        LISTHEADENTRY e{}, next{};
        HdlArrayGet(header, i, &e);
        if (e.column != column) continue;
        if (i == n - 1 || HdlArrayGet(header, i + 1, &next) || next.control != e.control) ++count;
    }
    return count;
}

void LayoutColumns(HWND list, LISTDESC* d, BOOL repaint) noexcept
{
    if (!d->columns || !HasControls(d)) return;
    Geometry g = Measure(list, d);
    if (!g.container) return;
    PlaceContainer(g, d);
    RECT band = HeaderBand(g);
    if (repaint) InvalidateRect(g.frame, &band, FALSE);
    band.top += g.cyb;
    band.bottom -= g.cyb;

    // Over the main pane's columns: beside the left pane while the list is
    // split, where that pane's columns start on screen.
    int x = band.left + ColPaneRect(list, d, 1).left - HScrollPos(list, d, 1), e = x;
    HWND prev = g.container;
    for (long k = 0, n = HdlArrayCount(d->columns); k < n; ++k) {
        LISTCOLENTRY col = ColumnAt(d, k);
        if (!col.visible) continue;
        int count = HeadCountControls(d->header, col.id);
        int16_t id = HeadGetControl(d, k);
        e += col.width;
        for (int i = 0; i < count; ++i) {
            RECT r{x + g.cxb, band.top, e + 2 * g.cxb, band.bottom};
            DlgSetItemRect(g.frame, id, &r, repaint);
            if (HWND c = DlgGetItem(g.frame, id)) {
                HWND after = GetParent(c) == GetParent(prev) ? prev : HWND_TOP;
                SetWindowPos(c, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW);
                prev = c;
            }
            x = r.right;
        }
    }
    for (long i = 1, n = HdlArrayCount(d->header); i < n; ++i) {
        LISTHEADENTRY h = HeadEntry(d, i);
        if (DlgGetItem(g.frame, h.control))
            ShowControl(g.frame, h.control, ColumnIsShown(d->columns, h.column));
    }
}

void HeadScroll(HWND list, LISTDESC* d, int distance) noexcept
{
    LayoutColumns(list, d, FALSE);
    if (!d->columns || !HasControls(d)) return;
    Geometry g = Measure(list, d);
    if (!g.container) return;
    // The controls moved without repainting: their pixels follow them.
    RECT band = HeaderBand(g);
    InflateRect(&band, -g.cxb, -g.cyb);
    ScrollWindow(g.frame, distance, 0, &band, &band);
}

} // namespace listwnd

void ListLayoutColumns(HWND list, BOOL repaint) noexcept
{
    Desc d(list);
    if (d) listwnd::LayoutColumns(list, d.get(), repaint);
}

int16_t ListHeadGetControl(HWND list, long position) noexcept
{
    Desc d(list);
    return d ? listwnd::HeadGetControl(d.get(), position) : -1;
}

int16_t ListHeadFindColumn(HWND list, int16_t control) noexcept
{
    Desc d(list);
    return d ? listwnd::HeadFindColumn(d.get(), control) : -1;
}

short ListHeadSetControl(HWND list, int16_t column, int16_t control) noexcept
{
    Desc d(list);
    if (!d || !d->columns || !HasControls(d.get())) return -1;
    for (long i = 1, n = HdlArrayCount(d->header); i < n; ++i) {
        LISTHEADENTRY e = HeadEntry(d.get(), i);
        if (e.column != column) continue;
        if (e.control != control) {
            // The old control goes back to the frame before the new one comes in.
            listwnd::HeadDetach(list, d.get());
            e.control = control;
            HdlArraySet(d->header, i, &e);
            listwnd::HeadAttach(list, d.get());
            listwnd::LayoutColumns(list, d.get(), TRUE);
        }
        return 0;
    }
    return -1;
}

short ListLoadHeader(HWND list, int16_t headerId) noexcept
{
    Desc d(list);
    if (!d) return GXERR_HANDLE;
    listwnd::HeadDetach(list, d.get());
    HDLARRAY header = listwnd::HeadRead(nullptr, static_cast<UINT>(static_cast<uint16_t>(headerId)));
    if (d->header) HdlArrayFree(d->header);
    d->header = header;
    listwnd::HeadAttach(list, d.get());
    return header ? 0 : GXERR_NOMEMORY;
}

short ListCalcHeaderHeight(HWND list) noexcept
{
    HWND frame = GetParent(list);
    HFONT font = frame ? reinterpret_cast<HFONT>(SendMessageA(frame, WM_GETFONT, 0, 0)) : nullptr;
    HDC dc = GetDC(list);
    HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    if (old) SelectObject(dc, old);
    ReleaseDC(list, dc);
    return static_cast<short>(tm.tmHeight + 3 * GetSystemMetrics(SM_CXBORDER));
}

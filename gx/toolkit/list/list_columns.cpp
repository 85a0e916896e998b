// The columns of a list from its LISTCOL resource, and its LISTHEAD
// header controls; the column geometry and the saved column layouts.
//
// Invariants:
//  1. `columns` is in display order; only visible columns take room, so the
//     offset of a position is the width of the visible columns before it.
//  2. A saved layout replaces the order, widths and visibility of the
//     columns only when it holds exactly the list's column ids; whether a
//     column may be resized or moved always comes from the resource.
#include <algorithm>
#include <cstring>

#include "gxtk/base/ressearch.h"
#include "gxtk/settings/settings.h"
#include "list/list_internal.h"

namespace listwnd {

// The average character width of the window's font: the 52 letters,
// divided by 52; the dialog base unit without a font.
int AverageCharWidth(HWND window) noexcept
{
    HFONT font = window ? reinterpret_cast<HFONT>(SendMessageA(window, WM_GETFONT, 0, 0)) : nullptr;
    if (!font) return LOWORD(GetDialogBaseUnits());
    HDC dc = GetDC(window);
    HGDIOBJ old = SelectObject(dc, font);
    SIZE size{};
    GetTextExtentPoint32A(dc, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52, &size);
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    return size.cx / 52;
}

} // namespace listwnd

namespace {

// A new array of the resource's entries, or null.
HDLARRAY ReadEntries(HINSTANCE module, LPCSTR type, UINT id, unsigned short size) noexcept
{
    DWORD bytes = 0;
    HGLOBAL res = module ? ResLoadEx(module, type, id, &bytes) : ResLoadSearchedEx(type, id, &bytes);
    const void* p = res ? LockResource(res) : nullptr;
    if (!p) return nullptr;
    long n = static_cast<long>(bytes / size);
    HDLARRAY a = HdlArrayNew(size, n);
    if (!a) return nullptr;
    if (n > 0) {
        if (void* dst = HdlArrayLock(a, 0)) memcpy(dst, p, static_cast<size_t>(n) * size);
        HdlArrayUnlock(a);
    }
    return a;
}

} // namespace

namespace listwnd {

HDLARRAY ColumnsRead(HINSTANCE module, UINT id, HWND window) noexcept
{
    HDLARRAY a = ReadEntries(module, "LISTCOL", id, sizeof(LISTCOLENTRY));
    if (!a) return nullptr;
    int unit = AverageCharWidth(window);
    for (long i = 0, n = HdlArrayCount(a); i < n; ++i) {
        LISTCOLENTRY c{};
        HdlArrayGet(a, i, &c);
        c.width = static_cast<int16_t>(c.width * unit);
        HdlArraySet(a, i, &c);
    }
    return a;
}

HDLARRAY HeadRead(HINSTANCE module, UINT id) noexcept
{
    return ReadEntries(module, "LISTHEAD", id, sizeof(LISTHEADENTRY));
}

int ColumnsTotalWidth(const LISTDESC* d) noexcept
{
    int total = 0;
    for (long i = 0, n = HdlArrayCount(d->columns); i < n; ++i) {
        LISTCOLENTRY c{};
        HdlArrayGet(d->columns, i, &c);
        if (c.visible) total += c.width;
    }
    return total;
}

} // namespace listwnd

namespace listwnd {

LISTCOLENTRY ColumnAt(const LISTDESC* d, long k) noexcept
{
    LISTCOLENTRY c{};
    if (HdlArrayGet(d->columns, k, &c)) c = LISTCOLENTRY{};
    return c;
}

int ColumnOffset(const LISTDESC* d, long k) noexcept
{
    int x = 0;
    for (long i = 0; i < k; ++i) {
        LISTCOLENTRY c = ColumnAt(d, i);
        if (c.visible) x += c.width;
    }
    return x;
}

long LastVisibleColumn(const LISTDESC* d) noexcept
{
    for (long k = HdlArrayCount(d->columns) - 1; k > 0; --k)
        if (ColumnAt(d, k).visible) return k;
    return 0;
}

long ColumnAtX(HWND list, const LISTDESC* d, int x, int pane) noexcept
{
    RECT p = ColPaneRect(list, d, pane);
    int left = p.left - HScrollPos(list, d, pane);
    long found = -1, first = -1;
    for (long k = 0, n = HdlArrayCount(d->columns); k < n; ++k) {
        LISTCOLENTRY c = ColumnAt(d, k);
        if (!c.visible) continue;
        if (first < 0) first = k;
        if (left < x) found = k;
        left += c.width;
    }
    // A point on the pane's very left edge is in the first column.
    if (found < 0) found = first < 0 ? 0 : first;
    return found;
}

long PrevShownColumn(const LISTDESC* d, long k) noexcept
{
    for (long i = k - 1; i > 0; --i)
        if (ColumnAt(d, i).visible) return i;
    return 0;
}

long NextShownColumn(const LISTDESC* d, long k) noexcept
{
    long n = HdlArrayCount(d->columns);
    for (long i = k + 1; i < n; ++i)
        if (ColumnAt(d, i).visible) return i;
    return n;
}

long ColumnAtEdge(HWND list, const LISTDESC* d, int x, int pane) noexcept
{
    RECT p = ColPaneRect(list, d, pane);
    if (x > p.left - HScrollPos(list, d, pane) + ColumnsTotalWidth(d)) return LastVisibleColumn(d) + 1;
    return ColumnAtX(list, d, x, pane);
}

bool ColumnIsShown(HDLARRAY columns, int16_t id) noexcept
{
    long k = HdlArrayFind(columns, 0, -1, 2, &id);
    LISTCOLENTRY c{};
    return k >= 0 && HdlArrayGet(columns, k, &c) == 0 && c.visible;
}

void FillLastColumn(HWND list, LISTDESC* d) noexcept
{
    RECT client;
    GetClientRect(list, &client);
    int room = client.right - ColumnsTotalWidth(d);
    long k = LastVisibleColumn(d);
    LISTCOLENTRY c{};
    if (room <= 0 || HdlArrayGet(d->columns, k, &c) || !c.visible) return;
    c.width = static_cast<int16_t>(std::min(0x7FFF, c.width + room));
    HdlArraySet(d->columns, k, &c);
}

void ApplySavedLayout(HWND list, LISTDESC* d, int16_t id) noexcept
{
    if (!id || !(GetWindowLongA(list, GWL_STYLE) & LS_SAVELAYOUT)) return;
    HDLARRAY saved = ListLayoutFind(id);
    long n = HdlArrayCount(d->columns);
    if (!saved || !d->columns || HdlArrayCount(saved) != n) return;
    for (long i = 0; i < n; ++i) {
        int16_t own = ColumnAt(d, i).id;
        if (HdlArrayFind(saved, 0, -1, 2, &own) < 0) return;
    }
    HDLARRAY copy = HdlArrayNew(sizeof(LISTCOLENTRY), n);
    if (!copy) return;
    // The saved order, widths and visibility; the resource's flags.
    for (long i = 0; i < n; ++i) {
        LISTCOLENTRY e{};
        HdlArrayGet(saved, i, &e);
        long j = HdlArrayFind(d->columns, 0, -1, 2, &e.id);
        LISTCOLENTRY own = ColumnAt(d, j);
        e.resizable = j < 0 ? 0 : own.resizable;
        e.movable = j < 0 ? 0 : own.movable;
        HdlArraySet(copy, i, &e);
    }
    HdlArrayFree(d->columns);
    d->columns = copy;
}

void SaveLayout(HWND list, const LISTDESC* d) noexcept
{
    if (d->rowHeight && d->columnsId && (GetWindowLongA(list, GWL_STYLE) & LS_SAVELAYOUT))
        ListLayoutStore(d->columnsId, d->columns);
}

} // namespace listwnd

short ListLayoutStore(int16_t columnsId, HDLARRAY columns) noexcept
{
    return ColumnsSet(columnsId, columns);
}

HDLARRAY ListLayoutFind(int16_t columnsId) noexcept
{
    return ColumnsGet(columnsId);
}

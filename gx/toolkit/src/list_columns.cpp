// The columns of a list from its LISTCOL resource, and its LISTHEAD
// header controls.
#include <cstring>

#include "gxtk/ressearch.h"
#include "list_internal.h"

namespace {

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

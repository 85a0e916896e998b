// Drops on an outlook bar: where a point puts an item, the insertion mark,
// the group opened under a resting drag, the paced scrolling and the
// insertion of dropped files and items.
#include <cstring>

#include <shellapi.h>

#include "bars/outlook/outb_internal.h"

using namespace outb;

namespace {

RECT ItemRect(HWND list, int index, int part) noexcept
{
    RECT r{};
    r.left = part;
    SendMessageA(list, LVM_GETITEMRECT, index, reinterpret_cast<LPARAM>(&r));
    return r;
}

int ItemCount(HWND list) noexcept
{
    return static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
}

// The band a mark at index covers, in the list's client coordinates.
RECT MarkBand(HWND list, short index) noexcept
{
    RECT client;
    GetClientRect(list, &client);
    int n = ItemCount(list);
    RECT band{client.left, client.top, client.right, client.top + 5};
    if (index > 0 && index < n) {
        RECT b = ItemRect(list, index, LVIR_SELECTBOUNDS);
        band.top = b.top - 10;
        band.bottom = b.top;
    } else if (index > 0 && index == n) {
        RECT b = ItemRect(list, n - 1, LVIR_BOUNDS);
        band.top = b.bottom - 5;
        band.bottom = b.bottom;
    }
    // The arrowheads reach 4 pixels past the line either way.
    band.bottom += 1;
    return band;
}

void DrawMark(HWND list, short index) noexcept
{
    HDC dc = GetDC(list);
    if (!dc) return;
    RECT client;
    GetClientRect(list, &client);
    int n = ItemCount(list);
    int y = client.top;
    if (index > 0 && index < n)
        y = ItemRect(list, index, LVIR_SELECTBOUNDS).top - 5;
    else if (index > 0 && index == n)
        y = ItemRect(list, n - 1, LVIR_BOUNDS).bottom - 1;
    auto line = [&](int x0, int y0, int x1) {
        MoveToEx(dc, x0, y0, nullptr);
        LineTo(dc, x1, y0);
    };
    int left = client.left, right = client.right;
    line(left, y, right);
    for (int k = 1; k <= 4; ++k) {
        int lengthLeft = 2 * k - 1, lengthRight = 2 * k;
        // Row y - 5 + k above the line, y + 5 - k below it.
        if (index != 0) {
            line(left, y - 5 + k, left + lengthLeft);
            line(right - 1 - lengthRight, y - 5 + k, right - 1);
        }
        if (index != n) {
            line(left, y + 5 - k, left + lengthLeft);
            line(right - 1 - lengthRight, y + 5 - k, right - 1);
        }
    }
    ReleaseDC(list, dc);
}

bool ForeignCommand(const DROPDATA& data) noexcept
{
    if (data.files || data.item.command == 0) return false;
    char mine[kNameSize];
    MainClassName(mine);
    char theirs[kNameSize];
    lstrcpynA(theirs, data.item.className, kNameSize);
    return std::strcmp(mine, theirs) != 0;
}

POINT ToList(HWND bar, HWND list, POINT point) noexcept
{
    MapWindowPoints(bar, list, &point, 1);
    return point;
}

} // namespace

namespace outb {

Spot LocatePoint(HWND bar, POINT p, short* index) noexcept
{
    OUTBSTATE s;
    *index = -1;
    if (GetState(bar, &s) || !s.list || !s.scroll) return Spot::None;
    RECT client;
    GetClientRect(s.list, &client);
    if (p.x < client.left || p.x >= client.right) return Spot::None;
    RECT pane;
    GetClientRect(s.scroll, &pane);
    POINT inPane = p;
    MapWindowPoints(s.list, s.scroll, &inPane, 1);
    if (inPane.y < pane.top) return Spot::ScrollUp;
    if (inPane.y >= pane.bottom) return Spot::ScrollDown;
    int n = ItemCount(s.list);
    if (p.y < client.top) {
        *index = 0;
        return Spot::Insert;
    }
    if (p.y >= client.bottom) {
        *index = static_cast<short>(n);
        return Spot::Insert;
    }
    if (n > 0 && p.y < ItemRect(s.list, 0, LVIR_SELECTBOUNDS).top) {
        *index = 0;
        return Spot::Insert;
    }
    for (int i = 0; i < n; ++i) {
        RECT b = ItemRect(s.list, i, LVIR_SELECTBOUNDS);
        if (PtInRect(&b, p)) {
            *index = static_cast<short>(i);
            return Spot::Item;
        }
        if (p.y >= b.top && p.y < b.bottom) return Spot::None;
        if (i + 1 < n && p.y < ItemRect(s.list, i + 1, LVIR_ICON).top) {
            *index = static_cast<short>(i + 1);
            return Spot::Insert;
        }
    }
    *index = static_cast<short>(n);
    return Spot::Insert;
}

void SetMark(HWND bar, short* mark, short index) noexcept
{
    if (*mark == index) return;
    OUTBSTATE s;
    if (GetState(bar, &s) || !s.list) {
        *mark = index;
        return;
    }
    UpdateWindow(s.list);
    if (*mark >= 0) {
        RECT band = MarkBand(s.list, *mark);
        band.top -= 4;
        InvalidateRect(s.list, &band, TRUE);
        UpdateWindow(s.list);
    }
    *mark = index;
    if (index >= 0) DrawMark(s.list, index);
}

void DragOver(HWND bar, const DROPDATA& data, POINT point, DWORD* effect, short* mark) noexcept
{
    if (data.files) {
        *effect = DROPEFFECT_LINK;
    } else if (ForeignCommand(data)) {
        *effect = DROPEFFECT_NONE;
        return;
    }
    OUTBSTATE s;
    if (GetState(bar, &s)) {
        *effect = DROPEFFECT_NONE;
        return;
    }
    short header = OutbHitHeader(bar, point);
    if (header >= 0) {
        SetMark(bar, mark, -1);
        OutbSetHotItem(bar, -1);
        *effect = DROPEFFECT_NONE;
        if (header != s.current) OutbSelectGroup(bar, header);
        return;
    }
    short index = -1;
    Spot spot = LocatePoint(bar, ToList(bar, s.list, point), &index);
    switch (spot) {
    case Spot::None:
        *effect = DROPEFFECT_NONE;
        OutbSetHotItem(bar, -1);
        SetMark(bar, mark, -1);
        break;
    case Spot::Item:
        *effect = DROPEFFECT_NONE;
        OutbSetHotItem(bar, index);
        SetMark(bar, mark, -1);
        break;
    case Spot::ScrollUp:
    case Spot::ScrollDown: {
        bool down = spot == Spot::ScrollDown;
        *effect = DROPEFFECT_NONE;
        OutbSetHotItem(bar, -1);
        SetMark(bar, mark, -1);
        if (ArrowShown(bar, down)) ScrollStep(bar, down);
        // Paces the scrolling while the pointer rests there.
        Sleep(300);
        break;
    }
    case Spot::Insert:
        OutbSetHotItem(bar, -1);
        SetMark(bar, mark, index);
        break;
    }
}

void DragLeave(HWND bar, short* mark) noexcept
{
    SetMark(bar, mark, -1);
}

void Drop(HWND bar, const DROPDATA& data, POINT point, DWORD* effect, short* mark) noexcept
{
    SetMark(bar, mark, -1);
    OUTBSTATE s;
    if (GetState(bar, &s)) return;
    short index = -1;
    if (LocatePoint(bar, ToList(bar, s.list, point), &index) != Spot::Insert) return;
    if (data.files) {
        UINT count = DragQueryFileA(data.drop, 0xFFFFFFFF, nullptr, 0);
        for (UINT i = 0; i < count; ++i) {
            char path[MAX_PATH] = "";
            DragQueryFileA(data.drop, i, path, sizeof path);
            if (path[0]) OutbInsertShortcut(bar, static_cast<short>(index + i), s.current, path, nullptr);
        }
        return;
    }
    if (ForeignCommand(data)) {
        *effect = DROPEFFECT_NONE;
        return;
    }
    if (data.item.command)
        OutbInsertCommandItem(bar, index, s.current, static_cast<WORD>(data.item.command), data.item.name);
    else
        OutbInsertShortcut(bar, index, s.current, data.item.path, data.item.name);
    if (GetState(bar, &s) == 0) {
        s.dropPosition = index;
        PutState(bar, s);
    }
}

} // namespace outb

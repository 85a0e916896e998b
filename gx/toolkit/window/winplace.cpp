// Window geometry helpers (see winplace.h).
#include "gxtk/window/winplace.h"

#include <cstring>

#include "gxtk/settings/settings.h"
#include "gxtk/window/winstate.h"

void WinGetRectInParent(HWND window, RECT* rect) noexcept
{
    GetWindowRect(window, rect);
    HWND parent = GetParent(window);
    if (parent && !WinIsPopup(window)) MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(rect), 2);
}

DWORD WinGetFrameSize(HWND window) noexcept
{
    RECT w, c;
    GetWindowRect(window, &w);
    GetClientRect(window, &c);
    return MAKELONG((w.right - w.left) - c.right, (w.bottom - w.top) - c.bottom);
}

HWND WinGetLastChild(HWND window) noexcept
{
    HWND first = GetWindow(window, GW_CHILD);
    return first ? GetWindow(first, GW_HWNDLAST) : nullptr;
}

BOOL WinCenter(HWND window, BOOL horizontal, BOOL vertical) noexcept
{
    int baseY = HIWORD(GetDialogBaseUnits());
    int areaW, areaH;
    RECT r;
    if (WinIsPopup(window)) {
        areaW = GetSystemMetrics(SM_CXSCREEN);
        areaH = GetSystemMetrics(SM_CYSCREEN) - 4 * baseY;
        GetWindowRect(window, &r);
    } else {
        RECT pc{};
        GetClientRect(GetParent(window), &pc);
        areaW = pc.right;
        areaH = pc.bottom - 2 * baseY;
        WinGetRectInParent(window, &r);
    }
    int w = r.right - r.left, h = r.bottom - r.top;
    int x = horizontal ? (areaW - w) / 2 : r.left;
    int y = vertical ? (areaH - h) / 2 : r.top;
    if (x > areaW - w) x = areaW - w;
    if (x <= 0) x = 0;
    if (y > areaH - h) y = areaH - h;
    if (y <= 0) y = 0;
    return SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

HGLOBAL MemDuplicate(HGLOBAL block) noexcept
{
    if (!block) return nullptr;
    SIZE_T size = GlobalSize(block);
    if (!size) return nullptr;
    const void* src = GlobalLock(block);
    if (!src) return nullptr;
    HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    void* dst = copy ? GlobalLock(copy) : nullptr;
    if (dst) {
        memcpy(dst, src, size);
        GlobalUnlock(copy);
    } else if (copy) {
        GlobalFree(copy);
        copy = nullptr;
    }
    GlobalUnlock(block);
    return copy;
}

void WinLimitRect(RECT* r, int areaW, int areaH) noexcept
{
    int w = r->right - r->left, h = r->bottom - r->top;
    if (w > areaW) w = areaW;
    if (h > areaH) h = areaH;
    if (w < 5) w = 4;
    if (h < 5) h = 4;
    int x = r->left, y = r->top;
    if (x + w > areaW) x = areaW - w;
    if (y + h > areaH) y = areaH - h;
    if (x < 0) x = 0;
    if (y < 0) y = 0;
    *r = RECT{x, y, x + w, y + h};
}

void WinPlaceRect(int16_t windowId, DWORD style, HWND parent, RECT* r) noexcept
{
    RECT saved;
    if (PlacementGet(windowId, &saved)) {
        int w = r->right - r->left, h = r->bottom - r->top;
        if (style & WS_THICKFRAME)
            *r = saved;
        else
            *r = RECT{saved.left, saved.top, saved.left + w, saved.top + h};
    }
    int areaW = GetSystemMetrics(SM_CXSCREEN), areaH = GetSystemMetrics(SM_CYSCREEN);
    RECT limit = *r;
    if (!(style & WS_POPUP) && parent) {
        RECT pc{};
        GetClientRect(parent, &pc);
        WinLimitRect(&limit, pc.right, pc.bottom);
        // The size is limited by the screen, the position by the desk.
        int w = r->right - r->left, h = r->bottom - r->top;
        RECT size{0, 0, w, h};
        WinLimitRect(&size, areaW, areaH);
        limit = RECT{limit.left, limit.top, limit.left + size.right, limit.top + size.bottom};
        if (limit.left < 0) limit.left = 0;
        if (limit.top < 0) limit.top = 0;
        *r = limit;
        return;
    }
    WinLimitRect(&limit, areaW, areaH);
    *r = limit;
}

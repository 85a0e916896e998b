// Window registry and window state block (see winstate.h).
#include "gxtk/window/winstate.h"

#include <cstring>

#include "gxcore/errcodes.h"
#include "gxtk/base/message.h"
#include "gxtk/base/restext.h"
#include "gxtk/list/list.h"
#include "gxtk/text/numformat.h"
#include "gxtk/toolkit.h"
#include "gxtk/window/winlock.h"
#include "window/wincreate_internal.h"

using namespace GXCore::ErrCodes;

namespace {

struct REGENTRY {
    int16_t id;
    WINPROC proc;
};
HDLARRAY Registry = nullptr;

} // namespace

short WinRegisterProc(int16_t id, WINPROC proc) noexcept
{
    if (HdlArrayFind(Registry, 0, -1, sizeof id, &id) >= 0) return GXERR_NOMEMORY;
    REGENTRY e{id, proc};
    return HdlArrayAppend(&Registry, &e);
}

short WinUnregisterProc(int16_t id) noexcept
{
    long i = HdlArrayFind(Registry, 0, -1, sizeof id, &id);
    if (i < 0) return GXERR_NOMEMORY;
    return HdlArrayDelete(&Registry, i);
}

WINPROC WinGetProc(int16_t id) noexcept
{
    long i = HdlArrayFind(Registry, 0, -1, sizeof id, &id);
    REGENTRY e{};
    if (i < 0 || HdlArrayGet(Registry, i, &e) != 0) return nullptr;
    return e.proc;
}

short WinRegistryInit() noexcept
{
    char name[64];
    if (!WinKindClassName(CTRLKIND_GXDIALOG, name, sizeof name)) return GXERR_NOMEMORY;
    WNDCLASSA wc{};
    if (!GetClassInfoA(GxGetInstance(), name, &wc)) {
        wc.lpfnWndProc = WinGenericProc;
        wc.cbWndExtra = sizeof(LONG_PTR); // the state block's handle
        wc.hInstance = GxGetInstance();
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        wc.lpszClassName = name;
        if (!RegisterClassA(&wc)) return GXERR_NOMEMORY;
    }
    if (!Registry)
        Registry = HdlArrayNewEx(GMEM_DDESHARE | GMEM_ZEROINIT | GMEM_MOVEABLE, sizeof(REGENTRY), 0);
    return Registry ? 0 : GXERR_NOMEMORY;
}

void WinRegistryFree() noexcept
{
    if (Registry) HdlArrayFree(Registry);
    Registry = nullptr;
}

HGLOBAL WinGetStateBlock(HWND window) noexcept
{
    if (!window || !IsWindow(window)) return nullptr;
    if (WinCompareClass(window, CTRLKIND_GXDIALOG) != 0 && WinCompareClass(window, CTRLKIND_PALETTE) != 0)
        return nullptr;
    return reinterpret_cast<HGLOBAL>(GetWindowLongPtrA(window, 0));
}

bool WinReadState(HWND window, WINSTATE* out) noexcept
{
    WinLock<WINSTATE> s(WinGetStateBlock(window));
    if (!s) return false;
    *out = *s.get();
    return true;
}

bool WinWriteState(HWND window, const WINSTATE& in) noexcept
{
    WinLock<WINSTATE> s(WinGetStateBlock(window));
    if (!s) return false;
    *s.get() = in;
    return true;
}

// Any class that keeps a block in long 0, not only the toolkit's windows:
// the controls free theirs on destruction through it.
void WinFreeStateBlock(HWND window) noexcept
{
    if (!window || !IsWindow(window)) return;
    if (auto h = reinterpret_cast<HGLOBAL>(GetWindowLongPtrA(window, 0))) {
        GlobalFree(h);
        SetWindowLongPtrA(window, 0, 0);
    }
}

int16_t WinGetId(HWND window) noexcept
{
    WinLock<WINSTATE> s(WinGetStateBlock(window));
    return s ? s->windowId : 0;
}

int16_t WinGetTemplateId(HWND window) noexcept
{
    WinLock<WINSTATE> s(WinGetStateBlock(window));
    return s ? s->templateId : 0;
}

int16_t WinGetVariantId(HWND window) noexcept
{
    WinLock<WINSTATE> s(WinGetStateBlock(window));
    if (!s) return 0;
    return s->variantId ? s->variantId : s->templateId;
}

void WinSetVariantId(HWND window, int16_t id) noexcept
{
    WinLock<WINSTATE> s(WinGetStateBlock(window));
    if (s) s->variantId = id;
}

void WinSetTrackSize(HWND window, const RECT* t) noexcept
{
    WinLock<WINSTATE> s(WinGetStateBlock(window));
    if (!s || !t) return;
    s->minTrackW = t->left;
    s->minTrackH = t->top;
    s->maxTrackW = t->right;
    s->maxTrackH = t->bottom;
}

void WinGetTrackSize(HWND window, RECT* t) noexcept
{
    WinLock<WINSTATE> s(WinGetStateBlock(window));
    if (!s || !t) return;
    *t = RECT{s->minTrackW, s->minTrackH, s->maxTrackW, s->maxTrackH};
}

void WinComputeTrackSize(HWND window, int16_t listId, RECT* t) noexcept
{
    if (!t) return;
    *t = RECT{0, 0, 0, 0};
    char title[256] = "";
    GetWindowTextA(window, title, sizeof title);
    HDC dc = GetDC(window);
    SIZE sz{};
    GetTextExtentPoint32A(dc, title, lstrlenA(title), &sz);
    ReleaseDC(window, dc);
    t->left = sz.cx + 4 * GetSystemMetrics(SM_CXHSCROLL);
    RECT wr, cr;
    GetWindowRect(window, &wr);
    GetClientRect(window, &cr);
    // A list: as wide as its visible columns, and high enough for its
    // header and two rows below its top in the window.
    HWND list = listId ? GetDlgItem(window, listId) : nullptr;
    LISTDESC d{};
    if (list && WinCompareClass(list, CTRLKIND_LIST) == 0 && ListGetDesc(list, &d) == 0) {
        int columns = 0;
        for (long k = 0, n = ListGetColumnCount(list); k < n; ++k) {
            LISTCOLENTRY c{};
            if (ListGetColumn(list, k, &c) == 0 && c.visible) columns += c.width;
        }
        t->right = (wr.right - wr.left) - cr.right + GetSystemMetrics(SM_CXVSCROLL) +
                   4 * GetSystemMetrics(SM_CXBORDER) + columns;
        RECT lr;
        GetWindowRect(list, &lr);
        MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&lr), 2);
        t->top += lr.top + d.headerHeight + 2 * d.rowHeight;
    }
    t->top += (wr.bottom - wr.top) - cr.bottom + GetSystemMetrics(SM_CYHSCROLL);
    if (t->right && t->right < wr.right - wr.left) t->right = wr.right - wr.left;
}

short WinAllocData(HWND window, uint16_t size, const void* source) noexcept
{
    WinLock<WINSTATE> s(WinGetStateBlock(window));
    if (!s) return GXERR_HANDLE;
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size ? size : 1);
    if (!h) return GXERR_NOMEMORY;
    if (source && size) {
        void* p = GlobalLock(h);
        if (!p) {
            GlobalFree(h);
            return GXERR_NOMEMORY;
        }
        memcpy(p, source, size);
        GlobalUnlock(h);
    }
    s->dataSize = size;
    s->data = h;
    return 0;
}

short WinFreeData(HWND window) noexcept
{
    WinLock<WINSTATE> s(WinGetStateBlock(window));
    if (!s) return GXERR_HANDLE;
    HGLOBAL h = s->data;
    s->data = nullptr;
    s->dataSize = 0;
    if (!h || GlobalFree(h)) return GXERR_HANDLE;
    return 0;
}

void WinFreeCachedData(HWND window) noexcept
{
    WinFreeData(window);
}

short WinSetData(HWND window, const void* source) noexcept
{
    WinLock<WINSTATE> s(WinGetStateBlock(window));
    if (!s || !s->data) return GXERR_HANDLE;
    void* p = GlobalLock(s->data);
    if (!p) return GXERR_HANDLE;
    if (source) memcpy(p, source, s->dataSize);
    GlobalUnlock(s->data);
    return 0;
}

short WinGetData(HWND window, void* destination) noexcept
{
    WinLock<WINSTATE> s(WinGetStateBlock(window));
    if (!s || !s->data) return GXERR_HANDLE;
    if (destination) {
        void* p = GlobalLock(s->data);
        if (!p) return GXERR_HANDLE;
        memcpy(destination, p, s->dataSize);
        GlobalUnlock(s->data);
    }
    return 0;
}

short WinFreeDataIfAny(HWND window) noexcept
{
    if (short rc = WinGetData(window, nullptr)) return rc;
    return WinFreeData(window);
}

HWND WinFindChild(int16_t id, int keyLength, const void* key) noexcept
{
    HWND desk = ModGetDeskWindow();
    if (!desk) return nullptr;
    for (HWND w = GetWindow(desk, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
        if (!IsWindowVisible(w)) continue;
        WinLock<WINSTATE> s(WinGetStateBlock(w));
        if (!s || s->windowId != id) continue;
        if (keyLength > 0 && key) {
            if (!s->data || s->dataSize < keyLength) continue;
            const void* p = GlobalLock(s->data);
            bool same = p && memcmp(p, key, static_cast<size_t>(keyLength)) == 0;
            if (p) GlobalUnlock(s->data);
            if (!same) continue;
        }
        return w;
    }
    return nullptr;
}

HWND WinFindById(int16_t id) noexcept
{
    return WinFindChild(id, 0, nullptr);
}

bool WinKindClassName(int16_t kind, char* name, int size) noexcept
{
    char buf[256] = "";
    ResGetString(static_cast<unsigned short>(kind), buf);
    if (!buf[0]) return false;
    lstrcpynA(name, buf, size);
    return true;
}

short WinCompareClass(HWND window, int16_t kind) noexcept
{
    char want[64], have[64];
    if (!window || !IsWindow(window) || !WinKindClassName(kind, want, sizeof want)) return -1;
    GetClassNameA(window, have, sizeof have);
    return lstrcmpiA(have, want) == 0 ? 0 : 1;
}

bool WinIsPopup(HWND window) noexcept
{
    return window && IsWindow(window) && (GetWindowLongA(window, GWL_STYLE) & WS_POPUP);
}

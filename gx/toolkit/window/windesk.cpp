// Desk window activation and enumeration (see windesk.h).
#include "gxtk/window/windesk.h"

#include "base/toolkitstate.h"
#include "gxtk/bars/palette.h"
#include "gxtk/commands/cmdstate.h"
#include "gxtk/controls/editfmt.h"
#include "gxtk/ids.h"
#include "gxtk/records.h"
#include "gxtk/toolkit.h"
#include "gxtk/window/wincreate.h"
#include "gxtk/window/winstate.h"

namespace {

bool IsDeskWindow(HWND w)
{
    return w && Toolkit.desk && IsWindow(w) && GetParent(w) == Toolkit.desk && !WinIsPopup(w);
}

bool IsPalette(HWND w)
{
    return WinCompareClass(w, CTRLKIND_PALETTE) == 0;
}
} // namespace

HWND WinGetDeskActive() noexcept
{
    HWND w = Toolkit.deskActive;
    return w && IsWindow(w) ? w : nullptr;
}

HWND WinGetActive() noexcept
{
    HWND a = GetActiveWindow();
    if (!a) return nullptr;
    if (WinIsPopup(a) && IsWindowVisible(a) && !IsPalette(a) && a != Toolkit.mainWindow) return a;
    return WinGetDeskActive();
}

HWND WinGetLastPopup() noexcept
{
    HWND main = Toolkit.mainWindow;
    if (!main) return nullptr;
    HWND last = GetLastActivePopup(main);
    if (last && last != main && WinIsPopup(last) && IsWindowVisible(last) && !IsPalette(last)) return last;
    return main;
}

int WinActivate(HWND w) noexcept
{
    if (w && !IsWindow(w)) return 0;
    HWND active = WinGetActive();
    if (active && WinIsPopup(active)) return 0; // a dialog in front keeps the activation
    if (w && WinIsPopup(w)) {
        SetActiveWindow(w);
        return 1;
    }
    if (w && !IsDeskWindow(w)) return 0;
    HWND old = WinGetDeskActive();
    if (old && w && old != w) {
        SendMessageA(old, WM_NCACTIVATE, FALSE, 0);
        SendMessageA(old, WM_ACTIVATE, WA_INACTIVE, 0);
    }
    Toolkit.deskActive = w;
    if (!w) {
        if (Toolkit.mainWindow) SetFocus(Toolkit.mainWindow);
        return 1;
    }
    SetWindowPos(w, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SendMessageA(w, WM_NCACTIVATE, TRUE, 0);
    UpdateWindow(w);
    SendMessageA(w, WM_ACTIVATE, WA_ACTIVE, 0);
    return 1;
}

void WinActivateTop() noexcept
{
    HWND top = nullptr;
    if (Toolkit.desk)
        for (HWND w = GetWindow(Toolkit.desk, GW_CHILD); w && !top; w = GetWindow(w, GW_HWNDNEXT))
            if (IsWindowVisible(w)) top = w;
    if (top) {
        WinActivate(top);
        return;
    }
    if (Toolkit.mainWindow) SetFocus(Toolkit.mainWindow);
    Toolkit.deskActive = nullptr;
    for (UINT c = IDM_LISTADD; c <= IDM_LIST6; ++c) CmdEnable(c, FALSE);
    BarPopSetItems(0, 0);
    if (Toolkit.mainWindow)
        SendMessageA(Toolkit.mainWindow, GXM_ACTIVATED, 0, reinterpret_cast<LPARAM>(Toolkit.mainWindow));
}

HWND WinGetFrame(HWND w) noexcept
{
    for (HWND p = w ? GetParent(w) : nullptr; p; p = GetParent(p)) {
        if (p == Toolkit.mainWindow) return p;
        if (!WinCompareClass(p, CTRLKIND_GXDIALOG) || !WinCompareClass(p, CTRLKIND_SYSDIALOG) ||
            !WinCompareClass(p, CTRLKIND_PALETTE) || !WinCompareClass(p, CTRLKIND_GXBAR))
            return p;
        if (HWND pp = GetParent(p); pp && !WinCompareClass(pp, CTRLKIND_MDICLIENT)) return p;
        if (WinIsPopup(p)) break;
    }
    return nullptr;
}

void WinGetRectInFrame(HWND w, RECT* r) noexcept
{
    GetWindowRect(w, r);
    if (HWND f = WinGetFrame(w)) MapWindowPoints(nullptr, f, reinterpret_cast<POINT*>(r), 2);
}

int WinQueryCloseActive() noexcept
{
    HWND a = WinGetActive();
    if (!a || WinIsPopup(a)) return 1;
    if (!DlgValidateField(0)) return 0;
    return SendMessageA(a, GXM_QUERYCLOSE, 0, 0) == 0 ? 1 : 0;
}

int WinForEachChild(WINENUMPROC proc, void* data) noexcept
{
    HDLARRAY list = HdlArrayNew(sizeof(HWND), 0);
    if (!list) return 0;
    if (Toolkit.desk)
        for (HWND w = GetWindow(Toolkit.desk, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
            HdlArrayAppend(&list, &w);
    if (HWND a = WinGetDeskActive())
        if (HWND f = GetFocus(); f && IsChild(a, f))
            SendMessageA(a, GXM_SETFOCUSCTRL, reinterpret_cast<WPARAM>(f), 0);
    WinActivate(nullptr);
    int result = 1;
    HWND w;
    for (long i = 0, n = HdlArrayCount(list); i < n; ++i) {
        if (HdlArrayGet(list, i, &w) != 0 || !IsWindow(w)) continue;
        if (!proc(w, data)) {
            result = 0;
            break;
        }
    }
    HdlArrayFree(list);
    WinActivateTop();
    return result;
}

namespace {
struct CloseAll {
    int16_t id;
    BOOL ask;
};
int CloseOne(HWND w, void* data)
{
    auto* c = static_cast<CloseAll*>(data);
    if (c->id && WinGetId(w) != c->id) return 1;
    if (!c->ask) {
        WinClose(w);
        return 1;
    }
    SendMessageA(w, WM_COMMAND, IDCANCEL, 0);
    return IsWindow(w) ? 0 : 1;
}
} // namespace

int WinCloseAll(int16_t windowId, BOOL ask) noexcept
{
    CloseAll c{windowId, ask};
    return WinForEachChild(CloseOne, &c);
}

// Creating toolkit windows from templates, opening, modal runs, closing.
#include "gxtk/window/wincreate.h"

#include <cstring>

#include "base/toolkitstate.h"
#include "gxtk/base/message.h"
#include "gxtk/base/ressearch.h"
#include "gxtk/base/restext.h"
#include "gxtk/commands/winlist.h"
#include "gxtk/ids.h"
#include "gxtk/settings/dlgperso.h"
#include "gxtk/settings/settings.h"
#include "gxtk/text/numformat.h"
#include "gxtk/toolkit.h"
#include "gxtk/window/appfilter.h"
#include "gxtk/window/busy.h"
#include "gxtk/window/dlgctrl.h"
#include "gxtk/window/windesk.h"
#include "gxtk/window/winplace.h"
#include "gxtk/window/winstate.h"
#include "window/wincreate_internal.h"

namespace {

// Style bit of a template that makes it a tool window ("Palette").
constexpr DWORD kToolWindowBit = 0x8000;

bool IsDeskChild(HWND w)
{
    return Toolkit.desk && GetParent(w) == Toolkit.desk && !WinIsPopup(w);
}

void InitSystemMenu(HWND w)
{
    HMENU menu = GetSystemMenu(w, FALSE);
    if (!menu) return;
    LONG style = GetWindowLongA(w, GWL_STYLE);
    LONG ex = GetWindowLongA(w, GWL_EXSTYLE);
    if (ex & WS_EX_DLGMODALFRAME) {
        static const UINT drop[] = {SC_RESTORE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE};
        for (UINT c : drop) DeleteMenu(menu, c, MF_BYCOMMAND);
        return;
    }
    if (!IsDeskChild(w)) return;
    char text[256];
    ResGetString(IDS_CLOSEITEM, text);
    ModifyMenuA(menu, SC_CLOSE, MF_BYCOMMAND | MF_STRING, SC_CLOSE, text);
    int n = GetMenuItemCount(menu);
    if (n > 0 && !(GetMenuState(menu, static_cast<UINT>(n - 1), MF_BYPOSITION) & MF_SEPARATOR))
        AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    ResGetString(IDS_CLOSELIST, text);
    AppendMenuA(menu, MF_STRING, IDM_CLOSELIST, text);
    if (!(style & WS_CAPTION)) EnableMenuItem(menu, SC_MOVE, MF_BYCOMMAND | MF_GRAYED);
    if (!(style & WS_THICKFRAME)) EnableMenuItem(menu, SC_SIZE, MF_BYCOMMAND | MF_GRAYED);
    if (!(style & WS_MINIMIZEBOX)) EnableMenuItem(menu, SC_MINIMIZE, MF_BYCOMMAND | MF_GRAYED);
    if (!(style & WS_MAXIMIZEBOX)) EnableMenuItem(menu, SC_MAXIMIZE, MF_BYCOMMAND | MF_GRAYED);
    if (!(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)))
        EnableMenuItem(menu, SC_RESTORE, MF_BYCOMMAND | MF_GRAYED);
}

// Another open, normal desk window with the same id, for the cascade.
HWND FindSameId(HWND self, int16_t id)
{
    for (HWND w = GetWindow(Toolkit.desk, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
        if (w != self && IsWindowVisible(w) && !IsIconic(w) && !IsZoomed(w) && WinGetId(w) == id) return w;
    return nullptr;
}

void CascadeFrom(HWND self, HWND ref)
{
    if (!ref) {
        for (HWND w = GetWindow(Toolkit.desk, GW_CHILD); w && !ref; w = GetWindow(w, GW_HWNDNEXT))
            if (w != self && IsWindowVisible(w)) ref = w;
    }
    if (!ref) return;
    RECT r;
    WinGetRectInParent(ref, &r);
    int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
    SetWindowPos(self, nullptr, r.left + step, r.top + step, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Frees what the creation built when it cannot complete.
void FreeState(WINSTATE& st)
{
    if (st.controls) HdlArrayFree(st.controls);
    if (st.font) DeleteObject(st.font);
    st.controls = nullptr;
    st.font = nullptr;
}

} // namespace

DWORD WinFontBaseUnits(HFONT font) noexcept
{
    if (!font) return static_cast<DWORD>(GetDialogBaseUnits());
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    SIZE sz{};
    GetTextExtentPoint32A(dc, letters, 52, &sz);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return MAKELONG(sz.cx / 52, sz.cy);
}

// WM_CREATE of a toolkit window: state block, controls, WM_INITDIALOG.
LRESULT WinOnCreate(HWND w, const CREATESTRUCTA* cs)
{
    const auto* p = static_cast<const WINCREATEPARAMS*>(cs->lpCreateParams);
    if (!p) return -1;
    HWND focusBefore = GetFocus();
    InitSystemMenu(w);
    bool modalFrame = (GetWindowLongA(w, GWL_EXSTYLE) & WS_EX_DLGMODALFRAME) != 0;
    if (!modalFrame && Toolkit.mainWindow) {
        SendMessageA(w, WM_SETICON, ICON_SMALL, GetClassLongPtrA(Toolkit.mainWindow, GCLP_HICONSM));
        SendMessageA(w, WM_SETICON, ICON_BIG, GetClassLongPtrA(Toolkit.mainWindow, GCLP_HICON));
    }

    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(WINSTATE));
    if (!block) return -1;
    WINSTATE st{};
    if (p->font) {
        st.font = CreateFontIndirectA(p->font);
        if (st.font) SendMessageA(w, WM_SETFONT, reinterpret_cast<WPARAM>(st.font), FALSE);
    }
    st.proc = p->proc;
    st.windowId = p->windowId;
    st.templateId = p->templateId;
    st.controls = HdlArrayNew(sizeof(CTRLENTRY), p->itemCount);
    bool ok = st.controls != nullptr;
    const BYTE* at = static_cast<const BYTE*>(p->firstItem);
    long made = 0;
    for (int i = 0; ok && i < p->itemCount; ++i) {
        TEMPLATEITEM item;
        at = TemplateReadItem(at, &item);
        CTRLENTRY entry;
        bool isDefault = false;
        HWND ctl = CreateTemplateControl(w, item, p->baseX, p->baseY, st.font, &entry, &isDefault);
        // A record list that cannot be made (no columns, no memory) leaves
        // the window without it.
        std::string cls;
        if (!ctl && TemplateItemKind(item, &cls) == CTRLKIND_LIST) continue;
        ok = ctl && HdlArraySet(st.controls, made++, &entry) == 0;
        if (ok && isDefault && !st.defButton) st.defButton = ctl;
    }
    if (ok && made < p->itemCount) ok = HdlArraySetCount(&st.controls, made) == 0;
    if (!ok) {
        FreeState(st);
        GlobalFree(block);
        if (focusBefore && IsWindow(focusBefore)) SetFocus(focusBefore);
        return -1; // the window is destroyed and yields no window
    }
    HWND last = GetWindow(GetWindow(w, GW_CHILD), GW_HWNDLAST);
    st.focus = last ? GetNextDlgTabItem(w, last, FALSE) : nullptr;
    if (auto* s = static_cast<WINSTATE*>(GlobalLock(block))) {
        *s = st;
        GlobalUnlock(block);
    }
    SetWindowLongPtrA(w, 0, reinterpret_cast<LONG_PTR>(block));

    if (IsDeskChild(w) && !SendMessageA(w, GXM_SELFPLACED, 0, 0)) {
        RECT saved;
        HWND same = FindSameId(w, st.windowId);
        if (same || !PlacementGet(st.windowId, &saved)) CascadeFrom(w, same);
    }
    if (HWND active = WinGetActive()) {
        HWND f = GetFocus();
        if (f && IsChild(active, f)) SendMessageA(active, GXM_SETFOCUSCTRL, reinterpret_cast<WPARAM>(f), 0);
    }
    if (HWND f = GetFocus(); f && IsChild(w, f)) SetFocus(w);

    LRESULT answer = SendMessageA(w, WM_INITDIALOG, reinterpret_cast<WPARAM>(st.focus), p->userParam);
    if (answer == 2) {
        WinClose(w);
        if (!IsWindow(w)) {
            if (focusBefore && IsWindow(focusBefore)) SetFocus(focusBefore);
            return -1;
        }
    }
    if (!IsWindow(w)) {
        if (focusBefore && IsWindow(focusBefore)) SetFocus(focusBefore);
        return -1;
    }
    if (answer == 0) {
        HWND f = GetFocus();
        WINSTATE now;
        if (WinReadState(w, &now)) {
            if (f && IsChild(w, f)) now.focus = f;
            WinWriteState(w, now);
            if (WinIsPopup(w) && now.focus) {
                SetFocus(now.focus);
                RECT r;
                GetWindowRect(w, &r);
                SetWindowPos(w, nullptr, 0, 0, r.right - r.left, r.bottom - r.top,
                             SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            }
            if (now.focus) DlgSelectAll(w, static_cast<int16_t>(GetDlgCtrlID(now.focus)));
        }
    }
    WinListAdd(w);
    DlgPersoApply(w, 0, 0, nullptr);
    return 0;
}

HWND WinCreateFromTemplate(HINSTANCE module, int16_t windowId, int16_t templateId, HWND parent, WINPROC proc,
                           LPARAM userParam, BOOL popup) noexcept
{
    BusyCursor(2);
    struct CursorBack {
        ~CursorBack() { BusyCursor(3); }
    } cursorBack;
    DWORD size = 0;
    HGLOBAL res = ResLoadEx(module, RT_DIALOG, static_cast<unsigned short>(templateId), &size);
    const void* tmpl = res ? LockResource(res) : nullptr;
    TEMPLATEHEADER h;
    if (!tmpl || !TemplateReadHeader(tmpl, size, &h)) return nullptr;

    LOGFONTA lf{};
    HFONT measure = nullptr;
    if (h.hasFont) {
        GetObjectA(GetStockObject(SYSTEM_FONT), sizeof lf, &lf);
        lf.lfHeight = -h.pointSize; // the point size is used as a pixel height
        lf.lfWidth = 0;
        lf.lfWeight = FW_NORMAL;
        lstrcpynA(lf.lfFaceName, h.typeface.c_str(), LF_FACESIZE);
        measure = CreateFontIndirectA(&lf);
    }
    DWORD units = WinFontBaseUnits(measure);
    int bx = LOWORD(units), by = HIWORD(units);

    bool tool = (h.style & kToolWindowBit) != 0;
    DWORD ex = h.exStyle | WS_EX_CONTROLPARENT | WS_EX_WINDOWEDGE;
    if (h.style & DS_MODALFRAME) ex |= WS_EX_DLGMODALFRAME;
    if (h.style & DS_SYSMODAL) ex |= WS_EX_TOPMOST;
    if (h.style & DS_CONTEXTHELP) ex |= WS_EX_CONTEXTHELP;
    if (tool) ex |= WS_EX_TOOLWINDOW;
    DWORD style = h.style & ~WS_VISIBLE;
    if (popup || tool)
        style = (style & ~(WS_CHILD | WS_CLIPSIBLINGS)) | WS_POPUP;
    else
        style = (style & ~WS_POPUP) | WS_CHILD | WS_CLIPSIBLINGS;
    // The tool-window bit is the toolkit's, not a window style.
    style &= ~kToolWindowBit;

    RECT r{DluToPixels(h.x, bx, 4), DluToPixels(h.y, by, 8), 0, 0};
    r.right = r.left + DluToPixels(h.cx, bx, 4);
    r.bottom = r.top + DluToPixels(h.cy, by, 8);
    AdjustWindowRectEx(&r, style, FALSE, ex);
    if (!parent && !(style & WS_POPUP)) parent = Toolkit.desk;
    WinPlaceRect(windowId, style, parent, &r);

    WINCREATEPARAMS params{static_cast<int16_t>(h.itemCount), h.firstItem, static_cast<int16_t>(bx),
                           static_cast<int16_t>(by),          windowId,    templateId,
                           h.hasFont ? &lf : nullptr,         proc,        userParam};
    char cls[64];
    HWND w = nullptr;
    if (WinKindClassName(tool ? CTRLKIND_PALETTE : CTRLKIND_GXDIALOG, cls, sizeof cls))
        w = CreateWindowExA(ex, cls, h.title.c_str(), style, r.left, r.top, r.right - r.left,
                            r.bottom - r.top, parent, nullptr, GxGetInstance(), &params);
    if (measure) DeleteObject(measure);
    return w && IsWindow(w) ? w : nullptr;
}

HWND WinCreate(HINSTANCE module, int16_t windowId, int16_t templateId, HWND parent, BOOL show,
               LPARAM userParam) noexcept
{
    HWND w = WinCreateFromTemplate(module, windowId, templateId, parent ? parent : Toolkit.desk,
                                   WinGetProc(templateId), userParam, FALSE);
    if (!w) {
        BusyCursor(0);
        return nullptr;
    }
    // Size-dependent handling runs once with the final size.
    RECT r;
    GetWindowRect(w, &r);
    SetWindowPos(w, nullptr, 0, 0, r.right - r.left, r.bottom - r.top,
                 SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOREDRAW | SWP_NOZORDER);
    if (show && IsWindow(w)) {
        WinActivate(w);
        ShowWindow(w, SW_SHOWNORMAL);
    }
    return IsWindow(w) ? w : nullptr;
}

HWND WinOpen(int16_t windowId, int16_t templateId, LPARAM userParam, int keyLength, BOOL newWindow) noexcept
{
    if (!WinQueryCloseActive()) return nullptr;
    HWND found = WinFindChild(windowId, keyLength, reinterpret_cast<const void*>(userParam));
    if (found) {
        WinActivate(found);
        return found;
    }
    if (!newWindow) {
        if (HWND any = WinFindById(windowId)) {
            WinActivate(any);
            SendMessageA(any, GXM_NEWPARAM, 0, userParam);
            return any;
        }
    }
    return WinCreate(nullptr, windowId, templateId, nullptr, TRUE, userParam);
}

int DlgEndModeless(HWND window, int result) noexcept
{
    WINSTATE st;
    if (!WinReadState(window, &st)) return 0;
    if (HWND owner = GetWindow(window, GW_OWNER)) EnableWindow(owner, TRUE);
    ShowWindow(window, SW_HIDE);
    st.result = result;
    st.ended = 1;
    WinWriteState(window, st);
    return 1;
}

int DlgRunModal(HINSTANCE module, int16_t templateId, HWND owner, WINPROC proc, LPARAM userParam) noexcept
{
    if (!owner) owner = WinGetLastPopup();
    HWND dlg = WinCreateFromTemplate(module, templateId, templateId, owner, proc, userParam, TRUE);
    if (!dlg) return -1;
    WINSTATE st{};
    bool disabled = false;
    if (WinReadState(dlg, &st) && !st.ended) {
        ShowWindow(dlg, SW_SHOW);
        if (owner && IsWindowEnabled(owner)) {
            EnableWindow(owner, FALSE);
            disabled = true;
        }
        MSG msg;
        while (IsWindow(dlg) && WinReadState(dlg, &st) && !st.ended) {
            if (GetMessageA(&msg, nullptr, 0, 0) <= 0) break; // WM_QUIT ends the run and is not posted again
            if (AppPreTranslateMessage(owner, &msg)) continue;
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    // An owner left disabled would keep the program dead to input.
    if (disabled && owner && IsWindow(owner) && !IsWindowEnabled(owner)) EnableWindow(owner, TRUE);
    if (!IsWindow(dlg)) return -1; // destroyed without being ended
    int result = WinReadState(dlg, &st) ? st.result : -1;
    DestroyWindow(dlg);
    return result;
}

void WinClose(HWND window) noexcept
{
    if (!window || !IsWindow(window)) return;
    if (WinIsPopup(window)) {
        if (IsWindowVisible(window))
            DlgEndModeless(window, 0);
        else
            DestroyWindow(window);
    } else if (window == WinGetDeskActive()) {
        SetFocus(window);
        DestroyWindow(window);
        WinActivateTop();
    } else {
        DestroyWindow(window);
    }
    if (Toolkit.deskActive && !IsWindow(Toolkit.deskActive)) {
        Toolkit.deskActive = nullptr;
        if (Toolkit.desk)
            for (HWND w = GetWindow(Toolkit.desk, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
                if (IsWindowVisible(w)) {
                    Toolkit.deskActive = w;
                    break;
                }
    }
}

BOOL WinInitPosition(HWND window) noexcept
{
    RECT saved;
    if (PlacementGet(WinGetId(window), &saved)) return FALSE;
    WinCenter(window, TRUE, TRUE);
    return TRUE;
}

void WinFocusControl(HWND window, HWND control) noexcept
{
    if (control && IsChild(window, control) && !IsWindowEnabled(control))
        control = GetNextDlgTabItem(window, control, FALSE);
    if (control && IsChild(window, control) && IsWindowEnabled(control))
        SetFocus(control);
    else
        SetFocus(window);
    if (!GetFocus() && Toolkit.mainWindow) SetFocus(Toolkit.mainWindow);
}

LRESULT DlgSendCommand(HWND window, int16_t id, int16_t value) noexcept
{
    CMDRECORD rec{0, value};
    return SendMessageA(window, GXM_COMMAND, static_cast<WPARAM>(static_cast<uint16_t>(id)),
                        reinterpret_cast<LPARAM>(&rec));
}

LRESULT DlgSendCommand5(HWND window, int16_t id, int16_t value) noexcept
{
    CMDRECORD rec{5, value};
    return SendMessageA(window, GXM_COMMAND, static_cast<WPARAM>(static_cast<uint16_t>(id)),
                        reinterpret_cast<LPARAM>(&rec));
}

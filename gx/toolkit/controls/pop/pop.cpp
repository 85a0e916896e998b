// "PrePop": the closed pop, its window and block (see pop.h); its item list
// is in popitems.cpp, its record source in popsource.cpp, its opened list
// in popdrop.cpp.
//
// Invariants:
//  1. The block is made on WM_CREATE and freed on WM_DESTROY; window long 0
//     is null outside that span and after a failed create.
//  2. A new pop is an item list, filled from the "POPUP" resource of its
//     control id when there is one.
//  3. An attached pop (POPS_ATTACHED) paints its button only: the edit
//     before it covers the rest and follows its moves and place in the
//     z-order.
#include "gxtk/controls/pop.h"

#include <cstring>

#include "controls/pop/pop_internal.h"
#include "gxcore/errcodes.h"
#include "gxtk/base/procguard.h"
#include "gxtk/base/ressearch.h"
#include "gxtk/controls/controls.h"
#include "gxtk/controls/tooltip.h"
#include "gxtk/draw/draw.h"
#include "gxtk/ids.h"
#include "gxtk/records.h"
#include "gxtk/toolkit.h"
#include "gxtk/window/dlgctrl.h"
#include "gxtk/window/windesk.h"
#include "gxtk/window/winstate.h"

using namespace GXCore::ErrCodes;

namespace {

HGLOBAL BlockOf(HWND pop)
{
    return reinterpret_cast<HGLOBAL>(GetWindowLongPtrA(pop, 0));
}

void TextRect(HWND pop, RECT* r)
{
    GetClientRect(pop, r);
    r->right -= GetSystemMetrics(SM_CXVSCROLL);
    InflateRect(r, -GetSystemMetrics(SM_CXBORDER), -GetSystemMetrics(SM_CYBORDER));
}

void Paint(HWND pop)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(pop, &ps);
    POPBLOCK b{};
    bool haveBlock = PopReadBlock(pop, &b);
    bool enabled = IsWindowEnabled(pop);
    RECT button;
    PopButtonRect(pop, &button);
    UINT state = DFCS_SCROLLCOMBOBOX | (enabled ? 0 : DFCS_INACTIVE);
    DrawFrameControl(dc, &button, DFC_SCROLL, state);
    if (haveBlock && !(GetWindowLongA(pop, GWL_STYLE) & POPS_ATTACHED)) {
        RECT text;
        TextRect(pop, &text);
        bool focused = GetFocus() == pop;
        int saved = SaveDC(dc);
        IntersectClipRect(dc, text.left, text.top, text.right, text.bottom);
        FillRect(dc, &text,
                 GetSysColorBrush(focused   ? COLOR_HIGHLIGHT
                                  : enabled ? COLOR_WINDOW
                                            : COLOR_BTNFACE));
        POPROW row{};
        if (PopIsItemList(b)) {
            POPITEM item{};
            if (b.items && HdlArrayGet(b.items, b.current, &item) == 0) {
                row.image = item.image;
                memcpy(row.text, item.text, kPopTextSize);
            }
        } else {
            row = b.currentRow;
        }
        if (b.font) SelectObject(dc, b.font);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(!enabled  ? COLOR_GRAYTEXT
                                     : focused ? COLOR_HIGHLIGHTTEXT
                                               : COLOR_WINDOWTEXT));
        RECT r = text;
        r.left += GetSystemMetrics(SM_CXBORDER);
        if (enabled)
            DrawBitmapText(nullptr, dc, &r, row.image, 0, row.text, 0);
        else
            DrawBitmapTextDisabled(nullptr, dc, &r, row.image, 0, row.text, 0);
        RestoreDC(dc, saved);
        if (focused) DrawFocusRect(dc, &text);
    }
    EndPaint(pop, &ps);
}

// Moves the attached edit onto the pop less its button.
void PlaceEdit(HWND pop)
{
    POPBLOCK b{};
    if (!PopReadBlock(pop, &b) || !b.edit) return;
    HWND frame = GetParent(pop);
    RECT r;
    GetWindowRect(pop, &r);
    MapWindowPoints(nullptr, frame, reinterpret_cast<POINT*>(&r), 2);
    r.right -= GetSystemMetrics(SM_CXVSCROLL);
    if (GetWindowLongA(pop, GWL_STYLE) & WS_BORDER)
        InflateRect(&r, -GetSystemMetrics(SM_CXBORDER), -GetSystemMetrics(SM_CYBORDER));
    SetWindowPos(b.edit, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

HWND FindAttachedEdit(HWND pop)
{
    for (HWND w = GetWindow(pop, GW_HWNDPREV); w; w = GetWindow(w, GW_HWNDPREV))
        if (WinCompareClass(w, CTRLKIND_SUBEDIT) == 0) return w;
    return nullptr;
}

LRESULT OnCreate(HWND pop)
{
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(POPBLOCK));
    if (!h) return -1;
    SetWindowLongPtrA(pop, 0, reinterpret_cast<LONG_PTR>(h));
    POPBLOCK b{};
    b.base = -1;
    if (GetWindowLongA(pop, GWL_STYLE) & POPS_ATTACHED) b.edit = FindAttachedEdit(pop);
    b.tooltip = TipCreate(pop, 0);
    b.items = HdlArrayNew(sizeof(POPITEM), 0);
    if (!b.items) {
        TipDestroy(b.tooltip);
        GlobalFree(h);
        SetWindowLongPtrA(pop, 0, 0);
        return -1;
    }
    PopWriteBlock(pop, &b);
    PopLoadItems(pop, static_cast<uint16_t>(GetDlgCtrlID(pop)));
    return 0;
}

void OnDestroy(HWND pop)
{
    POPBLOCK b{};
    if (PopReadBlock(pop, &b)) {
        TipDestroy(b.tooltip);
        if (b.items) HdlArrayFree(b.items);
    }
    if (HGLOBAL h = BlockOf(pop)) GlobalFree(h);
    SetWindowLongPtrA(pop, 0, 0);
}

void OnKey(HWND pop, WPARAM key)
{
    HWND frame = WinGetFrame(pop);
    switch (key) {
    case VK_TAB:
        PostMessageA(frame, WM_NEXTDLGCTL, GetKeyState(VK_SHIFT) < 0 ? 1 : 0, 0);
        break;
    case VK_RETURN: {
        LRESULT def = SendMessageA(frame, DM_GETDEFID, 0, 0);
        WORD id = HIWORD(def) == DC_HASDEFID ? LOWORD(def) : IDOK;
        PostMessageA(frame, WM_COMMAND, id, MAKELPARAM(LOWORD(reinterpret_cast<UINT_PTR>(pop)), id));
        break;
    }
    case VK_ESCAPE:
        PostMessageA(frame, WM_COMMAND, IDCANCEL, MAKELPARAM(LOWORD(reinterpret_cast<UINT_PTR>(pop)), 2));
        break;
    case VK_SPACE:
    case VK_F4:
        PopDrop(pop);
        break;
    default:
        break;
    }
}

void NotifyFocus(HWND pop, int16_t code)
{
    if (!IsWindowVisible(pop)) return;
    CMDRECORD rec{code, 0};
    PopNotify(pop, &rec);
}

static LRESULT PrePopProcWork(HWND pop, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_CREATE:
        return OnCreate(pop);
    case WM_DESTROY:
        OnDestroy(pop);
        return 0;
    case WM_PAINT:
        Paint(pop);
        return 0;
    case WM_ERASEBKGND: {
        if (GetWindowLongA(pop, GWL_STYLE) & POPS_ATTACHED) return 1;
        RECT r;
        GetClientRect(pop, &r);
        FillRect(reinterpret_cast<HDC>(wp), &r,
                 GetSysColorBrush(IsWindowEnabled(pop) ? COLOR_WINDOW : COLOR_BTNFACE));
        return 1;
    }
    case WM_GETDLGCODE:
        return DLGC_WANTALLKEYS;
    case WM_KEYDOWN:
        OnKey(pop, wp);
        return 0;
    case WM_LBUTTONDOWN:
        PopDrop(pop);
        return 0;
    case WM_SETFOCUS:
        PopRepaintText(pop);
        NotifyFocus(pop, POPN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        PopRepaintText(pop);
        NotifyFocus(pop, POPN_KILLFOCUS);
        return 0;
    case WM_SETFONT: {
        POPBLOCK b{};
        if (PopReadBlock(pop, &b)) {
            b.font = reinterpret_cast<HFONT>(wp);
            PopWriteBlock(pop, &b);
        }
        if (LOWORD(lp)) PopRepaintText(pop);
        return 0;
    }
    case WM_GETFONT: {
        POPBLOCK b{};
        return PopReadBlock(pop, &b) ? reinterpret_cast<LRESULT>(b.font) : 0;
    }
    case WM_ENABLE:
        InvalidateRect(pop, nullptr, TRUE);
        return 0;
    case WM_MOVE:
    case WM_SIZE:
        if (GetWindowLongA(pop, GWL_STYLE) & POPS_ATTACHED) PlaceEdit(pop);
        break;
    case WM_WINDOWPOSCHANGED: {
        const auto* pos = reinterpret_cast<const WINDOWPOS*>(lp);
        POPBLOCK b{};
        if (!(pos->flags & SWP_NOZORDER) && PopReadBlock(pop, &b) && b.edit) {
            HWND before = GetWindow(pop, GW_HWNDPREV);
            SetWindowPos(b.edit, before ? before : HWND_TOP, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        }
        break;
    }
    case WM_SETCURSOR:
        if (LOWORD(lp) == HTCLIENT && !(GetWindowLongA(pop, GWL_STYLE) & POPS_ATTACHED)) {
            POINT p;
            GetCursorPos(&p);
            ScreenToClient(pop, &p);
            RECT text;
            TextRect(pop, &text);
            HCURSOR cursor = nullptr;
            if (PtInRect(&text, p))
                if (HINSTANCE m = ResFindModule(MAKEINTRESOURCEA(12), IDCUR_TEXT))
                    cursor = LoadCursorA(m, MAKEINTRESOURCEA(IDCUR_TEXT));
            SetCursor(cursor ? cursor : LoadCursor(nullptr, IDC_ARROW));
            return TRUE;
        }
        break;
    case WM_NOTIFY:
        return TipNotify(pop, lp);
    default:
        break;
    }
    return DefWindowProcA(pop, msg, wp, lp);
}

LRESULT CALLBACK PrePopProc(HWND pop, UINT msg, WPARAM wp, LPARAM lp)
{
    return GxProcGuard("PrePopProc", LRESULT(0), [&] { return PrePopProcWork(pop, msg, wp, lp); });
}

} // namespace

// The list window's procedure lives with the drop.
LRESULT CALLBACK PopListProc(HWND w, UINT msg, WPARAM wp, LPARAM lp);

bool PopReadBlock(HWND pop, POPBLOCK* block) noexcept
{
    HGLOBAL h = pop ? BlockOf(pop) : nullptr;
    void* p = h ? GlobalLock(h) : nullptr;
    if (!p) return false;
    memcpy(block, p, sizeof *block);
    GlobalUnlock(h);
    return true;
}

bool PopWriteBlock(HWND pop, const POPBLOCK* block) noexcept
{
    HGLOBAL h = pop ? BlockOf(pop) : nullptr;
    void* p = h ? GlobalLock(h) : nullptr;
    if (!p) return false;
    memcpy(p, block, sizeof *block);
    GlobalUnlock(h);
    return true;
}

void PopButtonRect(HWND pop, RECT* rect) noexcept
{
    GetClientRect(pop, rect);
    rect->left = rect->right - GetSystemMetrics(SM_CXVSCROLL);
}

void PopDrawButton(HWND pop, bool pushed) noexcept
{
    HDC dc = GetDC(pop);
    if (!dc) return;
    RECT r;
    PopButtonRect(pop, &r);
    UINT state = DFCS_SCROLLCOMBOBOX | (pushed ? DFCS_PUSHED | DFCS_FLAT : 0) |
                 (IsWindowEnabled(pop) ? 0 : DFCS_INACTIVE);
    DrawFrameControl(dc, &r, DFC_SCROLL, state);
    ReleaseDC(pop, dc);
}

void PopRepaintText(HWND pop) noexcept
{
    RECT r;
    GetClientRect(pop, &r);
    r.right -= GetSystemMetrics(SM_CXVSCROLL);
    if (GetWindowLongA(pop, GWL_STYLE) & POPS_ATTACHED) {
        HWND frame = GetParent(pop);
        MapWindowPoints(pop, frame, reinterpret_cast<POINT*>(&r), 2);
        InvalidateRect(frame, &r, TRUE);
    } else {
        InvalidateRect(pop, &r, TRUE);
    }
}

LRESULT PopNotify(HWND pop, void* record) noexcept
{
    HWND frame = WinGetFrame(pop);
    if (!frame) frame = GetParent(pop);
    return SendMessageA(frame, GXM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(pop)),
                        reinterpret_cast<LPARAM>(record));
}

short PopRegisterClasses() noexcept
{
    char name[64], listName[64];
    if (!WinKindClassName(CTRLKIND_PREPOP, name, sizeof name) ||
        !WinKindClassName(CTRLKIND_POP, listName, sizeof listName))
        return GXERR_NOMEMORY;
    WNDCLASSA wc{};
    wc.lpfnWndProc = PrePopProc;
    wc.cbWndExtra = sizeof(LONG_PTR);
    wc.hInstance = GxGetInstance();
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = name;
    if (GxRegisterClass(wc)) return GXERR_NOMEMORY;
    wc.style = CS_SAVEBITS;
    wc.lpfnWndProc = PopListProc;
    wc.lpszClassName = listName;
    return GxRegisterClass(wc);
}

void PopUnregisterClasses() noexcept
{
    GxUnregisterKindClass(CTRLKIND_PREPOP);
    GxUnregisterKindClass(CTRLKIND_POP);
}

void PopSetListWidth(HWND pop, int16_t width) noexcept
{
    POPBLOCK b{};
    if (!PopReadBlock(pop, &b)) return;
    b.listWidth = width;
    PopWriteBlock(pop, &b);
}

HWND PopGetEdit(HWND pop) noexcept
{
    POPBLOCK b{};
    return PopReadBlock(pop, &b) ? b.edit : nullptr;
}

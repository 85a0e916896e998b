// "ButtonBmp" (see btnbmp.h). Press tracking waits for input between its
// turns.
#define OEMRESOURCE
#include "gxtk/controls/btnbmp.h"

#include <algorithm>
#include <cstring>

#include <windowsx.h>

#include "gxcore/errcodes.h"
#include "gxtk/base/procguard.h"
#include "gxtk/base/restext.h"
#include "gxtk/controls/controls.h"
#include "gxtk/controls/tooltip.h"
#include "gxtk/draw/draw.h"
#include "gxtk/records.h"
#include "gxtk/toolkit.h"
#include "gxtk/window/windesk.h"
#include "gxtk/window/winstate.h"

using namespace GXCore::ErrCodes;

namespace {

constexpr int kBitmapSlot = 0;
constexpr int kFontSlot = sizeof(LONG_PTR);
constexpr int kTipSlot = 2 * sizeof(LONG_PTR);
constexpr DWORD kClickDelay = 200;

HBITMAP BitmapOf(HWND b)
{
    return reinterpret_cast<HBITMAP>(GetWindowLongPtrA(b, kBitmapSlot));
}
HFONT FontOf(HWND b)
{
    return reinterpret_cast<HFONT>(GetWindowLongPtrA(b, kFontSlot));
}
DWORD Style(HWND b)
{
    return static_cast<DWORD>(GetWindowLongA(b, GWL_STYLE));
}
void SetStyleBit(HWND b, DWORD bit, bool on)
{
    DWORD s = Style(b);
    SetWindowLongA(b, GWL_STYLE, static_cast<LONG>(on ? s | bit : s & ~bit));
}

HWND FrameOf(HWND b)
{
    HWND f = WinGetFrame(b);
    return f ? f : GetParent(b);
}

LRESULT Notify(HWND b, void* record)
{
    return SendMessageA(FrameOf(b), GXM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(b)),
                        reinterpret_cast<LPARAM>(record));
}

void NotifyClick(HWND b, int16_t code, int16_t flags)
{
    BTNCLICKRECORD rec{code, flags};
    Notify(b, &rec);
}

int16_t MouseFlags(WPARAM keys)
{
    int16_t f = 0;
    if (GetKeyState(VK_MENU) < 0) f |= BBF_ALT;
    if (keys & MK_CONTROL) f |= BBF_CONTROL;
    if (keys & MK_SHIFT) f |= BBF_SHIFT;
    return f;
}

// The check-box glyph size and the label rectangle right of it.
void CheckLayout(HWND b, HDC dc, SIZE* glyph, RECT* label)
{
    glyph->cx = glyph->cy = 13;
    HBITMAP boxes = LoadBitmapA(nullptr, MAKEINTRESOURCEA(OBM_CHECKBOXES));
    BITMAP bm{};
    if (boxes && GetObjectA(boxes, sizeof bm, &bm)) {
        glyph->cx = bm.bmWidth / 4;
        glyph->cy = bm.bmHeight / 3;
    }
    if (boxes) DeleteObject(boxes);
    RECT client;
    GetClientRect(b, &client);
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    SIZE size{0, 0};
    BITMAP face{};
    if (HBITMAP bmp = BitmapOf(b); bmp && GetObjectA(bmp, sizeof face, &face)) {
        size = {face.bmWidth, face.bmHeight};
    } else {
        char text[256] = {};
        int n = GetWindowTextA(b, text, sizeof text);
        if (n) GetTextExtentPoint32A(dc, text, n, &size);
    }
    const int border = GetSystemMetrics(SM_CXBORDER);
    label->left = glyph->cx + tm.tmAveCharWidth / 2;
    label->top = (client.bottom - size.cy) / 2;
    label->right = std::min<LONG>(label->left + size.cx, client.right - 2 * border);
    label->bottom = label->top + size.cy;
    if (label->top < 2 * border) label->top = 2 * border;
    if (label->bottom > client.bottom - 2 * border) label->bottom = client.bottom - 2 * border;
}

void DrawGlyph(HWND b, HDC dc, bool pushed)
{
    HBITMAP boxes = LoadBitmapA(nullptr, MAKEINTRESOURCEA(OBM_CHECKBOXES));
    if (!boxes) return;
    BITMAP bm{};
    GetObjectA(boxes, sizeof bm, &bm);
    int w = bm.bmWidth / 4, h = bm.bmHeight / 3;
    int column = (pushed ? 2 : 0) + ((Style(b) & BBS_CHECKED) ? 1 : 0);
    RECT client;
    GetClientRect(b, &client);
    if (HDC mem = CreateCompatibleDC(dc)) {
        HGDIOBJ old = SelectObject(mem, boxes);
        BitBlt(dc, 0, (client.bottom - h) / 2, w, h, mem, column * w, 0, SRCCOPY);
        SelectObject(mem, old);
        DeleteDC(mem);
    }
    DeleteObject(boxes);
}

void DrawFace(HWND b, HDC dc, const RECT& r, bool enabled)
{
    HBITMAP bmp = BitmapOf(b);
    if (bmp) {
        if (!enabled) {
            DrawBitmapDisabled(dc, bmp, &r);
            return;
        }
        COLORREF magenta = RGB(255, 0, 255);
        if (HBITMAP mapped = BitmapMapColors(bmp, 1, &magenta)) {
            DrawBitmapStretched(dc, mapped, &r);
            DeleteObject(mapped);
        }
        return;
    }
    char text[256] = {};
    GetWindowTextA(b, text, sizeof text);
    RECT t = r;
    DrawTextA(dc, text, -1, &t, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
}

void PaintCheck(HWND b, HDC dc, bool enabled)
{
    SIZE glyph;
    RECT label;
    CheckLayout(b, dc, &glyph, &label);
    DrawGlyph(b, dc, false);
    RECT fill = label;
    FillRect(dc, &fill, GetSysColorBrush(COLOR_BTNFACE));
    if (BitmapOf(b)) {
        DrawFace(b, dc, label, enabled);
    } else {
        char text[256] = {};
        GetWindowTextA(b, text, sizeof text);
        DrawTextA(dc, text, -1, &label, DT_SINGLELINE | DT_LEFT | DT_VCENTER | DT_NOPREFIX);
    }
    if (GetFocus() == b) {
        const int border = GetSystemMetrics(SM_CXBORDER);
        InflateRect(&label, 2 * border, 2 * border);
        DrawFocusRect(dc, &label);
    }
}

void PaintPush(HWND b, HDC dc, bool enabled)
{
    RECT r;
    GetClientRect(b, &r);
    const int border = GetSystemMetrics(SM_CXBORDER);
    DWORD s = Style(b);
    if (s & BBS_CHECKED) {
        FrameRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        InflateRect(&r, -border, -border);
    }
    UINT state = DFCS_BUTTONPUSH | ((s & BBS_PRESSED) ? DFCS_PUSHED : 0) | (enabled ? 0 : DFCS_INACTIVE);
    DrawFrameControl(dc, &r, DFC_BUTTON, state);
    RECT inside = r;
    InflateRect(&inside, -2 * border, -2 * border);
    int saved = SaveDC(dc);
    IntersectClipRect(dc, inside.left, inside.top, inside.right, inside.bottom);
    RECT face = r;
    InflateRect(&face, -3 * border, -3 * border);
    if (s & BBS_PRESSED) OffsetRect(&face, border, border);
    DrawFace(b, dc, face, enabled);
    RestoreDC(dc, saved);
    if (GetFocus() == b) {
        RECT f = r;
        InflateRect(&f, -2 * border, -2 * border);
        DrawFocusRect(dc, &f);
    }
}

void Paint(HWND b, HDC dc)
{
    bool enabled = IsWindowEnabled(b);
    if (HFONT f = FontOf(b)) SelectObject(dc, f);
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    switch (BtnGetKind(b)) {
    case 1:
        PaintCheck(b, dc, enabled);
        break;
    case 2: {
        BTNPAINTRECORD rec{BBN_PAINT, dc};
        Notify(b, &rec);
        break;
    }
    default:
        PaintPush(b, dc, enabled);
        break;
    }
}

// Whether the button was held pressed (BtnSetPressed) before a press
// began: press drawing then leaves its look alone.
bool Latched(HWND b)
{
    return (Style(b) & BBS_PRESSED) != 0;
}

// The look of a press in progress. A push button shows it through the
// pressed bit, which it clears again once released unless it was latched.
void DrawPress(HWND b, bool pushed, bool latched)
{
    if (latched) return;
    switch (BtnGetKind(b)) {
    case 1:
        if (HDC dc = GetDC(b)) {
            DrawGlyph(b, dc, pushed);
            ReleaseDC(b, dc);
        }
        break;
    case 2:
        if (HDC dc = GetDC(b)) {
            SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
            SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
            BTNPAINTRECORD rec{pushed ? BBN_PAINTPUSHED : BBN_PAINT, dc};
            Notify(b, &rec);
            ReleaseDC(b, dc);
        }
        break;
    default:
        SetStyleBit(b, BBS_PRESSED, pushed);
        InvalidateRect(b, nullptr, FALSE);
        UpdateWindow(b);
        break;
    }
}

// Waits for the next message of the press loop; false when the capture
// went elsewhere.
bool NextMessage(HWND b, MSG* m)
{
    for (;;) {
        if (GetCapture() != b) return false;
        if (PeekMessageA(m, nullptr, 0, 0, PM_REMOVE)) {
            if (m->message == WM_QUIT) {
                PostQuitMessage(static_cast<int>(m->wParam));
                return false;
            }
            return true;
        }
        MsgWaitForMultipleObjectsEx(0, nullptr, 100, QS_ALLINPUT, 0);
    }
}

void MousePress(HWND b, WPARAM keys, bool doubleClick)
{
    HWND frame = FrameOf(b);
    UpdateWindow(frame);
    int16_t flags = MouseFlags(keys);
    if (Style(b) & BBS_DOWNCLICK) NotifyClick(b, BBN_CLICKED, flags);
    if (!IsWindow(b)) return;
    if (Style(b) & BBS_NOFOCUS)
        SendMessageA(frame, GXM_FOCUSCHANGED, reinterpret_cast<WPARAM>(GetFocus()), 0);
    else
        SetFocus(b);
    const bool latched = Latched(b);
    SetCapture(b);
    bool inside = true;
    DrawPress(b, true, latched);
    MSG m{};
    bool released = false;
    POINT up{};
    while (NextMessage(b, &m)) {
        if (m.message >= WM_KEYFIRST && m.message <= WM_KEYLAST) continue;
        if (m.message == WM_LBUTTONUP && m.hwnd == b) {
            up = {GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam)};
            released = true;
            break;
        }
        if (m.message == WM_MOUSEMOVE && m.hwnd == b) {
            POINT p{GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam)};
            RECT client;
            GetClientRect(b, &client);
            bool now = PtInRect(&client, p) != 0;
            if (now != inside) DrawPress(b, inside = now, latched);
            continue;
        }
        TranslateMessage(&m);
        DispatchMessageA(&m);
        if (!IsWindow(b)) return;
    }
    if (GetCapture() == b) ReleaseCapture();
    if (!IsWindow(b)) return;
    RECT client;
    GetClientRect(b, &client);
    if (!released || !PtInRect(&client, up)) {
        if (inside) DrawPress(b, false, latched);
        return;
    }
    DrawPress(b, false, latched);
    if (BtnGetKind(b) == 1) BtnSetChecked(b, !BtnGetChecked(b));
    NotifyClick(b, BBN_CLICKED, flags);
    if (doubleClick && IsWindow(b)) NotifyClick(b, BBN_DBLCLICKED, flags);
}

void KeyPress(HWND b)
{
    if (Style(b) & BBS_DOWNCLICK) NotifyClick(b, BBN_CLICKED, 0);
    if (!IsWindow(b)) return;
    const bool latched = Latched(b);
    SetCapture(b);
    DrawPress(b, true, latched);
    MSG m{};
    bool click = false;
    while (NextMessage(b, &m)) {
        if (m.message == WM_KEYUP || m.message == WM_SYSKEYUP) {
            click = m.message == WM_KEYUP && (m.wParam == VK_SPACE || m.wParam == VK_RETURN);
            break;
        }
        if ((m.message >= WM_KEYFIRST && m.message <= WM_KEYLAST) ||
            (m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST))
            continue;
        DispatchMessageA(&m);
        if (!IsWindow(b)) return;
    }
    DrawPress(b, false, latched);
    if (GetCapture() == b) ReleaseCapture();
    if (!click) return;
    if (BtnGetKind(b) == 1) BtnSetChecked(b, !BtnGetChecked(b));
    NotifyClick(b, BBN_CLICKED, GetKeyState(VK_MENU) < 0 ? BBF_ALT : 0);
}

static LRESULT ButtonProcWork(HWND b, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_CREATE: {
        auto id = static_cast<UINT>(GetDlgCtrlID(b));
        HANDLE bmp = ResLoadImage(nullptr, id, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION);
        SetWindowLongPtrA(b, kBitmapSlot, reinterpret_cast<LONG_PTR>(bmp));
        if (BtnGetKind(b) == 0)
            SetWindowLongPtrA(b, kTipSlot, reinterpret_cast<LONG_PTR>(TipCreate(b, WS_EX_TOOLWINDOW)));
        return 0;
    }
    case WM_DESTROY:
        TipDestroy(reinterpret_cast<HWND>(GetWindowLongPtrA(b, kTipSlot)));
        if (HBITMAP bmp = BitmapOf(b)) DeleteObject(bmp);
        SetWindowLongPtrA(b, kTipSlot, 0);
        SetWindowLongPtrA(b, kBitmapSlot, 0);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(b, &ps);
        Paint(b, dc);
        EndPaint(b, &ps);
        return 0;
    }
    case WM_GETDLGCODE:
        return DLGC_WANTALLKEYS;
    case WM_KEYDOWN:
        switch (wp) {
        case VK_TAB:
            PostMessageA(FrameOf(b), WM_NEXTDLGCTL, GetKeyState(VK_SHIFT) < 0 ? 1 : 0, 0);
            return 0;
        case VK_RETURN:
        case VK_SPACE:
            if (!(lp & 0x40000000)) KeyPress(b); // not a repeat
            return 0;
        case VK_ESCAPE:
            PostMessageA(FrameOf(b), WM_COMMAND, IDCANCEL,
                         MAKELPARAM(LOWORD(reinterpret_cast<UINT_PTR>(b)), 2));
            return 0;
        default:
            return 0;
        }
    case WM_LBUTTONDOWN:
        MousePress(b, wp, false);
        return 0;
    case WM_LBUTTONDBLCLK:
        MousePress(b, wp, true);
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        if (IsWindowVisible(b)) {
            InvalidateRect(b, nullptr, TRUE);
            UpdateWindow(b);
            NotifyClick(b, msg == WM_SETFOCUS ? BBN_SETFOCUS : BBN_KILLFOCUS, 0);
        }
        return 0;
    case WM_ENABLE:
        InvalidateRect(b, nullptr, TRUE);
        return 0;
    case WM_SETFONT:
        SetWindowLongPtrA(b, kFontSlot, static_cast<LONG_PTR>(wp));
        if (LOWORD(lp)) InvalidateRect(b, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(FontOf(b));
    case WM_NOTIFY:
        return TipNotify(b, lp);
    default:
        break;
    }
    return DefWindowProcA(b, msg, wp, lp);
}

LRESULT CALLBACK ButtonProc(HWND b, UINT msg, WPARAM wp, LPARAM lp)
{
    return GxProcGuard("ButtonProc", LRESULT(0), [&] { return ButtonProcWork(b, msg, wp, lp); });
}

} // namespace

short BtnBmpRegisterClass() noexcept
{
    char name[64];
    if (!WinKindClassName(CTRLKIND_BUTTONBMP, name, sizeof name)) return GXERR_NOMEMORY;
    WNDCLASSA wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = ButtonProc;
    wc.cbWndExtra = 3 * sizeof(LONG_PTR);
    wc.hInstance = GxGetInstance();
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = name;
    return GxRegisterClass(wc);
}

void BtnBmpUnregisterClass() noexcept
{
    GxUnregisterKindClass(CTRLKIND_BUTTONBMP);
}

int BtnGetKind(HWND button) noexcept
{
    DWORD s = Style(button);
    return (s & BBS_CHECKBOX) ? 1 : (s & BBS_OWNERDRAW) ? 2 : 0;
}

BOOL BtnGetChecked(HWND button) noexcept
{
    return (Style(button) & BBS_CHECKED) ? TRUE : FALSE;
}

void BtnSetChecked(HWND button, BOOL on) noexcept
{
    if (!on == !BtnGetChecked(button)) return;
    SetStyleBit(button, BBS_CHECKED, on != FALSE);
    switch (BtnGetKind(button)) {
    case 1:
        if (HDC dc = GetDC(button)) {
            DrawGlyph(button, dc, false);
            ReleaseDC(button, dc);
        }
        break;
    case 2:
        InvalidateRect(button, nullptr, TRUE);
        UpdateWindow(button);
        break;
    default:
        InvalidateRect(button, nullptr, FALSE);
        UpdateWindow(button);
        break;
    }
}

BOOL BtnGetPressed(HWND button) noexcept
{
    return (Style(button) & BBS_PRESSED) ? TRUE : FALSE;
}

void BtnSetPressed(HWND button, BOOL on) noexcept
{
    if (!on == !BtnGetPressed(button)) return;
    SetStyleBit(button, BBS_PRESSED, on != FALSE);
    InvalidateRect(button, nullptr, FALSE);
    UpdateWindow(button);
}

void BtnClick(HWND button) noexcept
{
    if (!button || !IsWindowEnabled(button)) return;
    UpdateWindow(FrameOf(button));
    if (!Latched(button)) {
        DrawPress(button, true, false);
        Sleep(kClickDelay);
        DrawPress(button, false, false);
    }
    NotifyClick(button, BBN_CLICKED, 0);
}

void BtnSetImage(HWND button, WORD bitmapId) noexcept
{
    if (BtnGetKind(button) != 0) return;
    HANDLE bmp = ResLoadImage(nullptr, bitmapId, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION);
    if (HBITMAP old = BitmapOf(button)) DeleteObject(old);
    SetWindowLongPtrA(button, kBitmapSlot, reinterpret_cast<LONG_PTR>(bmp));
    InvalidateRect(button, nullptr, TRUE);
    UpdateWindow(button);
}

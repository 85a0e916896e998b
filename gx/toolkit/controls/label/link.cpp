// "GxLink" and "ExtStatic" (see link.h).
#include "gxtk/controls/link.h"

#include <cstring>

#include <windowsx.h>

#include "gxcore/errcodes.h"
#include "gxtk/base/procguard.h"
#include "gxtk/base/restext.h"
#include "gxtk/controls/controls.h"
#include "gxtk/draw/draw.h"
#include "gxtk/files/net.h"
#include "gxtk/ids.h"
#include "gxtk/messages.h"
#include "gxtk/records.h"
#include "gxtk/toolkit.h"
#include "gxtk/window/windesk.h"
#include "gxtk/window/winstate.h"

using namespace GXCore::ErrCodes;

namespace {

constexpr COLORREF kBlue = 0xFF0000, kPurple = 0x800080, kRed = 0x0000FF;

HGLOBAL BlockOf(HWND link)
{
    return reinterpret_cast<HGLOBAL>(GetWindowLongPtrA(link, 0));
}

bool Read(HWND link, LINKSTATE* s)
{
    HGLOBAL h = BlockOf(link);
    void* p = h ? GlobalLock(h) : nullptr;
    if (!p) return false;
    memcpy(s, p, sizeof *s);
    GlobalUnlock(h);
    return true;
}

void Write(HWND link, const LINKSTATE& s)
{
    HGLOBAL h = BlockOf(link);
    if (void* p = h ? GlobalLock(h) : nullptr) {
        memcpy(p, &s, sizeof s);
        GlobalUnlock(h);
    }
}

HWND FrameOf(HWND w)
{
    HWND f = WinGetFrame(w);
    return f ? f : GetParent(w);
}

bool IsWeb(HWND link)
{
    return (GetWindowLongA(link, GWL_STYLE) & LKS_WEB) != 0;
}

// A web link without connection is plain text.
bool Usable(HWND link)
{
    return !IsWeb(link) || NetCheckConnection() == 1;
}

// The shown text: without "&", cut with "..." to the width.
void ShownText(HWND link, HDC dc, char* text, int size)
{
    char raw[256] = {};
    GetWindowTextA(link, raw, sizeof raw);
    int k = 0;
    for (const char* p = raw; *p && k < size - 3; ++p)
        if (*p != '&') text[k++] = *p;
    text[k] = 0;
    RECT client;
    GetClientRect(link, &client);
    TextFitEllipsis(dc, text, client.right - 1);
}

void TextRect(HWND link, HDC dc, char* text, int size, RECT* r)
{
    ShownText(link, dc, text, size);
    *r = RECT{0, 0, 0, 0};
    GetClientRect(link, r);
    r->bottom = r->top;
    r->right = r->left;
    DrawTextA(dc, text, -1, r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    OffsetRect(r, 1, 0);
}

// Runs fn with a device context holding the link's font.
template <class F> void WithDC(HWND link, F&& fn)
{
    HDC dc = GetDC(link);
    if (!dc) return;
    LINKSTATE s{};
    Read(link, &s);
    HGDIOBJ old = s.font ? SelectObject(dc, s.font) : nullptr;
    fn(dc, s);
    if (old) SelectObject(dc, old);
    ReleaseDC(link, dc);
}

void Draw(HWND link, HDC dc, bool pressed, bool painting)
{
    LINKSTATE s{};
    Read(link, &s);
    if (s.font) SelectObject(dc, s.font);
    SetBkMode(dc, TRANSPARENT);
    bool enabled = IsWindowEnabled(link);
    bool usable = Usable(link);
    COLORREF color = !enabled    ? GetSysColor(COLOR_GRAYTEXT)
                     : !usable   ? GetSysColor(COLOR_WINDOWTEXT)
                     : pressed   ? kRed
                     : s.visited ? kPurple
                                 : kBlue;
    char text[260];
    RECT r;
    TextRect(link, dc, text, sizeof text, &r);
    if (!painting) {
        RECT erase = r;
        FillRect(dc, &erase, GetSysColorBrush(COLOR_BTNFACE));
    }
    SetTextColor(dc, color);
    HBRUSH brush = CreateSolidBrush(color);
    DrawStateA(dc, brush, nullptr, reinterpret_cast<LPARAM>(text), 0, r.left, r.top, r.right - r.left,
               r.bottom - r.top, DST_PREFIXTEXT | (enabled ? 0 : DSS_DISABLED));
    if (brush) DeleteObject(brush);
    if (enabled && usable) {
        TEXTMETRICA tm{};
        GetTextMetricsA(dc, &tm);
        COLORREF line = pressed                                                                  ? kRed
                        : (!s.visited || (GetWindowLongA(link, GWL_STYLE) & LKS_PLAINUNDERLINE)) ? kBlue
                                                                                                 : kPurple;
        HPEN pen = CreatePen(PS_SOLID, 1, line);
        HGDIOBJ old = SelectObject(dc, pen);
        int y = r.top + tm.tmAscent + 1;
        MoveToEx(dc, r.left, y, nullptr);
        LineTo(dc, r.right, y);
        SelectObject(dc, old);
        DeleteObject(pen);
    }
    if (painting && GetFocus() == link) {
        RECT f = r;
        InflateRect(&f, 1, 0);
        f.bottom += 1;
        DrawFocusRect(dc, &f);
    }
}

void DrawNow(HWND link, bool pressed)
{
    if (HDC dc = GetDC(link)) {
        Draw(link, dc, pressed, false);
        ReleaseDC(link, dc);
    }
}

void Activate(HWND link, int16_t flags)
{
    if (IsWeb(link)) {
        char url[kLinkUrlSize];
        LinkGetUrl(link, url);
        if (NetOpenUrl(url) == 0) LinkSetState(link, 1);
        return;
    }
    LINKCLICKRECORD rec{0, flags};
    LRESULT answer = SendMessageA(FrameOf(link), GXM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(link)),
                                  reinterpret_cast<LPARAM>(&rec));
    if (answer && IsWindow(link)) LinkSetState(link, 1);
}

void Track(HWND link, WPARAM keys)
{
    SetFocus(link);
    UpdateWindow(link);
    SetCapture(link);
    bool pressed = true;
    DrawNow(link, true);
    MSG m{};
    bool up = false;
    POINT at{};
    WPARAM upKeys = keys;
    for (;;) {
        if (GetCapture() != link) break;
        if (!PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            MsgWaitForMultipleObjectsEx(0, nullptr, 100, QS_ALLINPUT, 0);
            continue;
        }
        if (m.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(m.wParam));
            break;
        }
        if (m.message == WM_LBUTTONUP) {
            up = true;
            at = {GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam)};
            if (m.hwnd != link) MapWindowPoints(m.hwnd, link, &at, 1);
            upKeys = m.wParam;
            break;
        }
        if (m.message == WM_MOUSEMOVE) {
            POINT p{GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam)};
            if (m.hwnd != link) MapWindowPoints(m.hwnd, link, &p, 1);
            bool on = LinkHitText(link, p);
            if (on != pressed) DrawNow(link, pressed = on);
            continue;
        }
        TranslateMessage(&m);
        DispatchMessageA(&m);
        if (!IsWindow(link)) return;
    }
    (void)upKeys;
    if (GetCapture() == link) ReleaseCapture();
    if (pressed) DrawNow(link, false);
    if (!up || !LinkHitText(link, at)) return;
    int16_t flags = 0;
    if (keys & MK_CONTROL) flags |= 0x2000;
    if (keys & MK_SHIFT) flags |= 0x4000;
    if (GetKeyState(VK_MENU) < 0) flags |= 0x1000;
    Activate(link, flags);
}

static LRESULT LinkProcWork(HWND link, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_CREATE: {
        HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(LINKSTATE));
        if (!h) return -1;
        SetWindowLongPtrA(link, 0, reinterpret_cast<LONG_PTR>(h));
        const auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lp);
        LINKSTATE s{};
        char caption[256] = {};
        if (cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) {
            LinkSplitText(cs->lpszName, caption, sizeof caption, s.url);
            DefWindowProcA(link, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(caption));
        }
        Write(link, s);
        return 0;
    }
    case WM_DESTROY:
        if (HGLOBAL h = BlockOf(link)) GlobalFree(h);
        SetWindowLongPtrA(link, 0, 0);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(link, &ps);
        Draw(link, dc, false, true);
        EndPaint(link, &ps);
        return 1;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        InvalidateRect(link, nullptr, TRUE);
        return 0;
    case WM_ENABLE:
        InvalidateRect(link, nullptr, TRUE);
        UpdateWindow(link);
        return 1;
    case WM_SETTEXT:
        DefWindowProcA(link, msg, wp, lp);
        InvalidateRect(link, nullptr, TRUE);
        UpdateWindow(link);
        return 0;
    case WM_SETFONT: {
        LINKSTATE s{};
        if (Read(link, &s)) {
            s.font = reinterpret_cast<HFONT>(wp);
            Write(link, s);
        }
        if (LOWORD(lp)) InvalidateRect(link, nullptr, TRUE);
        return 0;
    }
    case WM_GETFONT: {
        LINKSTATE s{};
        return Read(link, &s) ? reinterpret_cast<LRESULT>(s.font) : 0;
    }
    case WM_NCHITTEST: {
        POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        ScreenToClient(link, &p);
        return LinkHitText(link, p) ? HTCLIENT : HTNOWHERE;
    }
    case WM_SETCURSOR:
        if (LOWORD(lp) == HTCLIENT) {
            HCURSOR c = ResLoadCursor(nullptr, IDCUR_LINK);
            SetCursor(c ? c : LoadCursor(nullptr, IDC_HAND));
            return 1;
        }
        break;
    case WM_GETDLGCODE:
        return DLGC_WANTALLKEYS;
    case WM_KEYDOWN:
        switch (wp) {
        case VK_TAB:
            PostMessageA(FrameOf(link), WM_NEXTDLGCTL, GetKeyState(VK_SHIFT) < 0 ? 1 : 0, 0);
            break;
        case VK_RETURN:
        case VK_SPACE:
            if (Usable(link)) Activate(link, GetKeyState(VK_MENU) < 0 ? 0x1000 : 0);
            break;
        case VK_ESCAPE:
            PostMessageA(FrameOf(link), WM_COMMAND, IDCANCEL,
                         MAKELPARAM(LOWORD(reinterpret_cast<UINT_PTR>(link)), 2));
            break;
        default:
            break;
        }
        return 1;
    case WM_LBUTTONDOWN:
        if (Usable(link)) Track(link, wp);
        return 1;
    default:
        break;
    }
    return DefWindowProcA(link, msg, wp, lp);
}

LRESULT CALLBACK LinkProc(HWND link, UINT msg, WPARAM wp, LPARAM lp)
{
    return GxProcGuard("LinkProc", LRESULT(0), [&] { return LinkProcWork(link, msg, wp, lp); });
}

static LRESULT ImageProcWork(HWND label, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_CREATE: {
        const auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lp);
        long id = 0;
        if (cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) id = strtol(cs->lpszName, nullptr, 10);
        SetWindowWord(label, 0, static_cast<WORD>(id));
        return 0;
    }
    case WM_ENABLE:
        InvalidateRect(label, nullptr, TRUE);
        return 0;
    case WM_ERASEBKGND:
        if (GetWindowLongA(label, GWL_STYLE) & XSS_NOERASE) return 1;
        break;
    case WM_NCHITTEST:
        return HTTRANSPARENT;
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(label, &ps);
        bool enabled = IsWindowEnabled(label);
        SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
        SetTextColor(dc, GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
        WORD id = GetWindowWord(label, 0);
        if (id) {
            auto bmp =
                static_cast<HBITMAP>(ResLoadImage(nullptr, id, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
            COLORREF magenta = RGB(255, 0, 255);
            HBITMAP mapped = bmp ? BitmapMapColors(bmp, 1, &magenta) : nullptr;
            if (mapped) {
                BITMAP bm{};
                GetObjectA(mapped, sizeof bm, &bm);
                RECT r{0, 0, bm.bmWidth, bm.bmHeight};
                if (enabled)
                    DrawBitmapAt(dc, mapped, 0, 0);
                else
                    DrawBitmapDisabled(dc, bmp, &r);
                DeleteObject(mapped);
            }
            if (bmp) DeleteObject(bmp);
        }
        IMAGEPAINTRECORD rec{XSN_PAINT, dc};
        SendMessageA(FrameOf(label), GXM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(label)),
                     reinterpret_cast<LPARAM>(&rec));
        EndPaint(label, &ps);
        return 1;
    }
    default:
        break;
    }
    return DefWindowProcA(label, msg, wp, lp);
}

LRESULT CALLBACK ImageProc(HWND label, UINT msg, WPARAM wp, LPARAM lp)
{
    return GxProcGuard("ImageProc", LRESULT(0), [&] { return ImageProcWork(label, msg, wp, lp); });
}

short Register(int16_t kind, WNDPROC proc, int extra)
{
    char name[64];
    if (!WinKindClassName(kind, name, sizeof name)) return GXERR_NOMEMORY;
    WNDCLASSA wc{};
    wc.lpfnWndProc = proc;
    wc.cbWndExtra = extra;
    wc.hInstance = GxGetInstance();
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = name;
    return GxRegisterClass(wc);
}

} // namespace

short LinkRegisterClasses() noexcept
{
    short code = Register(CTRLKIND_GXLINK, LinkProc, sizeof(LONG_PTR));
    if (!code) code = Register(CTRLKIND_EXTSTATIC, ImageProc, sizeof(WORD));
    return code;
}

void LinkUnregisterClasses() noexcept
{
    GxUnregisterKindClass(CTRLKIND_GXLINK);
    GxUnregisterKindClass(CTRLKIND_EXTSTATIC);
}

void LinkSplitText(const char* text, char* caption, int captionSize, char* url256) noexcept
{
    const char* caret = strchr(text, '^');
    size_t n = caret ? static_cast<size_t>(caret - text) : strlen(text);
    if (n > static_cast<size_t>(captionSize - 1)) n = static_cast<size_t>(captionSize - 1);
    memcpy(caption, text, n);
    caption[n] = 0;
    url256[0] = 0;
    if (caret) {
        strncpy(url256, caret + 1, kLinkUrlSize - 1);
        url256[kLinkUrlSize - 1] = 0;
    }
}

void LinkSetState(HWND link, int32_t visited) noexcept
{
    LINKSTATE s{};
    if (!Read(link, &s) || s.visited == visited) return;
    s.visited = visited;
    Write(link, s);
    InvalidateRect(link, nullptr, FALSE);
}

int32_t LinkGetState(HWND link) noexcept
{
    LINKSTATE s{};
    return Read(link, &s) ? s.visited : 0;
}

void LinkGetUrl(HWND link, char* out256) noexcept
{
    LINKSTATE s{};
    out256[0] = 0;
    if (Read(link, &s)) memcpy(out256, s.url, kLinkUrlSize);
}

bool LinkHitText(HWND link, POINT p) noexcept
{
    if (!Usable(link)) return false;
    bool hit = false;
    WithDC(link, [&](HDC dc, const LINKSTATE&) {
        char text[260];
        RECT r;
        TextRect(link, dc, text, sizeof text, &r);
        hit = PtInRect(&r, p) != 0;
    });
    return hit;
}

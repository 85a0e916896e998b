// "GxPict" (see pict.h).
#include "gxtk/controls/pict.h"

#include <algorithm>
#include <cstring>

#include <ole2.h>
#include <olectl.h>
#include <shellapi.h>

#include "gxcore/errcodes.h"
#include "gxtk/base/message.h"
#include "gxtk/base/procguard.h"
#include "gxtk/controls/controls.h"
#include "gxtk/ids.h"
#include "gxtk/messages.h"
#include "gxtk/toolkit.h"
#include "gxtk/window/dlgctrl.h"
#include "gxtk/window/windesk.h"
#include "gxtk/window/winstate.h"
#include "vodex/files/vxfile.h"

using namespace GXCore::ErrCodes;

namespace {

struct PICTSTATE {
    char path[MAX_PATH];
    DWORD flags; // WS_HSCROLL, WS_VSCROLL: scrolling allowed
    IPicture* picture;
    short paletteUpdates;
};

HGLOBAL BlockOf(HWND w)
{
    return reinterpret_cast<HGLOBAL>(GetWindowLongPtrA(w, 0));
}

bool Read(HWND w, PICTSTATE* s)
{
    HGLOBAL h = BlockOf(w);
    void* p = h ? GlobalLock(h) : nullptr;
    if (!p) return false;
    memcpy(s, p, sizeof *s);
    GlobalUnlock(h);
    return true;
}

void Write(HWND w, const PICTSTATE& s)
{
    HGLOBAL h = BlockOf(w);
    if (void* p = h ? GlobalLock(h) : nullptr) {
        memcpy(p, &s, sizeof s);
        GlobalUnlock(h);
    }
}

DWORD ShownBars(HWND w)
{
    return static_cast<DWORD>(GetWindowLongA(w, GWL_STYLE)) & (WS_HSCROLL | WS_VSCROLL);
}

SIZE PixelSize(IPicture* picture)
{
    OLE_XSIZE_HIMETRIC w = 0;
    OLE_YSIZE_HIMETRIC h = 0;
    picture->get_Width(&w);
    picture->get_Height(&h);
    HDC screen = GetDC(nullptr);
    SIZE s{MulDiv(w, GetDeviceCaps(screen, LOGPIXELSX), 2540),
           MulDiv(h, GetDeviceCaps(screen, LOGPIXELSY), 2540)};
    ReleaseDC(nullptr, screen);
    return s;
}

// The picture's size, and the bars it needs.
SIZE Measure(HWND w, const PICTSTATE& s, bool* needH, bool* needV)
{
    RECT client;
    GetClientRect(w, &client);
    DWORD shown = ShownBars(w);
    SIZE full{client.right, client.bottom};
    if (shown & WS_HSCROLL) full.cy += GetSystemMetrics(SM_CYHSCROLL);
    if (shown & WS_VSCROLL) full.cx += GetSystemMetrics(SM_CXVSCROLL);
    SIZE picture = PixelSize(s.picture);
    PictNeededBars(picture, full, (s.flags & WS_HSCROLL) != 0, (s.flags & WS_VSCROLL) != 0, needH, needV);
    return picture;
}

void SetBar(HWND w, int bar, int pictureSize, int clientSize)
{
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
    int maximum = 0, page = 0;
    PictScrollRange(pictureSize, clientSize, &maximum, &page);
    si.nMax = maximum;
    si.nPage = static_cast<UINT>(page);
    SetScrollInfo(w, bar, &si, TRUE);
}

void Layout(HWND w)
{
    PICTSTATE s{};
    if (!Read(w, &s) || !s.picture) {
        ShowScrollBar(w, SB_BOTH, FALSE);
        InvalidateRect(w, nullptr, TRUE);
        return;
    }
    bool needH = false, needV = false;
    SIZE picture = Measure(w, s, &needH, &needV);
    ShowScrollBar(w, SB_HORZ, needH);
    ShowScrollBar(w, SB_VERT, needV);
    RECT client;
    GetClientRect(w, &client);
    if (needH) SetBar(w, SB_HORZ, picture.cx, client.right);
    if (needV) SetBar(w, SB_VERT, picture.cy, client.bottom);
    InvalidateRect(w, nullptr, TRUE);
}

void Release(PICTSTATE& s)
{
    if (s.picture) s.picture->Release();
    s.picture = nullptr;
}

// Leaves no picture on any failure.
void LoadFile(HWND w, PICTSTATE& s)
{
    Release(s);
    DWORD size = 0;
    HANDLE file = nullptr;
    if (FileGetSize(s.path, &size) != 0 || size == 0) return;
    if (FileOpen(s.path, &file, 2) != 0) return;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    void* p = block ? GlobalLock(block) : nullptr;
    DWORD read = 0;
    bool ok = p && FileRead(file, p, size, &read) == 0 && read == size;
    if (p) GlobalUnlock(block);
    FileClose(file);
    IStream* stream = nullptr;
    if (!ok || FAILED(CreateStreamOnHGlobal(block, TRUE, &stream))) {
        if (block) GlobalFree(block);
        return;
    }
    void* picture = nullptr;
    if (SUCCEEDED(OleLoadPicture(stream, static_cast<LONG>(size), FALSE, IID_IPicture, &picture)))
        s.picture = static_cast<IPicture*>(picture);
    stream->Release();
    InvalidateRect(w, nullptr, TRUE);
}

// The offset shown for a bar (0 when it is hidden).
int Offset(HWND w, int bar, int pictureSize, int clientSize)
{
    DWORD style = bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
    if (!(ShownBars(w) & style)) return 0;
    return PictOffset(GetScrollPos(w, bar), pictureSize, clientSize);
}

void Paint(HWND w)
{
    PAINTSTRUCT ps;
    PICTSTATE s{};
    Read(w, &s);
    if (s.paletteUpdates >= 2) {
        ValidateRect(w, nullptr);
        s.paletteUpdates = 0;
        Write(w, s);
        InvalidateRect(w, nullptr, TRUE);
        return;
    }
    HDC dc = BeginPaint(w, &ps);
    if (s.picture) {
        HPALETTE old = nullptr;
        OLE_HANDLE palette = 0;
        if (SUCCEEDED(s.picture->get_hPal(&palette)) && palette) {
            old = SelectPalette(dc, reinterpret_cast<HPALETTE>(static_cast<UINT_PTR>(palette)), FALSE);
            RealizePalette(dc);
        }
        bool needH, needV;
        SIZE picture = Measure(w, s, &needH, &needV);
        RECT client;
        GetClientRect(w, &client);
        OLE_XSIZE_HIMETRIC W = 0;
        OLE_YSIZE_HIMETRIC H = 0;
        s.picture->get_Width(&W);
        s.picture->get_Height(&H);
        int y = Offset(w, SB_VERT, picture.cy, client.bottom);
        int x = Offset(w, SB_HORZ, picture.cx, client.right);
        HDC screen = GetDC(nullptr);
        long hx = MulDiv(x, 2540, GetDeviceCaps(screen, LOGPIXELSX));
        long hy = MulDiv(y, 2540, GetDeviceCaps(screen, LOGPIXELSY));
        ReleaseDC(nullptr, screen);
        s.picture->Render(dc, 0, 0, picture.cx, picture.cy, hx, H - hy, W, -H, nullptr);
        if (GetFocus() == w) DrawFocusRect(dc, &client);
        if (old) SelectPalette(dc, old, FALSE);
    }
    EndPaint(w, &ps);
}

void Scroll(HWND w, int bar, int request, int thumb)
{
    PICTSTATE s{};
    if (!Read(w, &s) || !s.picture) return;
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_ALL;
    GetScrollInfo(w, bar, &si);
    int page = static_cast<int>(si.nPage);
    int pos = si.nPos;
    switch (request) {
    case SB_LINEUP:
        pos -= 1;
        break;
    case SB_LINEDOWN:
        pos += 1;
        break;
    case SB_PAGEUP:
        pos -= page;
        break;
    case SB_PAGEDOWN:
        pos += page;
        break;
    case SB_TOP:
        pos = si.nMin;
        break;
    case SB_BOTTOM:
        pos = si.nMax - page + 1;
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        pos = thumb;
        break;
    default:
        return;
    }
    pos = std::max(si.nMin, std::min(pos, si.nMax - page + 1));
    if (pos == si.nPos) return;
    bool needH, needV;
    SIZE picture = Measure(w, s, &needH, &needV);
    RECT client;
    GetClientRect(w, &client);
    int size = bar == SB_VERT ? picture.cy : picture.cx;
    int clientSize = bar == SB_VERT ? client.bottom : client.right;
    int shift = PictOffset(si.nPos, size, clientSize) - PictOffset(pos, size, clientSize);
    bool focused = GetFocus() == w;
    HDC dc = GetDC(w);
    if (focused && dc) DrawFocusRect(dc, &client);
    if (bar == SB_VERT)
        ScrollWindowEx(w, 0, shift, nullptr, nullptr, nullptr, nullptr, SW_ERASE | SW_INVALIDATE);
    else
        ScrollWindowEx(w, shift, 0, nullptr, nullptr, nullptr, nullptr, SW_ERASE | SW_INVALIDATE);
    if (focused && dc) DrawFocusRect(dc, &client);
    if (dc) ReleaseDC(w, dc);
    SetScrollPos(w, bar, pos, TRUE);
    UpdateWindow(w);
}

void Wheel(HWND w, short delta)
{
    DWORD shown = ShownBars(w);
    int bar = (shown & WS_VSCROLL) ? SB_VERT : (shown & WS_HSCROLL) ? SB_HORZ : -1;
    if (bar < 0) return;
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_ALL;
    GetScrollInfo(w, bar, &si);
    UINT lines = GetWheelScrollLines();
    int step = lines == WHEEL_PAGESCROLL ? static_cast<int>(si.nPage) : static_cast<int>(lines);
    int pos = si.nPos + (delta < 0 ? step : -step);
    pos = std::max(si.nMin, std::min(pos, si.nMax));
    SetScrollPos(w, bar, pos, TRUE);
    InvalidateRect(w, nullptr, TRUE);
}

void OpenFile(HWND w)
{
    PICTSTATE s{};
    if (!Read(w, &s) || !s.path[0]) return;
    auto r = reinterpret_cast<INT_PTR>(ShellExecuteA(w, "open", s.path, nullptr, nullptr, SW_SHOWNORMAL));
    if (r <= 32) MsgShow(nullptr, static_cast<short>(GXERR_PLATFORM - static_cast<int>(r)), IDMT_BASE);
}

bool RealizePicturePalette(HWND w)
{
    PICTSTATE s{};
    OLE_HANDLE palette = 0;
    if (!Read(w, &s) || !s.picture || FAILED(s.picture->get_hPal(&palette)) || !palette) return false;
    HDC dc = GetDC(w);
    HPALETTE old = SelectPalette(dc, reinterpret_cast<HPALETTE>(static_cast<UINT_PTR>(palette)), FALSE);
    bool changed = RealizePalette(dc) > 0;
    SelectPalette(dc, old, FALSE);
    ReleaseDC(w, dc);
    return changed;
}

static LRESULT PictProcWork(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_CREATE: {
        HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(PICTSTATE));
        if (!h) return -1;
        SetWindowLongPtrA(w, 0, reinterpret_cast<LONG_PTR>(h));
        PICTSTATE s{};
        s.flags = ShownBars(w);
        Write(w, s);
        ShowScrollBar(w, SB_BOTH, FALSE);
        return 0;
    }
    case WM_DESTROY: {
        PICTSTATE s{};
        if (Read(w, &s)) Release(s);
        if (HGLOBAL h = BlockOf(w)) GlobalFree(h);
        SetWindowLongPtrA(w, 0, 0);
        return 0;
    }
    case GXM_PICTSETFILE: {
        PICTSTATE s{};
        if (!Read(w, &s)) return GXERR_HANDLE;
        const char* path = reinterpret_cast<const char*>(lp);
        s.path[0] = 0;
        if (path) lstrcpynA(s.path, path, MAX_PATH);
        if (path)
            LoadFile(w, s);
        else
            Release(s);
        Write(w, s);
        Layout(w);
        return 0;
    }
    case WM_SIZE: {
        PICTSTATE s{};
        if (Read(w, &s) && s.picture) Layout(w);
        break;
    }
    case WM_PAINT:
        Paint(w);
        return 0;
    case WM_VSCROLL:
    case WM_HSCROLL:
        Scroll(w, msg == WM_VSCROLL ? SB_VERT : SB_HORZ, LOWORD(wp), static_cast<short>(HIWORD(wp)));
        return 0;
    case WM_MOUSEWHEEL:
        Wheel(w, static_cast<short>(HIWORD(wp)));
        return 1;
    case WM_GETDLGCODE:
        return DLGC_WANTALLKEYS;
    case WM_KEYDOWN: {
        DWORD shown = ShownBars(w);
        HWND frame = WinGetFrame(w) ? WinGetFrame(w) : GetParent(w);
        int vertical = -1, horizontal = -1;
        switch (wp) {
        case VK_TAB:
            PostMessageA(frame, WM_NEXTDLGCTL, GetKeyState(VK_SHIFT) < 0 ? 1 : 0, 0);
            return 0;
        case VK_RETURN:
            OpenFile(w);
            return 0;
        case VK_ESCAPE:
            PostMessageA(frame, WM_COMMAND, IDCANCEL, 0);
            return 0;
        case VK_PRIOR:
            vertical = SB_PAGEUP;
            break;
        case VK_NEXT:
            vertical = SB_PAGEDOWN;
            break;
        case VK_END:
            vertical = SB_BOTTOM;
            break;
        case VK_HOME:
            vertical = SB_TOP;
            break;
        case VK_UP:
            vertical = SB_LINEUP;
            break;
        case VK_DOWN:
            vertical = SB_LINEDOWN;
            break;
        case VK_LEFT:
            horizontal = SB_LINELEFT;
            break;
        case VK_RIGHT:
            horizontal = SB_LINERIGHT;
            break;
        default:
            break;
        }
        if (vertical >= 0 && (shown & WS_VSCROLL))
            SendMessageA(w, WM_VSCROLL, static_cast<WPARAM>(vertical), 0);
        if (horizontal >= 0 && (shown & WS_HSCROLL))
            SendMessageA(w, WM_HSCROLL, static_cast<WPARAM>(horizontal), 0);
        return 0;
    }
    case WM_LBUTTONUP:
    case WM_MBUTTONUP:
        SetFocus(w);
        return 0;
    case WM_LBUTTONDBLCLK:
        OpenFile(w);
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        InvalidateRect(w, nullptr, TRUE);
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(wp) == WA_INACTIVE) break;
        [[fallthrough]];
    case WM_QUERYNEWPALETTE:
        if (RealizePicturePalette(w)) {
            PICTSTATE s{};
            if (Read(w, &s)) {
                s.paletteUpdates = 0;
                Write(w, s);
            }
            InvalidateRect(w, nullptr, TRUE);
            return 1;
        }
        return 0;
    case WM_PALETTECHANGED:
        if (RealizePicturePalette(w)) {
            HDC dc = GetDC(w);
            UpdateColors(dc);
            ReleaseDC(w, dc);
            PICTSTATE s{};
            if (Read(w, &s)) {
                s.paletteUpdates += 1;
                Write(w, s);
            }
        }
        return 0;
    default:
        break;
    }
    return DefWindowProcA(w, msg, wp, lp);
}

LRESULT CALLBACK PictProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    return GxProcGuard("PictProc", LRESULT(0), [&] { return PictProcWork(w, msg, wp, lp); });
}

} // namespace

void PictScrollRange(int pictureSize, int clientSize, int* maximum, int* page) noexcept
{
    int overflow = pictureSize - clientSize;
    if (overflow % kPictStep == 0) {
        *maximum = pictureSize / kPictStep;
        *page = *maximum - overflow / kPictStep + 1;
    } else {
        *maximum = pictureSize / kPictStep + 1;
        *page = *maximum - overflow / kPictStep;
    }
}

int PictOffset(int position, int pictureSize, int clientSize) noexcept
{
    return std::max(0, std::min(position * kPictStep, pictureSize - clientSize));
}

void PictNeededBars(SIZE picture, SIZE full, bool allowH, bool allowV, bool* needH, bool* needV) noexcept
{
    const int barW = GetSystemMetrics(SM_CXVSCROLL), barH = GetSystemMetrics(SM_CYHSCROLL);
    *needH =
        allowH && picture.cx > full.cx - barW && (picture.cx > full.cx || (allowV && picture.cy > full.cy));
    *needV =
        allowV && picture.cy > full.cy - barH && (picture.cy > full.cy || (allowH && picture.cx > full.cx));
}

short PictRegister() noexcept
{
    char name[64];
    if (!WinKindClassName(CTRLKIND_GXPICT, name, sizeof name)) return GXERR_NOMEMORY;
    WNDCLASSA wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = PictProc;
    wc.cbWndExtra = sizeof(LONG_PTR);
    wc.hInstance = GxGetInstance();
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = name;
    return GxRegisterClass(wc);
}

void PictUnregister() noexcept
{
    GxUnregisterKindClass(CTRLKIND_GXPICT);
}

LRESULT PictSetFile(HWND window, int16_t id, const char* path) noexcept
{
    HWND control = DlgGetItem(window, id);
    return control ? SendMessageA(control, GXM_PICTSETFILE, 0, reinterpret_cast<LPARAM>(path))
                   : GXERR_SUBSCRIPT;
}

// The splitter bar: its class, painting and the drag that follows the mouse
// with an inverted bar and reports the new position when the button is
// released.
#include <algorithm>

#include "gxcore/errcodes.h"
#include "gxtk/base/procguard.h"
#include "gxtk/base/restext.h"
#include "gxtk/controls/split.h"
#include "gxtk/draw/draw.h"
#include "gxtk/ids.h"
#include "gxtk/messages.h"
#include "gxtk/toolkit.h"
#include "gxtk/window/windesk.h"
#include "gxtk/window/winplace.h"

using namespace GXCore::ErrCodes;

namespace {

HWND Partner(HWND split) noexcept
{
    return reinterpret_cast<HWND>(GetWindowLongPtrA(split, 0));
}

bool Horizontal(HWND split) noexcept
{
    return (GetWindowLongA(split, GWL_STYLE) & SPS_HORIZONTAL) != 0;
}

HWND FrameOf(HWND split) noexcept
{
    HWND frame = WinGetFrame(split);
    return frame ? frame : GetParent(split);
}

// A rectangle of a window in the frame's client coordinates.
RECT RectInFrame(HWND window, HWND frame) noexcept
{
    RECT r{};
    GetWindowRect(window, &r);
    MapWindowPoints(nullptr, frame, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// Drawing the same bar twice restores the screen.
void DrawBar(HWND frame, const RECT& bar) noexcept
{
    HRGN region = CreateRectRgnIndirect(&bar);
    if (!region) return;
    if (HDC dc = GetDCEx(frame, nullptr, DCX_CACHE | DCX_PARENTCLIP)) {
        COLORREF oldBk = SetBkColor(dc, GetSysColor(COLOR_WINDOW));
        COLORREF oldText = SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        int oldRop = SetROP2(dc, R2_XORPEN);
        HGDIOBJ oldBrush = SelectObject(dc, GetDitherBrush());
        PaintRgn(dc, region);
        SelectObject(dc, oldBrush);
        SetROP2(dc, oldRop);
        SetTextColor(dc, oldText);
        SetBkColor(dc, oldBk);
        ReleaseDC(frame, dc);
    }
    DeleteObject(region);
}

// Keys are discarded while the button is held; the last mouse message
// taken decides whether the drag ends.
bool ButtonReleased() noexcept
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
    }
    bool up = false, any = false;
    while (PeekMessageA(&msg, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
        any = true;
        up = msg.message == WM_LBUTTONUP;
    }
    if (up) return true;
    // A release the queue never saw (capture taken away) ends it as well.
    if (!(GetAsyncKeyState(GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON) & 0x8000)) return true;
    if (!any) MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_MOUSE | QS_KEY);
    return false;
}

void Drag(HWND split) noexcept
{
    LONG units = GetDialogBaseUnits();
    int bx = LOWORD(units), by = HIWORD(units);
    int cx = GetSystemMetrics(SM_CXBORDER), cy = GetSystemMetrics(SM_CYBORDER);
    HWND frame = FrameOf(split);
    UpdateWindow(frame);
    SetCapture(split);
    bool horizontal = Horizontal(split);
    HWND partner = Partner(split);
    RECT s = RectInFrame(split, frame);
    RECT limit{};
    if (partner) {
        limit = RectInFrame(partner, frame);
    } else {
        GetClientRect(frame, &limit);
        if (horizontal)
            limit.left = s.left;
        else
            limit.top = s.top;
    }
    POINT origin{};
    GetCursorPos(&origin);
    RECT drawn{};
    bool shown = false;
    for (;;) {
        POINT pt{};
        GetCursorPos(&pt);
        RECT bar;
        if (horizontal) {
            int top = cy + s.top + (pt.y - origin.y);
            top =
                std::max(std::min(top, static_cast<int>(limit.bottom) - 2 * by), static_cast<int>(limit.top));
            bar = RECT{limit.left, top, limit.right, top + 4 * cy};
        } else {
            int left = cx + s.left + (pt.x - origin.x);
            left = std::max(std::min(left, static_cast<int>(limit.right) - 3 * bx),
                            static_cast<int>(limit.left));
            bar = RECT{left, limit.top, left + 4 * cx, limit.bottom};
        }
        if (!shown || !EqualRect(&bar, &drawn)) {
            if (shown) DrawBar(frame, drawn);
            DrawBar(frame, bar);
            drawn = bar;
            shown = true;
        }
        if (ButtonReleased()) break;
    }
    DrawBar(frame, drawn);
    ReleaseCapture();

    POINT corner{drawn.left, drawn.top};
    int32_t pos;
    if (partner) {
        MapWindowPoints(frame, partner, &corner, 1);
        pos = horizontal ? corner.y - cy : corner.x - cx;
        PostMessageA(partner, SPLIT_MOVED, horizontal ? WPARAM{SPS_HORIZONTAL} : WPARAM{0}, pos);
    } else {
        pos = horizontal ? corner.y - cy : corner.x - cx;
    }
    SPLITNOTE note{SPLITN_MOVED, pos};
    SendMessageA(frame, GXM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(split)),
                 reinterpret_cast<LPARAM>(&note));
}

void Paint(HWND split) noexcept
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(split, &ps);
    if (Partner(split)) {
        RECT r;
        GetClientRect(split, &r);
        r.left += GetSystemMetrics(SM_CXBORDER);
        r.top += GetSystemMetrics(SM_CYBORDER);
        DrawFrameControl(dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH);
    }
    EndPaint(split, &ps);
}

// 0: default processing follows.
LRESULT Dispatch(HWND split, UINT msg) noexcept
{
    switch (msg) {
    case WM_PAINT:
        Paint(split);
        return 1;
    case WM_SETCURSOR:
        if (!Horizontal(split)) return 0;
        SetCursor(LoadCursorA(GxGetInstance(), MAKEINTRESOURCEA(IDCUR_SPLITNS)));
        return 1;
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    case WM_LBUTTONDOWN:
        Drag(split);
        return 1;
    default:
        return 0;
    }
}

} // namespace

LRESULT CALLBACK SplitWndProc(HWND split, UINT msg, WPARAM wp, LPARAM lp)
{
    return GxProcGuard("SplitWndProc", LRESULT(0), [&] {
        LRESULT result = Dispatch(split, msg);
        return result ? result : DefWindowProcA(split, msg, wp, lp);
    });
}

short SplitRegisterClass() noexcept
{
    char name[kResTextSize];
    ResGetString(CTRLKIND_SPLIT, name);
    HINSTANCE instance = GxGetInstance();
    WNDCLASSA wc{};
    if (GetClassInfoA(instance, name, &wc)) return 0;
    wc = WNDCLASSA{};
    wc.lpfnWndProc = SplitWndProc;
    wc.cbWndExtra = sizeof(LONG_PTR);
    wc.hInstance = instance;
    wc.hCursor = LoadCursorA(instance, MAKEINTRESOURCEA(IDCUR_SPLITWE));
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = name;
    return RegisterClassA(&wc) ? 0 : GXERR_NOMEMORY;
}

// Handling the palettes with the mouse: dragging to float, dock or move,
// resizing a floating palette by its borders, and the palette menu.
#include <algorithm>

#include <windows.h>

#include <commctrl.h>

#include "bars/palette/palette_internal.h"
#include "base/toolkitstate.h"
#include "gxcore/boundary.h"
#include "gxtk/base/restext.h"
#include "gxtk/ids.h"
#include "gxtk/messages.h"
#include "gxtk/toolkit.h"

namespace {

// The checker brush of the outline drawn while dragging.
class FrameBrush {
public:
    FrameBrush()
    {
        static const WORD bits[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
        bitmap_ = CreateBitmap(8, 8, 1, 1, bits);
        brush_ = bitmap_ ? CreatePatternBrush(bitmap_) : nullptr;
    }
    ~FrameBrush()
    {
        if (brush_) DeleteObject(brush_);
        if (bitmap_) DeleteObject(bitmap_);
    }
    FrameBrush(const FrameBrush&) = delete;
    FrameBrush& operator=(const FrameBrush&) = delete;
    // An XOR frame: drawn twice at one place it is gone.
    void Draw(const RECT& r, bool thick) const
    {
        if (!brush_) return;
        int cx = GetSystemMetrics(thick ? SM_CXFRAME : SM_CXBORDER);
        int cy = GetSystemMetrics(thick ? SM_CYFRAME : SM_CYBORDER);
        HDC dc = GetDC(nullptr);
        HGDIOBJ old = SelectObject(dc, brush_);
        int w = r.right - r.left, h = r.bottom - r.top;
        PatBlt(dc, r.left, r.top, w - cx, cy, PATINVERT);
        PatBlt(dc, r.right - cx, r.top, cx, h - cy, PATINVERT);
        PatBlt(dc, r.left + cx, r.bottom - cy, w - cx, cy, PATINVERT);
        PatBlt(dc, r.left, r.top + cy, cx, h - cy, PATINVERT);
        SelectObject(dc, old);
        ReleaseDC(nullptr, dc);
    }

private:
    HBITMAP bitmap_ = nullptr;
    HBRUSH brush_ = nullptr;
};

bool FullWindowDrag()
{
    BOOL full = FALSE;
    return SystemParametersInfoA(SPI_GETDRAGFULLWINDOWS, 0, &full, 0) && full;
}

// One message of the loop; false once it ends (escaped tells how).
bool Step(bool dispatch, bool* escaped)
{
    MSG msg;
    if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        WaitMessage();
        return true;
    }
    if (msg.message == WM_LBUTTONUP) return false;
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
        *escaped = true;
        return false;
    }
    if (msg.message == WM_QUIT) {
        PostQuitMessage(static_cast<int>(msg.wParam));
        *escaped = true;
        return false;
    }
    if (dispatch) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return true;
}

// Follows the cursor until the button is released (true) or the drag is
// escaped (false): move(p, previous) at each new position.
template <typename F> bool TrackCursor(bool full, POINT start, F&& move)
{
    POINT last = start;
    bool escaped = false;
    while (Step(full, &escaped)) {
        POINT p;
        GetCursorPos(&p);
        if (p.x == last.x && p.y == last.y) continue;
        move(p, last);
        last = p;
    }
    return !escaped;
}

void Resize(RECT& r, LONG w, LONG h)
{
    r.right = r.left + w;
    r.bottom = r.top + h;
}

} // namespace

namespace pal {

void Drag(HWND palette, int bar, POINT cursor)
{
    PALETTEINFO e{};
    if (FindEntry(palette, &e) < 0) return;
    GXCore::Boundary([&] {
        HWND capture = bar >= 0 ? Toolkit.bars[bar] : palette;
        RECT shape;
        if (bar >= 0) {
            GetWindowRect(e.panel, &shape);
            --shape.right;
            --shape.bottom;
        } else {
            GetWindowRect(palette, &shape);
        }
        RECT zones[4]{};
        SIZE measures[4]{};
        for (int b = 0; b < 4; ++b) {
            if (!Toolkit.bars[b]) continue;
            GetWindowRect(Toolkit.bars[b], &zones[b]);
            measures[b] = PaletteDockedSize(palette, b);
            if (b == 0) zones[b].bottom += measures[b].cy;
            if (b == 1) zones[b].top -= measures[b].cy;
            if (b == 2) zones[b].right += measures[b].cx;
            if (b == 3) zones[b].left -= measures[b].cx;
        }
        bool full = FullWindowDrag();
        FrameBrush brush;
        int target = bar;
        auto thick = [&] { return target < 0; };
        SetCapture(capture);
        if (!full) brush.Draw(shape, thick());
        bool dropped = TrackCursor(full, cursor, [&](POINT p, POINT last) {
            if (!full) brush.Draw(shape, thick());
            OffsetRect(&shape, p.x - last.x, p.y - last.y);
            int now = -1;
            for (int b = 0; b < 4 && now < 0; ++b)
                if (Toolkit.bars[b] && PtInRect(&zones[b], p) && PaletteCanDock(palette, b)) now = b;
            if (now != target) {
                if (now < 0) {
                    RECT w;
                    GetWindowRect(palette, &w);
                    Resize(shape, w.right - w.left, w.bottom - w.top);
                } else {
                    SIZE m = measures[now];
                    Resize(shape, m.cx, m.cy);
                    const RECT& z = zones[now];
                    if (dock::IsHorizontal(now)) {
                        int y = p.y > z.top + m.cy ? z.bottom - m.cy : z.top;
                        OffsetRect(&shape, 0, y - shape.top);
                    } else {
                        int x = p.x > z.left + m.cx ? z.right - m.cx : z.left;
                        OffsetRect(&shape, x - shape.left, 0);
                    }
                }
                target = now;
            }
            if (p.x < shape.left || p.x >= shape.right)
                OffsetRect(&shape, p.x - (shape.left + shape.right) / 2, 0);
            if (p.y < shape.top || p.y >= shape.bottom)
                OffsetRect(&shape, 0, p.y - (shape.top + shape.bottom) / 2);
            if (full)
                PaletteMoveTo(palette, target, POINT{shape.left, shape.top});
            else
                brush.Draw(shape, thick());
        });
        if (GetCapture() == capture) ReleaseCapture();
        if (!full) brush.Draw(shape, thick());
        if (dropped) PaletteMoveTo(palette, target, POINT{shape.left, shape.top});
    });
}

LRESULT HitTest(HWND palette, LPARAM lp)
{
    LRESULT hit = DefWindowProcA(palette, WM_NCHITTEST, 0, lp);
    switch (hit) {
    case HTLEFT:
    case HTTOPLEFT:
    case HTBOTTOMLEFT:
        return HTLEFT;
    case HTRIGHT:
    case HTTOPRIGHT:
    case HTBOTTOMRIGHT:
        return HTRIGHT;
    case HTTOP:
    case HTBOTTOM:
    case HTCLOSE:
        return hit;
    default:
        return HTCLIENT;
    }
}

void ResizeDrag(HWND palette, int hit, POINT cursor)
{
    PALETTEINFO e{};
    if (FindEntry(palette, &e) < 0 || e.docked) return;
    GXCore::Boundary([&] {
        RECT client, window;
        GetClientRect(palette, &client);
        GetWindowRect(palette, &window);
        const int w0 = client.right, h0 = client.bottom;
        DWORD style = static_cast<DWORD>(GetWindowLongA(palette, GWL_STYLE));
        DWORD ex = static_cast<DWORD>(GetWindowLongA(palette, GWL_EXSTYLE));
        RECT frame{0, 0, 0, 0};
        AdjustWindowRectEx(&frame, style, FALSE, ex);
        bool full = FullWindowDrag();
        FrameBrush brush;
        RECT shape = window;
        auto shapeFor = [&](POINT p) {
            int dx = p.x - cursor.x, dy = p.y - cursor.y;
            int width = w0, height = h0;
            if (hit == HTLEFT) width = w0 - dx;
            if (hit == HTRIGHT) width = w0 + dx;
            if (hit == HTTOP) width = w0 + dy, height = h0 + dy;
            if (hit == HTBOTTOM) width = w0 - dy, height = h0 - dy;
            SIZE m = PaletteMeasure(palette, -1, std::max(width, 0), std::max(height, 0));
            int cw = m.cx + frame.right - frame.left, ch = m.cy + frame.bottom - frame.top;
            RECT r;
            if (hit == HTLEFT || hit == HTTOP)
                r = RECT{window.right - cw, window.bottom - ch, window.right, window.bottom};
            else
                r = RECT{window.left, window.top, window.left + cw, window.top + ch};
            return r;
        };
        SetCapture(palette);
        if (!full) brush.Draw(shape, true);
        bool dropped = TrackCursor(full, cursor, [&](POINT p, POINT) {
            RECT next = shapeFor(p);
            if (full) {
                if (next.left < 0) OffsetRect(&next, -next.left, 0);
                if (next.top < 0) OffsetRect(&next, 0, -next.top);
                SetWindowPos(palette, nullptr, next.left, next.top, next.right - next.left,
                             next.bottom - next.top, SWP_NOZORDER | SWP_NOACTIVATE);
                RedrawWindow(nullptr, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
            } else {
                brush.Draw(shape, true);
                brush.Draw(next, true);
            }
            shape = next;
        });
        if (GetCapture() == palette) ReleaseCapture();
        if (!full) brush.Draw(shape, true);
        if (!dropped) {
            if (full)
                SetWindowPos(palette, nullptr, window.left, window.top, window.right - window.left,
                             window.bottom - window.top, SWP_NOZORDER | SWP_NOACTIVATE);
            return;
        }
        SetWindowPos(palette, nullptr, shape.left, shape.top, shape.right - shape.left,
                     shape.bottom - shape.top, SWP_NOZORDER | SWP_NOACTIVATE);
    });
}

void ContextMenu(HWND palette, POINT screen)
{
    HWND owner = palette ? palette : PaletteGetNth(0);
    if (!owner) return;
    HMENU menu = CreatePopupMenu();
    if (!menu) return;
    for (int i = 0;; ++i) {
        HWND p = PaletteGetNth(i);
        if (!p) break;
        char title[256] = "";
        GetWindowTextA(p, title, sizeof title);
        AppendMenuA(menu, MF_STRING | (PaletteIsVisible(p) ? MF_CHECKED : 0),
                    static_cast<UINT_PTR>(IDM_PALETTEFIRST + i), title);
    }
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    char text[kResTextSize] = "";
    AppendMenuA(menu, MF_STRING, IDM_PALCUSTOMIZE, ResGetString(IDS_PALCUSTOMIZE, text));
    AppendMenuA(menu, MF_STRING | (palette ? 0 : MF_GRAYED), IDM_PALCUSTOMIZEBAR,
                ResGetString(IDS_PALCUSTOMIZEBAR, text));
    TrackPopupMenu(menu, TPM_RIGHTBUTTON, screen.x, screen.y, 0, owner, nullptr);
    DestroyMenu(menu);
}

void MenuCommand(HWND palette, WORD id)
{
    HWND main = Toolkit.mainWindow;
    if (id == IDM_PALCUSTOMIZE) {
        if (main) SendMessageA(main, GXM_CUSTOMIZE, CUSTOMIZE_DIALOG, 0);
    } else if (id == IDM_PALCUSTOMIZEBAR) {
        CUSTOMIZEREQUEST req{palette};
        if (main) SendMessageA(main, GXM_CUSTOMIZE, CUSTOMIZE_TOOLBAR, reinterpret_cast<LPARAM>(&req));
    } else if (id >= IDM_PALETTEFIRST) {
        if (HWND p = PaletteGetNth(id - IDM_PALETTEFIRST)) DockBarShow(p, !PaletteIsVisible(p));
    }
}

void MenuSelect(WPARAM wp, LPARAM lp)
{
    HWND status = Toolkit.status;
    if (!status) return;
    UINT flags = HIWORD(wp);
    if (flags == 0xFFFF && !lp) {
        SendMessageA(status, SB_SIMPLE, FALSE, 0);
        return;
    }
    SendMessageA(status, SB_SIMPLE, TRUE, 0);
    UINT id = LOWORD(wp);
    char text[kResTextSize] = "";
    if (!(flags & (MF_SEPARATOR | MF_POPUP)) && id >= IDM_PALCUSTOMIZEBAR) {
        UINT item = std::min<UINT>(id, IDM_PALETTEFIRST);
        ResGetString(static_cast<unsigned short>(item + 2), text);
    }
    StatusSetText(text);
}

void BarClick(HWND bar, POINT client, bool twice)
{
    HWND panel = ChildWindowFromPointEx(bar, client, CWP_SKIPINVISIBLE);
    HWND palette = panel && panel != bar ? PaletteFromPanel(panel) : nullptr;
    if (!palette) return;
    int index = -1;
    for (int b = 0; b < 4; ++b)
        if (Toolkit.bars[b] == bar) index = b;
    if (twice) {
        RECT r;
        GetWindowRect(palette, &r);
        PaletteMoveTo(palette, -1, POINT{r.left, r.top});
        return;
    }
    POINT p = client;
    ClientToScreen(bar, &p);
    Drag(palette, index, p);
}

} // namespace pal

// Dragging the selected rows of a list (style 0x10) onto another control.
//
// The list moves or copies nothing: it asks each window under the cursor
// whether it takes the rows (LREQ_CANDROP to that window's frame), frames the
// one that does, and on release tells its frame where the rows came from
// (LREQ_DROPPED).
// Invariants:
//  1. A drag refused by LREQ_DRAGSTART sends nothing else, not even
//     LREQ_DRAGEND.
//  2. Outlines and the target's frame are drawn by inversion: each is drawn
//     exactly twice (on and off), so the screen is left as it was.
//  3. The loop only ends on a button release, Enter, or the loss of the
//     mouse capture (then nothing is dropped); LREQ_DRAGEND always closes it.
#include <windowsx.h>

#include "gxtk/base/restext.h"
#include "gxtk/draw/draw.h"
#include "gxtk/ids.h"
#include "gxtk/list/listreq.h"
#include "gxtk/messages.h"
#include "gxtk/toolkit.h"
#include "gxtk/window/windesk.h"
#include "list/list_internal.h"

namespace {

bool PaneShown(const LISTDESC* d, int pane) noexcept
{
    return pane == 1 || d->rowSplit != 0;
}

struct DragSource {
    int16_t columnsId, base, file, rowHeight;
};

// Arrow key-downs move the cursor by these steps (1 pixel with Ctrl).
void ArrowStep(WPARAM key, int hstep, int vstep, POINT* move) noexcept
{
    bool fine = GetKeyState(VK_CONTROL) < 0;
    int h = fine ? 1 : hstep, v = fine ? 1 : vstep;
    switch (key) {
    case VK_LEFT:
        move->x -= h;
        break;
    case VK_RIGHT:
        move->x += h;
        break;
    case VK_UP:
        move->y -= v;
        break;
    case VK_DOWN:
        move->y += v;
        break;
    default:
        break;
    }
}

void ConfineToDesk() noexcept
{
    HWND desk = ModGetDeskWindow();
    if (!desk) return;
    RECT r;
    GetWindowRect(desk, &r);
    ClipCursor(&r);
}

} // namespace

namespace listwnd {

bool DragOnClick(HWND list, LPARAM lp) noexcept
{
    if (!(GetWindowLongA(list, GWL_STYLE) & LS_DRAGROWS) || GetKeyState(VK_MENU) >= 0) return false;
    POINT pt{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
    bool selected = false;
    {
        Desc d(list);
        if (!d || pt.y < d->headerHeight || d->rowCount <= 0 || d->rowHeight <= 0) return false;
        for (int pane = 0; pane < 2 && !selected; ++pane) {
            if (!PaneShown(d.get(), pane)) continue;
            RECT r = RowPaneRect(list, d.get(), pane);
            if (!PtInRect(&r, pt)) continue;
            int j = (pt.y - r.top) / d->rowHeight;
            selected = j < d->loaded[pane] && RowInSelection(d.get(), d->topRow[pane] + j);
        }
    }
    if (selected) {
        ClientToScreen(list, &pt);
        DragRows(list, pt);
    }
    return true; // an Alt click of a dragging list selects nothing
}

short DropQuery(HWND window, short columnsId, short base, short file) noexcept
{
    if (!window) return 0;
    HWND frame = WinGetFrame(window);
    if (!frame || frame == ModGetDeskWindow()) return 0;
    LISTREQ_CANDROP req{LREQ_CANDROP, columnsId, base, file};
    return SendMessageA(frame, GXM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(window)),
                        reinterpret_cast<LPARAM>(&req))
               ? 1
               : 0;
}

void DragFrames(HWND list, int dx, int dy) noexcept
{
    HRGN all = CreateRectRgn(0, 0, 0, 0);
    if (!all) return;
    bool any = false;
    {
        Desc d(list);
        if (!d || d->rowHeight <= 0) {
            DeleteObject(all);
            return;
        }
        for (int pane = 0; pane < 2; ++pane) {
            if (!PaneShown(d.get(), pane)) continue;
            RECT p = RowPaneRect(list, d.get(), pane);
            for (int j = 0; j < d->loaded[pane]; ++j) {
                if (!RowInSelection(d.get(), d->topRow[pane] + j)) continue;
                RECT r{-dx, p.top + j * d->rowHeight - dy, p.right - dx, p.top + (j + 1) * d->rowHeight - dy};
                MapWindowPoints(list, nullptr, reinterpret_cast<POINT*>(&r), 2);
                if (HRGN one = CreateRectRgnIndirect(&r)) {
                    CombineRgn(all, all, one, RGN_OR);
                    DeleteObject(one);
                    any = true;
                }
            }
        }
    }
    if (any) {
        HDC dc = GetDC(nullptr);
        int old = SetROP2(dc, R2_XORPEN);
        HBRUSH brush = GetDitherBrush();
        FrameRgn(dc, all, brush ? brush : static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)), 1, 1);
        SetROP2(dc, old);
        ReleaseDC(nullptr, dc);
    }
    DeleteObject(all);
}

void DropHighlight(HWND window) noexcept
{
    if (!window) return;
    RECT w;
    GetWindowRect(window, &w);
    int cx = w.right - w.left, cy = w.bottom - w.top;
    int bx = 3 * GetSystemMetrics(SM_CXBORDER), by = 3 * GetSystemMetrics(SM_CYBORDER);
    HDC dc = GetWindowDC(window);
    // The black brush under R2_NOTXORPEN inverts: DSTINVERT does the same.
    PatBlt(dc, 0, 0, cx, by, DSTINVERT);
    PatBlt(dc, 0, cy - by, cx, by, DSTINVERT);
    PatBlt(dc, 0, by, bx, cy - 2 * by, DSTINVERT);
    PatBlt(dc, cx - bx, by, bx, cy - 2 * by, DSTINVERT);
    ReleaseDC(window, dc);
}

void DragRows(HWND list, POINT s) noexcept
{
    LISTREQ start{LREQ_DRAGSTART};
    if (Request(list, &start)) return;
    DragSource src{};
    {
        Desc d(list);
        if (d) src = DragSource{d->columnsId, d->base, d->file, d->rowHeight};
    }
    HCURSOR cursor = ResLoadCursor(nullptr, IDCUR_DRAGROWS);
    SetCursor(cursor ? cursor : LoadCursor(nullptr, IDC_ARROW));
    ConfineToDesk();
    int hstep = LOWORD(GetDialogBaseUnits()), vstep = src.rowHeight > 0 ? src.rowHeight : 1;
    POINT c = s;
    DragFrames(list, 0, 0);
    HWND target = nullptr;
    POINT pending{0, 0}; // arrow moves not applied yet
    bool dropped = false;
    for (;;) {
        POINT q;
        GetCursorPos(&q);
        if (pending.x || pending.y) {
            q.x += pending.x;
            q.y += pending.y;
            pending = POINT{0, 0};
            SetCursorPos(q.x, q.y);
            GetCursorPos(&q); // the confinement may have cut it
        }
        HWND under = WindowFromPoint(q);
        HWND candidate = DropQuery(under, src.columnsId, src.base, src.file) ? under : nullptr;
        if (q.x != c.x || q.y != c.y) {
            DragFrames(list, s.x - c.x, s.y - c.y);
            DragFrames(list, s.x - q.x, s.y - q.y);
            c = q;
        }
        if (candidate != target) {
            DropHighlight(target);
            DropHighlight(candidate);
            target = candidate;
        }
        // The pass after the release or Enter sees where the cursor ended.
        if (dropped) break;
        // Every arrow key-down counts, even when its key-up was removed
        // with it: a burst of keys moves as far as the keys say.
        MSG msg;
        bool any = false;
        while (!dropped && PeekMessageA(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
            any = true;
            if (msg.message != WM_KEYDOWN) continue;
            if (msg.wParam == VK_RETURN)
                dropped = true;
            else
                ArrowStep(msg.wParam, hstep, vstep, &pending);
        }
        while (!dropped && PeekMessageA(&msg, nullptr, WM_MOUSEMOVE, WM_MOUSEWHEEL, PM_REMOVE)) {
            any = true;
            if (msg.message == WM_LBUTTONUP) dropped = true;
        }
        // A lost capture never brings the release: end without a drop.
        if (!dropped && GetCapture() != list) {
            DropHighlight(target);
            target = nullptr;
            break;
        }
        if (!any && !pending.x && !pending.y) MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_INPUT);
    }
    DragFrames(list, s.x - c.x, s.y - c.y);
    DropHighlight(target);
    ClipCursor(nullptr);
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
    if (target) {
        ReleaseCapture();
        HWND frame = WinGetFrame(target);
        LISTREQ_DROPPED req{LREQ_DROPPED, list};
        if (frame)
            SendMessageA(frame, GXM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(target)),
                         reinterpret_cast<LPARAM>(&req));
    }
    LISTREQ end{LREQ_DRAGEND};
    Request(list, &end);
}

LRESULT OnSysCommand(HWND list, WPARAM command) noexcept
{
    if (command != IDM_MOVESELECTION) return 0;
    POINT at{};
    bool found = false;
    {
        Desc d(list);
        if (!d || d->rowCount <= 0 || d->rowHeight <= 0) return 1;
        for (int pane = 0; pane < 2 && !found; ++pane) {
            if (!PaneShown(d.get(), pane)) continue;
            RECT p = RowPaneRect(list, d.get(), pane);
            for (int j = 0; j < d->loaded[pane] && !found; ++j) {
                if (!RowInSelection(d.get(), d->topRow[pane] + j)) continue;
                at = POINT{p.right / 2, p.top + j * d->rowHeight};
                found = true;
            }
        }
    }
    if (!found) return 1;
    ClientToScreen(list, &at);
    SetCursorPos(at.x, at.y);
    SetCapture(list);
    DragRows(list, at);
    ReleaseCapture();
    return 1;
}

void AddMoveSelectionItem(HWND list) noexcept
{
    if (!(GetWindowLongA(list, GWL_STYLE) & LS_DRAGROWS)) return;
    HMENU menu = GetSystemMenu(Frame(list), FALSE);
    if (!menu || GetMenuState(menu, IDM_MOVESELECTION, MF_BYCOMMAND) != static_cast<UINT>(-1)) return;
    char text[kResTextSize];
    ResGetString(IDS_MOVESELECTION, text);
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu, MF_STRING, IDM_MOVESELECTION, text);
}

} // namespace listwnd

// The opened pop: its list window and the tracking loop (see pop.h).
//
// The loop waits for keyboard, mouse or paint input between its turns
// instead of polling the queue.
#include <algorithm>
#include <cstring>

#include <windows.h>

#include <windowsx.h>

#include "controls/pop/pop_internal.h"
#include "gxcore/errcodes.h"
#include "gxtk/base/message.h"
#include "gxtk/base/procguard.h"
#include "gxtk/draw/draw.h"
#include "gxtk/ids.h"
#include "gxtk/toolkit.h"
#include "gxtk/window/dlgctrl.h"
#include "gxtk/window/windesk.h"
#include "gxtk/window/winstate.h"
#include "vodex/intf/vodexintf.h"

using namespace GXCore::ErrCodes;

namespace {

struct DROPSTATE {
    HWND pop;
    POPBLOCK block;
    int32_t rowCount;
    int32_t top;
    int32_t current;
    int32_t accept;
    int16_t rowHeight;
    int32_t visible;
    HDLARRAY cache; // POPROW per visible row (record sources)
    bool locked;
};

DROPSTATE* StateOf(HWND list)
{
    return reinterpret_cast<DROPSTATE*>(GetWindowLongPtrA(list, 0));
}

bool IsRecordSource(const DROPSTATE& s)
{
    return s.block.base != -1;
}

void RowRect(const DROPSTATE& s, HWND list, int32_t row, RECT* r)
{
    GetClientRect(list, r);
    r->top = (row - s.top) * s.rowHeight;
    r->bottom = r->top + s.rowHeight;
}

void InvalidateRow(DROPSTATE& s, HWND list, int32_t row)
{
    if (row < s.top || row >= s.top + s.visible) return;
    RECT r;
    RowRect(s, list, row, &r);
    InvalidateRect(list, &r, FALSE);
    UpdateWindow(list);
}

void SetHighlight(DROPSTATE& s, HWND list, bool on)
{
    if ((s.accept != 0) == on) return;
    s.accept = on ? 1 : 0;
    InvalidateRow(s, list, s.current);
}

void PaintList(HWND list)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(list, &ps);
    DROPSTATE* s = StateOf(list);
    if (s && s->rowHeight > 0) {
        if (s->block.font) SelectObject(dc, s->block.font);
        SetBkMode(dc, TRANSPARENT);
        RECT client;
        GetClientRect(list, &client);
        int first = std::max<int>(ps.rcPaint.top / s->rowHeight, 0);
        int last = (ps.rcPaint.bottom + s->rowHeight - 1) / s->rowHeight;
        for (int i = first; i < last && s->top + i < s->rowCount && i < s->visible; ++i) {
            int32_t row = s->top + i;
            RECT band{client.left, i * s->rowHeight, client.right, (i + 1) * s->rowHeight};
            bool high = row == s->current && s->accept == 1;
            int saved = SaveDC(dc);
            IntersectClipRect(dc, band.left, band.top, band.right, band.bottom);
            FillRect(dc, &band, GetSysColorBrush(high ? COLOR_HIGHLIGHT : COLOR_WINDOW));
            SetTextColor(dc, GetSysColor(high ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
            POPROW r{};
            if (IsRecordSource(*s)) {
                HdlArrayGet(s->cache, i, &r);
            } else {
                POPITEM item{};
                HdlArrayGet(s->block.items, row, &item);
                r.image = item.image;
                memcpy(r.text, item.text, kPopTextSize);
            }
            band.left += GetSystemMetrics(SM_CXBORDER);
            DrawBitmapText(nullptr, dc, &band, r.image, 0, r.text, 0);
            RestoreDC(dc, saved);
        }
    }
    EndPaint(list, &ps);
}

// Reads the visible rows from the top row on; the index stands on the top
// row's record (or the first one while the top row is a leading row).
short FillCache(DROPSTATE& s)
{
    for (int32_t i = 0; i < s.visible; ++i) {
        int32_t row = s.top + i;
        POPROW r{};
        short code = 0;
        if (row < s.block.leadingRows) {
            code = PopRequestRow(s.pop, s.block, row, &r);
        } else {
            code = VX_GetRecordPos(s.block.base, s.block.file, &r.position);
            if (VxOk(code)) code = PopRequestRow(s.pop, s.block, row, &r);
            if (VxOk(code)) code = VX_SetRecordPos(s.block.base, s.block.index, r.position, nullptr);
            if (VxOk(code) && i + 1 < s.visible) code = PopAccess(s.pop, s.block, VXACC_NEXT);
        }
        if (!VxOk(code)) return code;
        if (HdlArraySet(s.cache, i, &r) != 0) return GXERR_NOMEMORY;
    }
    return 0;
}

short ScrollUp(DROPSTATE& s, HWND list)
{
    if (s.top <= 0) return 0;
    int32_t row = s.top - 1;
    if (IsRecordSource(s)) {
        POPROW r{};
        short code = 0;
        if (row >= s.block.leadingRows) {
            POPROW first{};
            HdlArrayGet(s.cache, 0, &first);
            code = VX_SetRecordPos(s.block.base, s.block.index, first.position, nullptr);
            if (VxOk(code)) code = PopAccess(s.pop, s.block, VXACC_PREVIOUS);
            if (VxOk(code)) code = VX_GetRecordPos(s.block.base, s.block.file, &r.position);
        }
        if (VxOk(code)) code = PopRequestRow(s.pop, s.block, row, &r);
        if (!VxOk(code)) return code;
        HdlArrayShift(s.cache, 1, 0);
        HdlArraySet(s.cache, 0, &r);
    }
    s.top = row;
    ScrollWindow(list, 0, s.rowHeight, nullptr, nullptr);
    UpdateWindow(list);
    return 0;
}

short ScrollDown(DROPSTATE& s, HWND list)
{
    if (s.top + s.visible >= s.rowCount) return 0;
    int32_t row = s.top + s.visible;
    if (IsRecordSource(s)) {
        POPROW r{};
        POPROW last{};
        HdlArrayGet(s.cache, s.visible - 1, &last);
        short code = 0;
        if (last.position) code = VX_SetRecordPos(s.block.base, s.block.index, last.position, nullptr);
        if (VxOk(code))
            code = last.position ? PopAccess(s.pop, s.block, VXACC_NEXT)
                                 : PopAccess(s.pop, s.block, VXACC_FIRST);
        if (VxOk(code)) code = VX_GetRecordPos(s.block.base, s.block.file, &r.position);
        if (VxOk(code)) code = PopRequestRow(s.pop, s.block, row, &r);
        if (!VxOk(code)) return code;
        HdlArrayShift(s.cache, 0, 1);
        HdlArraySet(s.cache, s.visible - 1, &r);
    }
    s.top += 1;
    ScrollWindow(list, 0, -s.rowHeight, nullptr, nullptr);
    UpdateWindow(list);
    return 0;
}

// Puts the index on the record of a row (the first record for a leading row).
short PositionOnRow(DROPSTATE& s, int32_t row)
{
    if (!IsRecordSource(s)) return 0;
    POPROW r{};
    if (row >= s.top && row < s.top + s.visible) HdlArrayGet(s.cache, row - s.top, &r);
    if (r.position) return VX_SetRecordPos(s.block.base, s.block.index, r.position, nullptr);
    return PopAccess(s.pop, s.block, VXACC_FIRST);
}

short Refill(DROPSTATE& s, HWND list)
{
    short code = IsRecordSource(s) ? FillCache(s) : 0;
    InvalidateRect(list, nullptr, FALSE);
    UpdateWindow(list);
    return code;
}

// One key of the loop; true when the loop ends.
bool OnKey(DROPSTATE& s, HWND list, WPARAM key, short* code)
{
    SetHighlight(s, list, true);
    const int32_t lastRow = s.rowCount - 1;
    auto moveTo = [&](int32_t row) {
        int32_t old = s.current;
        s.current = row;
        InvalidateRow(s, list, old);
        InvalidateRow(s, list, row);
    };
    switch (key) {
    case VK_RETURN:
    case VK_SPACE:
        return true;
    case VK_ESCAPE:
        s.accept = 0;
        return true;
    case VK_UP:
        if (s.current == 0) break;
        if (s.current == s.top) *code = ScrollUp(s, list);
        moveTo(s.current - 1);
        break;
    case VK_DOWN:
        if (s.current >= lastRow) break;
        if (s.current == s.top + s.visible - 1) *code = ScrollDown(s, list);
        moveTo(s.current + 1);
        break;
    case VK_HOME:
        if (s.current == 0) break;
        s.top = s.current = 0;
        *code = PopAccess(s.pop, s.block, VXACC_FIRST);
        if (VxOk(*code)) *code = Refill(s, list);
        break;
    case VK_END: {
        if (s.current >= lastRow) break;
        s.top = s.rowCount - s.visible;
        s.current = lastRow;
        *code = PopAccess(s.pop, s.block, VXACC_LAST);
        if (VxOk(*code) && IsRecordSource(s)) {
            int32_t back = std::min(std::max(s.visible - 1, 0), s.rowCount - s.block.leadingRows - 1);
            int32_t moved = 0;
            if (back > 0) *code = VX_GetRelative(s.block.base, s.block.index, -back, nullptr, &moved);
        }
        if (VxOk(*code)) *code = Refill(s, list);
        break;
    }
    case VK_NEXT:
        if (s.current >= lastRow) break;
        *code = PositionOnRow(s, s.current);
        s.top = s.current;
        while (VxOk(*code) && s.top + s.visible > s.rowCount) {
            if (IsRecordSource(s) && s.top > s.block.leadingRows)
                *code = PopAccess(s.pop, s.block, VXACC_PREVIOUS);
            s.top -= 1;
        }
        if (VxOk(*code)) *code = Refill(s, list);
        s.current = std::min(s.current + s.visible - 1, lastRow);
        InvalidateRect(list, nullptr, FALSE);
        break;
    case VK_PRIOR:
        if (s.current == 0) break;
        *code = PositionOnRow(s, s.current);
        s.top = s.current;
        for (int32_t k = 0; VxOk(*code) && k < s.visible - 1 && s.top > 0; ++k) {
            if (IsRecordSource(s) && s.top > s.block.leadingRows)
                *code = PopAccess(s.pop, s.block, VXACC_PREVIOUS);
            s.top -= 1;
        }
        if (VxOk(*code)) *code = Refill(s, list);
        s.current = std::max(s.current - s.visible + 1, 0);
        InvalidateRect(list, nullptr, FALSE);
        break;
    default:
        break;
    }
    return !VxOk(*code);
}

// The cursor moved: follows it; scrolling outside may fail.
short OnCursor(DROPSTATE& s, HWND list, POINT p)
{
    RECT client;
    GetClientRect(list, &client);
    int height = s.visible * s.rowHeight;
    if (p.y <= 0) {
        SetHighlight(s, list, false);
        if (s.top > 0) {
            s.current = s.top - 1;
            return ScrollUp(s, list);
        }
    } else if (p.y >= height) {
        SetHighlight(s, list, false);
        if (s.top + s.visible != s.rowCount) {
            s.current += 1;
            return ScrollDown(s, list);
        }
    } else if (p.x < 0 || p.x >= client.right) {
        SetHighlight(s, list, false);
    } else {
        int32_t row = s.top + (p.y + s.rowHeight - 1) / s.rowHeight - 1;
        if (row != s.current) {
            SetHighlight(s, list, false);
            s.current = row;
        }
        SetHighlight(s, list, true);
    }
    return 0;
}

short Track(DROPSTATE& s, HWND list)
{
    POINT last;
    GetCursorPos(&last);
    short code = 0;
    for (;;) {
        MSG m{};
        bool have = PeekMessageA(&m, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE);
        bool key = have;
        if (!have && PeekMessageA(&m, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
            have = true;
            DispatchMessageA(&m);
        }
        if (!have) {
            // Paint what scrolling uncovered, then wait for input.
            MSG paint;
            while (PeekMessageA(&paint, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) DispatchMessageA(&paint);
            if (!IsWindow(s.pop)) return 1;
        }
        POINT p;
        GetCursorPos(&p);
        if (p.x != last.x || p.y != last.y) {
            last = p;
            ScreenToClient(list, &p);
            code = OnCursor(s, list, p);
            if (!VxOk(code)) return code;
        }
        if (have) {
            if (key && m.message == WM_KEYDOWN) {
                if (OnKey(s, list, m.wParam, &code)) return VxOk(code) ? 0 : code;
            } else if (m.message == WM_LBUTTONDOWN) {
                return 0;
            } else if (m.message == WM_LBUTTONUP) {
                POINT q{GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam)};
                if (m.hwnd != list) MapWindowPoints(m.hwnd, list, &q, 1);
                RECT client;
                GetClientRect(list, &client);
                if (PtInRect(&client, q)) return 0;
            }
            continue;
        }
        LoopWait(QS_KEY | QS_MOUSE | QS_PAINT);
    }
}

// Counts the rows and finds the current one; the file stays locked.
short PrepareRecords(DROPSTATE& s)
{
    const POPBLOCK& b = s.block;
    short code = VX_LockFile(b.base, b.file, VXLOCK_SH);
    if (!VxOk(code)) return code;
    s.locked = true;
    uint32_t first = 0, last = 0, count = 0;
    code = PopAccess(s.pop, b, VXACC_FIRST);
    if (VxOk(code)) code = VX_GetRecordPos(b.base, b.file, &first);
    if (VxOk(code)) code = PopAccess(s.pop, b, VXACC_LAST);
    if (VxOk(code)) code = VX_GetRecordPos(b.base, b.file, &last);
    if (VxOk(code)) code = VX_Count(b.base, b.index, first, last, &count);
    if (!VxOk(code)) return code;
    s.rowCount = static_cast<int32_t>(count) + b.leadingRows + 1;
    s.current = b.current;
    if (b.currentRow.position) {
        uint32_t at = 0;
        s.current = 0;
        if (VX_SetRecordPos(b.base, b.index, b.currentRow.position, nullptr) == 0 &&
            VxOk(VX_Count(b.base, b.index, first, b.currentRow.position, &at)))
            s.current = static_cast<int32_t>(at) + b.leadingRows;
    }
    s.current = std::min(s.current, s.rowCount - 1);
    return 0;
}

int ItemWidth(HWND pop, const POPBLOCK& b, int baseUnit)
{
    int width = 0;
    HDC dc = GetDC(pop);
    if (!dc) return 0;
    HGDIOBJ old = b.font ? SelectObject(dc, b.font) : nullptr;
    long n = HdlArrayCount(b.items);
    for (long i = 0; i < n; ++i) {
        POPITEM item{};
        HdlArrayGet(b.items, i, &item);
        SIZE ext{};
        GetTextExtentPoint32A(dc, item.text, static_cast<int>(strlen(item.text)), &ext);
        int w = 5 * GetSystemMetrics(SM_CXBORDER) + ext.cx + (item.image ? 2 * baseUnit : 0);
        width = std::max(width, w);
    }
    if (old) SelectObject(dc, old);
    ReleaseDC(pop, dc);
    return width;
}

RECT WorkArea()
{
    POINT cursor;
    GetCursorPos(&cursor);
    MONITORINFO mi{};
    mi.cbSize = sizeof mi;
    if (GetMonitorInfoA(MonitorFromPoint(cursor, MONITOR_DEFAULTTONEAREST), &mi)) return mi.rcWork;
    RECT r{};
    if (SystemParametersInfoA(SPI_GETWORKAREA, 0, &r, 0)) return r;
    return RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

short Drop(HWND pop, DROPSTATE& s, HWND* listOut)
{
    if (!PopReadBlock(pop, &s.block)) return GXERR_HANDLE;
    s.pop = pop;
    HWND frame = WinGetFrame(pop);
    if (frame) UpdateWindow(frame);
    HWND focus = s.block.edit ? s.block.edit : pop;
    if (frame) DlgSelectAll(frame, static_cast<int16_t>(GetDlgCtrlID(focus)));
    PopDrawButton(pop, true);

    if (!IsRecordSource(s)) {
        s.rowCount = s.block.items ? HdlArrayCount(s.block.items) : 0;
        if (s.rowCount <= 0) return 1;
        s.current = std::min(s.block.current, s.rowCount - 1);
    } else {
        short code = PrepareRecords(s);
        if (code) return code;
    }
    if (s.current < 0) s.current = 0;

    const int border = GetSystemMetrics(SM_CYBORDER);
    const int baseUnit = LOWORD(GetDialogBaseUnits());
    RECT client, screen;
    GetClientRect(pop, &client);
    GetWindowRect(pop, &screen);
    s.rowHeight = static_cast<int16_t>(
        std::max({static_cast<int>(client.bottom - 2 * border), FontGetLineHeight(s.block.font), 16}));
    int width = std::max<int>(s.block.listWidth, client.right - GetSystemMetrics(SM_CXVSCROLL));
    if (!IsRecordSource(s)) width = std::max(width, ItemWidth(pop, s.block, baseUnit));
    width = std::min(width, 80 * baseUnit);
    RECT work = WorkArea();
    int left = std::max<int>(screen.left, work.left);
    if (left + width > work.right) left = work.right - width;
    s.visible = std::min<int32_t>((work.bottom - work.top - 2 * s.rowHeight) / s.rowHeight, s.rowCount);
    if (s.visible < 1) s.visible = 1;
    int listHeight = s.visible * s.rowHeight;
    s.top = s.current;
    int y = screen.top - 1;
    while ((y - work.top > s.rowHeight && s.top > 0) || y + listHeight + 2 * border >= work.bottom) {
        y -= s.rowHeight;
        if (s.top > 0) s.top -= 1;
        if (y <= work.top) break;
    }
    s.top = std::max(0, std::min(s.top, s.rowCount - s.visible));

    char cls[64];
    if (!WinKindClassName(CTRLKIND_POP, cls, sizeof cls)) return GXERR_NOMEMORY;
    HWND list =
        CreateWindowExA(WS_EX_TOPMOST, cls, nullptr, WS_POPUP | WS_BORDER, left, y, width,
                        listHeight + 2 * border, WinGetLastPopup(), nullptr, GxGetInstance(), nullptr);
    if (!list) return static_cast<short>(GXERR_PLATFORM - static_cast<int>(GetLastError()));
    *listOut = list;
    SetWindowLongPtrA(list, 0, reinterpret_cast<LONG_PTR>(&s));
    POINT cursor;
    GetCursorPos(&cursor);
    RECT lr;
    GetWindowRect(list, &lr);
    s.accept = (PtInRect(&lr, cursor) || GetKeyState(VK_LBUTTON) >= 0) ? 1 : 0;

    if (IsRecordSource(s)) {
        s.cache = HdlArrayNew(sizeof(POPROW), s.visible);
        if (!s.cache) return GXERR_NOMEMORY;
        uint32_t first = 0;
        short code = PopAccess(pop, s.block, VXACC_FIRST);
        if (VxOk(code)) code = VX_GetRecordPos(s.block.base, s.block.file, &first);
        int32_t moved = 0;
        int32_t skip = std::max(s.top - s.block.leadingRows, 0);
        if (VxOk(code) && skip) code = VX_GetRelative(s.block.base, s.block.index, skip, nullptr, &moved);
        if (VxOk(code)) code = FillCache(s);
        if (!VxOk(code)) return code;
    }

    HideCaret(nullptr);
    ShowWindow(list, SW_SHOWNOACTIVATE);
    UpdateWindow(list);
    SetCapture(list);
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
    short code = Track(s, list);
    ReleaseCapture();
    ShowCaret(nullptr);
    if (code) return code;
    DestroyWindow(list);
    *listOut = nullptr;
    if (!IsWindow(pop)) return 1;
    PopDrawButton(pop, false);

    if (s.accept == 1) {
        POPBLOCK b{};
        if (!IsRecordSource(s)) {
            int32_t old = s.block.current;
            if (!PopReadBlock(pop, &b)) return 1;
            b.current = s.current;
            PopWriteBlock(pop, &b);
            POPITEM item{};
            HdlArrayGet(s.block.items, s.current, &item);
            POPREQITEM req{POPN_ITEMCHOSEN, s.current, old, item.code};
            LRESULT answer = PopNotify(pop, &req);
            if (!IsWindow(pop)) return 1;
            if (answer && PopReadBlock(pop, &b)) {
                b.current = old;
                PopWriteBlock(pop, &b);
            }
        } else {
            POPROW r{};
            if (s.current >= s.top && s.current < s.top + s.visible)
                HdlArrayGet(s.cache, s.current - s.top, &r);
            POPREQROW req{};
            req.code = POPN_ROWCHOSEN;
            req.base = s.block.base;
            req.file = s.block.file;
            req.index = s.block.index;
            req.row = s.current;
            req.position = r.position;
            LRESULT answer = PopNotify(pop, &req);
            if (!IsWindow(pop)) return 1;
            if ((answer == 0 || (GetWindowLongA(pop, GWL_STYLE) & POPS_ATTACHED)) && PopReadBlock(pop, &b)) {
                b.current = s.current;
                b.currentRow = r;
                PopWriteBlock(pop, &b);
            }
        }
    }
    PopRepaintText(pop);
    return 0;
}

} // namespace

static LRESULT PopListProcWork(HWND list, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_PAINT) {
        PaintList(list);
        return 0;
    }
    return DefWindowProcA(list, msg, wp, lp);
}

LRESULT CALLBACK PopListProc(HWND list, UINT msg, WPARAM wp, LPARAM lp)
{
    return GxProcGuard("PopListProc", LRESULT(0), [&] { return PopListProcWork(list, msg, wp, lp); });
}

void LoopWait(DWORD kinds) noexcept
{
    MsgWaitForMultipleObjectsEx(0, nullptr, 100, kinds, MWMO_INPUTAVAILABLE);
}

short PopDrop(HWND pop) noexcept
{
    if (!pop || !IsWindowEnabled(pop)) return 0;
    DWORD style = static_cast<DWORD>(GetWindowLongA(pop, GWL_STYLE));
    if (style & (POPS_PACKEDDATE | POPS_LONGDATE)) return CalendarDrop(pop);
    DROPSTATE s{};
    HWND list = nullptr;
    short code = Drop(pop, s, &list);
    if (code) {
        if (GetCapture() == list && list) ReleaseCapture();
        if (list && IsWindow(list)) DestroyWindow(list);
        if (IsWindow(pop)) PopDrawButton(pop, false);
    }
    if (s.cache) HdlArrayFree(s.cache);
    if (s.locked) VX_UnLockFile(s.block.base, s.block.file, VXLOCK_SH);
    if (code) MsgShow(nullptr, code, IDMT_BASE);
    return code;
}

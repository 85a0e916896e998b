// The calendar of date pops: a month calendar under the field, a modal
// loop that waits for input between turns, and the chosen day written into
// the attached field (packed dates end on 31 December 2027).
#include "gxtk/controls/calendar.h"

#include <algorithm>

#include <windows.h>

#include <commctrl.h>
#include <windowsx.h>

#include "controls/pop/pop_internal.h"
#include "gxtk/messages.h"
#include "gxtk/records.h"
#include "gxtk/text/dates.h"
#include "gxtk/toolkit.h"
#include "gxtk/window/dlgctrl.h"
#include "gxtk/window/windesk.h"

namespace {

struct CALREQ {
    int16_t code;
    int32_t date;
};

LONGDATE FromSystemTime(const SYSTEMTIME& t)
{
    return LDateMake(t.wDay, t.wMonth, t.wYear);
}

SYSTEMTIME ToSystemTime(LONGDATE d)
{
    SYSTEMTIME t{};
    t.wDay = static_cast<WORD>(LDateDay(d));
    t.wMonth = static_cast<WORD>(LDateMonth(d));
    t.wYear = static_cast<WORD>(LDateYear(d));
    return t;
}

LONGDATE ProposedDay(HWND pop, HWND edit, bool packed)
{
    LONGDATE day = 0;
    if (edit) {
        HWND frame = GetParent(edit);
        auto id = static_cast<int16_t>(GetDlgCtrlID(edit));
        day = packed ? DateToLDate(DlgGetDate(frame, id)) : DlgGetLDate(frame, id);
    }
    if (!edit || !LDateIsValid(day)) day = LDateToday(nullptr, nullptr);
    CALREQ req{CAL_PROPOSE, static_cast<int32_t>(day)};
    PopNotify(pop, &req);
    return req.date;
}

void Place(HWND pop, HWND cal, int width, int height)
{
    POINT cursor;
    GetCursorPos(&cursor);
    MONITORINFO mi{};
    mi.cbSize = sizeof mi;
    RECT work{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (GetMonitorInfoA(MonitorFromPoint(cursor, MONITOR_DEFAULTTONEAREST), &mi)) work = mi.rcWork;
    RECT r;
    GetWindowRect(pop, &r);
    int left = std::max<int>(r.left + 2 * GetSystemMetrics(SM_CXBORDER), work.left);
    if (left + width > work.right) left = work.right - width;
    int top = r.bottom + GetSystemMetrics(SM_CYBORDER);
    if (top + height > work.bottom) top = r.top - height - 2 * GetSystemMetrics(SM_CYBORDER);
    SetWindowPos(cal, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

bool OverButton(HWND pop)
{
    POINT p;
    GetCursorPos(&p);
    ScreenToClient(pop, &p);
    RECT b;
    PopButtonRect(pop, &b);
    return PtInRect(&b, p);
}

// The loop; true when a day was accepted.
bool Track(HWND pop, HWND cal)
{
    bool pushed = true;
    for (;;) {
        if (!IsWindow(cal) || !IsWindow(pop)) return false;
        if (GetCapture() != cal) SetCapture(cal);
        MSG m{};
        if (!PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            LoopWait(QS_ALLINPUT);
            continue;
        }
        if (m.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(m.wParam));
            return false;
        }
        if (m.message == WM_RBUTTONDOWN) return false;
        if (m.message == WM_KEYDOWN && m.wParam == VK_RETURN) return true;
        if (m.message == WM_KEYDOWN && m.wParam == VK_ESCAPE) return false;
        // Keys move the calendar's selection, whoever has the focus.
        if (m.message >= WM_KEYFIRST && m.message <= WM_KEYLAST) m.hwnd = cal;
        TranslateMessage(&m);
        DispatchMessageA(&m);
        switch (m.message) {
        case WM_MOUSEMOVE:
            if (m.wParam & MK_LBUTTON) {
                bool over = OverButton(pop);
                if (over != pushed) PopDrawButton(pop, pushed = over);
            }
            break;
        case WM_LBUTTONUP: {
            PopDrawButton(pop, pushed = false);
            MCHITTESTINFO hit{};
            hit.cbSize = MCHITTESTINFO_V1_SIZE;
            GetCursorPos(&hit.pt);
            ScreenToClient(cal, &hit.pt);
            SendMessageA(cal, MCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
            if ((hit.uHit & MCHT_CALENDARDATE) == MCHT_CALENDARDATE || hit.uHit == MCHT_TODAYLINK)
                return true;
            break;
        }
        case WM_LBUTTONDOWN: {
            POINT p{GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam)};
            if (m.hwnd != cal) MapWindowPoints(m.hwnd, cal, &p, 1);
            RECT client;
            GetClientRect(cal, &client);
            if (!PtInRect(&client, p)) return false;
            break;
        }
        default:
            break;
        }
    }
}

} // namespace

LONGDATE CalendarClampPacked(LONGDATE date) noexcept
{
    const LONGDATE last = LDateMake(31, 12, 2027);
    return date > last ? last : date;
}

short CalendarDrop(HWND pop) noexcept
{
    DWORD style = static_cast<DWORD>(GetWindowLongA(pop, GWL_STYLE));
    const bool packed = (style & POPS_PACKEDDATE) != 0;
    HWND edit = (style & POPS_ATTACHED) ? PopGetEdit(pop) : nullptr;
    HWND frame = WinGetFrame(pop);
    if (!frame) frame = GetParent(pop);
    PopDrawButton(pop, true);
    DlgSelectAll(GetParent(edit ? edit : pop), static_cast<int16_t>(GetDlgCtrlID(edit ? edit : pop)));

    HWND cal = CreateWindowExA(0, MONTHCAL_CLASSA, nullptr, WS_POPUP | WS_CLIPSIBLINGS | WS_BORDER, 0, 0, 0,
                               0, WinGetLastPopup(), nullptr, GxGetInstance(), nullptr);
    bool accepted = false;
    SYSTEMTIME chosen{};
    if (cal) {
        RECT min{};
        SendMessageA(cal, MCM_GETMINREQRECT, 0, reinterpret_cast<LPARAM>(&min));
        LONGDATE day = ProposedDay(pop, edit, packed);
        SYSTEMTIME t = ToSystemTime(day);
        SendMessageA(cal, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&t));
        Place(pop, cal, min.right - min.left + 2 * GetSystemMetrics(SM_CXBORDER),
              min.bottom - min.top + 2 * GetSystemMetrics(SM_CYBORDER));
        if (GetKeyState(VK_LBUTTON) < 0) SendMessageA(cal, WM_LBUTTONDOWN, MK_LBUTTON, 0);
        SetCursor(LoadCursor(nullptr, IDC_ARROW));
        accepted = Track(pop, cal) && SendMessageA(cal, MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(&chosen));
    }
    if (IsWindow(pop)) {
        PopDrawButton(pop, false);
        PopRepaintText(pop);
    }
    if (accepted && IsWindow(pop)) {
        LONGDATE date = FromSystemTime(chosen);
        if (packed) date = CalendarClampPacked(date);
        CALREQ req{CAL_CHOSEN, static_cast<int32_t>(date)};
        if (PopNotify(pop, &req) == 0 && edit && IsWindow(edit)) {
            HWND owner = GetParent(edit);
            auto id = static_cast<int16_t>(GetDlgCtrlID(edit));
            if (packed)
                DlgSetDate(owner, id, LDateToDate(date));
            else
                DlgSetLDate(owner, id, date);
            DlgSetFocus(owner, id, 0, -1);
            CMDRECORD changed{EDITN_CHANGED, 0};
            SendMessageA(frame, GXM_COMMAND, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&changed));
        }
    }
    if (cal && GetCapture() == cal) ReleaseCapture();
    if (cal) DestroyWindow(cal);
    return 0;
}

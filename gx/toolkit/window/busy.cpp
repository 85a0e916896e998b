// The busy window: begun, polled by the long operation (which pumps the
// queue at most every kBusyPumpMs), ended. A delayed one stays hidden
// until kBusyShowDelayMs have passed and a poll comes, so short work shows
// nothing.
#include "gxtk/window/busy.h"

#include <commctrl.h>

#include "gxcore/errcodes.h"
#include "gxtk/base/procguard.h"
#include "gxtk/ids.h"
#include "gxtk/messages.h"
#include "gxtk/records.h"
#include "gxtk/text/realnum.h"
#include "gxtk/window/dlgctrl.h"
#include "gxtk/window/wincreate.h"
#include "gxtk/window/windesk.h"
#include "gxtk/window/winstate.h"

using namespace GXCore::ErrCodes;

namespace {

// The line is read into a buffer of this size: longer lines are cut.
constexpr int kLineSize = 256;

struct BusyParams {
    const char* title;
    int32_t total;
    BOOL cancelAllowed;
    int16_t templateId;
};

struct BusyState {
    HWND window = nullptr;
    HWND owner = nullptr;
    bool hidden = false;
    DWORD showAt = 0;
    DWORD nextPump = 0;
};
BusyState Busy;

bool IsButton(HWND control)
{
    return control &&
           (!WinCompareClass(control, CTRLKIND_BUTTON) || !WinCompareClass(control, CTRLKIND_BUTTONBMP));
}

void DrawLine(HWND w, HWND line, HDC dc)
{
    char text[kLineSize] = "";
    GetWindowTextA(line, text, sizeof text);
    RECT r;
    GetClientRect(line, &r);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(w, WM_GETFONT, 0, 0)));
    SetBkMode(dc, TRANSPARENT);
    RECT probe = r;
    DrawTextA(dc, text, -1, &probe, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    UINT format = DT_NOPREFIX | DT_NOCLIP;
    format |= probe.right - probe.left < r.right - r.left ? DT_SINGLELINE | DT_VCENTER : DT_WORDBREAK;
    DrawTextA(dc, text, -1, &r, format);
    SelectObject(dc, old);
}

static LRESULT BusyProcWork(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG: {
        const auto* p = reinterpret_cast<const BusyParams*>(lp);
        WinInitPosition(w);
        if (p->title) SetWindowTextA(w, p->title);
        if (HWND cancel = GetDlgItem(w, IDCANCEL)) EnableWindow(cancel, p->cancelAllowed);
        BUSYDATA data{p->total, 0, 0};
        WinAllocData(w, sizeof data, &data);
        if (p->templateId == IDD_BUSYPROGRESS)
            SendDlgItemMessageA(w, IDC_BUSYPROGRESS, PBM_SETRANGE, 0, MAKELPARAM(0, 100));
        return 0;
    }
    case GXM_COMMAND: {
        const auto* rec = reinterpret_cast<const CMDRECORD*>(lp);
        auto id = static_cast<int16_t>(wp);
        if (id == IDC_BUSYLINE && rec->code == XSN_PAINT) {
            DrawLine(w, GetDlgItem(w, IDC_BUSYLINE), reinterpret_cast<HDC>(rec->value));
            return 1;
        }
        if (rec->code == 0 && IsButton(GetDlgItem(w, id))) {
            BUSYDATA data{};
            if (WinGetData(w, &data) == 0) {
                data.clicked = id;
                WinSetData(w, &data);
            }
            return 1;
        }
        return 0;
    }
    case GXM_SELFPLACED:
        return 1; // never placed or remembered automatically
    case WM_DESTROY:
        WinFreeData(w);
        return 0;
    default:
        return 0;
    }
}

LRESULT CALLBACK BusyProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    return GxProcGuard("BusyProc", LRESULT(0), [&] { return BusyProcWork(w, msg, wp, lp); });
}

short Begin(HINSTANCE module, int16_t templateId, HWND owner, const char* title, int32_t total, BOOL cancel,
            bool delayed)
{
    if (Busy.window) return GXERR_NOMEMORY;
    if (!templateId) templateId = IDD_BUSY;
    if (!owner) owner = WinGetLastPopup();
    BusyParams params{title, total, cancel, templateId};
    HWND w = WinCreateFromTemplate(module, templateId, templateId, owner, BusyProc,
                                   reinterpret_cast<LPARAM>(&params), TRUE);
    if (!w) return GXERR_NOMEMORY;
    Busy = BusyState{w, owner, delayed, GetTickCount() + kBusyShowDelayMs, 0};
    if (!delayed) {
        ShowWindow(w, SW_SHOW);
        UpdateWindow(w);
    }
    if (owner) EnableWindow(owner, FALSE);
    return 0;
}

bool Before(DWORD now, DWORD when)
{
    return static_cast<int32_t>(now - when) < 0;
}

void PumpWaiting(HWND busy)
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam)); // for the loop that owns it
            return;
        }
        if (IsWindow(busy) && IsDialogMessageA(busy, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// Lock-wait window and growth note: templates without procedure, shown
// without activation, holding the mouse.
struct NoteState {
    HWND window = nullptr;
    HWND owner = nullptr;
};
NoteState LockWait, GrowNote;

short NoteBegin(NoteState& note, int16_t templateId, HWND owner)
{
    if (note.window) return GXERR_NOMEMORY;
    if (!owner) owner = WinGetLastPopup();
    HWND w = WinCreateFromTemplate(nullptr, templateId, templateId, owner, nullptr, 0, TRUE);
    if (!w) return GXERR_NOMEMORY;
    note = NoteState{w, owner};
    WinInitPosition(w);
    ShowWindow(w, SW_SHOWNA);
    SetCapture(w);
    UpdateWindow(w);
    return 0;
}

void NoteEnd(NoteState& note)
{
    if (!note.window) return;
    // A disabled owner would lose the activation when the note goes.
    bool disabled = note.owner && IsWindow(note.owner) && !IsWindowEnabled(note.owner);
    if (disabled) EnableWindow(note.owner, TRUE);
    ReleaseCapture();
    DestroyWindow(note.window);
    if (disabled) EnableWindow(note.owner, FALSE);
    note = NoteState{};
}

int16_t CursorCount = 0;

} // namespace

short BusyBegin(HINSTANCE module, int16_t templateId, HWND owner, const char* title, int32_t total,
                BOOL cancelAllowed) noexcept
{
    return Begin(module, templateId, owner, title, total, cancelAllowed, false);
}

short BusyBeginDelayed(HINSTANCE module, int16_t templateId, HWND owner, const char* title, int32_t total,
                       BOOL cancelAllowed) noexcept
{
    return Begin(module, templateId, owner, title, total, cancelAllowed, true);
}

HWND BusyGetWindow() noexcept
{
    return Busy.window;
}

void BusySetText(int16_t id, const char* text) noexcept
{
    if (!Busy.window) return;
    if (!id) id = IDC_BUSYLINE;
    DlgSetText(Busy.window, id, text);
    if (id == IDC_BUSYLINE) {
        if (HWND line = GetDlgItem(Busy.window, IDC_BUSYLINE)) {
            InvalidateRect(line, nullptr, TRUE);
            UpdateWindow(line);
        }
    }
}

void BusySetProgress(int32_t position) noexcept
{
    if (!Busy.window) return;
    HWND bar = GetDlgItem(Busy.window, IDC_BUSYPROGRESS);
    BUSYDATA data{};
    if (!bar || WinGetData(Busy.window, &data) != 0 || data.total == 0) return;
    data.position = position < data.total ? position : data.total;
    WinSetData(Busy.window, &data);
    double percent = RealRound(static_cast<double>(data.position) * 100.0 / data.total, 0);
    SendMessageA(bar, PBM_SETPOS, static_cast<WPARAM>(percent), 0);
}

int32_t BusyGetPosition() noexcept
{
    BUSYDATA data{};
    if (!Busy.window || WinGetData(Busy.window, &data) != 0) return 0;
    return data.position;
}

int16_t BusyPoll() noexcept
{
    HWND w = Busy.window;
    if (!w) return 0;
    DWORD now = GetTickCount();
    if (Busy.hidden) {
        if (Before(now, Busy.showAt)) return 0;
        Busy.hidden = false;
        ShowWindow(w, SW_SHOW);
        UpdateWindow(w);
    }
    if (Before(now, Busy.nextPump)) return 0;
    Busy.nextPump = now + kBusyPumpMs;
    HWND capture = GetCapture();
    PumpWaiting(w);
    // A drag began: follow it to its end.
    if (!capture)
        while (GetCapture()) {
            PumpWaiting(w);
            if (GetCapture()) MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        }
    BUSYDATA data{};
    if (!IsWindow(w) || WinGetData(w, &data) != 0) return 0;
    return data.clicked;
}

void BusyEnd() noexcept
{
    if (!Busy.window) return;
    if (Busy.owner && IsWindow(Busy.owner)) EnableWindow(Busy.owner, TRUE);
    if (IsWindow(Busy.window)) DestroyWindow(Busy.window);
    Busy = BusyState{};
}

short LockWaitBegin(HWND owner) noexcept
{
    return NoteBegin(LockWait, IDD_LOCKWAIT, owner);
}

BOOL LockWaitCancelled() noexcept
{
    if (!LockWait.window) return TRUE;
    UpdateWindow(LockWait.window);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
    }
    BOOL cancelled = FALSE;
    while (PeekMessageA(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE))
        if (msg.message == WM_KEYDOWN && msg.wParam == 'C' && GetKeyState(VK_CONTROL) < 0) cancelled = TRUE;
    return cancelled;
}

void LockWaitEnd() noexcept
{
    NoteEnd(LockWait);
}

short GrowNoteBegin(HWND owner, const char* text) noexcept
{
    short code = NoteBegin(GrowNote, IDD_GROWTH, owner);
    if (!code && text) {
        SetDlgItemTextA(GrowNote.window, IDC_BUSYLINE, text);
        GrowNoteUpdate();
    }
    return code;
}

void GrowNoteUpdate() noexcept
{
    if (!GrowNote.window) return;
    if (HWND line = GetDlgItem(GrowNote.window, IDC_BUSYLINE)) {
        InvalidateRect(line, nullptr, TRUE);
        UpdateWindow(line);
    }
}

void GrowNoteEnd() noexcept
{
    NoteEnd(GrowNote);
}

void BusyCursor(int mode) noexcept
{
    switch (mode) {
    case 0:
        CursorCount = 0;
        break;
    case 1:
        SetCursor(LoadCursor(nullptr, IDC_WAIT));
        return;
    case 2:
        ++CursorCount;
        break;
    case 3:
        if (CursorCount > 0) --CursorCount;
        break;
    default:
        return;
    }
    SetCursor(LoadCursor(nullptr, CursorCount > 0 ? IDC_WAIT : IDC_ARROW));
}

int16_t BusyCursorCount() noexcept
{
    return CursorCount;
}

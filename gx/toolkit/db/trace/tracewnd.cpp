// The trace window (template IDD_TRACE): a read-only view of the trace file
// over an image label that it paints, scrolling through a buffer of at most
// kTraceChunk bytes of the file around the top, and following the end of
// the file as writers append to it.
//
// Each step reads the data block, works on its copy and stores it back;
// a step that fails shows why and stores nothing, so the window keeps its
// last state.
#include <cstring>

#include "db/trace/trace_internal.h"
#include "gxcore/errcodes.h"
#include "gxtk/bars/palette.h"
#include "gxtk/base/message.h"
#include "gxtk/base/procguard.h"
#include "gxtk/commands/cmdstate.h"
#include "gxtk/controls/link.h"
#include "gxtk/db/trace/trace.h"
#include "gxtk/ids.h"
#include "gxtk/messages.h"
#include "gxtk/records.h"
#include "gxtk/toolkit.h"
#include "gxtk/window/wincreate.h"
#include "gxtk/window/winlock.h"
#include "gxtk/window/winstate.h"

using namespace GXCore::ErrCodes;

namespace {

// Steps of the horizontal scroll bar, in pixels, and its range.
constexpr int kLineStepX = 10, kPageStepX = 50, kRangeX = 1024;
// Tab stops of the lines, in pixels.
constexpr int kTabStop = 32;
// The smallest window, in dialog base units.
constexpr int kMinTrackUnitsX = 20, kMinTrackUnitsY = 8;

// One step on the window's data block.
class View {
public:
    explicit View(HWND w) : w_(w), child_(GetDlgItem(w, IDC_TRACEVIEW))
    {
        ok_ = WinGetData(w, &d_) == 0 && d_.buffer && d_.lineHeight > 0;
    }
    bool ok() const { return ok_; }
    TRACEWNDDATA& d() { return d_; }
    HWND child() const { return child_; }
    short code() const { return code_; }

    void Load(int32_t from)
    {
        if (code_) return;
        WinLock<char> b(d_.buffer);
        code_ = b ? TraceFileLoad(from, b.get(), &d_.bufferStart, &d_.bufferLength) : GXERR_NOMEMORY;
    }
    DWORD Size()
    {
        DWORD size = 0;
        if (!code_) code_ = TraceFileSize(&size);
        return size;
    }
    void ReloadBefore()
    {
        if (d_.top - d_.bufferStart < kTraceKeptBefore && d_.bufferStart != 0)
            Load(d_.top - kTraceKeptBefore);
    }
    void ReloadAfter()
    {
        if (d_.bufferStart + d_.bufferLength < d_.top + kTraceKeptBefore) Load(d_.top);
    }

    // The top moves to the next line start: 0; 1 on the last line.
    int NextLine()
    {
        if (code_) return 1;
        WinLock<char> b(d_.buffer);
        int32_t pos = d_.top - d_.bufferStart;
        if (!b || pos < 0 || pos > d_.bufferLength) return 1;
        const void* end = memchr(b.get() + pos, '\n', static_cast<size_t>(d_.bufferLength - pos));
        if (!end) return 1;
        d_.top = d_.bufferStart + static_cast<int32_t>(static_cast<const char*>(end) - b.get()) + 1;
        tentative_ = false;
        return 0;
    }

    // The top moves to the start of the line before (of its own line when it
    // is inside one): 0. 1 when the buffer holds no line end before it: the
    // top is then the buffer's start (the file's start at offset 0) and the
    // caller reloads the buffer earlier and asks again.
    int PrevLine()
    {
        if (code_ || d_.top == d_.bufferStart) return 1;
        WinLock<char> b(d_.buffer);
        int32_t pos = d_.top - d_.bufferStart;
        if (!b || pos < 0 || pos > d_.bufferLength) return 1;
        int32_t i = pos - 1;
        // The line end just before a line's start ends the line before;
        // a top left at a buffer's start by the last answer is no line start.
        if (!tentative_ && b.get()[i] == '\n') --i;
        while (i >= 0 && b.get()[i] != '\n') --i;
        if (i >= 0) {
            d_.top = d_.bufferStart + i + 1;
            tentative_ = false;
            return 0;
        }
        bool moved = d_.top != d_.bufferStart;
        d_.top = d_.bufferStart;
        tentative_ = d_.bufferStart > 0;
        return moved && d_.bufferStart == 0 ? 0 : 1;
    }

    int ClientHeight() const
    {
        RECT r{};
        GetClientRect(child_, &r);
        return r.bottom;
    }
    void SetScrollPosition() { SetScrollPos(w_, SB_VERT, d_.unit > 0 ? d_.top / d_.unit : 0, TRUE); }
    void Repaint()
    {
        InvalidateRect(child_, nullptr, FALSE);
        UpdateWindow(child_);
    }
    // Stores the block unless the step failed, which is shown instead.
    bool Store()
    {
        if (code_) {
            MsgShow(nullptr, code_, IDMT_BASE);
            return false;
        }
        WinSetData(w_, &d_);
        return true;
    }

private:
    HWND w_;
    HWND child_;
    TRACEWNDDATA d_{};
    bool ok_ = false;
    bool tentative_ = false;
    short code_ = 0;
};

int32_t Range(DWORD size, int32_t unit)
{
    int32_t n = static_cast<int32_t>(size / static_cast<DWORD>(unit));
    return n > 1 ? n : 1;
}

bool Init(HWND w, const TRACEWNDDATA* create)
{
    ++Trace.windowsStarted;
    Trace.window = w;
    TRACEWNDDATA d{};
    if (create) memcpy(d.title, create->title, sizeof d.title - 1);
    SetWindowTextA(w, d.title);
    short code = 0;
    d.buffer = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, kTraceBufferSize);
    if (!d.buffer) code = GXERR_NOMEMORY;
    DWORD size = 0;
    if (!code) code = TraceFileSize(&size);
    if (!code) {
        d.unit = 1;
        while (size / static_cast<DWORD>(d.unit) > kTraceChunk) d.unit *= 10;
        SetScrollRange(w, SB_VERT, 0, Range(size, d.unit), FALSE);
        SetScrollRange(w, SB_HORZ, 0, kRangeX, FALSE);
        SetScrollPos(w, SB_VERT, 0, FALSE);
        SetScrollPos(w, SB_HORZ, 0, FALSE);
        WinLock<char> b(d.buffer);
        code = b ? TraceFileLoad(0, b.get(), &d.bufferStart, &d.bufferLength) : GXERR_NOMEMORY;
    }
    if (!code) {
        HDC dc = GetDC(w);
        HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(w, WM_GETFONT, 0, 0)));
        TEXTMETRICA tm{};
        GetTextMetricsA(dc, &tm);
        SelectObject(dc, old);
        ReleaseDC(w, dc);
        d.lineHeight = static_cast<int16_t>(tm.tmHeight > 0 ? tm.tmHeight : 1);
        code = WinAllocData(w, sizeof d, &d);
    }
    if (code) {
        // WM_DESTROY gives the open back.
        if (d.buffer) GlobalFree(d.buffer);
        MsgShow(nullptr, code, IDMT_BASE);
        return false;
    }
    LONG units = GetDialogBaseUnits();
    RECT track{kMinTrackUnitsX * LOWORD(units), kMinTrackUnitsY * HIWORD(units), 0, 0};
    WinSetTrackSize(w, &track);
    PostMessageA(w, GXM_TRACEFOCUS, 0, 0);
    return true;
}

void VScroll(HWND w, int code, int thumb)
{
    View v(w);
    if (!v.ok()) return;
    TRACEWNDDATA& d = v.d();
    switch (code) {
    case SB_LINEUP: {
        if (d.top <= 0) return;
        int r;
        do {
            v.ReloadBefore();
            r = v.PrevLine();
        } while (r == 1 && d.top > 0 && !v.code());
        if (!v.Store()) return;
        v.SetScrollPosition();
        ScrollWindow(v.child(), 0, d.lineHeight, nullptr, nullptr);
        UpdateWindow(v.child());
        return;
    }
    case SB_LINEDOWN:
        v.ReloadAfter();
        if (v.NextLine() != 0) {
            v.Store();
            return;
        }
        if (!v.Store()) return;
        v.SetScrollPosition();
        ScrollWindow(v.child(), 0, -d.lineHeight, nullptr, nullptr);
        UpdateWindow(v.child());
        return;
    case SB_PAGEUP: {
        if (d.top <= 0) return;
        int page = v.ClientHeight() / d.lineHeight - 1, moved = 0, r;
        do {
            v.ReloadBefore();
            r = v.PrevLine();
            if (r == 0) ++moved;
        } while ((moved < page || r == 1) && d.top > 0 && !v.code());
        break;
    }
    case SB_PAGEDOWN: {
        int page = v.ClientHeight() / d.lineHeight - 1;
        for (int i = 0; i < page && !v.code(); ++i) {
            v.ReloadAfter();
            if (v.NextLine() != 0) break;
        }
        break;
    }
    case SB_THUMBPOSITION:
        d.top = thumb * d.unit;
        if (d.bufferStart + d.bufferLength < d.top)
            v.Load(d.top - kTraceKeptBefore);
        else
            v.ReloadBefore();
        v.PrevLine();
        break;
    case SB_TOP:
        if (d.top <= 0) return;
        d.top = 0;
        if (d.bufferStart != 0) v.Load(0);
        break;
    case SB_BOTTOM:
        d.top = static_cast<int32_t>(v.Size());
        if (d.bufferStart + d.bufferLength < d.top) v.Load(d.top - kTraceTail);
        v.PrevLine();
        break;
    default:
        return; // thumb tracking among them
    }
    if (!v.Store()) return;
    v.SetScrollPosition();
    v.Repaint();
}

void HScroll(HWND w, int code, int thumb)
{
    int pos = GetScrollPos(w, SB_HORZ), to = pos;
    switch (code) {
    case SB_LINELEFT:
        to -= kLineStepX;
        break;
    case SB_LINERIGHT:
        to += kLineStepX;
        break;
    case SB_PAGELEFT:
        to -= kPageStepX;
        break;
    case SB_PAGERIGHT:
        to += kPageStepX;
        break;
    case SB_THUMBPOSITION:
        to = thumb;
        break;
    default:
        return;
    }
    if (to < 0) to = 0;
    if (to > kRangeX) to = kRangeX;
    SetScrollPos(w, SB_HORZ, to, TRUE);
    HWND child = GetDlgItem(w, IDC_TRACEVIEW);
    ScrollWindow(child, pos - to, 0, nullptr, nullptr);
    UpdateWindow(child);
}

bool OnKey(HWND w, WPARAM key)
{
    bool atTop = GetScrollPos(w, SB_VERT) == 0;
    switch (key) {
    case VK_PRIOR:
        if (!atTop) VScroll(w, SB_PAGEUP, 0);
        return true;
    case VK_HOME:
        if (!atTop) VScroll(w, SB_TOP, 0);
        return true;
    case VK_UP:
        if (!atTop) VScroll(w, SB_LINEUP, 0);
        return true;
    case VK_NEXT:
        VScroll(w, SB_PAGEDOWN, 0);
        return true;
    case VK_END:
        VScroll(w, SB_BOTTOM, 0);
        return true;
    case VK_DOWN:
        VScroll(w, SB_LINEDOWN, 0);
        return true;
    case VK_LEFT:
        HScroll(w, SB_LINELEFT, 0);
        return true;
    case VK_RIGHT:
        HScroll(w, SB_LINERIGHT, 0);
        return true;
    default:
        return false;
    }
}

void OnWheel(HWND w, short delta)
{
    UINT lines = GetWheelScrollLines();
    if (lines == WHEEL_PAGESCROLL) {
        VScroll(w, delta < 0 ? SB_PAGEDOWN : SB_PAGEUP, 0);
        return;
    }
    for (UINT i = 0; i < lines; ++i) VScroll(w, delta < 0 ? SB_LINEDOWN : SB_LINEUP, 0);
}

void Paint(HWND w, HDC dc)
{
    View v(w);
    HWND child = v.child();
    RECT r{};
    GetClientRect(child, &r);
    FillRect(dc, &r, GetSysColorBrush(COLOR_WINDOW));
    if (!v.ok()) return;
    const TRACEWNDDATA& d = v.d();
    WinLock<char> b(d.buffer);
    int32_t pos = d.top - d.bufferStart;
    if (!b || pos < 0 || pos > d.bufferLength) return;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(w, WM_GETFONT, 0, 0)));
    int x = -GetScrollPos(w, SB_HORZ), tab = kTabStop;
    int shown = r.bottom / d.lineHeight + 1;
    const char* text = b.get();
    for (int k = 0, y = 0; k < shown && pos < d.bufferLength; ++k, y += d.lineHeight) {
        const char* line = text + pos;
        const auto* end =
            static_cast<const char*>(memchr(line, '\n', static_cast<size_t>(d.bufferLength - pos)));
        int n = static_cast<int>(end ? end - line : d.bufferLength - pos);
        int drawn = n > 0 && line[n - 1] == '\r' ? n - 1 : n;
        if (drawn > kTraceLineMax) drawn = kTraceLineMax;
        TabbedTextOutA(dc, x, y, line, drawn, 1, &tab, x);
        pos += n + 1;
    }
    SelectObject(dc, old);
}

void Follow(HWND w)
{
    View v(w);
    if (!v.ok()) return;
    TRACEWNDDATA& d = v.d();
    DWORD size = v.Size();
    if (v.code()) {
        v.Store();
        return;
    }
    SetScrollRange(w, SB_VERT, 0, Range(size, d.unit), FALSE);
    int32_t s = static_cast<int32_t>(size);
    v.Load(s - kTraceTail);
    if (d.top < d.bufferStart) d.top = s - kTraceTail;
    int lines = v.ClientHeight() / d.lineHeight;
    int32_t kept = d.top;
    bool last = false;
    for (int i = 0; i < lines + 2 && !last; ++i) last = v.NextLine() != 0;
    if (last) {
        d.top = kept; // the end of the file is in view
    } else if (d.top != s) {
        d.top = s;
        v.PrevLine();
    } else {
        d.top = kept;
        v.NextLine();
    }
    InvalidateRect(v.child(), nullptr, FALSE);
    if (!v.Store()) return;
    v.SetScrollPosition();
    UpdateWindow(v.child());
}

void OnDestroy(HWND w)
{
    TRACEWNDDATA d{};
    if (WinGetData(w, &d) == 0 && d.buffer) GlobalFree(d.buffer);
    if (Trace.window == w) {
        Trace.window = nullptr;
        TraceClose();
    }
    WinFreeData(w);
}

LRESULT TraceWndWork(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG:
        return Init(w, reinterpret_cast<const TRACEWNDDATA*>(lp)) ? 1 : 2;
    case GXM_TRACEFOCUS:
        SetFocus(w);
        return 1;
    case WM_SIZE:
        MoveWindow(GetDlgItem(w, IDC_TRACEVIEW), 0, 0, LOWORD(lp), HIWORD(lp), TRUE);
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(wp) != WA_INACTIVE) {
            SetFocus(w);
            for (WORD id = IDM_LISTADD; id <= IDM_LIST6; ++id) CmdEnable(id, FALSE);
            BarPopSetItems(0, 0);
        }
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTALLKEYS;
    case WM_KEYDOWN:
        return OnKey(w, wp) ? 1 : 0;
    case WM_VSCROLL:
        VScroll(w, LOWORD(wp), static_cast<short>(HIWORD(wp)));
        return 1;
    case WM_HSCROLL:
        HScroll(w, LOWORD(wp), static_cast<short>(HIWORD(wp)));
        return 1;
    case WM_MOUSEWHEEL:
        OnWheel(w, GET_WHEEL_DELTA_WPARAM(wp));
        return 1;
    case GXM_COMMAND: {
        const auto* rec = reinterpret_cast<const CMDRECORD*>(lp);
        auto id = static_cast<int16_t>(wp);
        if (id == IDCANCEL) {
            WinClose(w);
            return 1;
        }
        if (id == IDC_TRACEVIEW && rec && rec->code == XSN_PAINT) {
            Paint(w, reinterpret_cast<HDC>(rec->value));
            return 1;
        }
        return 0;
    }
    case GXM_TRACEFOLLOW:
        Follow(w);
        return 1;
    case WM_DESTROY:
        OnDestroy(w);
        return 0;
    default:
        return 0;
    }
}

} // namespace

LRESULT CALLBACK TraceWndProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    return GxProcGuard("TraceWndProc", LRESULT(0), [&] { return TraceWndWork(w, msg, wp, lp); });
}

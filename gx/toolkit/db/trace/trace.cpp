// The trace file: opens counted, texts appended under the mutex that the
// trace window takes too for each of its reads (see trace.h).
#include "gxtk/db/trace/trace.h"

#include <cstring>

#include "db/trace/trace_internal.h"
#include "gxcore/boundary.h"
#include "gxcore/errcodes.h"
#include "gxtk/base/message.h"
#include "gxtk/ids.h"
#include "gxtk/messages.h"
#include "gxtk/window/wincreate.h"
#include "gxtk/window/windesk.h"
#include "gxtk/window/winstate.h"
#include "vodex/files/vxfile.h"

using namespace GXCore::ErrCodes;

TRACESTATE Trace{};

namespace {

void Check(short code)
{
    if (code) GXCore::ThrowFail(code);
}

// Runs work on the open file under the mutex; its failure's code.
template <class F> short Locked(F&& work)
{
    if (Trace.nesting <= 0 || !Trace.mutex) return GXERR_HANDLE;
    return GXCore::Boundary([&] {
        GXCore::CSYNCWAITER hold(*Trace.mutex, 1);
        work();
    });
}

} // namespace

short TraceFileSize(DWORD* size) noexcept
{
    return Locked([&] { Check(FileSetPosEOF(Trace.file, size)); });
}

short TraceFileLoad(int32_t from, char* buffer, int32_t* start, int32_t* length) noexcept
{
    if (from < 0) from = 0;
    return Locked([&] {
        DWORD size = 0;
        Check(FileSetPosEOF(Trace.file, &size));
        int32_t n = static_cast<int32_t>(size) - from;
        if (n < 0) n = 0;
        if (n > static_cast<int32_t>(kTraceChunk)) n = kTraceChunk;
        DWORD got = 0;
        if (n > 0) {
            Check(FileSetPos(Trace.file, FILE_BEGIN, static_cast<DWORD>(from)));
            Check(FileRead(Trace.file, buffer, static_cast<DWORD>(n), &got));
        }
        buffer[got] = 0;
        *start = from;
        *length = static_cast<int32_t>(got);
    });
}

int TraceOpen(const char* path) noexcept
{
    if (Trace.nesting > 0) {
        ++Trace.nesting;
        return 1;
    }
    GXCore::CSYNCMUTEX* mutex = nullptr;
    HANDLE file = nullptr;
    short code = GXCore::Boundary([&] { mutex = new GXCore::CSYNCMUTEX; });
    if (!code) code = FileOpen(path, &file, FILEOPEN_EXCLUSIVE);
    if (code) {
        delete mutex;
        MsgShow(nullptr, code, IDMT_BASE);
        return 0;
    }
    Trace.file = file;
    Trace.mutex = mutex;
    Trace.nesting = 1;
    return 1;
}

void TraceClose() noexcept
{
    if (Trace.nesting <= 0) return;
    if (--Trace.nesting > 0) return;
    FileClose(Trace.file);
    delete Trace.mutex;
    Trace.file = nullptr;
    Trace.mutex = nullptr;
}

void TraceWrite(const char* text) noexcept
{
    if (Trace.nesting <= 0 || !text) return;
    size_t n = strlen(text);
    if (n > kTraceChunk) n = kTraceChunk;
    short code = Locked([&] {
        Check(FileSetPosEOF(Trace.file, nullptr));
        Check(FileWrite(Trace.file, text, static_cast<DWORD>(n), nullptr));
    });
    if (code) {
        MsgShow(nullptr, code, IDMT_BASE);
        return;
    }
    if (Trace.window) SendMessageA(Trace.window, GXM_TRACEFOLLOW, 0, 0);
}

int TraceShowFile(const char* title, const char* path) noexcept
{
    return TraceOpen(path) ? TraceShowWindow(title) : 0;
}

int TraceShowWindow(const char* title) noexcept
{
    if (Trace.window) {
        WinActivate(Trace.window);
        TraceClose(); // the window holds an open already
        return 1;
    }
    TRACEWNDDATA create{};
    if (title) strncpy(create.title, title, sizeof create.title - 1);
    int32_t started = Trace.windowsStarted;
    HWND w = WinCreate(nullptr, IDD_TRACE, IDD_TRACE, nullptr, TRUE, reinterpret_cast<LPARAM>(&create));
    // A window that never started did not take over the open it was given.
    if (!w && Trace.windowsStarted == started) TraceClose();
    return w ? 1 : 0;
}

short TraceWndRegister() noexcept
{
    return WinRegisterProc(IDD_TRACE, TraceWndProc);
}

void TraceWndUnregister() noexcept
{
    WinUnregisterProc(IDD_TRACE);
}

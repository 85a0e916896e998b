// Files by handle: the narrow I/O interface of the engine.
//
// Invariants:
// 1. Every open, read, write, flush and length change passes the I/O hook
//    first (vxfileio.h), so tests can count them and inject failures.
// 2. A write reports success only when every byte reached the system.
// 3. FileFlush returns only once the system wrote the file to disk.
#include "fileint.h"
#include "vodex/files/vxfileio.h"

using namespace VodexFiles;

namespace {

struct IoState {
    VXFILEIOHOOK hook = nullptr;
    void* user = nullptr;
    DWORD counts[VXFILEIO_KINDS] = {};
    DWORD failAt[VXFILEIO_KINDS] = {}; // absolute count that fails, 0 none
    short failCode[VXFILEIO_KINDS] = {};
};

IoState g_io;

// The counts and plans are shared with the engine's own writer thread (a
// base's checkpoint): counted under this lock. The hook is called outside it.
SRWLOCK g_ioLock = SRWLOCK_INIT;

struct IoLock {
    IoLock() { AcquireSRWLockExclusive(&g_ioLock); }
    ~IoLock() { ReleaseSRWLockExclusive(&g_ioLock); }
    IoLock(const IoLock&) = delete;
    IoLock& operator=(const IoLock&) = delete;
};

// Counts the operation and asks the plan and the hook whether it may run.
short IoEnter(int kind, HANDLE handle, DWORD* count)
{
    VXFILEIOHOOK hook = nullptr;
    void* user = nullptr;
    {
        IoLock lock;
        DWORD n = ++g_io.counts[kind];
        if (g_io.failAt[kind] != 0 && n == g_io.failAt[kind]) {
            g_io.failAt[kind] = 0;
            return g_io.failCode[kind];
        }
        hook = g_io.hook;
        user = g_io.user;
    }
    return hook ? hook(kind, handle, count, user) : 0;
}

bool ValidMode(short mode)
{
    return mode >= 0 && mode <= 2;
}

// One read or write: arguments checked, counted and offered to the hook
// (which may shorten it), then moved by move(n, &done). A read that ends
// early is the end of the file; a write is never a success unless every
// byte reached the system.
template <class MOVE>
short Transfer(int kind, HANDLE handle, const void* buffer, DWORD count, DWORD* countDone, MOVE move)
{
    DWORD done = 0;
    short code = Guard([&] {
        if (!buffer && count) GXCore::ThrowFail(kErrBadParam);
        DWORD asked = count;
        Check(IoEnter(kind, handle, &asked));
        if (asked > count) asked = count;
        CheckWin(move(asked, &done));
        if (done < count) GXCore::ThrowFail(kind == VXFILEIO_READ ? VXFILE_ERR_EOF : kErrShortWrite);
    });
    if (countDone) *countDone = done;
    return code;
}

// Positioned transfers go to the native calls with an offset and no
// completion context: ReadFile/WriteFile with an OVERLAPPED offset also
// report to the handle's completion port, a round trip to the system's
// server under Wine. The file position ends after the bytes moved.
struct IOSTATUS {
    union {
        LONG status;
        void* pointer;
    };
    ULONG_PTR information;
};
typedef LONG(NTAPI* NTTRANSFER)(HANDLE, HANDLE, void*, void*, IOSTATUS*, void*, ULONG, LARGE_INTEGER*,
                                ULONG*);
typedef ULONG(NTAPI* NTTODOS)(LONG);

template <class T> T NtProc(HMODULE nt, const char* name)
{
    return nt ? reinterpret_cast<T>(reinterpret_cast<void*>(GetProcAddress(nt, name))) : nullptr;
}

// The native calls, looked up once; all three or none.
struct NTCALLS {
    NTTRANSFER read = nullptr, put = nullptr;
    NTTODOS toDos = nullptr;
};

const NTCALLS& Native()
{
    static const NTCALLS calls = [] {
        HMODULE nt = GetModuleHandleA("ntdll.dll");
        NTCALLS c;
        c.read = NtProc<NTTRANSFER>(nt, "NtReadFile");
        c.put = NtProc<NTTRANSFER>(nt, "NtWriteFile");
        c.toDos = NtProc<NTTODOS>(nt, "RtlNtStatusToDosError");
        if (!c.read || !c.put || !c.toDos) c = NTCALLS{};
        return c;
    }();
    return calls;
}

// The plain calls with an OVERLAPPED offset, where the native ones are not
// found: slower under Wine, the same result (the end of the file reads 0
// bytes).
BOOL PlainAt(bool write, HANDLE handle, DWORD offset, void* buffer, DWORD count, DWORD* done)
{
    OVERLAPPED at{};
    at.Offset = offset;
    *done = 0;
    const BOOL ok =
        write ? WriteFile(handle, buffer, count, done, &at) : ReadFile(handle, buffer, count, done, &at);
    if (!ok && !write && GetLastError() == ERROR_HANDLE_EOF) return TRUE;
    return ok;
}

BOOL NativeAt(bool write, HANDLE handle, DWORD offset, void* buffer, DWORD count, DWORD* done)
{
    const NTCALLS& nt = Native();
    if (!nt.read) return PlainAt(write, handle, offset, buffer, count, done);
    const LONG endOfFile = LONG(0xC0000011);
    IOSTATUS io{};
    LARGE_INTEGER at;
    at.QuadPart = offset;
    const LONG st =
        (write ? nt.put : nt.read)(handle, nullptr, nullptr, nullptr, &io, buffer, count, &at, nullptr);
    *done = st >= 0 || st == endOfFile ? DWORD(io.information) : 0;
    if (st >= 0 || st == endOfFile) return TRUE;
    SetLastError(nt.toDos(st));
    return FALSE;
}

} // namespace

extern "C" {

void FileIoSetHook(VXFILEIOHOOK hook, void* user)
{
    IoLock lock;
    g_io.hook = hook;
    g_io.user = user;
}

DWORD FileIoGetCount(int kind)
{
    IoLock lock;
    return kind >= 0 && kind < VXFILEIO_KINDS ? g_io.counts[kind] : 0;
}

void FileIoReset(void)
{
    IoLock lock;
    for (int k = 0; k < VXFILEIO_KINDS; ++k) {
        g_io.counts[k] = 0;
        g_io.failAt[k] = 0;
        g_io.failCode[k] = 0;
    }
}

void FileIoFailAt(int kind, DWORD n, short code)
{
    if (kind < 0 || kind >= VXFILEIO_KINDS) return;
    IoLock lock;
    g_io.failAt[kind] = n ? g_io.counts[kind] + n : 0;
    g_io.failCode[kind] = code;
}

short FileExist(const char* path)
{
    return GuardBool([&] {
        std::string p = InPath(path);
        HANDLE h = CreateFileA(p.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            CloseHandle(h);
            return true;
        }
        // A folder or a file held by another program still exists.
        DWORD e = GetLastError();
        return e == ERROR_ACCESS_DENIED || e == ERROR_SHARING_VIOLATION;
    });
}

short FileCreate(const char* path, DWORD, DWORD)
{
    return Guard([&] {
        std::string p = InPath(path);
        HANDLE h = CreateFileA(p.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE) ThrowLastError();
        CloseHandle(h);
    });
}

short FileDelete(const char* path)
{
    return Guard([&] { CheckWin(DeleteFileA(InPath(path).c_str())); });
}

short FileOpen(const char* path, HANDLE* handle, short mode)
{
    return Guard([&] {
        if (!handle || !ValidMode(mode)) GXCore::ThrowFail(kErrBadParam);
        *handle = INVALID_HANDLE_VALUE;
        std::string p = InPath(path);
        Check(IoEnter(VXFILEIO_OPEN, nullptr, nullptr));
        DWORD access = mode == FILEOPEN_READONLY ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE;
        DWORD share = mode == FILEOPEN_SHARED ? FILE_SHARE_READ | FILE_SHARE_WRITE : 0;
        HANDLE h =
            CreateFileA(p.c_str(), access, share, nullptr, OPEN_EXISTING, FILE_FLAG_RANDOM_ACCESS, nullptr);
        if (h == INVALID_HANDLE_VALUE) ThrowLastError();
        *handle = h;
    });
}

short FileClose(HANDLE handle)
{
    return Guard([&] { CheckWin(CloseHandle(handle)); });
}

short FileRead(HANDLE handle, void* buffer, DWORD count, DWORD* countRead)
{
    return Transfer(VXFILEIO_READ, handle, buffer, count, countRead,
                    [&](DWORD n, DWORD* done) { return ReadFile(handle, buffer, n, done, nullptr); });
}

short FileWrite(HANDLE handle, const void* buffer, DWORD count, DWORD* countWritten)
{
    return Transfer(VXFILEIO_WRITE, handle, buffer, count, countWritten,
                    [&](DWORD n, DWORD* done) { return WriteFile(handle, buffer, n, done, nullptr); });
}

short FileReadAt(HANDLE handle, DWORD offset, void* buffer, DWORD count, DWORD* countRead)
{
    return Transfer(VXFILEIO_READ, handle, buffer, count, countRead,
                    [&](DWORD n, DWORD* done) { return NativeAt(false, handle, offset, buffer, n, done); });
}

short FileWriteAt(HANDLE handle, DWORD offset, const void* buffer, DWORD count, DWORD* countWritten)
{
    return Transfer(VXFILEIO_WRITE, handle, buffer, count, countWritten, [&](DWORD n, DWORD* done) {
        return NativeAt(true, handle, offset, const_cast<void*>(buffer), n, done);
    });
}

short FileFlush(HANDLE handle)
{
    return Guard([&] {
        Check(IoEnter(VXFILEIO_FLUSH, handle, nullptr));
        CheckWin(FlushFileBuffers(handle));
    });
}

// The length is a 16-bit unsigned amount: 32768 bytes and more stay positive.
short FileLock(HANDLE handle, DWORD offset, WORD length)
{
    return Guard([&] { CheckWin(LockFile(handle, offset, 0, length, 0)); });
}

short FileUnlock(HANDLE handle, DWORD offset, WORD length)
{
    return Guard([&] { CheckWin(UnlockFile(handle, offset, 0, length, 0)); });
}

short FileGetPos(HANDLE handle, DWORD* pos)
{
    return Guard([&] {
        LARGE_INTEGER zero{}, now{};
        CheckWin(SetFilePointerEx(handle, zero, &now, FILE_CURRENT));
        if (pos) *pos = static_cast<DWORD>(now.QuadPart);
    });
}

short FileSetPos(HANDLE handle, short method, DWORD distance)
{
    return Guard([&] {
        if (method < FILE_BEGIN || method > FILE_END) GXCore::ThrowFail(kErrBadParam);
        LARGE_INTEGER d;
        d.QuadPart = distance; // unsigned: offsets from 2 to 4 GB stay forward
        CheckWin(SetFilePointerEx(handle, d, nullptr, method));
    });
}

short FileSetPosEOF(HANDLE handle, DWORD* size)
{
    return Guard([&] {
        LARGE_INTEGER zero{}, end{};
        CheckWin(SetFilePointerEx(handle, zero, &end, FILE_END));
        if (size) *size = static_cast<DWORD>(end.QuadPart);
    });
}

short FileSetEOF(HANDLE handle, DWORD length)
{
    return Guard([&] {
        Check(IoEnter(VXFILEIO_SETEOF, handle, nullptr));
        LARGE_INTEGER old{};
        CheckWin(GetFileSizeEx(handle, &old));
        LARGE_INTEGER target;
        target.QuadPart = length;
        if (SetFilePointerEx(handle, target, nullptr, FILE_BEGIN) && SetEndOfFile(handle)) return;
        DWORD e = GetLastError();
        // Put the old length back so the file keeps its content.
        if (SetFilePointerEx(handle, old, nullptr, FILE_BEGIN)) SetEndOfFile(handle);
        ThrowSys(e);
    });
}

} // extern "C"

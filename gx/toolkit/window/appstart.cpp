// Single-instance start-up.
//
// The hand-over, in order:
//  1. The sender takes the named mutex kHandOverLock, so that second starts
//     hand over one at a time: none writes into another's shared memory.
//  2. It creates the mapping "GXAPPLSTARTUP" exactly the size of its
//     command line plus one; a mapping that exists already is another's,
//     and the hand-over fails rather than writing into it.
//  3. It sends the start-up message and waits, at most kHandOverAnswerMs:
//     an instance that does not answer (busy, hung) never holds it longer.
//     The receiver reads the text within the mapping's own size, never
//     past it; a message it serves after the sender gave up finds no
//     mapping and opens nothing.
//  4. It closes the mapping, then releases the mutex.
// Only an instance whose main window is shown receives a command line: a
// hidden instance (started with -t) does not open files for a user. The
// text handed over holds full paths, made in the sender's folder.
#include "gxtk/window/appstart.h"

#include <cstring>
#include <string>

#include "gxtk/base/procguard.h"
#include "gxtk/records.h"
#include "vodex/files/vxfile.h"

namespace {

constexpr char kStartupMessageName[] = "WM_GXAPPLSTARTUP";
constexpr char kMappingName[] = "GXAPPLSTARTUP";
constexpr char kHandOverLock[] = "GXAPPLSTARTUP.HandOver";
// A running instance that does not answer within this time is not waited
// for any longer (the lock is left for the next start).
constexpr DWORD kHandOverWaitMs = 30000;
// The longest wait for the running instance to take the command line: it
// reads it first thing, a healthy one well within this.
constexpr UINT kHandOverAnswerMs = 10000;

struct Handle {
    HANDLE h = nullptr;
    ~Handle()
    {
        if (h) CloseHandle(h);
    }
};

struct FindShown {
    const char* className;
    HWND found = nullptr;
};

static BOOL FindShownProcWork(HWND w, LPARAM lp)
{
    auto* f = reinterpret_cast<FindShown*>(lp);
    char cls[256] = "";
    GetClassNameA(w, cls, sizeof cls);
    if (lstrcmpiA(cls, f->className) == 0 && IsWindowVisible(w)) {
        f->found = w;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK FindShownProc(HWND w, LPARAM lp)
{
    return GxProcGuard("FindShownProc", BOOL(FALSE), [&] { return FindShownProcWork(w, lp); });
}

bool HandOver(HWND target, const char* commandLine)
{
    Handle lock{CreateMutexA(nullptr, FALSE, kHandOverLock)};
    if (!lock.h) return false;
    DWORD wait = WaitForSingleObject(lock.h, kHandOverWaitMs);
    if (wait != WAIT_OBJECT_0 && wait != WAIT_ABANDONED) return false;
    struct Release {
        HANDLE h;
        ~Release() { ReleaseMutex(h); }
    } release{lock.h};

    size_t size = strlen(commandLine) + 1;
    Handle mapping{CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                      static_cast<DWORD>(size), kMappingName)};
    if (!mapping.h) return false;
    if (GetLastError() == ERROR_ALREADY_EXISTS) return false; // another's, still held by its reader
    void* view = MapViewOfFile(mapping.h, FILE_MAP_WRITE, 0, 0, size);
    if (!view) return false;
    memcpy(view, commandLine, size);
    UnmapViewOfFile(view);
    if (!IsWindow(target)) return false;
    SetForegroundWindow(target);
    DWORD_PTR answer = 0;
    return SendMessageTimeoutA(target, AppStartupMessage(), 0, 0, SMTO_NORMAL | SMTO_ABORTIFHUNG,
                               kHandOverAnswerMs, &answer) != 0;
}

} // namespace

UINT AppStartupMessage() noexcept
{
    static UINT message = RegisterWindowMessageA(kStartupMessageName);
    return message;
}

bool AppSingleInstance(const char* className, const char* commandLine) noexcept
{
    AppStartupMessage();
    if (!commandLine || !*commandLine) return true;
    FindShown find{className};
    EnumWindows(FindShownProc, reinterpret_cast<LPARAM>(&find));
    if (!find.found) return true;
    // Paths are made full here, against this start's folder: the running
    // instance lives in another.
    std::string text;
    if (HDLARRAY files = CmdLineToFileList(commandLine)) {
        long n = HdlArrayCount(files);
        for (long i = 0; i < n; ++i) {
            char entry[FILELIST_PATH] = "";
            HdlArrayGet(files, i, entry);
            if (!text.empty()) text += ' ';
            text += '"';
            text += entry;
            text += '"';
        }
        HdlArrayFree(files);
    }
    // Blanks alone name nothing: start-up goes on as without a command line.
    if (text.empty()) return true;
    HandOver(find.found, text.c_str());
    return false;
}

LRESULT AppOnStartupMessage(HWND frame) noexcept
{
    Handle mapping{OpenFileMappingA(FILE_MAP_READ, TRUE, kMappingName)};
    if (!mapping.h) return 0;
    const char* view = static_cast<const char*>(MapViewOfFile(mapping.h, FILE_MAP_READ, 0, 0, 0));
    if (!view) return 0;
    // The text ends within the mapping, whatever the sender wrote.
    MEMORY_BASIC_INFORMATION info{};
    size_t limit = VirtualQuery(view, &info, sizeof info) ? info.RegionSize : 0;
    std::string text(view, strnlen(view, limit));
    UnmapViewOfFile(view);
    if (HDLARRAY files = CmdLineToFileList(text.c_str())) {
        FILELIST list{static_cast<int32_t>(HdlArrayCount(files)), files};
        SendMessageA(frame, GXM_OPENFILES, 0, reinterpret_cast<LPARAM>(&list));
        HdlArrayFree(files);
    }
    return 0;
}

const char* CmdLineNextToken(const char* p, char* dest, int size) noexcept
{
    int n = 0;
    if (size > 0) dest[0] = '\0';
    while (*p == ' ' || *p == '\t') ++p;
    bool quoted = false;
    while (*p) {
        char c = *p;
        if (c == '"') {
            ++p;
            if (quoted) break; // the closing quote ends the token
            quoted = true;
            continue;
        }
        if (!quoted && (c == ' ' || c == '\t')) {
            ++p;
            break;
        }
        if (n >= size - 1) break;
        dest[n++] = c;
        ++p;
    }
    if (size > 0) dest[n] = '\0';
    return p;
}

HDLARRAY CmdLineToFileList(const char* commandLine) noexcept
{
    if (!commandLine) return nullptr;
    HDLARRAY list = HdlArrayNew(FILELIST_PATH, 0);
    if (!list) return nullptr;
    const char* p = commandLine;
    for (;;) {
        char token[FILELIST_PATH] = "";
        p = CmdLineNextToken(p, token, sizeof token);
        if (!token[0]) break;
        if (token[0] == '/') token[0] = '-';
        // Options stay as they are; paths become full paths.
        char entry[FILELIST_PATH] = "";
        if (token[0] == '-' || FileGetFullPathStr(token, entry) != 0 || !entry[0])
            lstrcpynA(entry, token, sizeof entry);
        if (HdlArrayAppend(&list, entry) != 0) {
            HdlArrayFree(list);
            return nullptr;
        }
    }
    if (HdlArrayCount(list) == 0) {
        HdlArrayFree(list);
        return nullptr;
    }
    return list;
}

// Starting programs and documents through the shell, optionally waiting.
//
// Paths are put on command lines in double quotes; a path holding a double
// quote could close the quote and add arguments, so it is refused (no file
// name can hold one). Extensions become part of a temporary file name and
// must not be able to lead it out of the temporary folder.
#include <cstdarg>
#include <cstdio>

#include <windows.h>

#include <objbase.h>
#include <shellapi.h>

#include "fileint.h"

using namespace VodexFiles;

namespace {

// COM for the shell's handlers, released when this call set it up.
struct ComScope {
    bool owned;
    ComScope() : owned(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE)))
    {
    }
    ~ComScope()
    {
        if (owned) CoUninitialize();
    }
};

void CheckTextLength(const std::string& text)
{
    if (text.size() > VXFILE_MAXCMD) GXCore::ThrowFail(kErrTextTooLong);
}

// Appends " \"full path\"" for each further path up to the null pointer.
bool AppendPaths(std::string& text, va_list args)
{
    bool any = false;
    while (const char* path = va_arg(args, const char*)) {
        std::string full = FullPath(InPath(path));
        if (full.find('"') != std::string::npos) GXCore::ThrowFail(kErrBadName);
        text += " \"" + full + '"';
        CheckTextLength(text);
        any = true;
    }
    return any;
}

// Shell failure value below 32 to a code; no association is 1.
[[noreturn]] void ThrowShell(INT_PTR v)
{
    if (v == SE_ERR_NOASSOC) GXCore::ThrowFail(1);
    GXCore::ThrowFail(static_cast<short>(-static_cast<int>(v) - 3000));
}

// The shell's own failure value is kept when it tells the cause: some shells
// leave an unrelated last error behind.
[[noreturn]] void ThrowStartFailure(HINSTANCE result)
{
    INT_PTR v = reinterpret_cast<INT_PTR>(result);
    switch (v) {
    case SE_ERR_FNF:
    case SE_ERR_PNF:
    case SE_ERR_ACCESSDENIED:
    case SE_ERR_OOM:
    case ERROR_BAD_FORMAT:
        ThrowSys(static_cast<DWORD>(v));
    case SE_ERR_SHARE:
        ThrowSys(ERROR_SHARING_VIOLATION);
    case SE_ERR_ASSOCINCOMPLETE:
    case SE_ERR_NOASSOC:
        ThrowSys(ERROR_NO_ASSOCIATION);
    case SE_ERR_DDETIMEOUT:
    case SE_ERR_DDEFAIL:
    case SE_ERR_DDEBUSY:
        ThrowSys(ERROR_DDE_FAIL);
    case SE_ERR_DLLNOTFOUND:
        ThrowSys(ERROR_DLL_NOT_FOUND);
    default:
        ThrowLastError();
    }
}

std::string ProgramOf(const std::string& document)
{
    char program[MAX_PATH] = "";
    INT_PTR v = reinterpret_cast<INT_PTR>(FindExecutableA(document.c_str(), nullptr, program));
    if (v <= 32) ThrowShell(v);
    return program;
}

void Start(const std::string& file, const char* parameters, bool wait, DWORD* exitCode)
{
    ComScope com;
    SHELLEXECUTEINFOA sei = {};
    sei.cbSize = sizeof sei;
    // The failure goes back as a code and the caller shows its own message:
    // a shell error box on top of it would be shown twice (and would block an
    // unattended run).
    sei.fMask = SEE_MASK_FLAG_NO_UI | (wait ? SEE_MASK_NOCLOSEPROCESS : 0);
    sei.lpFile = file.c_str();
    sei.lpParameters = parameters;
    sei.nShow = SW_SHOWNORMAL;
    if (!ShellExecuteExA(&sei)) ThrowStartFailure(sei.hInstApp);
    DWORD code = 0;
    if (wait && sei.hProcess) {
        WaitForSingleObject(sei.hProcess, INFINITE);
        BOOL ok = GetExitCodeProcess(sei.hProcess, &code);
        DWORD e = GetLastError();
        CloseHandle(sei.hProcess);
        if (!ok) ThrowSys(e);
    }
    if (exitCode) *exitCode = code;
}

void ExecuteAndWait(const std::string& file, const char* parameters, short wait, DWORD* exitCode,
                    va_list args)
{
    std::string text = parameters ? parameters : "";
    CheckTextLength(text);
    bool paths = AppendPaths(text, args);
    Start(file, !text.empty() || paths ? text.c_str() : nullptr, wait != 0, exitCode);
}

// The program the shell associates with an extension, found through a new
// empty file "GXTMP<n>.<extension>" in the temporary folder.
std::string ProgramOfExtension(const char* extension)
{
    std::string ext = InPath(extension);
    if (ext.empty() || ext.find_first_of("\\/:*?\"<>|") != std::string::npos ||
        ext.find("..") != std::string::npos)
        GXCore::ThrowFail(kErrBadName);
    char folder[VXFILE_MAXPATH];
    Check(FileGetTempPath(folder));
    for (int n = 1; n <= 0xFFFF; ++n) {
        char name[64 + VXFILE_MAXPATH];
        snprintf(name, sizeof name, "%sGXTMP%d.%s", folder, n, ext.c_str());
        if (strlen(name) >= VXFILE_MAXPATH) GXCore::ThrowFail(kErrTooLong);
        HANDLE h = CreateFileA(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE) {
            DWORD e = GetLastError();
            if (e == ERROR_FILE_EXISTS || e == ERROR_ALREADY_EXISTS || e == ERROR_ACCESS_DENIED) continue;
            ThrowSys(e);
        }
        CloseHandle(h);
        struct Remove {
            const char* path;
            ~Remove() { DeleteFileA(path); }
        } remove{name};
        return ProgramOf(name);
    }
    ThrowSys(ERROR_FILE_EXISTS);
}

bool IsProgram(const std::string& path)
{
    char ext[VXFILE_MAXPATH];
    if (FileGetExtension(path.c_str(), ext) != 0) return false;
    return lstrcmpiA(ext, "exe") == 0 || lstrcmpiA(ext, "com") == 0;
}

} // namespace

extern "C" {

short FileExecute(const char* file, const char* parameters)
{
    return Guard([&] {
        std::string params = parameters ? parameters : "";
        CheckTextLength(params);
        Start(InPath(file), parameters, false, nullptr);
    });
}

short FileExecuteFile(const char* document, const char* parameters, ...)
{
    va_list args;
    va_start(args, parameters);
    short code = Guard([&] {
        if (!FileExist(document)) ThrowSys(ERROR_FILE_NOT_FOUND);
        std::string full = FullPath(InPath(document));
        std::string program = ProgramOf(full);
        std::string params = parameters ? parameters : "";
        std::string text;
        if (!IsProgram(full)) {
            if (full.find('"') != std::string::npos) GXCore::ThrowFail(kErrBadName);
            text = '"' + full + '"';
            if (!params.empty()) text += ' ' + params;
            CheckTextLength(text);
        }
        bool paths = AppendPaths(text, args);
        if (!params.empty() || paths)
            Start(program, text.c_str(), false, nullptr);
        else
            Start(full, nullptr, false, nullptr);
    });
    va_end(args);
    return code;
}

short FileExecuteAndWait(const char* file, const char* parameters, short wait, DWORD* exitCode, ...)
{
    if (exitCode) *exitCode = 0;
    va_list args;
    va_start(args, exitCode);
    short code = Guard([&] { ExecuteAndWait(InPath(file), parameters, wait, exitCode, args); });
    va_end(args);
    return code;
}

short FileExistAppl(const char* program)
{
    return GuardBool([&] {
        std::string name = InPath(program);
        // One program's key: a backslash would reach another key.
        if (name.empty() || name.find('\\') != std::string::npos) return false;
        std::string key = "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\" + name;
        HKEY h;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS) return false;
        RegCloseKey(h);
        return true;
    });
}

short FileExistExtension(const char* extension)
{
    return GuardBool([&] { return !ProgramOfExtension(extension).empty(); });
}

short FileExecuteAppl(const char* extension)
{
    return Guard([&] { Start(ProgramOfExtension(extension), nullptr, false, nullptr); });
}

short FileExecuteApplAndWait(const char* extension, const char* parameters, short wait, DWORD* exitCode, ...)
{
    if (exitCode) *exitCode = 0;
    va_list args;
    va_start(args, exitCode);
    short code =
        Guard([&] { ExecuteAndWait(ProgramOfExtension(extension), parameters, wait, exitCode, args); });
    va_end(args);
    return code;
}

} // extern "C"

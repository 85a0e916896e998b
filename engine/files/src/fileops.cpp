// Files and folders by path, unique names and temporary files.
//
// Moves and renames replace an existing destination in one system call, so
// the destination is never lost when the move cannot be done.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

#include "fileint.h"

using namespace VodexFiles;

namespace {

// Replaces newPath by oldPath; a failure leaves both as they were.
void MoveReplacing(const std::string& oldPath, const std::string& newPath)
{
    CheckWin(MoveFileExA(oldPath.c_str(), newPath.c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED | MOVEFILE_WRITE_THROUGH));
}

short GetTime(const char* path, FILETIME* creation, FILETIME* write)
{
    HANDLE h;
    short code = FileOpen(path, &h, FILEOPEN_READONLY);
    if (code != 0) return code;
    code = Guard([&] { CheckWin(GetFileTime(h, creation, nullptr, write)); });
    CloseHandle(h);
    return code;
}

short SetTime(const char* path, const FILETIME* creation, const FILETIME* write)
{
    HANDLE h;
    short code = FileOpen(path, &h, FILEOPEN_EXCLUSIVE);
    if (code != 0) return code;
    code = Guard([&] { CheckWin(SetFileTime(h, creation, nullptr, write)); });
    CloseHandle(h);
    return code;
}

DWORD Attributes(const char* path)
{
    try {
        return GetFileAttributesA(InPath(path).c_str());
    } catch (const GXCore::FAILINFO&) {
        return INVALID_FILE_ATTRIBUTES;
    }
}

// Creates a new temporary file "GXT<n hex>.TMP", trying n = 1, 2, ... while
// the name is taken or refused.
void CreateTemp(char* out, HANDLE* handle, DWORD flags)
{
    char folder[VXFILE_MAXPATH];
    Check(FileGetTempPath(folder));
    for (UINT n = 1; n <= 0xFFFF; ++n) {
        char name[VXFILE_MAXPATH];
        if (!GetTempFileNameA(folder, "GXTMP", n, name)) ThrowLastError();
        HANDLE h = CreateFileA(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                               FILE_FLAG_RANDOM_ACCESS | flags, nullptr);
        if (h == INVALID_HANDLE_VALUE) {
            DWORD e = GetLastError();
            if (e == ERROR_FILE_EXISTS || e == ERROR_ACCESS_DENIED || e == ERROR_ALREADY_EXISTS) continue;
            ThrowSys(e);
        }
        OutPath(out, name);
        if (handle)
            *handle = h;
        else
            CloseHandle(h);
        return;
    }
    ThrowSys(ERROR_FILE_EXISTS); // every number of the folder is taken
}

} // namespace

extern "C" {

short FileGetSize(const char* path, DWORD* size)
{
    HANDLE h;
    short code = FileOpen(path, &h, FILEOPEN_READONLY);
    if (code != 0) return code;
    code = Guard([&] {
        LARGE_INTEGER n{};
        CheckWin(GetFileSizeEx(h, &n));
        if (size) *size = static_cast<DWORD>(n.QuadPart);
    });
    CloseHandle(h);
    return code;
}

short FileMove(const char* oldPath, const char* newPath)
{
    return Guard([&] { MoveReplacing(InPath(oldPath), InPath(newPath)); });
}

short FileCopy(const char* oldPath, const char* newPath)
{
    return Guard([&] { CheckWin(CopyFileA(InPath(oldPath).c_str(), InPath(newPath).c_str(), FALSE)); });
}

short FileRename(const char* oldName, const char* newName, const char* folder)
{
    return Guard([&] {
        std::string dir = InPath(folder);
        std::string from = JoinPath(dir, InPath(oldName)), to = JoinPath(dir, InPath(newName));
        if (from.size() >= VXFILE_MAXPATH || to.size() >= VXFILE_MAXPATH) GXCore::ThrowFail(kErrTooLong);
        MoveReplacing(from, to);
    });
}

short FileSetLocked(const char* path, short flag)
{
    return Guard([&] {
        std::string p = InPath(path);
        DWORD a = GetFileAttributesA(p.c_str());
        if (a == INVALID_FILE_ATTRIBUTES) ThrowLastError();
        a = flag ? a | FILE_ATTRIBUTE_READONLY : a & ~FILE_ATTRIBUTE_READONLY;
        CheckWin(SetFileAttributesA(p.c_str(), a ? a : FILE_ATTRIBUTE_NORMAL));
    });
}

short FileIsLocked(const char* path)
{
    DWORD a = Attributes(path);
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_READONLY) ? 1 : 0;
}

short FileIsVisible(const char* path)
{
    DWORD a = Attributes(path);
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_HIDDEN) ? 1 : 0;
}

short FileGetCreationDate(const char* path, FILETIME* time)
{
    return GetTime(path, time, nullptr);
}

short FileGetModificationDate(const char* path, FILETIME* time)
{
    return GetTime(path, nullptr, time);
}

short FileSetCreationDate(const char* path, const FILETIME* time)
{
    return SetTime(path, time, nullptr);
}

short FileSetModificationDate(const char* path, const FILETIME* time)
{
    return SetTime(path, nullptr, time);
}

short FileExistDir(const char* path)
{
    if (!path || !*path) return 0;
    return FileIsDir(path);
}

short FileIsDir(const char* path)
{
    DWORD a = Attributes(path);
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) ? 1 : 0;
}

short FileCreateDir(const char* path)
{
    return Guard([&] { CheckWin(CreateDirectoryA(InPath(path).c_str(), nullptr)); });
}

short FileDeleteDir(const char* path)
{
    return Guard([&] { CheckWin(RemoveDirectoryA(InPath(path).c_str())); });
}

short FileEnumDir(const char* folder, FILEENUMPROC proc, LONG_PTR user, short* count)
{
    if (count) *count = 0;
    HANDLE find = INVALID_HANDLE_VALUE;
    short code = Guard([&] {
        std::string pattern = InPath(folder);
        if (!pattern.empty() && pattern.back() == '\\') pattern.pop_back();
        pattern += "\\*.*";
        if (pattern.size() >= VXFILE_MAXPATH) GXCore::ThrowFail(kErrTooLong);
        WIN32_FIND_DATAA fd;
        find = FindFirstFileA(pattern.c_str(), &fd);
        if (find == INVALID_HANDLE_VALUE) {
            DWORD e = GetLastError();
            if (e == ERROR_NO_MORE_FILES) return;
            ThrowSys(e);
        }
        do {
            if (count && *count < SHRT_MAX) ++*count; // "." and ".." included
            if (!strcmp(fd.cFileName, ".") || !strcmp(fd.cFileName, "..")) continue;
            short attr = (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? 16 : 0;
            short answer = proc ? proc(fd.cFileName, attr, user) : 0;
            if (answer != 0) GXCore::ThrowFail(answer);
        } while (FindNextFileA(find, &fd));
        DWORD e = GetLastError();
        if (e != ERROR_NO_MORE_FILES) ThrowSys(e);
    });
    if (find != INVALID_HANDLE_VALUE) FindClose(find);
    return code;
}

short FileGetUniqueName(const PATHREF* in, PATHREF* out)
{
    return Guard([&] {
        if (!in || !out) GXCore::ThrowFail(kErrBadParam);
        std::string path = InPath(in->szPath);
        if (FileExist(path.c_str())) {
            char ext[VXFILE_MAXPATH], base[VXFILE_MAXPATH];
            Check(FileGetExtension(path.c_str(), ext));
            Check(FileGetBaseName(path.c_str(), base));
            std::string folder = FolderOf(path), stem = base;
            for (int n = 1; FileExist(path.c_str()); ++n) {
                // A folder that refuses every name would answer "exists" forever.
                if (n > 0xFFFF) ThrowSys(ERROR_FILE_EXISTS);
                char digits[16];
                snprintf(digits, sizeof digits, "%d", n);
                size_t total = stem.size() + strlen(digits) + (*ext ? 1 + strlen(ext) : 0);
                if (total > 255) stem.resize(stem.size() - std::min(stem.size(), total - 255));
                char candidate[VXFILE_MAXPATH];
                Check(FileMakePath(folder.c_str(), (stem + digits).c_str(), candidate));
                Check(FileAddExtension(candidate, ext));
                path = candidate;
            }
        }
        OutPath(out->szPath, path);
    });
}

short FileGetTempPath(char* out)
{
    return Guard([&] {
        char buf[VXFILE_MAXPATH];
        DWORD n = GetTempPathA(sizeof buf, buf);
        if (n == 0) ThrowLastError();
        if (n >= sizeof buf) GXCore::ThrowFail(kErrTooLong);
        std::string folder(buf, n);
        if (folder.back() != '\\') folder += '\\';
        OutPath(out, folder);
    });
}

short FileCreateTmp(char* out)
{
    return Guard([&] { CreateTemp(out, nullptr, 0); });
}

short FileOpenTmp(char* out, HANDLE* handle)
{
    return Guard([&] {
        if (!handle) GXCore::ThrowFail(kErrBadParam);
        CreateTemp(out, handle, FILE_FLAG_DELETE_ON_CLOSE);
    });
}

short FileCloseTmp(const char*, HANDLE handle)
{
    return FileClose(handle);
}

} // extern "C"

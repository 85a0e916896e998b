// Path texts: full paths, folders, names, extensions, comparison and parts.
//
// Every input is copied before the output is written, so an output may be
// the buffer of an input. A result longer than 259 characters fails with
// -3206 and leaves the output empty (in-out paths stay unchanged).
#include <algorithm>
#include <cstdio>

#include "fileint.h"

namespace VodexFiles {

std::string InPath(const char* path)
{
    if (!path) return std::string();
    size_t n = strnlen(path, VXFILE_MAXPATH);
    if (n >= VXFILE_MAXPATH) GXCore::ThrowFail(kErrTooLong);
    return std::string(path, n);
}

void OutPath(char* out, const std::string& path)
{
    if (!out) GXCore::ThrowFail(kErrBadParam);
    if (path.size() >= VXFILE_MAXPATH) GXCore::ThrowFail(kErrTooLong);
    memcpy(out, path.c_str(), path.size() + 1);
}

std::string FullPath(const std::string& path)
{
    if (path.empty()) return path;
    char buf[VXFILE_MAXPATH];
    DWORD n = GetFullPathNameA(path.c_str(), sizeof buf, buf, nullptr);
    if (n == 0) ThrowLastError();
    if (n >= sizeof buf) GXCore::ThrowFail(kErrTooLong);
    return std::string(buf, n);
}

std::string FolderOf(const std::string& path)
{
    std::string full = FullPath(path);
    size_t pos = full.rfind('\\');
    return pos == std::string::npos ? std::string() : full.substr(0, pos + 1);
}

std::string NameOf(const std::string& path)
{
    size_t pos = path.rfind('\\');
    if (pos == std::string::npos) pos = path.rfind(':');
    return pos == std::string::npos ? path : path.substr(pos + 1);
}

std::string JoinPath(const std::string& folder, const std::string& name)
{
    if (folder.empty() || folder.back() == '\\') return folder + name;
    return folder + '\\' + name;
}

} // namespace VodexFiles

using namespace VodexFiles;

namespace {

// Longest file name the system accepts.
const size_t kMaxName = 255;

// Runs work giving a path and writes it to out; on failure out is emptied.
template <class F> short PathOut(char* out, F&& work)
{
    short code = Guard([&] { OutPath(out, work()); });
    if (code != 0 && out) out[0] = '\0';
    return code;
}

std::string ShortForm(const std::string& path)
{
    // The longest part that exists takes its short form; the rest is kept,
    // so a new file under a folder compares like the folder's other files.
    std::string head = path, tail;
    for (;;) {
        char buf[VXFILE_MAXPATH];
        DWORD n = GetShortPathNameA(head.c_str(), buf, sizeof buf);
        if (n > 0 && n < sizeof buf)
            return tail.empty() ? std::string(buf, n) : std::string(buf, n) + '\\' + tail;
        size_t pos = head.rfind('\\');
        if (pos == std::string::npos || pos <= 2) return path;
        tail = tail.empty() ? head.substr(pos + 1) : head.substr(pos + 1) + '\\' + tail;
        head.resize(pos);
    }
}

// Full, short, without one trailing backslash, ASCII upper case.
std::string Normalise(const char* path)
{
    std::string full = FullPath(InPath(path));
    if (full.empty()) GXCore::ThrowFail(kErrBadName);
    if (full.size() > 1 && full.back() == '\\') full.pop_back();
    std::string s = ShortForm(full);
    if (!s.empty() && s.back() == '\\') s.pop_back();
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// Full path without one trailing backslash, split at its backslashes.
std::string PartsText(const char* path)
{
    std::string full = FullPath(InPath(path));
    if (full.empty()) GXCore::ThrowFail(kErrBadName);
    if (full.back() == '\\') full.pop_back();
    return full;
}

// Bounds [begin, end) of part n (from 1) in text; false when there is none.
bool FindPart(const std::string& text, int n, size_t& begin, size_t& end)
{
    begin = 0;
    for (int i = 1; i < n; ++i) {
        size_t pos = text.find('\\', begin);
        if (pos == std::string::npos) return false;
        begin = pos + 1;
    }
    end = text.find('\\', begin);
    if (end == std::string::npos) end = text.size();
    return true;
}

std::string StrOf(const PATHREF* p)
{
    return p ? InPath(p->szPath) : std::string();
}

// A folder the system names, with its closing backslash, into out (which
// holds VXFILE_MAXPATH bytes); 1 and "" when it cannot be had whole.
short SystemFolder(char* out, UINT(WINAPI* get)(LPSTR, UINT))
{
    char buf[VXFILE_MAXPATH];
    const UINT n = get(buf, sizeof buf);
    if (n == 0 || n >= sizeof buf - 1 || !out) {
        if (out) out[0] = '\0';
        return 1;
    }
    snprintf(out, VXFILE_MAXPATH, "%.*s%s", int(n), buf, buf[n - 1] == '\\' ? "" : "\\");
    return 0;
}

} // namespace

extern "C" {

short FileGetFullPathStr(const char* path, char* out)
{
    return PathOut(out, [&] { return FullPath(InPath(path)); });
}

short FileGetFullPath(const PATHREF* path, PATHREF* out)
{
    return PathOut(out ? out->szPath : nullptr, [&] { return FullPath(StrOf(path)); });
}

short FileGetPathStr(const char* path, char* out)
{
    return PathOut(out, [&] { return FolderOf(InPath(path)); });
}

short FileGetPath(const PATHREF* path, PATHREF* out)
{
    return PathOut(out ? out->szPath : nullptr, [&] { return FolderOf(StrOf(path)); });
}

short FileGetNameStr(const char* path, char* out)
{
    return PathOut(out, [&] { return NameOf(InPath(path)); });
}

short FileGetName(const PATHREF* path, PATHREF* out)
{
    return PathOut(out ? out->szPath : nullptr, [&] { return NameOf(StrOf(path)); });
}

short FileGetBaseName(const char* path, char* out)
{
    return PathOut(out, [&] {
        std::string name = NameOf(InPath(path));
        size_t dot = name.rfind('.');
        return dot == std::string::npos ? name : name.substr(0, dot);
    });
}

short FileGetExtension(const char* path, char* out)
{
    return PathOut(out, [&] {
        std::string name = NameOf(InPath(path));
        size_t dot = name.rfind('.');
        return dot == std::string::npos ? std::string() : name.substr(dot + 1);
    });
}

short FileSetExtension(char* path, const char* extension)
{
    return Guard([&] {
        std::string p = InPath(path), ext = InPath(extension);
        std::string name = NameOf(p), folder = FolderOf(p);
        size_t dot = name.rfind('.');
        if (dot != std::string::npos) {
            if (ext.empty())
                name.resize(dot);
            else if (dot + 1 + ext.size() <= kMaxName)
                name = name.substr(0, dot + 1) + ext;
        } else if (!ext.empty() && name.size() + 1 + ext.size() <= kMaxName) {
            name += '.' + ext;
        }
        OutPath(path, JoinPath(folder, name));
    });
}

short FileAddExtension(char* path, const char* extension)
{
    return Guard([&] {
        std::string p = InPath(path), ext = InPath(extension);
        if (ext.empty()) return;
        std::string name = NameOf(p), folder = FolderOf(p);
        if (name.size() + 1 + ext.size() <= kMaxName) name += '.' + ext;
        OutPath(path, JoinPath(folder, name));
    });
}

short FileMakePath(const char* folder, const char* name, char* out)
{
    return PathOut(out, [&] { return JoinPath(InPath(folder), InPath(name)); });
}

short FileMakePathStr(const char* folder, const char* name, char* out)
{
    return FileMakePath(folder, name, out);
}

short FilePathIsNull(const char* path)
{
    return !path || !*path ? 1 : 0;
}

short FileGetApplPath(HMODULE module, char* out)
{
    return PathOut(out, [&] {
        char buf[VXFILE_MAXPATH];
        DWORD n = GetModuleFileNameA(module, buf, sizeof buf);
        if (n == 0) ThrowLastError();
        if (n >= sizeof buf) GXCore::ThrowFail(kErrTooLong); // cut by the system
        std::string file(buf, n);
        return file.substr(0, file.rfind('\\') + 1);
    });
}

short FileGetPrefPath(char* out)
{
    return SystemFolder(out, GetWindowsDirectoryA);
}

short FileGetSysPath(char* out)
{
    return SystemFolder(out, GetSystemDirectoryA);
}

short FileEqualName(const char* path1, const char* path2)
{
    return GuardBool([&] { return Normalise(path1) == Normalise(path2); });
}

short FileIsBasePath(const char* folder, const char* path)
{
    return GuardBool([&] {
        std::string f = Normalise(folder), p = Normalise(path);
        if (p == f) return true;
        // A sibling whose name only begins like the folder is not under it.
        return p.size() > f.size() && p.compare(0, f.size(), f) == 0 && p[f.size()] == '\\';
    });
}

short FileGetNbPathPart(const char* path)
{
    short n = 0;
    Guard([&] {
        std::string t = PartsText(path);
        n = static_cast<short>(std::count(t.begin(), t.end(), '\\') + 1);
    });
    return n;
}

short FileGetPathPart(const char* path, short n, char* out)
{
    return PathOut(out, [&] {
        std::string t = PartsText(path);
        size_t begin, end;
        if (!FindPart(t, std::max<int>(n, 1), begin, end)) return std::string();
        return t.substr(begin, end - begin);
    });
}

short FileSetPathPart(char* path, short n, const char* part)
{
    return Guard([&] {
        std::string full = FullPath(InPath(path)), newPart = InPath(part);
        if (full.empty()) GXCore::ThrowFail(kErrBadName);
        std::string t = full.back() == '\\' ? full.substr(0, full.size() - 1) : full;
        size_t begin, end;
        if (!FindPart(t, std::max<int>(n, 1), begin, end)) return; // no such part: unchanged
        OutPath(path, full.substr(0, begin) + newPart + full.substr(end));
    });
}

} // extern "C"

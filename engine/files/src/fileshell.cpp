// Version blocks, languages, and what the shell shows for a path.
#include <vector>

#include <windows.h>

#include <shellapi.h>

#include "fileint.h"

using namespace VodexFiles;

namespace {

std::vector<char> VersionBlock(const std::string& path)
{
    DWORD ignored = 0;
    DWORD size = GetFileVersionInfoSizeA(path.c_str(), &ignored);
    if (size == 0) ThrowLastError();
    std::vector<char> block(size);
    CheckWin(GetFileVersionInfoA(path.c_str(), 0, size, block.data()));
    return block;
}

void Version(const std::string& path, DWORD* high, DWORD* low)
{
    std::vector<char> block = VersionBlock(path);
    void* p = nullptr;
    UINT len = 0;
    if (!VerQueryValueA(block.data(), "\\", &p, &len) || len < sizeof(VS_FIXEDFILEINFO))
        ThrowSys(ERROR_RESOURCE_DATA_NOT_FOUND);
    const auto* info = static_cast<const VS_FIXEDFILEINFO*>(p);
    if (high) *high = info->dwFileVersionMS;
    if (low) *low = info->dwFileVersionLS;
}

void Language(const std::string& path, WORD* language)
{
    std::vector<char> block = VersionBlock(path);
    void* p = nullptr;
    UINT len = 0;
    if (!VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", &p, &len) || len < 2 * sizeof(WORD))
        ThrowSys(ERROR_RESOURCE_DATA_NOT_FOUND);
    if (language) *language = static_cast<const WORD*>(p)[0];
}

std::string ModulePath(HMODULE module)
{
    char buf[VXFILE_MAXPATH];
    DWORD n = GetModuleFileNameA(module, buf, sizeof buf);
    if (n == 0) ThrowLastError();
    if (n >= sizeof buf) GXCore::ThrowFail(kErrTooLong);
    return std::string(buf, n);
}

} // namespace

extern "C" {

short FileGetVersion(const char* path, DWORD* high, DWORD* low)
{
    return Guard([&] { Version(InPath(path), high, low); });
}

short FileGetApplVersion(HMODULE module, DWORD* high, DWORD* low)
{
    return Guard([&] { Version(ModulePath(module), high, low); });
}

short FileGetLanguage(const char* path, WORD* language)
{
    return Guard([&] { Language(InPath(path), language); });
}

short FileGetLanguageFromInstance(HMODULE module, WORD* language)
{
    return Guard([&] { Language(ModulePath(module), language); });
}

short FileGetDescription(const char* path, char* out)
{
    return Guard([&] {
        std::string p = InPath(path);
        SHFILEINFOA info = {};
        if (!SHGetFileInfoA(p.c_str(), 0, &info, sizeof info, SHGFI_TYPENAME)) ThrowLastError();
        OutPath(out, info.szTypeName);
    });
}

short FileGetDisplayName(const char* path, char* out)
{
    return Guard([&] {
        std::string p = InPath(path);
        SHFILEINFOA info = {};
        if (SHGetFileInfoA(p.c_str(), 0, &info, sizeof info, SHGFI_DISPLAYNAME) && info.szDisplayName[0])
            OutPath(out, info.szDisplayName);
        else
            OutPath(out, NameOf(p));
    });
}

short FileGetIcon(const char* path, HICON* large, HICON* small, short* index)
{
    if (large) *large = nullptr;
    if (small) *small = nullptr;
    short code = Guard([&] {
        std::string p = InPath(path);
        SHFILEINFOA info = {};
        if (large || index) {
            UINT flags = SHGFI_SYSICONINDEX | (large ? SHGFI_ICON | SHGFI_LARGEICON : 0);
            if (!SHGetFileInfoA(p.c_str(), 0, &info, sizeof info, flags)) ThrowLastError();
            if (large) *large = info.hIcon;
            if (index) *index = static_cast<short>(info.iIcon);
        }
        if (small) {
            info = {};
            if (!SHGetFileInfoA(p.c_str(), 0, &info, sizeof info, SHGFI_ICON | SHGFI_SMALLICON))
                ThrowLastError();
            *small = info.hIcon;
        }
    });
    if (code != 0) {
        // The caller gets both icons or none.
        if (large && *large) DestroyIcon(*large), *large = nullptr;
        if (small && *small) DestroyIcon(*small), *small = nullptr;
    }
    return code;
}

} // extern "C"

// Helpers of the file layer's tests: a scratch folder per test and whole-file
// reads and writes done with the system directly, not with the layer.
#pragma once

#include <string>
#include <vector>

#include <windows.h>

#include <gtest/gtest.h>

#include "vodex/files/vxfile.h"
#include "vodex/files/vxfileio.h"

namespace vxtest {

using Bytes = std::vector<char>;

// Windows form of a folder of the build host (forward slashes from CMake).
inline std::string HostDir(const char* dir)
{
    std::string s = dir;
    for (char& c : s)
        if (c == '/') c = '\\';
    return s;
}

inline std::string BinDir()
{
    char buf[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, buf, MAX_PATH);
    std::string s(buf, n);
    return s.substr(0, s.rfind('\\') + 1);
}

inline void WriteAll(const std::string& path, const Bytes& data)
{
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE) << path;
    DWORD n = 0;
    if (!data.empty()) WriteFile(h, data.data(), static_cast<DWORD>(data.size()), &n, nullptr);
    CloseHandle(h);
    ASSERT_EQ(n, data.size());
}

inline void WriteText(const std::string& path, const std::string& text)
{
    WriteAll(path, Bytes(text.begin(), text.end()));
}

inline Bytes ReadAll(const std::string& path)
{
    Bytes data;
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return data;
    LARGE_INTEGER size{};
    GetFileSizeEx(h, &size);
    data.resize(static_cast<size_t>(size.QuadPart));
    DWORD n = 0;
    if (!data.empty()) ReadFile(h, data.data(), static_cast<DWORD>(data.size()), &n, nullptr);
    data.resize(n);
    CloseHandle(h);
    return data;
}

inline std::string ReadText(const std::string& path)
{
    Bytes b = ReadAll(path);
    return std::string(b.begin(), b.end());
}

// Bytes whose value tells their position: a misplaced read shows at once.
inline Bytes Pattern(size_t n)
{
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    return b;
}

inline bool RunningUnderWine()
{
    HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

inline bool Exists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// A fresh folder under the system's temporary folder, removed with its files.
class TempDirTest : public ::testing::Test {
protected:
    std::string dir; // with trailing backslash

    void SetUp() override
    {
        char tmp[MAX_PATH];
        GetTempPathA(MAX_PATH, tmp);
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = std::string(tmp) + "vxf_" + info->test_suite_name() + "_" + info->name() + "_" +
              std::to_string(GetCurrentProcessId()) + "\\";
        for (char& c : dir)
            if (c == '/') c = '_';
        RemoveTree(dir);
        ASSERT_TRUE(CreateDirectoryA(dir.c_str(), nullptr)) << dir;
        FileIoReset();
    }

    void TearDown() override
    {
        FileIoSetHook(nullptr, nullptr);
        FileIoReset();
        RemoveTree(dir);
    }

    std::string P(const std::string& name) const { return dir + name; }

    static void RemoveTree(const std::string& folder)
    {
        WIN32_FIND_DATAA fd;
        HANDLE f = FindFirstFileA((folder + "*").c_str(), &fd);
        if (f != INVALID_HANDLE_VALUE) {
            do {
                std::string name = fd.cFileName;
                if (name == "." || name == "..") continue;
                std::string p = folder + name;
                if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                    RemoveTree(p + "\\");
                } else {
                    SetFileAttributesA(p.c_str(), FILE_ATTRIBUTE_NORMAL);
                    DeleteFileA(p.c_str());
                }
            } while (FindNextFileA(f, &fd));
            FindClose(f);
        }
        RemoveDirectoryA(folder.c_str());
    }
};

} // namespace vxtest

// Shared fixture of the interface tests: a message procedure that records
// what it receives, the stand-in back-ends' folder and journal, and helpers
// to create and open bases of the test set.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <windows.h>

#include <gtest/gtest.h>

#include "vodex/intf/vodexintf.h"

extern "C" __declspec(dllimport) void WINAPI VodexIntfSetImplementationFolder(const char* folder);

namespace intftest {

constexpr short SET_ID = 3300;
constexpr uint32_t TYPE = 0x54494E54;    // "TINT"
constexpr uint32_t CREATOR = 0x51554F52; // "QUOR"
constexpr uint32_t BASESIZE = 200 * 1024;
constexpr short F_ARTICLE = 0, F_FAMILLE = 1;
constexpr short IAR_REF = 0, IAR_NO = 1, IFA_CODE = 2;
constexpr short P_DOSSIER = 0, P_AUTRE = 1;

struct RECEIVED {
    short base, message, file, wParam;
    LPARAM lParam;
    short user;
    uint32_t modif;
};

// What the message procedure received, and an optional action it runs.
inline std::vector<RECEIVED>& Messages()
{
    static std::vector<RECEIVED> msgs;
    return msgs;
}
inline std::function<short(const RECEIVED&)>& OnMessage()
{
    static std::function<short(const RECEIVED&)> fn;
    return fn;
}

inline short CALLBACK RecordingProc(short base, short message, short file, short wParam, LPARAM lParam,
                                    short user, uint32_t modif)
{
    RECEIVED m{base, message, file, wParam, lParam, user, modif};
    Messages().push_back(m);
    return OnMessage() ? OnMessage()(m) : 0;
}

inline std::string ExeFolder()
{
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    *std::strrchr(path, '\\') = 0;
    return path;
}

inline std::string TestImplFolder()
{
    return ExeFolder() + "\\vxtestimpl";
}

// A folder without back-end libraries: the tests of the local back-end load
// none of the real ones built beside vodexintf.dll (whose names the stand-ins
// share).
inline std::string NoImplFolder()
{
    std::string f = ExeFolder() + "\\vxnoimpl";
    CreateDirectoryA(f.c_str(), nullptr);
    return f;
}

inline std::string WorkFolder()
{
    std::string f = ExeFolder() + "\\intf_work";
    CreateDirectoryA(f.c_str(), nullptr);
    return f;
}

inline tagPATHREF PathOf(const std::string& p)
{
    tagPATHREF r = {};
    std::strncpy(r.szPath, p.c_str(), sizeof r.szPath - 1);
    return r;
}

inline std::string BasePath(const std::string& name)
{
    return WorkFolder() + "\\" + name;
}

inline HINSTANCE Self()
{
    return GetModuleHandleA(nullptr);
}

// Creates a base of the test set (replacing an old file); 0 or the code.
inline short CreateBase(const std::string& path, short mode = 0)
{
    DeleteFileA(path.c_str());
    tagPATHREF p = PathOf(path);
    return VX_Create(Self(), &p, mode, TYPE, CREATOR, BASESIZE, SET_ID);
}

inline short OpenBase(const std::string& path, short mode, short* base)
{
    tagPATHREF p = PathOf(path);
    return VX_Ouvre(Self(), &p, mode, SET_ID, base);
}

// A stand-in back-end once loaded, by its path: the real back-end of the
// same name may be loaded too, from beside the library.
inline HMODULE StandIn(const char* dll)
{
    return GetModuleHandleA((TestImplFolder() + "\\" + dll).c_str());
}

// The stand-in back-ends' journal and incoming notices (vodexpipe.dll or
// vodexsql.dll, once loaded).
inline std::string Journal(const char* dll = "vodexpipe.dll")
{
    HMODULE m = StandIn(dll);
    if (!m) return "<not loaded>";
    auto fn = reinterpret_cast<const char*(__cdecl*)()>(
        reinterpret_cast<void*>(GetProcAddress(m, "TestImplJournal")));
    return fn ? fn() : "<no journal>";
}
inline void ResetJournal(const char* dll = "vodexpipe.dll")
{
    if (HMODULE m = StandIn(dll))
        if (auto fn = reinterpret_cast<void(__cdecl*)()>(
                reinterpret_cast<void*>(GetProcAddress(m, "TestImplReset"))))
            fn();
}
inline void QueueNotice(short code, short number, short wParam, int32_t lParam, short user, uint32_t modif)
{
    HMODULE m = StandIn("vodexpipe.dll");
    ASSERT_NE(m, nullptr);
    auto fn = reinterpret_cast<void(__cdecl*)(short, short, short, int32_t, short, uint32_t)>(
        reinterpret_cast<void*>(GetProcAddress(m, "TestImplQueueNotice")));
    ASSERT_NE(fn, nullptr);
    fn(code, number, wParam, lParam, user, modif);
}

// Ends every start still counted, which destroys the manager.
inline void EndAll()
{
    for (int i = 0; i < 16; ++i) VX_End();
}

// A started engine with the recording message procedure; with stand-ins,
// the manager also loads the test back-ends.
class CENGINE : public ::testing::Test {
protected:
    virtual bool WithStandIns() const { return false; }
    void SetUp() override
    {
        EndAll();
        VodexIntfSetImplementationFolder(WithStandIns() ? TestImplFolder().c_str() : NoImplFolder().c_str());
        Messages().clear();
        OnMessage() = nullptr;
        ASSERT_EQ(VX_Init(&RecordingProc, 100, "Tests interface", VX_INTF_VERSION), 0);
        ResetJournal();
        ResetJournal("vodexsql.dll");
    }
    void TearDown() override
    {
        OnMessage() = nullptr;
        EndAll();
        VodexIntfSetImplementationFolder(NoImplFolder().c_str());
    }
};

class CENGINESTANDINS : public CENGINE {
protected:
    bool WithStandIns() const override { return true; }
};

} // namespace intftest

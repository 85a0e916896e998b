// Shared fixture of the local back-end tests: a notification manager that
// records progress messages, the started local implementation manager, and
// helpers to create, open and inspect base files of the test sets.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <windows.h>

#include <gtest/gtest.h>

#include "gxcore/failinfo.h"
#include "localformat.h"
#include "localio.h"
#include "localstore.h"
#include "vodex/core/local.h"
#include "vodex/core/localimpl.h"
#include "vodex/core/vodexerr.h"
#include "vodex/files/vxfile.h"
#include "vodex/files/vxfileio.h"

namespace localtest {

using VodexCore::VodexFile::CVXLOCAL;
namespace LF = VodexCore::VodexFile::LocalFormat;

// Set ids of the test sets (tests/sets/local_*.vdx).
enum : short { SET_20003 = 3120, SET_30001 = 3131, SET_30002 = 3132, SET_40000 = 3140, SET_60000 = 3160 };

constexpr uint32_t TYPE = 0x54455354;    // "TEST"
constexpr uint32_t CREATOR = 0x51554F52; // "QUOR"

class CNOTIF : public VodexCore::VODEXNOTIFMANAGERINTF {
public:
    struct MSG {
        short ask, kind, file, op;
    };
    std::vector<MSG> msgs;
    int cancelAtStep = 0; // answer non-zero to the nth step message
    int steps = 0;

    short MessProc(short, short cancel, short message, short file, short wParam, intptr_t, short,
                   uint32_t) override
    {
        msgs.push_back({cancel, message, file, wParam});
        if (message == 2 && ++steps == cancelAtStep) return 1;
        return 0;
    }
    short WaitBegin(short, short, short, short) override { return 0; }
    void WaitEnd(short, short, short, short) override {}
    int IsWaiting() override { return 0; }
};

inline void StartManager()
{
    static bool started = false;
    if (started) return;
    VodexCore::VODEXIMPLMANAGER* m = VodexCore::VodexFile::VODEXIMPLMANAGER::GetInstance();
    ASSERT_NE(m, nullptr);
    m->Init(0x40000, 0x10000, "local tests", 50);
    started = true;
}

inline std::string Folder(const char* name)
{
    CreateDirectoryA(name, nullptr);
    return std::string(name) + "\\";
}

inline bool Exists(const std::string& p)
{
    return GetFileAttributesA(p.c_str()) != INVALID_FILE_ATTRIBUTES;
}

inline std::vector<uint8_t> ReadAll(const std::string& p)
{
    std::vector<uint8_t> b;
    FILE* f = fopen(p.c_str(), "rb");
    if (!f) return b;
    fseek(f, 0, SEEK_END);
    b.resize(size_t(ftell(f)));
    fseek(f, 0, SEEK_SET);
    if (!b.empty() && fread(b.data(), 1, b.size(), f) != b.size()) b.clear();
    fclose(f);
    return b;
}

inline void WriteAll(const std::string& p, const std::vector<uint8_t>& b)
{
    FILE* f = fopen(p.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fwrite(b.data(), 1, b.size(), f);
    fclose(f);
}

inline short CreateBase(short set, const std::string& path, uint32_t size, short mode = 1,
                        CNOTIF* notif = nullptr)
{
    CNOTIF local;
    CVXLOCAL base(0, notif ? notif : &local);
    base.Init(GetModuleHandleA(nullptr), set);
    return base.Create(path.c_str(), mode, TYPE, CREATOR, size);
}

// Opens and leaves the call bracket the open entered.
inline short OpenBase(CVXLOCAL& base, const std::string& path, short mode = 1)
{
    short r = base.Open(path.c_str(), mode);
    if (r == 0) base.BaseFin();
    return r;
}

// Runs an engine operation, giving the failure's code (0 on success).
template <class F> short Code(F&& f)
{
    try {
        f();
    } catch (const GXCore::FAILINFO& e) {
        return e.GetErreur();
    }
    return 0;
}

inline void PutFileBE32(const std::string& p, uint32_t at, uint32_t v)
{
    std::vector<uint8_t> b = ReadAll(p);
    ASSERT_GE(b.size(), size_t(at) + 4);
    LF::PutBE32(&b[at], v);
    WriteAll(p, b);
}

// Keeps a copy of a base for the file checker run after the tests.
inline void KeepForChecker(const std::string& path, const std::string& name)
{
    std::string dir = Folder("vdxcheck-local");
    CopyFileA(path.c_str(), (dir + name).c_str(), FALSE);
}

} // namespace localtest

// Shared by the accounting record layer tests: a started engine, the
// application resource module that holds set 5000, bases created from it,
// and the code and field of a raised failure.
#pragma once

#include <cstring>
#include <string>

#include <windows.h>

#include <gtest/gtest.h>

#include "cpta/database.h"
#include "cpta/factory.h"
#include "gxcore/failinfo.h"
#include "vodex/intf/vodexintf.h"

namespace cptatest {

constexpr short SET = 5000;
constexpr uint32_t TYPE = 0x43505441;    // "CPTA"
constexpr uint32_t CREATOR = 0x51554F52; // "QUOR"
constexpr uint32_t BASESIZE = 400 * 1024;
// The set's own description version, which its bases carry.
constexpr uint32_t DESCVERSION = 0xC0001;

// What a statement raised: the code and the field of the failure, 0 and 0
// when it raised nothing.
struct RAISED {
    short code;
    unsigned short field;
    RAISED(short c = 0, unsigned short f = 0) : code(c), field(f) {}
    bool operator==(const RAISED& o) const { return code == o.code && field == o.field; }
};
inline std::ostream& operator<<(std::ostream& os, const RAISED& r)
{
    return os << r.code << " field 0x" << std::hex << r.field << std::dec;
}
#define CPTA_RAISED(stmt)                                                                                    \
    [&]() -> cptatest::RAISED {                                                                              \
        try {                                                                                                \
            stmt;                                                                                            \
        } catch (const GXCore::FAILINFO& f_) {                                                               \
            return cptatest::RAISED(f_.GetErreur(), f_.GetField());                                          \
        }                                                                                                    \
        return cptatest::RAISED();                                                                           \
    }()

inline short CALLBACK QuietProc(short, short, short, short, int32_t, short, uint32_t)
{
    return 0;
}

inline std::string ExeFolder()
{
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    *std::strrchr(path, '\\') = 0;
    return path;
}

// The application resource module, beside the test program.
inline HINSTANCE Resources()
{
    static HMODULE module = LoadLibraryA((ExeFolder() + "\\traderes.dll").c_str());
    return module;
}

inline tagPATHREF PathOf(const std::string& p)
{
    tagPATHREF r = {};
    std::strncpy(r.szPath, p.c_str(), sizeof r.szPath - 1);
    return r;
}

// Bases are made in the working folder; the ones kept for the base checker
// (run after the tests) in its checked/ folder.
inline std::string WorkPath(const std::string& name)
{
    CreateDirectoryA("cpta_work", nullptr);
    CreateDirectoryA("cpta_work\\checked", nullptr);
    return std::string("cpta_work\\") + name;
}

class CENGINE : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int i = 0; i < 16; ++i) VX_End();
        ASSERT_EQ(VX_Init(&QuietProc, 100, "Tests cptarec", VX_INTF_VERSION), 0);
    }
    void TearDown() override
    {
        for (int i = 0; i < 16; ++i) VX_End();
    }
};

// A new accounting base, opened by a CCPTADATABASE on the set's factory.
class CBASE : public CENGINE {
protected:
    CPTA::CCPTAFACTORY factory;
    CPTA::CCPTADATABASE db{&factory};
    std::string path;

    virtual std::string Name() const { return "base.qcx"; }
    void SetUp() override
    {
        CENGINE::SetUp();
        ASSERT_NE(Resources(), nullptr);
        path = WorkPath(Name());
        DeleteFileA(path.c_str());
        tagPATHREF p = PathOf(path);
        db.Create(Resources(), SET, &p, 0, TYPE, CREATOR, BASESIZE);
        db.Open(Resources(), SET, &p, 1, nullptr);
    }
    void TearDown() override
    {
        db.Close();
        CENGINE::TearDown();
    }
};

} // namespace cptatest

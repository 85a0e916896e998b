// Shared helpers of the commercial record-layer tests: the application
// resource module that carries set 2000, an engine started for a test, the
// failure a call raised, and fresh bases of the set in cial_work/ (which the
// base checker reads after the run).
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>

#include <windows.h>

#include <gtest/gtest.h>

#include "gxcore/failinfo.h"
#include "vodex/intf/vodexintf.h"

namespace cialtest {

constexpr short SET = 2000;
constexpr long VERSION = 0x60000;
constexpr uint32_t BASETYPE = 0x4349414C; // "CIAL"
constexpr uint32_t CREATOR = 0x51554F52;  // "QUOR"
constexpr uint32_t BASESIZE = 1024 * 1024;

inline HINSTANCE Module()
{
    static HMODULE m = LoadLibraryA("traderes.dll");
    return m;
}

inline short CALLBACK QuietProc(short, short, short, short, int32_t, short, uint32_t)
{
    return 0;
}

inline std::string WorkPath(const std::string& name)
{
    CreateDirectoryA("cial_work", nullptr);
    return "cial_work\\" + name;
}

inline tagPATHREF PathOf(const std::string& p)
{
    tagPATHREF r = {};
    std::strncpy(r.szPath, p.c_str(), sizeof r.szPath - 1);
    return r;
}

// The failure a call raised: its code and field identifier, {0, 0} for none.
struct FAULT {
    short code;
    unsigned short field;
    bool operator==(const FAULT& o) const { return code == o.code && field == o.field; }
};
inline std::ostream& operator<<(std::ostream& os, const FAULT& f)
{
    return os << f.code << " field 0x" << std::hex << f.field << std::dec;
}
inline FAULT FaultOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const GXCore::FAILINFO& f) {
        return {f.GetErreur(), f.GetField()};
    }
    return {0, 0};
}

// Creates a base of set 2000 (replacing an old file); 0 or the code.
inline short CreateBase(const std::string& path)
{
    DeleteFileA(path.c_str());
    tagPATHREF p = PathOf(path);
    return VX_Create(Module(), &p, 0, BASETYPE, CREATOR, BASESIZE, SET);
}

// A started engine for the length of a test.
class CENGINE : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(Module(), nullptr);
        ASSERT_EQ(VX_Init(&QuietProc, 100, "Tests enregistrements commerciaux", VX_INTF_VERSION), 0);
    }
    void TearDown() override { VX_End(); }
};

} // namespace cialtest

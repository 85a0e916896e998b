// A stand-in for the back-end manager as the description queries see it:
// registered for the life of a fixture, it answers the interface version and
// the description of the bases it is told are open.
#pragma once

#include <map>

#include <gtest/gtest.h>

#include "vodex/intf/vxq.h"

namespace sqltest {

// Set ids of the test description sets (tests/sets): one per description
// version from the template, then the special ones.
enum : short { SET_FIRST = 3000, SET_BADFORMAT = 3010, SET_BADCTID = 3011, SET_MISSING = 3999 };
constexpr long kVersions[] = {0x20003, 0x30000, 0x30001, 0x30002, 0x30003,
                              0x30004, 0x40000, 0x50000, 0x60000};
inline short SetOf(long version)
{
    for (short i = 0; i < short(sizeof kVersions / sizeof kVersions[0]); i++)
        if (kVersions[i] == version) return short(SET_FIRST + i);
    return SET_MISSING;
}

class CFAKEACCESS : public VodexCore::VXQBASEACCESS {
public:
    bool GetBaseInfo(short nBase, VodexCore::VXQBASEINFO* info) override
    {
        auto it = bases.find(nBase);
        if (it == bases.end()) return false;
        *info = it->second;
        return true;
    }
    uint32_t GetApplIntfVersion() override { return intfVersion; }

    uint32_t intfVersion = 0x40000;
    std::map<short, VodexCore::VXQBASEINFO> bases;
};

class VXQFIXTURE : public ::testing::Test {
protected:
    void SetUp() override { VodexCore::VxqSetBaseAccess(&access); }
    void TearDown() override { VodexCore::VxqSetBaseAccess(nullptr); }
    static HINSTANCE Self() { return GetModuleHandleA(nullptr); }

    CFAKEACCESS access;
};

} // namespace sqltest

// The description sets of this test program (sets/) and a fixture that
// starts the engine interface, whose description readers answer only then.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include "vodex/intf/vodexintf.h"

namespace SqlSets {

constexpr short kSet = 3200;     // sqlbase.vdx
constexpr short kLongSet = 3201; // sqllong.vdx
constexpr short kConsSet = 3202; // sqlcons.vdx
constexpr long kVersion = 0x60000;

inline HINSTANCE Self()
{
    return GetModuleHandleA(nullptr);
}

// The next description of sqlbase.vdx's base (sqlnext.vdx), and the one
// after it, without trigger texts (sqlthird.vdx).
constexpr short kNextSet = 3210;
constexpr short kThirdSet = 3211;

// A fixture whose tests run with the engine interface started.
template <class FIXTURE> class StartedFor : public FIXTURE {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(VX_Init(nullptr, 100, "Tests SQL", VX_INTF_VERSION), 0); }
    static void TearDownTestSuite() { VX_End(); }
};

using Started = StartedFor<testing::Test>;

// Sets of one concern each: a file whose external identifier is made of
// dates, times, reals, bytes and a character; a base described before free
// fields kept formulas.
constexpr short kIdentSet = 3205; // sqlident.vdx
constexpr short kV5Set = 3206;    // sqlv5.vdx

} // namespace SqlSets

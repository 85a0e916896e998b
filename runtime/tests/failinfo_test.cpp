#include <gtest/gtest.h>

#include "gxcore/failinfo.h"

TEST(Fail, ThrowsNonZeroCode)
{
    EXPECT_NO_THROW(Fail(0, 25));
    try {
        Fail(-2430, 0);
        FAIL() << "no throw";
    } catch (const GXCore::FAILINFO& f) {
        EXPECT_EQ(f.GetErreur(), -2430);
        EXPECT_EQ(f.GetMsg(), 0);
    }
}

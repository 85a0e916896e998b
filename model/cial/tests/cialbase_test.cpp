// A base of set 2000 through the engine's C interface: created from the
// module's description, opened, closed, and left for the base checker.
#include <gtest/gtest.h>

#include "cial_test_util.h"

using namespace cialtest;

namespace {

class CialBase : public CENGINE {};

} // namespace

TEST_F(CialBase, CreatedOpenedAndClosed)
{
    const std::string path = WorkPath("cial_created.vdx");
    ASSERT_EQ(CreateBase(path), 0);
    tagPATHREF p = PathOf(path);
    short base = -1;
    ASSERT_EQ(VX_Ouvre(Module(), &p, 0, SET, &base), 0);
    EXPECT_EQ(VX_Ferme(base), 0);
}

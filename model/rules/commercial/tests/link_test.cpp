// The link of the two open databases: both sides always agree.
#include <gtest/gtest.h>

#include "rules_test_util.h"

using namespace rulestest;

namespace {

TEST(DatabaseLink, BothSidesAgreeThroughAttachReattachAndDetach)
{
    CCIALDATABASEAPPL cial;
    CCPTADATABASEAPPL first, second;

    cial.AttachCptaBase(&first);
    EXPECT_EQ(cial.GetCptaBase(), &first);
    EXPECT_EQ(first.GetCialBase(), &cial);

    // Again, from either side: nothing moves.
    cial.AttachCptaBase(&first);
    first.AttachCialBase(&cial);
    EXPECT_EQ(cial.GetCptaBase(), &first);
    EXPECT_EQ(first.GetCialBase(), &cial);

    // A second accounting base: the first no longer points back.
    cial.AttachCptaBase(&second);
    EXPECT_EQ(cial.GetCptaBase(), &second);
    EXPECT_EQ(second.GetCialBase(), &cial);
    EXPECT_EQ(first.GetCialBase(), nullptr);

    second.DetachCialBase();
    EXPECT_EQ(cial.GetCptaBase(), nullptr);
    EXPECT_EQ(second.GetCialBase(), nullptr);
}

TEST(DatabaseLink, TheAccountingSideAttachingASecondCommercialBaseDetachesTheFirst)
{
    CCPTADATABASEAPPL cpta;
    CCIALDATABASEAPPL first, second;
    first.AttachCptaBase(&cpta);
    cpta.AttachCialBase(&second);
    EXPECT_EQ(first.GetCptaBase(), nullptr);
    EXPECT_EQ(second.GetCptaBase(), &cpta);
    EXPECT_EQ(cpta.GetCialBase(), &second);
}

TEST(DatabaseLink, DestroyingEitherSideUnlinksTheOther)
{
    CCIALDATABASEAPPL cial;
    {
        CCPTADATABASEAPPL cpta;
        cial.AttachCptaBase(&cpta);
    }
    EXPECT_EQ(cial.GetCptaBase(), nullptr);
    CCPTADATABASEAPPL cpta;
    {
        CCIALDATABASEAPPL other;
        other.AttachCptaBase(&cpta);
    }
    EXPECT_EQ(cpta.GetCialBase(), nullptr);
}

} // namespace

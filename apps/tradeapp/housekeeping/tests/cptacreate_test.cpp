// The values a new accounting file starts from and their checks.
#include <gtest/gtest.h>

#include "tradehk/cptadatabase.h"

namespace {

TEST(CptaCreation, TodaysYearIsTheFirstFiscalYear)
{
    const CPTAINITVALUES v = CptaDefaultInitValues(DateMake(15, 3, 2003), 1);
    EXPECT_EQ(v.start, DateMake(1, 1, 2003));
    EXPECT_EQ(v.end, DateMake(31, 12, 2003));
    EXPECT_EQ(v.lgCg, 0);
    EXPECT_EQ(v.lgAn, 0);
    EXPECT_EQ(CptaDefaultInitValues(DateMake(15, 3, 2003), 0).lgCg, -1);
}

TEST(CptaCreation, AccountLengthsAreOpenOrThreeToThirteen)
{
    for (int16_t ok : {0, 3, 13}) {
        EXPECT_EQ(CptaCheckLength(ok, true), 0) << ok;
        EXPECT_EQ(CptaCheckLength(ok, false), 0) << ok;
    }
    for (int16_t refused : {1, 2, 14, -1}) {
        EXPECT_EQ(CptaCheckLength(refused, true), MSG_CPTALGCG) << refused;
        EXPECT_EQ(CptaCheckLength(refused, false), MSG_CPTALGAN) << refused;
    }
}

TEST(CptaCreation, AFiscalYearEndsAfterItStartsAndSpansLessThan36Months)
{
    const struct {
        PACKEDDATE start, end;
        short code;
    } cases[] = {
        {DateMake(1, 1, 2003), DateMake(31, 12, 2003), 0},
        {DateMake(1, 1, 2003), DateMake(31, 12, 2005), 0},           // 35 months
        {DateMake(1, 1, 2003), DateMake(1, 1, 2006), MSG_CPTASPAN},  // 36
        {DateMake(31, 1, 2003), DateMake(1, 1, 2006), MSG_CPTASPAN}, // the days do not count
        {DateMake(2, 1, 2003), DateMake(1, 1, 2003), MSG_CPTAENDBEFORE},
        {DateMake(1, 1, 2003), DateMake(1, 1, 2003), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CptaCheckExercise(c.start, c.end), c.code) << c.start << " " << c.end;
}

} // namespace

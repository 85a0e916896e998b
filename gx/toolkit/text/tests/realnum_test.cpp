#include <cstring>

#include <gtest/gtest.h>

#include "gxtk/text/numformat.h"
#include "gxtk/text/realnum.h"

TEST(RealNum, Compare)
{
    EXPECT_EQ(RealCompare(1.0, 1.00001), 0);
    EXPECT_EQ(RealCompare(1.0, 1.00002), -1);
    EXPECT_EQ(RealCompare(1.00002, 1.0), 1);
}

TEST(RealNum, RoundHalfAwayFromZeroUnderTheCeiling)
{
    const unsigned char ceiling[8] = {0xFF, 0xFF, 0x8F, 0x1E, 0xC4, 0xBC, 0xD6, 0x42};
    EXPECT_EQ(memcmp(&kRealCeiling, ceiling, 8), 0);
    const struct {
        double x;
        int n;
        double expected;
    } cases[] = {
        {2.675, 2, 2.68},   {1.005, 2, 1.01}, {-2.675, 2, -2.68},      {2.5, 0, 3},
        {-2.5, 0, -3},      {2.4999, 0, 2},   {1e15, 2, kRealCeiling}, {-1e15, 2, -kRealCeiling},
        {123.456, -1, 123},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(RealRound(c.x, c.n), c.expected) << c.x << " " << c.n;
}

TEST(RealNum, PowerInt)
{
    EXPECT_EQ(PowerInt(10, 0), 1);
    EXPECT_EQ(PowerInt(10, 6), 1e6);
    EXPECT_EQ(PowerInt(2, -3), 0.125);
    EXPECT_EQ(PowerInt(-3, 3), -27);
}

TEST(RealNum, TypedNumbers)
{
    LocaleInitPictures();
    EXPECT_DOUBLE_EQ(TextToReal("1.234,5"), 1.234);
    EXPECT_DOUBLE_EQ(TextToReal("12,5"), 12.5);
    EXPECT_DOUBLE_EQ(TextToReal("-3.75"), -3.75);
    char text[16];
    strcpy(text, "1.5");
    NumTextFixDecimal(text); // the locale's separator is ','
    EXPECT_STREQ(text, "1,5");
    strcpy(text, "1,000.5");
    NumTextFixDecimal(text);
    EXPECT_STREQ(text, "1,000,5");
}

TEST(RealNum, EanCheckDigit)
{
    EXPECT_TRUE(EanCheckDigitIsValid("4006381333931"));
    EXPECT_FALSE(EanCheckDigitIsValid("4006381333932"));
    EXPECT_TRUE(EanCheckDigitIsValid("96385074"));
    EXPECT_FALSE(EanCheckDigitIsValid("9638507x"));
    EXPECT_FALSE(EanCheckDigitIsValid(""));
}

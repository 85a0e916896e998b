#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "bizutil/accountrange.h"
#include "bizutil/textops.h"

namespace {

std::string Fit(int length, const char* text)
{
    char buffer[32] = {};
    std::strcpy(buffer, text);
    StrFitLength(length, buffer);
    return buffer;
}

TEST(TextOps, FitLengthPadsCutsOrLeaves)
{
    struct {
        int length;
        const char* text;
        const char* expected;
    } cases[] = {
        {5, "12", "12000"}, {2, "12345", "12"}, {0, "12", "12"}, {8, "411", "41100000"}, {3, "", "000"}};
    for (auto& c : cases) EXPECT_EQ(Fit(c.length, c.text), c.expected) << c.length << " " << c.text;
}

TEST(TextOps, PadZerosEndsTheTextAtTheLength)
{
    char buffer[16] = "4011234";
    StrPadZeros(buffer, 4);
    EXPECT_STREQ(buffer, "4011");
}

TEST(AccountRange, AShortHighBoundCoversEveryNumberBeginningWithIt)
{
    EXPECT_LT(CompareAccountBounds("401", "40100000"), 0);
    EXPECT_LT(CompareAccountBounds("40100000", "401"), 0);
    EXPECT_EQ(CompareAccountBounds("401", "401"), 0);
    EXPECT_GT(CompareAccountBounds("402", "401"), 0);
    EXPECT_EQ(AccountInRange("401", "4015", "401"), 1);
    EXPECT_EQ(AccountInRange("401", "4010000", "401"), 1);
    EXPECT_EQ(AccountInRange("401", "402", "401"), 0);
    EXPECT_EQ(AccountInRange("4011", "4010", "4019"), 0);
}

} // namespace

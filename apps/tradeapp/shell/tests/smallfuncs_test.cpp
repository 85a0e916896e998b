// The small shared functions that need no window: dates, the EAN check
// digit, enumeration labels and text case.
#include <gtest/gtest.h>

#include "tradeshell/smallfuncs.h"

namespace {

TEST(SmallDates, DefaultRangeAndMonthEnds)
{
    PACKEDDATE from = 0, to = 0;
    DefaultDateRange(&from, &to, DateMake(15, 5, 2024));
    EXPECT_EQ(DateMake(1, 1, 2024), from);
    EXPECT_EQ(DateMake(31, 12, 2024), to);
    from = DateMake(3, 3, 2020);
    to = 0;
    DefaultDateRange(&from, &to, DateMake(15, 5, 2024));
    EXPECT_EQ(DateMake(3, 3, 2020), from); // given dates stay
    EXPECT_EQ(DateMake(31, 12, 2024), to);

    struct Case {
        PACKEDDATE in, out;
    } ends[] = {
        {DateMake(10, 2, 2023), DateMake(10, 2, 2023)}, // February keeps its day
        {DateMake(10, 4, 2023), DateMake(30, 4, 2023)}, {DateMake(1, 1, 2023), DateMake(31, 1, 2023)},
        {DateMake(30, 2, 2024), DateMake(29, 2, 2024)}, // beyond the end: cut
        {DateMake(30, 2, 2023), DateMake(28, 2, 2023)},
    };
    for (const auto& c : ends) {
        PACKEDDATE d = c.in;
        SetDayToMonthEnd(&d);
        EXPECT_EQ(c.out, d) << c.in;
    }
    EXPECT_EQ(DateMake(15, 1, 2024), DateWithDay(DateMake(20, 12, 2023), 15, true));
    EXPECT_EQ(DateMake(28, 2, 2023), DateWithDay(DateMake(20, 2, 2023), 31, false));
    EXPECT_EQ(DateMake(30, 4, 2023), DateWithDay(DateMake(20, 3, 2023), 31, true));
}

TEST(SmallChecks, EanCheckDigit)
{
    EXPECT_EQ(1, IsValidEanCheckDigit("4006381333931")); // EAN-13
    for (char last = '0'; last <= '9'; ++last) {
        char code[] = "400638133393X";
        code[12] = last;
        EXPECT_EQ(last == '1' ? 1 : 0, IsValidEanCheckDigit(code)) << code;
    }
    EXPECT_EQ(1, IsValidEanCheckDigit("96385074")); // EAN-8
    EXPECT_EQ(0, IsValidEanCheckDigit(""));
}

TEST(SmallLabels, ValuesToTextNumbers)
{
    EXPECT_EQ(2375, GetCompteGTypeLabelId(1));
    EXPECT_EQ(0, GetCompteGTypeLabelId(2));
    EXPECT_EQ(2419, GetCompteATypeLabelId(1));
    EXPECT_EQ(2381, GetJournalTypeLabelId(4));
    EXPECT_EQ(2384, GetLabelId2384(1, 2));
    EXPECT_EQ(2391, GetLabelId2384(0, 2));
    EXPECT_EQ(2393, GetLabelId2392(4));
    EXPECT_EQ(2394, GetLabelId2392(3));
    EXPECT_EQ(2388, GetLabelId2387(0));
    EXPECT_EQ(2397, GetLabelId2395(2));
    EXPECT_EQ(2402, GetEcritureSyncLabelId(5));
    EXPECT_EQ(0, GetEcritureSyncLabelId(0));
}

TEST(SmallTexts, CaseOfAsciiLettersOnly)
{
    char text[] = "\xE9t\xE9 abc-z";
    EXPECT_EQ(9u, StrToUpperAscii(text));
    EXPECT_STREQ("\xE9T\xE9 ABC-Z", text);
    char first[] = "article";
    StrCapitalizeFirst(first);
    EXPECT_STREQ("Article", first);
    char accented[] = "\xE9t\xE9";
    StrCapitalizeFirst(accented);
    EXPECT_STREQ("\xE9t\xE9", accented);
    char empty[] = "";
    StrCapitalizeFirst(empty);
    EXPECT_STREQ("", empty);
}

} // namespace

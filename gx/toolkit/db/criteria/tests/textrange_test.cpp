// Range tests on bound texts and the typing checks of date bounds.
#include <string>

#include "crit_fixture.h"
#include "gxtk/db/criteria/textrange.h"

using namespace crittest;

namespace {

class TextRange : public CritTest {};

TEST_F(TextRange, KeysIntegersAndReals)
{
    for (const char* key : {"B", "C", "Dupont", "D", "D\xFF"})
        EXPECT_EQ(1, KeyInTextRange("B", "D", key)) << key;
    for (const char* key : {"A", "E", "AZ", "b", "D\xFF\x01"})
        EXPECT_EQ(0, KeyInTextRange("B", "D", key)) << key;
    EXPECT_EQ(1, KeyInTextRange("B", "", "\xFE\xFE")) << "an empty upper text is no bound";
    EXPECT_EQ(1, KeyInTextRange("", "", ""));

    EXPECT_EQ(1, IntInTextRange("10", "", 10));
    EXPECT_EQ(1, IntInTextRange("10", "", 1000));
    EXPECT_EQ(0, IntInTextRange("10", "", 9));
    EXPECT_EQ(1, IntInTextRange(" -5x", "abc", -5)) << "no digit reads as 0";
    EXPECT_EQ(0, IntInTextRange("", "abc", 1));

    char lower[8] = "", upper[8] = "12,5";
    EXPECT_EQ(1, RealInTextRange(lower, upper, 12.50004));
    EXPECT_EQ(0, RealInTextRange(lower, upper, 12.5001));
    EXPECT_STREQ("12.5", upper) << "the caller's text takes the point";
    char lower2[8] = "1,000,5", upper2[8] = "";
    RealInTextRange(lower2, upper2, 1.0);
    EXPECT_STREQ("1,000.5", lower2) << "the last comma only";

    EXPECT_EQ(1, RealInTextRangeCmp("12,5", "13", 12.499995));
    EXPECT_EQ(0, RealInTextRangeCmp("12,5", "13", 12.49998));
    EXPECT_EQ(1, RealInTextRangeCmp("", "13", -1e9));
}

TEST_F(TextRange, DateBoundsAreCompletedAndAnInvalidOneLeavesEverythingOutside)
{
    SYSTEMTIME june = Day(10, 6, 2026);
    crit::SetTodayClock(&june);
    EXPECT_EQ(0, DateInTextRange("jj0101", "", DateMake(9, 1, 2001)));
    EXPECT_EQ(1, DateInTextRange("jj0101", "", DateMake(10, 1, 2001))) << "year 01 is 2001";
    EXPECT_EQ(1, DateInTextRange("jj0101", "", DateMake(31, 12, 2027)));

    // 31 April is the 30th; day 00 stays invalid; five characters are no bound.
    EXPECT_EQ(1, DateInTextRange("", "310426", DateMake(30, 4, 2026)));
    EXPECT_EQ(0, DateInTextRange("", "310426", DateMake(1, 5, 2026)));
    for (PACKEDDATE d : {DateMake(1, 1, 1990), DateMake(4, 4, 2026), DateMake(31, 12, 2027)}) {
        EXPECT_EQ(0, DateInTextRange("000426", "", d));
        EXPECT_EQ(0, DateInTextRange("", "000426", d));
        EXPECT_EQ(1, DateInTextRange("01042", "", d));
    }
    EXPECT_EQ(1, LDateInTextRange("0101aaaa", "jjmmaaaa", LDateMake(1, 1, 2026)));
    EXPECT_EQ(1, LDateInTextRange("0101aaaa", "jjmmaaaa", LDateMake(10, 6, 2026)));
    EXPECT_EQ(0, LDateInTextRange("0101aaaa", "jjmmaaaa", LDateMake(11, 6, 2026)));
    EXPECT_EQ(1, LDateInTextRange("29021900", "01031900", LDateMake(28, 2, 1900))) << "cut to the 28th";

    TIMEHMS t{0, 30, 8}; // 08:30:00
    EXPECT_EQ(1, TimeInTextRange("8", "8:30", &t));
    EXPECT_EQ(0, TimeInTextRange("8:31", "", &t));
    EXPECT_EQ(0, TimeInTextRange("", "8:29:59", &t));
}

TEST_F(TextRange, ChoicesCodesAndEquality)
{
    for (int16_t v : {0, 1, 2, 7}) EXPECT_EQ(1, ChoiceInTextBound("0", v)) << v;
    for (int16_t v : {0, 1, 3}) EXPECT_EQ(0, ChoiceInTextBound("3", v)) << v;
    EXPECT_EQ(1, ChoiceInTextBound("3", 2));
    EXPECT_EQ(1, CodeInTextBound("", 5)) << "an empty bound reads 0: any code";
    EXPECT_EQ(1, CodeInTextBound("5", 5));
    EXPECT_EQ(0, CodeInTextBound("5", 4));
    EXPECT_EQ(1, IntEqualsText("", 0));
    EXPECT_EQ(0, IntEqualsText("", 1));
    EXPECT_EQ(1, IntEqualsText("-12", -12));
}

// The positions a window would refuse, typing the text one character at a
// time: "" when it takes every one.
std::string Refused(short (*check)(const char*, int), const char* text)
{
    std::string out;
    for (int i = 0, n = static_cast<int>(strlen(text)); i < n; ++i) {
        if (check(text, i)) out += std::to_string(i);
    }
    return out;
}

TEST_F(TextRange, DateBoundsTypedCharacterByCharacter)
{
    struct Case {
        const char* text;
        const char* refused;
    } packed[] = {
        {"3002", "3"},     // 30 February, even in 2000
        {"jj02", ""},      //
        {"jjmmaa", ""},    //
        {"2902aa", ""},    //
        {"290212", ""},    // 2012 is a leap year
        {"29021", ""},     // a leap year with tens 1 exists
        {"290213", "5"},   //
        {"3104", "3"},     //
        {"4", "0"},        //
        {"0a", "1"},       //
        {"j1", "1"},       // placeholders come in pairs
        {"1j", "1"},       //
        {"00", "1"},       //
        {"01m1", "3"},     //
        {"0113", "3"},     //
        {"0100", "3"},     //
        {"0101a5", "5"},   //
        {"010199xyz", ""}, // past the picture: anything
    };
    for (const Case& c : packed) EXPECT_EQ(c.refused, Refused(DateMaskCheck, c.text)) << c.text;
    Case longDates[] = {
        {"2902aaaa", ""},    //
        {"29022000", ""},    //
        {"29021900", "7"},   //
        {"3002", "3"},       //
        {"01010", "4"},      // no year begins with 0
        {"0101a1", "5"},     //
        {"010120a", "6"},    //
        {"jj01aa", ""},      //
        {"31042026", "367"}, // 31 April, at every place that checks it
    };
    for (const Case& c : longDates) EXPECT_EQ(c.refused, Refused(LDateMaskCheck, c.text)) << c.text;
}

} // namespace

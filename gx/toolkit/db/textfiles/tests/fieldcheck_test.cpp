// Field-text checks and the date and time parsers.
#include <gtest/gtest.h>

#include "gxtk/db/textfiles/fieldcheck.h"

namespace {

TEST(FieldCheck, CharacterClassesAndLengths)
{
    struct Case {
        const char* name;
        short got, expected;
    } cases[] = {
        {"digits ''", ChkDigits(""), 1},
        {"digits 0123", ChkDigits("0123"), 1},
        {"digits 1 2", ChkDigits("1 2"), 0},
        {"digits \xB2", ChkDigits("\xB2"), 0}, // superscript two: above 127
        {"int '' 1..10", ChkIntRange("", 1, 10), 0},
        {"int '' 0..10", ChkIntRange("", 0, 10), 1},
        {"int 1-2 0..5", ChkIntRange("1-2", 0, 5), 1},
        {"int -7 -10..0", ChkIntRange("-7", -10, 0), 1},
        {"int --7 0..0", ChkIntRange("--7", 0, 0), 1},
        {"int +7 0..10", ChkIntRange("+7", 0, 10), 0},
        {"int 11 0..10", ChkIntRange("11", 0, 10), 0},
        {"prefix 12", ChkDigitPrefixCode("12"), 1},
        {"prefix 12A", ChkDigitPrefixCode("12A"), 0},
        {"prefix 123AB9", ChkDigitPrefixCode("123AB9"), 1},
        {"prefix 123ab", ChkDigitPrefixCode("123ab"), 0},
        {"alnum abc 10", ChkAlnumLen("abc", 10), 0},
        {"alnum ABCD 3", ChkAlnumLen("ABCD", 3), 0},
        {"alnum AB12 4", ChkAlnumLen("AB12", 4), 1},
        {"letterdigit abc 10", ChkLetterDigitLen("abc", 10), 1},
        {"letterdigit a-b 10", ChkLetterDigitLen("a-b", 10), 0},
        {"letterdigit \xE9t\xE9 10", ChkLetterDigitLen("\xE9t\xE9", 10), 0},
        {"code A%+/$.-_9 20", ChkCodeCharsLen("A%+/$.-_9", 20), 1},
        {"code A* 20", ChkCodeCharsLen("A*", 20), 0},
        {"upper ABC 3", ChkUpperLen("ABC", 3), 1},
        {"upper AbC 3", ChkUpperLen("AbC", 3), 0},
        {"alpha AbC 3", ChkAlphaLen("AbC", 3), 1},
        {"alpha AbC 2", ChkAlphaLen("AbC", 2), 0},
        {"alpha A1 5", ChkAlphaLen("A1", 5), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(c.expected, c.got) << c.name;
}

TEST(FieldCheck, Numbers)
{
    for (const char* t : {"+5", "1,5", ".5", "1.", "  12", "", "   ", "-3"}) EXPECT_EQ(1, ChkNumber(t)) << t;
    for (const char* t : {"-", ".", "5 ", " -5", "1.5.2", "1,5.2", "5-", "1e5"})
        EXPECT_EQ(0, ChkNumber(t)) << t;
}

TEST(FieldCheck, DatesInTheirFullForms)
{
    struct Case {
        const char* text;
        short accepted;
        PACKEDDATE date;
    } packed[] = {
        {"150399", 1, DateMake(15, 3, 1999)},
        {"15/03/99", 1, DateMake(15, 3, 1999)},
        {"150327", 1, DateMake(15, 3, 2027)},
        {"150328", 1, DateMake(15, 3, 1928)},
        {"", 1, 0},
        {"1/3/99", 0, 0},
        {"1503", 0, 0},
        {"310299", 0, 0},
        {"15.03.99", 0, 0},
        {"15/0399", 0, 0},
        {"150/3/99", 0, 0},
        {"1503999", 0, 0},
        {"15/03/99/", 0, 0},
        {"290200", 1, DateMake(29, 2, 2000)},
        {"001299", 0, 0},
        {"15/13/99", 0, 0},
    };
    for (const Case& c : packed) {
        PACKEDDATE d = 1;
        EXPECT_EQ(c.accepted, ParseDateText(c.text, &d)) << c.text;
        EXPECT_EQ(c.date, d) << c.text;
        EXPECT_EQ(c.accepted, ChkDateText(c.text)) << c.text;
    }
    struct LongCase {
        const char* text;
        short accepted;
        LONGDATE date;
    } longs[] = {
        {"29022000", 1, LDateMake(29, 2, 2000)},
        {"29/02/2000", 1, LDateMake(29, 2, 2000)},
        {"29021900", 0, 0},
        {"1/3/2000", 0, 0},
        {"01/03/00", 0, 0},
        {"010320", 0, 0},
        {"", 1, 0},
        {"01/03/20001", 0, 0},
    };
    for (const LongCase& c : longs) {
        LONGDATE d = 1;
        EXPECT_EQ(c.accepted, ParseLongDateText(c.text, &d)) << c.text;
        EXPECT_EQ(c.date, d) << c.text;
        EXPECT_EQ(c.accepted, ChkLongDateText(c.text)) << c.text;
    }
}

TEST(FieldCheck, ClockTimesAndDurations)
{
    for (const char* t : {"235959", "23:59:59", "000000"}) EXPECT_EQ(1, ChkClockTime(t)) << t;
    for (const char* t : {"24:00:00", "", "2359", "23:5:59", "23-59-59", "12:60:00", "1:2:3"})
        EXPECT_EQ(0, ChkClockTime(t)) << t;
    TIMEHMS t{1, 2, 3};
    EXPECT_EQ(1, ParseClockTime("12:34:56", &t));
    EXPECT_EQ(56, t.seconds);
    EXPECT_EQ(34, t.minutes);
    EXPECT_EQ(12, t.hours);
    EXPECT_EQ(0, ParseClockTime("250000", &t)) << "read, but no time of day";
    EXPECT_EQ(25, t.hours);
    EXPECT_EQ(1, ParseClockTime("midi", &t)) << "no clock form: 00:00:00, which is valid";
    EXPECT_EQ(0, t.hours);

    for (const char* d : {"", "125", "1:5", "100:30:00", ":30", "1::"}) EXPECT_EQ(1, ChkDuration(d)) << d;
    for (const char* d : {"1:60", "1:005", "1:5:60", "a", "1:2:3:4"}) EXPECT_EQ(0, ChkDuration(d)) << d;
    TIMEHMS dur{9, 9, 9};
    EXPECT_EQ(1, ParseDurationText("125:30", &dur));
    EXPECT_EQ(125, dur.hours);
    EXPECT_EQ(30, dur.minutes);
    EXPECT_EQ(0, dur.seconds);
    EXPECT_EQ(0, ParseDurationText("1:60", &dur));
    EXPECT_EQ(125, dur.hours) << "left as it was";
}

} // namespace

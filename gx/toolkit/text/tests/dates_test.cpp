#include <cstring>
#include <string>

#include <windows.h>

#include <gtest/gtest.h>

#include "gxtk/text/dates.h"
#include "text/dateclock.h"

namespace {

PACKEDDATE D(int day, int month, int year)
{
    return DateMake(day, month, year);
}

std::string Show(PACKEDDATE d)
{
    char buf[32];
    snprintf(buf, sizeof buf, "%02d/%02d/%04d", DateDay(d), DateMonth(d), DateYear(d));
    return buf;
}

SYSTEMTIME Clock(int day, int month, int year)
{
    SYSTEMTIME t = {};
    t.wDay = WORD(day), t.wMonth = WORD(month), t.wYear = WORD(year);
    t.wHour = 13, t.wMinute = 5, t.wSecond = 7;
    return t;
}

} // namespace

TEST(Dates, PackedLayout)
{
    EXPECT_EQ(D(31, 12, 2027), kLastPackedDate);
    EXPECT_EQ(D(1, 1, 1900), 0x0021);
    EXPECT_LT(D(31, 12, 2003), D(1, 1, 2004)); // calendar order as numbers
    EXPECT_EQ(LDateMake(5, 3, 2004), 0x07D40305);
}

TEST(Dates, DayNumbersAndWeekdays)
{
    EXPECT_EQ(DateToDayNumber(D(1, 1, 1904)), 0);
    EXPECT_EQ(DateToDayNumber(D(1, 3, 1904)), 60);
    EXPECT_EQ(DateToDayNumber(D(31, 12, 1903)), 0);
    EXPECT_EQ(DateDayOfWeek(D(4, 1, 1904)), 0);
    EXPECT_EQ(DateDayOfWeek(D(10, 1, 1904)), 6);
    EXPECT_EQ(DateDayOfWeek(D(2, 1, 1904)), -2);
    EXPECT_EQ(DateDayOfWeek(D(12, 4, 2004)), 0);         // a Monday
    EXPECT_EQ(LDateDayOfWeek(LDateMake(1, 1, 2030)), 1); // a Tuesday
    // Every packed date goes to its day number and back.
    for (long n = 0; n <= DateToDayNumber(kLastPackedDate); ++n) {
        PACKEDDATE d = DateFromDayNumber(n);
        ASSERT_TRUE(DateIsValid(d)) << n;
        ASSERT_EQ(DateToDayNumber(d), n) << Show(d);
        ASSERT_EQ(LDateToDayNumber(DateToLDate(d)), n) << Show(d);
    }
}

TEST(Dates, Validity)
{
    EXPECT_TRUE(DateIsValid(D(29, 2, 2004)));
    EXPECT_FALSE(DateIsValid(D(29, 2, 2001)));
    EXPECT_FALSE(DateIsValid(D(31, 4, 2004)));
    EXPECT_FALSE(DateIsValid(D(1, 13, 2004)));
    EXPECT_FALSE(DateIsValid(0));
    EXPECT_TRUE(LDateIsValid(LDateMake(29, 2, 2000)));
    EXPECT_FALSE(LDateIsValid(LDateMake(29, 2, 2100)));
    EXPECT_EQ(DaysInMonth(13, 2004), 0);
}

TEST(Dates, AddingDaysAndMonths)
{
    const struct {
        PACKEDDATE date;
        long n;
        bool months;
        PACKEDDATE expected;
    } cases[] = {
        {D(31, 1, 2004), 1, true, D(29, 2, 2004)},       {D(31, 1, 2004), -1, true, D(31, 12, 2003)},
        {D(31, 1, 2004), 13, true, D(28, 2, 2005)},      {D(15, 6, 2027), 7, true, kLastPackedDate},
        {D(15, 6, 2027), 6, true, D(15, 12, 2027)},      {kLastPackedDate, 1, false, kLastPackedDate},
        {D(31, 1, 2004), -31, false, D(31, 12, 2003)},   {D(28, 2, 2004), 1, false, D(29, 2, 2004)},
        {D(31, 12, 2027), -365, false, D(31, 12, 2026)}, {D(1, 12, 2027), 31, false, kLastPackedDate},
    };
    for (const auto& c : cases) {
        PACKEDDATE got = c.months ? DateAddMonths(c.date, c.n) : DateAddDays(c.date, c.n);
        EXPECT_EQ(Show(got), Show(c.expected)) << Show(c.date) << (c.months ? " months " : " days ") << c.n;
    }
}

TEST(Dates, DifferencesAndComparison)
{
    EXPECT_EQ(DateDiffDays(D(1, 1, 2004), D(1, 1, 2005)), 366);
    EXPECT_EQ(DateDiffDays(D(31, 2, 2004), D(1, 1, 2005)), 0xFFFF);
    EXPECT_EQ(DateDiffMonths(D(31, 1, 2004), D(1, 3, 2005)), 14);
    EXPECT_LT(DateCompare(D(31, 1, 2004), D(1, 2, 2004)), 0);
    EXPECT_EQ(DateCompare(D(1, 2, 2004), D(1, 2, 2004)), 0);
    EXPECT_EQ(LDateDiffDays(LDateMake(1, 1, 2030), LDateMake(1, 1, 2031)), 365);
    EXPECT_EQ(LDateDiffDays(0, LDateMake(1, 1, 2031)), -1);
    EXPECT_EQ(LDateDiffYears(LDateMake(1, 1, 2031), LDateMake(1, 1, 2004)), 27);
    EXPECT_GT(LDateCompare(LDateMake(1, 1, 2031), LDateMake(31, 12, 2030)), 0);
}

TEST(Dates, Texts)
{
    const struct {
        const char* text;
        PACKEDDATE expected;
    } cases[] = {
        {"010100", D(1, 1, 2000)},
        {"010128", D(1, 1, 1928)},
        {"311227", kLastPackedDate},
        {"290201", 0},
        {"320104", 0},
        {"31124", 0},
        {"1a0104", D(1, 1, 2004)},
        {"a10104", 0},               // a number stops at a non-digit
        {"01010499", D(1, 1, 2004)}, // more is ignored
    };
    for (const auto& c : cases) EXPECT_EQ(Show(DateFromText(c.text)), Show(c.expected)) << c.text;

    char buf[16];
    memset(buf, '#', sizeof buf);
    EXPECT_STREQ(DateToText(D(5, 3, 2004), buf), "050304");
    memset(buf, '#', sizeof buf);
    DateToText(D(31, 2, 2004), buf);
    EXPECT_EQ(std::string(buf, 8), std::string(7, '\0') + "#");
    EXPECT_STREQ(LDateToText(LDateMake(5, 3, 2031), buf), "05032031");
    EXPECT_EQ(LDateFromText("29022000"), LDateMake(29, 2, 2000));
    EXPECT_EQ(LDateFromText("2902210"), 0);
    EXPECT_TRUE(LDateTextIsValid("31122099"));
}

TEST(Dates, NormalizingTypedTexts)
{
    const struct {
        const char* typed;
        const char* normal;
    } packed[] = {
        {"310204", "290204"}, {"991304", "311204"}, {"000104", ""}, {"0101", ""}, {"310401", "300401"}};
    for (const auto& c : packed) {
        char text[16];
        strcpy(text, c.typed);
        DateTextNormalize(text);
        EXPECT_STREQ(text, c.normal) << c.typed;
    }
    const struct {
        const char* typed;
        const char* normal;
    } longs[] = {{"30022100", "28022100"}, {"31062030", "30062030"}, {"00012030", ""}};
    for (const auto& c : longs) {
        char text[9]; // just the typed text: nothing is written past it
        strcpy(text, c.typed);
        LDateTextNormalize(text);
        EXPECT_STREQ(text, c.normal) << c.typed;
    }
}

TEST(Dates, HolidaysAndWorkingDays)
{
    for (PACKEDDATE d : {D(12, 4, 2004), D(20, 5, 2004), D(31, 5, 2004), D(1, 1, 2004), D(14, 7, 2004),
                         D(25, 12, 2004), D(28, 3, 2005)})
        EXPECT_TRUE(DateIsHoliday(d)) << Show(d);
    for (PACKEDDATE d : {D(11, 4, 2004), D(13, 4, 2004), D(2, 5, 2004)})
        EXPECT_FALSE(DateIsHoliday(d)) << Show(d);
    EXPECT_FALSE(DateIsWorkingDay(D(10, 4, 2004))); // Saturday
    EXPECT_FALSE(DateIsWorkingDay(D(12, 4, 2004))); // Easter Monday
    EXPECT_TRUE(DateIsWorkingDay(D(13, 4, 2004)));
}

TEST(Dates, TodayFromTheClock)
{
    TIMEOFDAY t = {};
    EXPECT_EQ(PackedDateFromClock(Clock(1, 1, 2030), &t), 0xFF9F);
    EXPECT_EQ(t.hours, 13);
    EXPECT_EQ(t.minutes, 5);
    EXPECT_EQ(t.seconds, 7);
    EXPECT_EQ(PackedDateFromClock(Clock(31, 12, 2027), nullptr), kLastPackedDate);
    EXPECT_EQ(PackedDateFromClock(Clock(17, 12, 2026), nullptr), D(17, 12, 2026));
    EXPECT_EQ(LongDateFromClock(Clock(1, 1, 2030), nullptr), LDateMake(1, 1, 2030));
    // The real clock: today as both forms agree (the packed one stops at 2027).
    PACKEDDATE p = 0;
    LONGDATE l = 0;
    EXPECT_EQ(DateToday(&p, nullptr), p);
    EXPECT_EQ(LDateToday(&l, nullptr), l);
    EXPECT_EQ(LDateYear(l) >= 2028 ? kLastPackedDate : LDateToDate(l), p);
}

TEST(Dates, ConversionsCutTheYearToSevenBits)
{
    // Specified: the packed year field keeps the low 7 bits of year - 1900.
    PACKEDDATE d = LDateToDate(LDateMake(1, 1, 2030));
    EXPECT_EQ(d >> 9, 2);
    EXPECT_EQ(DateMonth(d), 1);
    EXPECT_EQ(DateDay(d), 1);
    EXPECT_EQ(DateToLDate(D(29, 2, 2004)), LDateMake(29, 2, 2004));
    EXPECT_EQ(LDateToDate(LDateMake(29, 2, 2004)), D(29, 2, 2004));
    EXPECT_EQ(DateToLDate(0), 0);
    EXPECT_EQ(LDateToDate(0), 0);
}

TEST(Dates, OleDates)
{
    EXPECT_EQ(DateToOleDate(0), 0.0);
    EXPECT_EQ(DateToOleDate(D(1, 1, 1900)), 2.0);
    EXPECT_EQ(LDateToOleDate(LDateMake(31, 12, 1899)), 1.0);
    EXPECT_EQ(DateToOleDate(D(5, 3, 2004)), LDateToOleDate(LDateMake(5, 3, 2004)));
}

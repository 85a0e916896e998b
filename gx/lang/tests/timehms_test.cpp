#include <string>

#include <gtest/gtest.h>

#include "gxlang/timehms.h"

namespace {

std::string Show(const TIMEHMS& t)
{
    char buf[32];
    snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.hours, t.minutes, t.seconds);
    return buf;
}

TIMEHMS Hms(short h, short m, short s)
{
    TIMEHMS t;
    t.hours = h;
    t.minutes = m;
    t.seconds = s;
    return t;
}

} // namespace

TEST(TimeHms, LayoutIsThreeWordsSecondsFirst)
{
    static_assert(sizeof(TIMEHMS) == 6, "records keep 6 bytes");
    TIMEHMS t = Hms(1, 2, 3);
    const short* w = reinterpret_cast<const short*>(&t);
    EXPECT_EQ(w[0], 3);
    EXPECT_EQ(w[2], 1);
}

TEST(TimeHms, SecondsBothWays)
{
    TIMEHMS t;
    TimeFromSeconds(90061, &t);
    EXPECT_EQ(Show(t), "01:01:01");
    TimeFromSeconds(-1, &t);
    EXPECT_EQ(Show(t), "23:59:59");
    DurationFromSeconds(90061, &t);
    EXPECT_EQ(Show(t), "25:01:01");
    EXPECT_EQ(TimeOfDayToSeconds(&t), 90061);
}

TEST(TimeHms, AddingWrapsForTimesNotForDurations)
{
    TIMEHMS t = Hms(23, 30, 0);
    EXPECT_EQ(Show(*TimeAddSeconds(&t, 3600)), "00:30:00");
    TIMEHMS a = Hms(23, 30, 0), b = Hms(1, 0, 0);
    TimeAddDuration(&a, &b);
    EXPECT_EQ(Show(a), "24:30:00");
    EXPECT_EQ(TimeDiffSeconds(&b, &a), 3600 - 88200);
}

TEST(TimeHms, CompareAndValidity)
{
    TIMEHMS a = Hms(10, 0, 0), b = Hms(9, 59, 59);
    EXPECT_EQ(TimeCompare(&a, &b), 1);
    EXPECT_EQ(TimeCompare(&b, &a), -1);
    EXPECT_EQ(TimeCompare(&a, &a), 0);
    TIMEHMS d = Hms(125, 30, 0);
    EXPECT_FALSE(TimeIsValid(&d));
    EXPECT_TRUE(DurationIsValid(&d));
    TIMEHMS bad = Hms(1, 60, 0);
    EXPECT_FALSE(DurationIsValid(&bad));
}

TEST(TimeHms, FixedForms)
{
    const struct {
        const char* text;
        bool valid;
        const char* read;
    } cases[] = {
        {"12:34:56", true, "12:34:56"},  {"123456", true, "12:34:56"},    {"24:00:00", false, "24:00:00"},
        {"12:3:45", false, "00:00:00"},  {"1234567", false, "00:00:00"},  {"", false, "00:00:00"},
        {"12-34-56", false, "00:00:00"}, {"12:34:5x", false, "00:00:00"}, {"99:99:99", false, "99:99:99"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TimeTextIsValid(c.text), c.valid) << c.text;
        TIMEHMS t = Hms(7, 7, 7);
        TimeFromFixedText(c.text, &t);
        EXPECT_EQ(Show(t), c.read) << c.text;
    }
}

TEST(TimeHms, DurationTexts)
{
    const struct {
        const char* text;
        bool valid;
        const char* read;
    } cases[] = {
        {"125:30", true, "125:30:00"}, {"5:", true, "05:00:00"},    {"", true, "00:00:00"},
        {"5:123", false, "00:00:00"},  {"5:60", false, "05:60:00"}, {"7:5", true, "07:05:00"},
        {"7:xx", false, "00:00:00"},   {"1:2:3", true, "01:02:03"}, {"1:2:3:4", false, "00:00:00"},
        {"::", true, "00:00:00"},      {"-1", false, "00:00:00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DurationTextIsValid(c.text), c.valid) << c.text;
        TIMEHMS t = Hms(7, 7, 7);
        TimeFromText(c.text, &t);
        EXPECT_EQ(Show(t), c.read) << c.text;
    }
    // Hours are cut to 16 bits, not read past the text's 254 characters.
    TIMEHMS t;
    TimeFromText("65537:01", &t);
    EXPECT_EQ(t.hours, 1);
    std::string longText(300, '1');
    TimeFromText(longText.c_str(), &t);
    EXPECT_EQ(t.minutes, 0);
}

TEST(TimeHms, TypedTextsAcceptWhatCanStillBecomeATime)
{
    const struct {
        const char* text;
        bool valid;
    } cases[] = {
        {"", true},         {"1", true},       {"12", true},      {"12:", true},    {"12:3", true},
        {"23:59:59", true}, {"24", false},     {"123", false},    {"12:60", false}, {"1:2:3:4", false},
        {"1a", false},      {"12:345", false}, {"12:34:5", true},
    };
    for (const auto& c : cases) EXPECT_EQ(TimeTypedTextIsValid(c.text), c.valid) << c.text;
}

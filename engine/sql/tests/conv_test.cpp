// The literal and value texts, as one table of cases per function.
#include <clocale>
#include <cstring>

#include <gtest/gtest.h>

#include "vodex/sql/sqlconv.h"

using namespace VodexCore::VodexRel;

namespace {

std::string Quoted(const char* text)
{
    char buf[64];
    std::strcpy(buf, text);
    SqlQuoteText(buf);
    return buf;
}

std::string DateLit(unsigned short v)
{
    char buf[32];
    SqlDateLiteral(v, buf);
    return buf;
}

std::string LDateLit(int32_t v)
{
    char buf[32];
    SqlLDateLiteral(v, buf);
    return buf;
}

std::string Hex(const char* text)
{
    char buf[64];
    SqlHexLiteral(text, buf);
    return buf;
}

int32_t LDate(int y, int m, int d)
{
    return d | m << 8 | y << 16;
}

} // namespace

TEST(SqlLiterals, Texts)
{
    EXPECT_EQ(Quoted("l'an"), "'l''an'");
    EXPECT_EQ(Quoted(""), "''");
    EXPECT_EQ(Quoted("''"), "''''''");
    EXPECT_EQ(Hex("AB"), "0x4142");
    EXPECT_EQ(Hex("\x09\xE9"), "0x09E9");
    EXPECT_EQ(Hex(""), "0x00");
    char text[] = "1,5,6";
    SqlCommaToPoint(text);
    EXPECT_STREQ(text, "1.5.6");
}

TEST(SqlLiterals, Dates)
{
    struct {
        unsigned short packed;
        const char* text;
    } packed[] = {{0, "{d '1900-01-01'}"},
                  {0xFFFF, "{d '2027-12-31'}"},
                  {(126 << 9) | (3 << 5) | 7, "{d '2026-03-07'}"}};
    for (const auto& c : packed) EXPECT_EQ(DateLit(c.packed), c.text) << c.packed;
    struct {
        int32_t value;
        const char* text;
    } longs[] = {{0, "{d '1753-01-01'}"},
                 {LDate(1700, 3, 1), "{d '1753-01-02'}"},
                 {LDate(10000, 1, 1), "{d '9999-12-31'}"},
                 {LDate(2026, 12, 17), "{d '2026-12-17'}"}};
    for (const auto& c : longs) EXPECT_EQ(LDateLit(c.value), c.text) << c.value;
}

TEST(SqlLiterals, TimeText)
{
    char text[16];
    SqlTimeToText(GXTIME{56, 34, 12}, text);
    EXPECT_STREQ(text, "000123456");
    GXTIME t = SqlTextToTime(text);
    EXPECT_EQ(t.nSecond, 56);
    EXPECT_EQ(t.nMinute, 34);
    EXPECT_EQ(t.nHour, 12);
    SqlTimeToText(GXTIME{3, 12, 42}, text);
    EXPECT_STREQ(text, "000421203");
    t = SqlTextToTime("00012345");
    EXPECT_EQ(t.nSecond | t.nMinute | t.nHour, 0);
}

TEST(SqlLiterals, NumericText)
{
    struct {
        const char* text;
        int32_t numeric;
    } cases[] = {{" 12.5", 1}, {"-3", 1},  {"7.", 1},   {"+", 1},     {".", 1},  {"", 0},
                 {"12,5", 0},  {"1e5", 0}, {"  12", 0}, {"1.2.3", 0}, {"12-", 0}};
    for (const auto& c : cases) EXPECT_EQ(SqlIsNumericText(c.text), c.numeric) << '"' << c.text << '"';
}

TEST(SqlLiterals, NumberOrText)
{
    unsigned char v[12] = {};
    SqlTextToMixed("2.5", sizeof v, v);
    EXPECT_EQ(v[0], 0);
    EXPECT_EQ(v[1], 0);
    double d;
    std::memcpy(&d, v + 2, sizeof d);
    EXPECT_EQ(d, 2.5);
    char text[64];
    SqlMixedToText(v, sizeof v, text);
    EXPECT_STREQ(text, "             2.50000");
    // The point whatever the C locale says.
    if (std::setlocale(LC_NUMERIC, "French_France.1252") || std::setlocale(LC_NUMERIC, "fr-FR")) {
        SqlMixedToText(v, sizeof v, text);
        EXPECT_STREQ(text, "             2.50000");
        std::setlocale(LC_NUMERIC, "C");
    }

    SqlTextToMixed("abc", sizeof v, v);
    EXPECT_EQ(v[1], 1);
    EXPECT_EQ(std::memcmp(v + 2, "abc\0\0\0\0\0\0\0", 10), 0);
    SqlTextToMixed("0123456789AB", sizeof v, v);
    EXPECT_EQ(std::memcmp(v + 2, "0123456789", 10), 0) << "cut to the size, not terminated";
    SqlMixedToText(v, sizeof v, text);
    EXPECT_STREQ(text, "0123456789");
    std::strcpy(text, "kept");
    v[1] = 2;
    SqlMixedToText(v, sizeof v, text);
    EXPECT_STREQ(text, "kept");
}

TEST(SqlDates, OleDates)
{
    EXPECT_EQ(OleDateToPackedDate(PackedDateToOleDate(0)), 0);
    EXPECT_EQ(OleDateToPackedDate(PackedDateToOleDate(0xFFFF)), 0xFF9F);
    EXPECT_EQ(OleDateToLongDate(LongDateToOleDate(0)), 0);
    EXPECT_EQ(OleDateToLongDate(LongDateToOleDate(LDate(1700, 3, 1))), 0x06D90102);
    EXPECT_EQ(OleDateToLongDate(LongDateToOleDate(LDate(2026, 12, 17))), LDate(2026, 12, 17));
    // Years the packed date cannot hold read as empty.
    EXPECT_EQ(OleDateToPackedDate(LongDateToOleDate(LDate(1899, 6, 1))), 0);
    EXPECT_EQ(OleDateToPackedDate(LongDateToOleDate(LDate(2030, 6, 1))), 0);
    EXPECT_EQ(OleDateToPackedDate(0), 0);
    EXPECT_EQ(OleDateToLongDate(0), 0);
}

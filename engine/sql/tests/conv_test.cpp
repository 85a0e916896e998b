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

std::string Time(short first, short second, short third)
{
    char buf[16];
    SqlTimeToText(GXTIME{first, second, third}, buf);
    return buf;
}

std::string TimeBack(const char* text)
{
    GXTIME t = SqlTextToTime(text);
    return std::to_string(t.nSecond) + "," + std::to_string(t.nMinute) + "," + std::to_string(t.nHour);
}

std::string Points(const char* text)
{
    char buf[32];
    std::strcpy(buf, text);
    SqlCommaToPoint(buf);
    return buf;
}

std::string Numeric(const char* text)
{
    return std::to_string(SqlIsNumericText(text));
}

} // namespace

// The literal texts, one table: what each function writes for its case.
TEST(SqlLiterals, EdgeCases)
{
    struct {
        const char* what;
        std::string got, want;
    } cases[] = {
        {"quote l'an", Quoted("l'an"), "'l''an'"},
        {"quote empty", Quoted(""), "''"},
        {"quote two quotes", Quoted("''"), "''''''"},
        {"hex AB", Hex("AB"), "0x4142"},
        {"hex tab and e acute", Hex("\x09\xE9"), "0x09E9"},
        {"hex empty", Hex(""), "0x00"},
        {"commas", Points("1,5,6"), "1.5.6"},
        {"packed 0", DateLit(0), "{d '1900-01-01'}"},
        {"packed 0xFFFF", DateLit(0xFFFF), "{d '2027-12-31'}"},
        {"packed 2026-03-07", DateLit((126 << 9) | (3 << 5) | 7), "{d '2026-03-07'}"},
        {"long 0", LDateLit(0), "{d '1753-01-01'}"},
        {"long 1700", LDateLit(LDate(1700, 3, 1)), "{d '1753-01-02'}"},
        {"long 10000", LDateLit(LDate(10000, 1, 1)), "{d '9999-12-31'}"},
        {"long 2026-12-17", LDateLit(LDate(2026, 12, 17)), "{d '2026-12-17'}"},
        {"time 56 34 12", Time(56, 34, 12), "000123456"},
        {"time 3 12 42", Time(3, 12, 42), "000421203"},
        {"time back", TimeBack("000123456"), "56,34,12"},
        {"time of 8 characters", TimeBack("00012345"), "0,0,0"},
        {"numeric blank 12.5", Numeric(" 12.5"), "1"},
        {"numeric -3", Numeric("-3"), "1"},
        {"numeric 7.", Numeric("7."), "1"},
        {"numeric + alone", Numeric("+"), "1"},
        {"numeric . alone", Numeric("."), "1"},
        {"numeric empty", Numeric(""), "0"},
        {"numeric comma", Numeric("12,5"), "0"},
        {"numeric exponent", Numeric("1e5"), "0"},
        {"numeric two blanks", Numeric("  12"), "0"},
        {"numeric two points", Numeric("1.2.3"), "0"},
        {"numeric late sign", Numeric("12-"), "0"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

// A size given as text in megabytes.
TEST(SqlLiterals, MegabytesText)
{
    const struct {
        const char* text;
        uint32_t bytes;
    } cases[] = {
        {"12.50 MB", 13107200u},     {"0.00 MB", 0u}, {"3 MB", 3145728u},
        {"1.5.7 MB", 1572864u},      {"", 0u},        {"MB", 0u},
        {"5000.00 MB", 0xFFFFFFFFu},
    };
    for (const auto& c : cases) EXPECT_EQ(SqlMegabytesText(c.text), c.bytes) << c.text;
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

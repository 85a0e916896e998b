// Upper-casing without accents, and reals written and read with "."
// whatever the decimal separator of the C run-time locale.
#include <clocale>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "gxcore/textnum.h"

namespace {

std::string Upper(const char* text)
{
    char buffer[256];
    strcpy(buffer, text);
    EXPECT_EQ(lstrupr(buffer), buffer);
    return buffer;
}

TEST(Lstrupr, RemovesAccentsAndUpperCases)
{
    EXPECT_EQ(Upper("\xC9l\xE8ve \xE7\xE0"), "ELEVE CA"); // Élève çà
    EXPECT_EQ(Upper("\x9Cuvre"), "\x8CUVRE");             // œuvre: Œ by the platform
    EXPECT_EQ(Upper("abc XYZ 123"), "ABC XYZ 123");
    EXPECT_EQ(Upper(""), "");
}

TEST(Lstrupr, AccentedLettersOfTheUpperHalf)
{
    struct CASE {
        const char* bytes;
        char letter;
    };
    const CASE cases[] = {
        {"\x8A\x9A", 'S'},
        {"\x9F\xDD\xFD\xFF", 'Y'},
        {"\xC0\xC1\xC2\xC3\xC4\xC5\xC6\xE0\xE1\xE2\xE3\xE4\xE5\xE6", 'A'},
        {"\xC7\xE7", 'C'},
        {"\xC8\xC9\xCA\xCB\xE8\xE9\xEA\xEB", 'E'},
        {"\xCC\xCD\xCE\xCF\xEC\xED\xEE\xEF", 'I'},
        {"\xD0", 'D'},
        {"\xD1\xF1", 'N'},
        {"\xD2\xD3\xD4\xD5\xD6\xF2\xF3\xF4\xF5\xF6", 'O'},
        {"\xD9\xDA\xDB\xDC\xF9\xFA\xFB\xFC", 'U'},
    };
    for (const CASE& c : cases) {
        EXPECT_EQ(Upper(c.bytes), std::string(strlen(c.bytes), c.letter)) << c.letter;
    }
    // Left to the platform: × ÷ ß stay, ð þ ø ž take their capitals.
    EXPECT_EQ(Upper("\xD7\xF7\xDF"), "\xD7\xF7\xDF");
    EXPECT_EQ(Upper("\xF0\xFE\xF8\x9E"), "\xD0\xDE\xD8\x8E");
}

// Runs each case under the C locale and under a locale whose decimal
// separator is a comma.
class RealText : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override { ASSERT_NE(setlocale(LC_ALL, GetParam()), nullptr) << GetParam(); }
    void TearDown() override { setlocale(LC_ALL, "C"); }
};

TEST_P(RealText, LftoaWritesAPoint)
{
    char buffer[400];
    EXPECT_EQ(lftoa(2.5, buffer), buffer);
    EXPECT_STREQ(buffer, "2.500000");
    lftoa(-1234.0625, buffer);
    EXPECT_STREQ(buffer, "-1234.062500");
    lftoa(0.0, buffer);
    EXPECT_STREQ(buffer, "0.000000");
    lftoa(1e300, buffer);
    EXPECT_EQ(strlen(buffer), 308u);
    EXPECT_STREQ(buffer + 301, ".000000");
}

TEST_P(RealText, LatofReadsAPoint)
{
    EXPECT_DOUBLE_EQ(latof("12.5"), 12.5);
    EXPECT_DOUBLE_EQ(latof("  -3.25 francs"), -3.25);
    EXPECT_DOUBLE_EQ(latof("7"), 7.0);
    EXPECT_DOUBLE_EQ(latof("abc"), 0.0);
    EXPECT_DOUBLE_EQ(latof(""), 0.0);

    char text[400];
    lftoa(-98765.4321, text);
    EXPECT_DOUBLE_EQ(latof(text), -98765.4321);
}

TEST_P(RealText, LatofReadsTheFirst254Characters)
{
    // 250 spaces, "1.5", then "5" as character 254 and "7" as 255.
    std::string text(250, ' ');
    text += "1.557";
    EXPECT_DOUBLE_EQ(latof(text.c_str()), 1.55);
}

INSTANTIATE_TEST_SUITE_P(Locales, RealText, ::testing::Values("C", "French"));

TEST(RealTextLocale, TheFrenchLocaleReallyUsesAComma)
{
    // Guards the test above: it proves nothing if the locale has a point.
    ASSERT_NE(setlocale(LC_ALL, "French"), nullptr);
    EXPECT_STREQ(localeconv()->decimal_point, ",");
    setlocale(LC_ALL, "C");
}

} // namespace

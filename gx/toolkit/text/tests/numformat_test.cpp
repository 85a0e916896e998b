// Pictures under the French locale the tests pin (decimal ",", thousands
// U+00A0, dd/MM/yyyy, 24 hours).
#include <cstdint>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "gxtk/text/dates.h"
#include "gxtk/text/numformat.h"

namespace {

class Pictures : public testing::Test {
protected:
    static void SetUpTestSuite() { LocaleInitPictures(); }
};

std::string Real(const char* picture, double v)
{
    char out[kNumTextSize];
    return NumFormat(picture, &v, kValueReal, out);
}

std::string Text(const char* picture, const char* text)
{
    char out[kNumTextSize];
    return NumFormat(picture, text, kValueText, out);
}

std::string Time(const char* picture, short h, short m, short s)
{
    TIMEOFDAY t;
    t.hours = h, t.minutes = m, t.seconds = s;
    char out[kNumTextSize];
    return NumFormat(picture, &t, kValueTime, out);
}

} // namespace

TEST_F(Pictures, Numbers)
{
    const struct {
        const char* picture;
        double value;
        const char* expected;
    } cases[] = {
        {"# ##0,00", 1234.5, "1 234,50"}, // the picture's separators
        {"# ##0,00", 0, "0,00"},
        {"#,##", 0, ""},
        {"0", -5, "-5"},
        {"0;(0)", -5, "(5)"},
        {"0;(0);z\\ero", 0, "zero"},
        {"0,00;-0,00;", 0, "0,00"}, // empty third section: the first
        {"#,###,##0.00", 1234567.891, "1,234,567.89"},
        {"0 000", 12, "0 012"}, // a lone blank groups
        {"0,####", 3.25, "3,25"},
        {"0,00", 3, "3,00"},
        {"# ##0,00 F", -1234.5, "-1 234,50 F"},
        {"Total ", 12.6, "Total 13"}, // no placeholder: all prefix, rounded
        {"Total ", 0, "Total "},
        {"000", 7, "007"},
        {"#", 0.4, "0"},      // the integer digit of a non-zero value is written
        {"0,0#", 2.5, "2,5"}, // one '0' among the decimals forces none
        {"0,00", -0.004, "-0,00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Real(c.picture, c.value), c.expected) << c.picture << " " << c.value;
}

TEST_F(Pictures, IntegersAndResultsCut)
{
    char out[kNumTextSize];
    int32_t i = -1234567;
    EXPECT_STREQ(NumFormat("# ##0", &i, kValueInt32, out), "-1 234 567");
    int16_t s = 4321;
    EXPECT_STREQ(NumFormat("0", &s, kValueInt16, out), "4321");
    double big = 1e30;
    EXPECT_EQ(strlen(NumFormat("# ##0", &big, kValueReal, out)), size_t(kPictureSize - 1));
}

TEST_F(Pictures, StandardPictures)
{
    EXPECT_STREQ(NumStdPicture(kValueAmount), "#\xA0##0,00");
    EXPECT_STREQ(NumStdPicture(kValueAmount2), "#\xA0##0,00");
    EXPECT_STREQ(NumStdPicture(kValueReal), "0,####");
    EXPECT_STREQ(NumStdPicture(11), "0,####");
    EXPECT_STREQ(NumStdPicture(50), "0,####");
    EXPECT_STREQ(NumStdPicture(kValuePackedDate), "jj/mm/aa");
    EXPECT_STREQ(NumStdPicture(kValueLongDate), "jj/mm/aaaa");
    EXPECT_STREQ(NumStdPicture(kValueTime), "hh:mm:ss");
    EXPECT_STREQ(NumStdPicture(9), "");
    EXPECT_EQ(NumStdPicture(51), nullptr);
    EXPECT_EQ(Real("Standard", 1234.5), Real("", 1234.5));
    double amount = 1234.5;
    char out[kNumTextSize];
    EXPECT_STREQ(NumFormat("", &amount, kValueAmount, out), "1\xA0"
                                                            "234,50");
    EXPECT_STREQ(NumToTextBlankZero(0.000001, kValueAmount, out), "");
    EXPECT_STREQ(NumToTextBlankZero(-2, kValueAmount, out), "-2,00");
    EXPECT_EQ(LocaleGetSettings()->decimalSep, ',');
}

TEST_F(Pictures, Dates)
{
    char out[kNumTextSize];
    PACKEDDATE last = kLastPackedDate;
    EXPECT_STREQ(NumFormat("jjmmaa", &last, kValuePackedDate, out), "311227");
    LONGDATE l = LDateMake(5, 3, 2004);
    EXPECT_STREQ(NumFormat("jj/mm/aaaa", &l, kValueLongDate, out), "05/03/2004");
    EXPECT_STREQ(NumFormat("j/m/a", &l, kValueLongDate, out), "5/3/4");
    EXPECT_STREQ(NumFormat("\\jj", &l, kValueLongDate, out), "j5");
    char day[32], month[32];
    EXPECT_EQ(std::string(NumFormat("jjjj mmmm", &l, kValueLongDate, out)),
              std::string(LocaleDayName(4, day)) + " " + LocaleMonthName(2, month)); // a Friday
    EXPECT_STRNE(day, "");
    PACKEDDATE odd = DateMake(0, 13, 2004); // fields brought into range
    EXPECT_STREQ(NumFormat("jj/mm/aa", &odd, kValuePackedDate, out), "01/12/04");
    PACKEDDATE early = DateMake(2, 1, 1904); // weekday -2: a Saturday
    EXPECT_EQ(std::string(NumFormat("jjjj", &early, kValuePackedDate, out)), LocaleDayName(5, day));
    EXPECT_STREQ(NumFormat("", &l, kValueLongDate, out), "05/03/2004");
}

TEST_F(Pictures, Times)
{
    EXPECT_EQ(Time("hh:mmAM;hh:mmPM", 13, 5, 0), "01:05PM");
    EXPECT_EQ(Time("hh:mmAM;hh:mmPM", 12, 30, 0), "12:30AM");
    EXPECT_EQ(Time("h:m:s", 7, 5, 3), "7:5:3");
    EXPECT_EQ(Time("", 7, 5, 3), "07:05:03");
    EXPECT_EQ(Time("hh\\h", 7, 5, 3), "07h");
}

TEST_F(Pictures, Texts)
{
    EXPECT_EQ(Text("@", "abc"), "abc");
    EXPECT_EQ(Text("!&-@", "abcd"), "b-cd");
    EXPECT_EQ(Text("&&.&&", "1234"), "12.34");
    EXPECT_EQ(Text("\\@&[", "xy"), "@x");
    char c = 'Z', out[kNumTextSize];
    EXPECT_STREQ(NumFormat("<&>", &c, kValueChar, out), "<Z>");
    std::string lng(400, 'q');
    EXPECT_EQ(Text("@", lng.c_str()).size(), size_t(kNumTextSize - 1));
}

TEST_F(Pictures, BarCodes)
{
    // Items: start guard, odd base, even base, centre, right base, end, lead.
    const char* ean13 = "[S,A,K,C,a,E,0]";
    std::string got = Text(ean13, "4006381333931");
    // lead '4' + 1; first digit 4: odd, even, odd, odd, even, even.
    EXPECT_EQ(got, "5S"
                   "AKGDSL"
                   "C"
                   "dddjdb"
                   "E");
    EXPECT_EQ(Text("[S,A,K,C,a,E]", "96385074"), "SJGDICfaheE");
    EXPECT_EQ(Text("x[S,A,K,C,a,E]y", "4006381333932"), "xy"); // bad check digit
    EXPECT_EQ(Text("[S,A,K,C,a]", "96385074"), "");            // items missing
    EXPECT_EQ(Text("[S,A,K,C,a,E]", "963850745"), "");         // neither 8 nor 13
}

TEST_F(Pictures, PictureDecimals)
{
    EXPECT_EQ(PictureGetDecimals("# ##0,00"), 2);
    EXPECT_EQ(PictureGetDecimals("0"), 0);
    EXPECT_EQ(PictureGetDecimals("0,####"), 4);
    EXPECT_EQ(PictureGetDecimals("0,00;(0,000)"), 2);
    const struct {
        const char* picture;
        int n;
        const char* expected;
    } cases[] = {
        {"# ##0,00", 0, "# ##0,"}, {"# ##0,", 2, "# ##0,00"},          {"0,####", 2, "0,##"},
        {"0,00", 9, "0,000000"},   {"0,00;(0,00)", 3, "0,000;(0,00)"}, {"0", 2, "000"},
        {"", 3, "#\xA0##0,000"},   {"Standard", 2, "#\xA0##0,00"},
    };
    for (const auto& c : cases) {
        char pic[kPictureSize];
        strcpy(pic, c.picture);
        PictureSetDecimals(pic, c.n);
        EXPECT_STREQ(pic, c.expected) << c.picture << " " << c.n;
    }
}

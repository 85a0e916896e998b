// Byte order, character sets and dates between the stored and the host
// forms.
#include <cstring>
#include <string>
#include <vector>

#include <windows.h>

#include <gtest/gtest.h>

#include "gxcore/convert.h"

namespace {

// ---- Character tables ---------------------------------------------------------
//
// The four tables of the stored set, an independent copy kept row by row
// (row + column = the byte converted, decimal). Stored files depend on every
// entry.
const unsigned char kStoredToAnsi[128] = {
    196, 197, 199, 201, 209, 214, 220, 225, 224, 226, 228, 227, 229, 231, 233, 232, // 128
    234, 235, 237, 236, 238, 239, 241, 243, 242, 244, 246, 245, 250, 249, 251, 252, // 144
    200, 176, 162, 163, 167, 172, 182, 223, 174, 169, 202, 180, 168, 203, 198, 216, // 160
    204, 177, 205, 206, 165, 181, 207, 208, 210, 211, 212, 170, 186, 215, 230, 248, // 176
    191, 161, 217, 218, 219, 221, 222, 171, 187, 240, 160, 192, 195, 213, 253, 254, // 192
    150, 151, 147, 148, 145, 146, 247, 164, 255, 128, 129, 128, 131, 132, 133, 134, // 208
    135, 136, 137, 138, 139, 140, 141, 142, 143, 144, 149, 152, 153, 154, 155, 212, // 224
    157, 158, 159, 166, 173, 175, 178, 179, 183, 184, 185, 188, 189, 190, 193, 194, // 240
};

const unsigned char kAnsiToStored[128] = {
    219, 218, 217, 220, 221, 222, 223, 224, 225, 226, 227, 228, 229, 230, 231, 232, // 128
    233, 212, 213, 210, 211, 234, 208, 209, 235, 236, 237, 238, 239, 240, 241, 242, // 144
    202, 193, 162, 163, 215, 180, 243, 164, 172, 169, 187, 199, 165, 244, 168, 245, // 160
    161, 177, 246, 247, 171, 181, 166, 248, 249, 250, 188, 200, 251, 252, 253, 192, // 176
    203, 254, 255, 204, 128, 129, 174, 130, 160, 131, 170, 173, 176, 178, 179, 182, // 192
    183, 132, 184, 185, 239, 205, 133, 189, 175, 194, 195, 196, 134, 197, 198, 167, // 208
    136, 135, 137, 139, 138, 140, 190, 141, 143, 142, 144, 145, 147, 146, 148, 149, // 224
    201, 150, 152, 151, 153, 155, 154, 214, 191, 157, 156, 158, 159, 206, 207, 216, // 240
};

const unsigned char kStoredToOem[128] = {
    142, 143, 128, 144, 165, 153, 154, 160, 133, 131, 132, 32,  134, 135, 130, 138, // 128
    136, 137, 161, 141, 140, 139, 164, 162, 149, 147, 148, 32,  163, 151, 150, 129, // 144
    32,  248, 155, 156, 32,  32,  32,  225, 32,  99,  32,  32,  32,  32,  146, 32,  // 160
    236, 241, 243, 242, 157, 230, 32,  228, 227, 32,  32,  166, 167, 234, 145, 237, // 176
    168, 173, 170, 251, 159, 247, 32,  174, 175, 32,  32,  32,  32,  32,  32,  32,  // 192
    32,  32,  32,  32,  32,  32,  246, 32,  152, 32,  32,  95,  32,  32,  32,  32,  // 208
    32,  32,  32,  32,  32,  32,  32,  32,  32,  32,  32,  32,  32,  32,  32,  32,  // 224
    32,  32,  32,  32,  32,  32,  32,  32,  32,  32,  32,  32,  32,  32,  32,  32,  // 240
};

const unsigned char kOemToStored[128] = {
    130, 159, 142, 137, 138, 136, 140, 141, 144, 145, 143, 149, 148, 147, 128, 129, // 128
    131, 190, 174, 153, 154, 152, 158, 157, 216, 133, 134, 32,  163, 180, 32,  196, // 144
    135, 146, 151, 156, 150, 132, 187, 188, 192, 32,  194, 32,  32,  193, 199, 200, // 160
    32,  32,  32,  32,  32,  32,  32,  32,  32,  32,  32,  32,  32,  32,  32,  32,  // 176
    32,  32,  32,  32,  32,  32,  32,  32,  32,  32,  32,  32,  32,  32,  32,  32,  // 192
    32,  32,  32,  32,  32,  32,  32,  32,  32,  32,  32,  32,  32,  32,  32,  32,  // 208
    32,  167, 32,  184, 183, 32,  181, 32,  32,  32,  189, 32,  176, 32,  32,  32,  // 224
    32,  177, 179, 178, 32,  32,  214, 32,  161, 32,  32,  195, 32,  32,  32,  32,  // 240
};

unsigned char Apply(void (*cvt)(char*), int byte)
{
    char c = static_cast<char>(byte);
    cvt(&c);
    return static_cast<unsigned char>(c);
}

struct TABLECASE {
    const char* name;
    void (*cvt)(char*);
    char (*byValue)(char);
    const unsigned char* table;
};

class CharTable : public ::testing::TestWithParam<TABLECASE> {};

TEST_P(CharTable, MatchesThePublishedTable)
{
    const TABLECASE& t = GetParam();
    for (int b = 0; b < 0x80; ++b) EXPECT_EQ(Apply(t.cvt, b), b) << t.name << " byte " << b;
    for (int b = 0x80; b < 0x100; ++b)
        EXPECT_EQ(Apply(t.cvt, b), t.table[b - 0x80]) << t.name << " byte " << b;
    if (t.byValue) {
        for (int b = 0; b < 0x100; ++b) {
            EXPECT_EQ(static_cast<unsigned char>(t.byValue(static_cast<char>(b))), Apply(t.cvt, b)) << b;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tables, CharTable,
    ::testing::Values(TABLECASE{"stored to ANSI", CvtGetChar, CvtGetMacChar, kStoredToAnsi},
                      TABLECASE{"ANSI to stored", CvtSetChar, CvtSetMacChar, kAnsiToStored},
                      TABLECASE{"stored to OEM", CvtGetCharOEM, nullptr, kStoredToOem},
                      TABLECASE{"OEM to stored", CvtSetCharOEM, nullptr, kOemToStored}),
    [](const auto& info) { return std::to_string(info.index); });

TEST(CharSet, KnownCharacters)
{
    EXPECT_EQ(Apply(CvtGetChar, 0x8E), 0xE9); // é
    EXPECT_EQ(Apply(CvtSetChar, 0xE9), 0x8E);
    EXPECT_EQ(Apply(CvtGetCharOEM, 0x8E), 0x82); // é in the OEM set
    EXPECT_EQ(Apply(CvtSetCharOEM, 0x82), 0x8E);
}

// Stored to ANSI and back returns every byte but the two whose ANSI code has
// a second source; ANSI to stored and back every byte but the two that share
// a stored code with another.
TEST(CharSet, RoundTripsBetweenStoredAndAnsi)
{
    std::vector<int> storedLost, ansiLost;
    for (int b = 0; b < 0x100; ++b) {
        if (Apply(CvtSetChar, Apply(CvtGetChar, b)) != b) storedLost.push_back(b);
        if (Apply(CvtGetChar, Apply(CvtSetChar, b)) != b) ansiLost.push_back(b);
    }
    EXPECT_EQ(storedLost, (std::vector<int>{0xBA, 0xD9}));
    EXPECT_EQ(ansiLost, (std::vector<int>{0x82, 0x9C}));
    EXPECT_EQ(Apply(CvtGetChar, 0xD9), 0x80);
    EXPECT_EQ(Apply(CvtGetChar, 0xDB), 0x80);
    EXPECT_EQ(Apply(CvtGetChar, 0xBA), 0xD4);
    EXPECT_EQ(Apply(CvtGetChar, 0xEF), 0xD4);
    EXPECT_EQ(Apply(CvtSetChar, 0x9C), 0xEF);
    EXPECT_EQ(Apply(CvtSetChar, 0xD4), 0xEF);
}

// A stored character that the OEM set has comes back from a conversion
// there and back, save three whose OEM form has no way back: ¢, ø (shown
// as φ) and ≈ return as spaces.
TEST(CharSet, RoundTripsBetweenStoredAndOem)
{
    int kept = 0;
    std::vector<int> lost;
    for (int b = 0x80; b < 0x100; ++b) {
        unsigned char oem = Apply(CvtGetCharOEM, b);
        // Spaces and the plain approximations ("c" for ©, "_") have no way back.
        if (oem < 0x80) continue;
        unsigned char back = Apply(CvtSetCharOEM, oem);
        if (back == b) {
            ++kept;
        } else {
            EXPECT_EQ(back, ' ') << "stored " << b;
            lost.push_back(b);
        }
    }
    EXPECT_EQ(kept, 55);
    EXPECT_EQ(lost, (std::vector<int>{0xA2, 0xBF, 0xC5}));
}

// ---- Strings ------------------------------------------------------------------------

std::string Bytes(const char* text, size_t n)
{
    return std::string(text, n);
}

TEST(CvtString, CStrStopsAtTheNulOrTheMaximum)
{
    char text[] = "\x8E\x8F\0\x8E";
    EXPECT_EQ(CvtGetCStr(text, 100), 0);
    EXPECT_EQ(Bytes(text, 4), Bytes("\xE9\xE8\0\x8E", 4));

    char capped[] = "\x8E\x8E\x8E";
    EXPECT_EQ(CvtGetCStr(capped, 2), 1);
    EXPECT_STREQ(capped, "\xE9\xE9\x8E");
    EXPECT_EQ(CvtGetCStr(capped, 0), 1);
    EXPECT_STREQ(capped, "\xE9\xE9\x8E");

    char back[] = "\xE9t\xE9";
    CvtSetCStr(back, 10);
    EXPECT_STREQ(back, "\x8Et\x8E");
    CvtGetCStrOEM(back, 10);
    EXPECT_STREQ(back, "\x82t\x82");
    CvtSetCStrOEM(back, 10);
    EXPECT_STREQ(back, "\x8Et\x8E");
}

TEST(CvtString, PStrConvertsTheCountedCharacters)
{
    struct CASE {
        void (*cvt)(char*, short);
        const char* from;
        short max;
        const char* to;
    };
    const CASE cases[] = {
        {CvtGetPStr, "\x03\x8E\x8E\x8E\x8E", 2, "\x03\xE9\xE9\x8E\x8E"},
        {CvtGetPStr, "\x03\x8E\x8E\x8E\x8E", 255, "\x03\xE9\xE9\xE9\x8E"}, // the length byte bounds it
        {CvtGetPStr, "\x03\x8E\x8E\x8E\x8E", 0, "\x03\x8E\x8E\x8E\x8E"},
        {CvtSetPStr, "\x02\xE9\xE9\xE9", 255, "\x02\x8E\x8E\xE9"},
        {CvtGetPStrOEM, "\x02\x8E\x8E", 1, "\x02\x82\x8E"},
        {CvtSetPStrOEM, "\x02\x82\x82", 255, "\x02\x8E\x8E"},
    };
    for (const CASE& c : cases) {
        char text[8];
        strcpy(text, c.from);
        c.cvt(text, c.max);
        EXPECT_STREQ(text, c.to) << c.max;
    }
}

TEST(CvtString, PascalToC)
{
    char text[] = "\x05"
                  "ab\x8E"
                  "de";
    CvtGetPStrC(text, 3);
    EXPECT_STREQ(text, "ab\xE9");

    char full[] = "\x05"
                  "ab\xE9"
                  "de";
    CvtSetPStrC(full, 255);
    EXPECT_STREQ(full, "ab\x8E"
                       "de");

    char plain[] = "\x03xyz";
    CvtPStrC(plain, 255);
    EXPECT_STREQ(plain, "xyz");

    char empty[] = "\x00zz";
    CvtPStrC(empty, 10);
    EXPECT_STREQ(empty, "");

    char oem[] = "\x01\x8E";
    CvtGetPStrCOEM(oem, 10);
    EXPECT_STREQ(oem, "\x82");
    char oem2[] = "\x01\x82";
    CvtSetPStrCOEM(oem2, 10);
    EXPECT_STREQ(oem2, "\x8E");
}

TEST(CvtString, CToPascal)
{
    char text[8] = "ab\xE9";
    CvtSetCStrP(text, 255);
    EXPECT_EQ(Bytes(text, 4), Bytes("\x03"
                                    "ab\x8E",
                                    4));

    char capped[8] = "abcdef";
    CvtCStrP(capped, 2);
    EXPECT_EQ(Bytes(capped, 7), Bytes("\x02"
                                      "abdef\0",
                                      7));

    char back[8] = "\x8E"
                   "x";
    CvtGetCStrP(back, 255);
    EXPECT_EQ(Bytes(back, 3), Bytes("\x02\xE9x", 3));
    CvtPStrC(back, 255);
    EXPECT_STREQ(back, "\xE9x");

    char oem[4] = "\x8E";
    CvtGetCStrPOEM(oem, 255);
    EXPECT_EQ(Bytes(oem, 2), Bytes("\x01\x82", 2));
    char oem2[4] = "\x82";
    CvtSetCStrPOEM(oem2, 255);
    EXPECT_EQ(Bytes(oem2, 2), Bytes("\x01\x8E", 2));
}

TEST(CvtString, APascalStringKeepsAtMost255Characters)
{
    std::vector<char> text(400, 'a');
    text[300] = '\0';
    CvtCStrP(text.data(), 1000);
    EXPECT_EQ(static_cast<unsigned char>(text[0]), 255);
    CvtPStrC(text.data(), 1000);
    EXPECT_EQ(strlen(text.data()), 255u);
}

TEST(CvtString, AnsiAndOemThroughThePlatform)
{
    char c = '\xE9';
    CvtCharOEM(&c);
    EXPECT_EQ(c, '\x82');
    CvtOEMChar(&c);
    EXPECT_EQ(c, '\xE9');
    EXPECT_EQ(CvtSetOEMChar('\xE9'), '\x82');
    EXPECT_EQ(CvtGetOEMChar('\x82'), '\xE9');

    char text[16] = "\xE9t\xE9";
    CvtCStrCOEM(text);
    EXPECT_STREQ(text, "\x82t\x82");
    CvtCOEMCStr(text);
    EXPECT_STREQ(text, "\xE9t\xE9");
    CvtCStrPOEM(text, 255);
    EXPECT_EQ(Bytes(text, 4), Bytes("\x03\x82t\x82", 4));
    CvtPOEMCStr(text, 255);
    EXPECT_STREQ(text, "\xE9t\xE9");

    CvtSetOEMStr(text);
    EXPECT_STREQ(text, "\x82t\x82");
    CvtGetOEMStr(text);
    EXPECT_STREQ(text, "\xE9t\xE9");
}

TEST(CvtString, ByValueFamilies)
{
    EXPECT_EQ(CvtGetMacChar('\x8E'), '\xE9');
    EXPECT_EQ(CvtSetMacChar('\xE9'), '\x8E');
    EXPECT_EQ(CvtGetAnsiChar('\x8E'), '\x8E');
    EXPECT_EQ(CvtSetAnsiChar('\xE9'), '\xE9');

    char text[] = "\x8E-\x8F";
    CvtGetMacStr(text);
    EXPECT_STREQ(text, "\xE9-\xE8");
    CvtSetMacStr(text);
    EXPECT_STREQ(text, "\x8E-\x8F");
    CvtGetAnsiStr(text);
    CvtSetAnsiStr(text);
    EXPECT_STREQ(text, "\x8E-\x8F");
}

// ---- Byte order ---------------------------------------------------------------------

TEST(ByteOrder, ReversesEachValue)
{
    unsigned char s[] = {0x12, 0x34};
    CvtGetShort(s);
    EXPECT_EQ(s[0], 0x34);
    EXPECT_EQ(s[1], 0x12);

    unsigned char l[] = {1, 2, 3, 4};
    CvtGetLong(l);
    EXPECT_EQ(memcmp(l, "\x04\x03\x02\x01", 4), 0);

    double d = 1.5;
    unsigned char stored[8] = {0x3F, 0xF8, 0, 0, 0, 0, 0, 0}; // 1.5 big-endian
    CvtGetDouble(stored);
    EXPECT_EQ(memcmp(stored, &d, 8), 0);
    CvtGetDouble(stored);
    EXPECT_EQ(stored[0], 0x3F);

    unsigned char t[] = {0, 12, 0, 30, 0, 45};
    CvtGetTime(t);
    unsigned short host[3];
    memcpy(host, t, 6);
    EXPECT_EQ(host[0], 12);
    EXPECT_EQ(host[1], 30);
    EXPECT_EQ(host[2], 45);
    CvtSetTime(t);
    EXPECT_EQ(memcmp(t, "\0\x0C\0\x1E\0\x2D", 6), 0);
}

// ---- Dates ----------------------------------------------------------------------------

unsigned short Packed(int year, int month, int day)
{
    return static_cast<unsigned short>(((year - 1900) << 9) | (month << 5) | day);
}

short DayNumber(unsigned short packed)
{
    CvtDateOEM(&packed);
    return static_cast<short>(packed);
}

unsigned short PackedOfDay(short number)
{
    CvtOEMDate(&number);
    return static_cast<unsigned short>(number);
}

struct DATECASE {
    int year, month, day;
    short number;
};

const DATECASE kDates[] = {
    {1980, 1, 1, 1},       {1980, 3, 1, 61},   {1980, 2, 29, 60},     {1979, 12, 31, -21915}, // reserved
    {1900, 1, 1, -32767},                                                                     // reserved
    {2027, 12, 31, 32767},                                                                    // reserved
    {1904, 1, 1, -27758},  {2000, 1, 1, 7306}, {2027, 12, 30, 17531}, {1904, 3, 1, -27698},
};

TEST(Dates, PackedToDayNumberAndBack)
{
    for (const DATECASE& c : kDates) {
        unsigned short p = Packed(c.year, c.month, c.day);
        EXPECT_EQ(DayNumber(p), c.number) << c.year << "-" << c.month << "-" << c.day;
        EXPECT_EQ(PackedOfDay(c.number), p) << c.number;
    }
    EXPECT_EQ(DayNumber(0), 0);
    EXPECT_EQ(PackedOfDay(0), 0);
    // 31 December 1919 falls on the reserved number of 31 December 1979.
    EXPECT_EQ(DayNumber(Packed(1919, 12, 31)), -21915);
    EXPECT_EQ(PackedOfDay(-21915), Packed(1979, 12, 31));
}

// Every date the older format holds counts the days of the calendar and
// reads back unchanged.
TEST(Dates, EveryDateFrom1904To2027)
{
    auto fileDays = [](int year, int month, int day) {
        SYSTEMTIME st = {};
        st.wYear = static_cast<WORD>(year), st.wMonth = static_cast<WORD>(month),
        st.wDay = static_cast<WORD>(day);
        FILETIME ft;
        SystemTimeToFileTime(&st, &ft);
        ULARGE_INTEGER u;
        u.LowPart = ft.dwLowDateTime, u.HighPart = ft.dwHighDateTime;
        return static_cast<long long>(u.QuadPart / 864000000000ULL);
    };
    const long long origin = fileDays(1979, 12, 31);
    int checked = 0;
    SYSTEMTIME st = {};
    st.wYear = 1904, st.wMonth = 1, st.wDay = 1;
    FILETIME ft;
    SystemTimeToFileTime(&st, &ft);
    for (;;) {
        FileTimeToSystemTime(&ft, &st);
        if (st.wYear == 2027 && st.wMonth == 12 && st.wDay == 31) break;
        unsigned short p = Packed(st.wYear, st.wMonth, st.wDay);
        short n = DayNumber(p);
        bool last1919 = st.wYear == 1919 && st.wMonth == 12 && st.wDay == 31;
        bool last1979 = st.wYear == 1979 && st.wMonth == 12 && st.wDay == 31;
        if (last1979 || last1919) {
            ASSERT_EQ(n, -21915); // the reserved number of 31 December 1979
        } else {
            ASSERT_EQ(n, fileDays(st.wYear, st.wMonth, st.wDay) - origin) << st.wYear << "-" << st.wMonth;
        }
        if (!last1919) {
            ASSERT_EQ(PackedOfDay(n), p) << n;
        }
        ULARGE_INTEGER u;
        u.LowPart = ft.dwLowDateTime, u.HighPart = ft.dwHighDateTime;
        u.QuadPart += 864000000000ULL;
        ft.dwLowDateTime = u.LowPart, ft.dwHighDateTime = u.HighPart;
        ++checked;
    }
    EXPECT_EQ(checked, 45290); // 1 January 1904 to 30 December 2027
}

TEST(Dates, DayNumbersOutsideThePackedRangeHaveNoDate)
{
    EXPECT_EQ(PackedOfDay(17532), Packed(2027, 12, 31));
    EXPECT_EQ(PackedOfDay(17533), 0); // 1 January 2028
    EXPECT_EQ(PackedOfDay(32766), 0);
    EXPECT_EQ(PackedOfDay(-32766), 0);
    // 1900 to 1903 on the four-year rule, each date its own number.
    for (int year = 1900; year < 1904; ++year) {
        for (int month = 1; month <= 12; ++month) {
            unsigned short p = Packed(year, month, 2);
            EXPECT_EQ(PackedOfDay(DayNumber(p)), p) << year << "-" << month;
        }
    }
}

TEST(Dates, StoredFormSwapsAroundTheConversion)
{
    unsigned char stored[2] = {0xA0, 0x21}; // 1 January 1980, big-endian
    CvtGetDateOEM(stored);
    short n;
    memcpy(&n, stored, 2);
    EXPECT_EQ(n, 1);
    CvtSetDateOEM(stored);
    EXPECT_EQ(stored[0], 0xA0);
    EXPECT_EQ(stored[1], 0x21);
}

} // namespace

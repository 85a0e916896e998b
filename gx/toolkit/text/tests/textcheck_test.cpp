// Text checks, identifier keys, HTML entities, shortcut names and the
// canonical form of telephone numbers.
#include <cstring>
#include <cwchar>
#include <string>

#include <windows.h>

#include <gtest/gtest.h>

#include "gxtk/text/textcheck.h"

namespace {

TEST(TextClass, TableOfCases)
{
    struct Case {
        short (*test)(const char*);
        const char* text;
        short expected;
    } cases[] = {
        {StrIsDigits, "", 1},
        {StrIsDigits, "0123", 1},
        {StrIsDigits, "12a", 0},
        {StrIsDigits, "1\xB2", 0},
        {StrIsDigitPrefixCode, "123AB9", 1},
        {StrIsDigitPrefixCode, "12AB", 0},
        {StrIsDigitPrefixCode, "123ab", 0},
        {StrIsAlnum, "AB12", 1},
        {StrIsAlnum, "Ab12", 0},
        {StrIsAlnumMixed, "Ab12", 1},
        {StrIsAlnumMixed, "\xC9T\xC9", 0},
        {StrIsUpperAlpha, "ABC", 1},
        {StrIsUpperAlpha, "AB1", 0},
        {StrIsAlpha, "aBc", 1},
        {StrIsAlpha, "caf\xE9", 0},
        {StrIsCodeChars, "A-1_B.2%+/$", 1},
        {StrIsCodeChars, "A 1", 0},
        {StrIsNumber, "-12,5", 1},
        {StrIsNumber, "   12", 1},
        {StrIsNumber, "", 1},
        {StrIsNumber, "   ", 1},
        {StrIsNumber, "12 ", 0},
        {StrIsNumber, " -12", 0},
        {StrIsNumber, "--12", 0},
        {StrIsNumber, "1.2,3", 0},
        {StrIsNumber, "-", 0},
        {StrIsNumber, ",", 0},
        {StrIsNumber, "+.5", 1},
        {StrIsNumber, "1-2", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(c.expected, c.test(c.text)) << '"' << c.text << '"';
}

TEST(IdentifierKeys, Siret)
{
    EXPECT_EQ(0, SiretIsValid("732829320"));  // SIREN
    EXPECT_EQ(-1, SiretIsValid("732829329")); // last digit lowered by one
    EXPECT_EQ(-1, SiretIsValid("7328293200"));
    EXPECT_EQ(0, SiretIsValid("73282932000074"));
    EXPECT_EQ(0, SiretIsValid("73282932000074 extra")); // the first 14 only
    EXPECT_EQ(-1, SiretIsValid("73282932000073"));
    EXPECT_EQ(-1, SiretIsValid("7328293200007A"));
    EXPECT_EQ(-1, SiretIsValid(""));
}

TEST(IdentifierKeys, Iban)
{
    char out[3];
    // The text's own check digits take no part.
    EXPECT_STREQ("82", IbanComputeCheckDigits("GB00WEST12345698765432", out));
    EXPECT_STREQ("82", IbanComputeCheckDigits("GB99WEST12345698765432", out));
    EXPECT_STREQ("00", IbanComputeCheckDigits("GB82", out));
    EXPECT_EQ(0, IbanIsValid("GB82WEST12345698765432"));
    EXPECT_EQ(0, IbanIsValid("FR7630006000011234567890189"));
    EXPECT_EQ(-1, IbanIsValid("FR7730006000011234567890189"));
    EXPECT_EQ(-1, IbanIsValid("FR7"));
    // Letters count alike in either case.
    EXPECT_EQ(0, IbanIsValid("gb82west12345698765432"));
}

TEST(IdentifierKeys, Nif)
{
    struct Case {
        const char* text;
        short expected;
    } cases[] = {
        {"12345678Z", 0},  {"12345678A", -1},   {"12345678z", 0},  {"X1234567L", 0},  {"", 0},
        {"1234567", -1},   {"1234567890Z", -1}, {"123456789", -1}, {"1234-678Z", -1}, {"A58919234", 0},
        {"A58919235", -1}, {"A589192345", -1},                     // company, control digit
        {"P2803100C", 0},  {"P2803100D", -1},   {"P28031004", -1}, // company, control letter
        {"XA1234567", 0}, // a letter not followed by a digit is not tested
    };
    for (const auto& c : cases) EXPECT_EQ(c.expected, NifIsValid(c.text)) << c.text;
}

TEST(IdentifierKeys, BankKeys)
{
    EXPECT_EQ(0, RibIsValid("20041", "01005", "0500013M026", "06"));
    EXPECT_EQ(0, RibIsValid("20041", "01005", "0500013m026", "06"));
    EXPECT_EQ(-1, RibIsValid("20041", "01005", "0500013M026", "07"));
    EXPECT_EQ(-1, RibIsValid("20041", "01005", "0500013-026", "06"));
    EXPECT_EQ(0, RibIsValid("20041", "01005", "anything", ""));

    char out[3];
    EXPECT_STREQ("45", CccComputeKey("2100", "0418", "0200051332", out));
    EXPECT_EQ(0, CccIsValid("2100", "0418", "0200051332", "45"));
    EXPECT_EQ(-1, CccIsValid("2100", "0418", "0200051332", "46"));

    EXPECT_STREQ("11", NibComputeKey("0035", "0683", "00000007843", out));
    EXPECT_EQ(0, NibIsValid("0035", "0683", "00000007843", "11"));
    EXPECT_EQ(-1, NibIsValid("0035", "0683", "00000007843", "12"));

    EXPECT_EQ(0, BankBeIsValid("001", "", "2345678", "03"));
    EXPECT_EQ(-1, BankBeIsValid("001", "", "2345678", "04"));
    EXPECT_EQ(-1, BankBeIsValid("001", "", "23456A8", "03"));

    EXPECT_EQ(0, Mod97KeyIsValid(""));
    EXPECT_EQ(0, Mod97KeyIsValid("REF123456749"));
    EXPECT_EQ(-1, Mod97KeyIsValid("REF123456748"));
    EXPECT_EQ(-1, Mod97KeyIsValid("AB12"));
}

TEST(Conversions, HtmlEntity)
{
    char out[9];
    EXPECT_STREQ("&eacute;", HtmlEntity(233, out));
    EXPECT_STREQ("\xD7", HtmlEntity(215, out));
    EXPECT_STREQ("\xF7", HtmlEntity(247, out));
    EXPECT_STREQ("&iexcl;", HtmlEntity(161, out));
    EXPECT_STREQ("&yuml;", HtmlEntity(255, out));
    EXPECT_STREQ("&amp;", HtmlEntity('&', out));
    EXPECT_STREQ("&quot;", HtmlEntity('"', out));
    EXPECT_STREQ("a", HtmlEntity('a', out));
}

// A text too long for its buffer is cut after its last whole character:
// never half a double-byte character or half a surrogate pair.
TEST(Conversions, TextToWideCutsWholeCharacters)
{
    const std::string longText(300, 'x');
    const struct {
        UINT codePage;
        const char* text;
        int size;
        std::wstring expect;
    } cases[] = {
        {1252, "Pr\xe9vu", 10, L"Pr\u00e9vu"},
        {1252, "Pr\xe9vu", 4, L"Pr\u00e9"},
        {1252, longText.c_str(), 128, std::wstring(127, L'x')},
        {CP_UTF8, "a\xc3\xa9", 3, L"a\u00e9"},
        {CP_UTF8, "a\xf0\x9f\x98\x80", 3, L"a"},
        {CP_UTF8, "a\xf0\x9f\x98\x80", 4, L"a\xd83d\xde00"},
        {932, "a\x82\xa0", 2, L"a"},
        {932, "a\x82\xa0", 3, L"a\u3042"},
        {1252, "", 4, L""},
        {1252, "abc", 1, L""},
    };
    for (const auto& c : cases) {
        WCHAR out[300];
        wmemset(out, L'#', 300);
        int n = TextToWide(c.codePage, c.text, out, c.size);
        EXPECT_EQ(c.expect, std::wstring(out)) << c.codePage << " " << c.text << " in " << c.size;
        EXPECT_EQ(static_cast<int>(c.expect.size()), n) << c.text;
    }
    WCHAR out[4] = L"##";
    EXPECT_EQ(0, TextToWide(1252, nullptr, out, 4));
    EXPECT_EQ(L'\0', out[0]);
    EXPECT_EQ(0, TextToWide(1252, "abc", out, 0));
}

std::string KeyName(UINT vk, bool extended = false)
{
    char name[64] = {};
    LONG lp = static_cast<LONG>(MapVirtualKeyA(vk, MAPVK_VK_TO_VSC) << 16) | (extended ? 1 << 24 : 0);
    GetKeyNameTextA(lp, name, sizeof name);
    return name;
}

std::string OneCapital(std::string s)
{
    for (size_t i = 1; i < s.size(); ++i)
        if (isalpha(static_cast<unsigned char>(s[i - 1])) && s[i] >= 'A' && s[i] <= 'Z') s[i] += 'a' - 'A';
    return s;
}

TEST(Conversions, KeyShortcutText)
{
    char out[256];
    ASSERT_FALSE(KeyName(VK_F4).empty());
    EXPECT_EQ(1, KeyShortcutText(out, VK_F4, kKeyCtrl));
    EXPECT_EQ(OneCapital(KeyName(VK_CONTROL) + "+" + KeyName(VK_F4)), out);
    EXPECT_EQ(1, KeyShortcutText(out, 'A', kKeyAlt | kKeyCtrl | kKeyShift));
    EXPECT_EQ(OneCapital(KeyName(VK_MENU) + "+" + KeyName(VK_CONTROL) + "+" + KeyName(VK_SHIFT) + "+" +
                         KeyName('A')),
              out);
    EXPECT_EQ(1, KeyShortcutText(out, VK_DELETE, kKeyExtended));
    EXPECT_EQ(OneCapital(KeyName(VK_DELETE, true)), out);
    for (WORD alone : {VK_SHIFT, VK_CONTROL, VK_MENU}) {
        strcpy(out, "x");
        EXPECT_EQ(0, KeyShortcutText(out, alone, 0));
        EXPECT_STREQ("", out);
    }
}

TEST(Conversions, KeyDecodeMessage)
{
    WORD key = 0, flags = 0;
    UINT scan = MapVirtualKeyA(VK_F5, MAPVK_VK_TO_VSC);
    KeyDecodeMessage(static_cast<LPARAM>(scan << 16 | 1), &key, &flags);
    EXPECT_EQ(VK_F5, key);
    EXPECT_EQ(0, flags & kKeyExtended);
    KeyDecodeMessage(static_cast<LPARAM>(scan << 16 | 1 << 24 | 1), &key, &flags);
    EXPECT_EQ(kKeyExtended, flags & kKeyExtended);
}

// The telephony location lives in these keys; the location call fails
// until they exist.
constexpr char kLocations[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Telephony\\Locations";

class Phone : public testing::Test {
protected:
    void SetUp() override { RegDeleteTreeA(HKEY_LOCAL_MACHINE, kLocations); }
    void TearDown() override { RegDeleteTreeA(HKEY_LOCAL_MACHINE, kLocations); }

    static void SetLocation(DWORD country, const char* area)
    {
        HKEY key = nullptr, loc = nullptr;
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyA(HKEY_LOCAL_MACHINE, kLocations, &key));
        DWORD id = 1;
        RegSetValueExA(key, "CurrentID", 0, REG_DWORD, reinterpret_cast<BYTE*>(&id), sizeof id);
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyA(key, "Location1", &loc));
        RegSetValueExA(loc, "Country", 0, REG_DWORD, reinterpret_cast<BYTE*>(&country), sizeof country);
        RegSetValueExA(loc, "AreaCode", 0, REG_SZ, reinterpret_cast<const BYTE*>(area),
                       static_cast<DWORD>(strlen(area) + 1));
        RegCloseKey(loc);
        RegCloseKey(key);
    }
};

TEST_F(Phone, Canonical)
{
    char out[256];
    EXPECT_EQ(0, PhoneToCanonical("+33 1 23 45 67 89", out));
    EXPECT_STREQ("+33 1 23 45 67 89", out);

    // No location set up: the telephony failure (TAPIERR_REQUESTFAILED, -16)
    // as a platform code, and an empty output.
    strcpy(out, "x");
    EXPECT_EQ(16 - 3000, PhoneToCanonical("01 23", out));
    EXPECT_STREQ("", out);

    SetLocation(33, "1");
    EXPECT_EQ(0, PhoneToCanonical("01.23.45 (67) 89", out));
    EXPECT_STREQ("+33 (1) 012345(67)89", out);
    strcpy(out, "x");
    EXPECT_EQ(0, PhoneToCanonical("no digits", out));
    EXPECT_STREQ("", out);
}

TEST(UserOptions, TooltipsAndClassIds)
{
    EXPECT_TRUE(GetShowTooltips());
    EXPECT_TRUE(GetShowShortcutKeys());
    SetShowShortcutKeys(FALSE);
    EXPECT_FALSE(GetShowShortcutKeys());
    SetShowShortcutKeys(TRUE);

    EXPECT_TRUE(OsIsNT());
    CLSID clsid;
    EXPECT_FALSE(ProgIdToClsid("Nothing.Such.Thing", &clsid));
}

} // namespace

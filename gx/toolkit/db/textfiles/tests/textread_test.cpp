// Text-file readers over small files written by the tests: escapes, marker
// lines, the end of the file, long lines, fields of TAB-separated rows,
// typed values and the validating readers.
#include <string>

#include <windows.h>

#include <gtest/gtest.h>

#include "gxcore/errcodes.h"
#include "gxtk/controls/editfmt.h"
#include "gxtk/db/textfiles/textread.h"
#include "gxtk/text/dates.h"

using namespace GXCore;

namespace {

class TextRead : public ::testing::Test {
protected:
    void SetUp() override { TextFileSetLineCount(0); }
    void TearDown() override
    {
        if (file) FileBufClose(file);
        if (!path.empty()) DeleteFileA(path.c_str());
    }
    // The file holds bytes as given (OEM text, CR LF line ends).
    void Open(const std::string& bytes)
    {
        char folder[MAX_PATH], name[MAX_PATH];
        GetTempPathA(MAX_PATH, folder);
        GetTempFileNameA(folder, "txr", 0, name);
        path = name;
        HANDLE h = CreateFileA(name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, h);
        DWORD n = 0;
        WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &n, nullptr);
        CloseHandle(h);
        ASSERT_EQ(0, FileBufOpen(name, &file, FILEOPEN_READONLY));
    }
    std::string Line(BOOL markers, short* marker)
    {
        char buf[255];
        EXPECT_EQ(0, TextFileReadShortLine(file, buf, markers, marker));
        return buf;
    }

    std::string path;
    HFILEBUF file = nullptr;
};

TEST_F(TextRead, MarkersEscapesAndTheEndOfTheFile)
{
    Open("#FIN\r\n");
    short marker = 0;
    EXPECT_EQ("#FIN", Line(TRUE, &marker));
    EXPECT_EQ(1, marker);
    EXPECT_EQ("", Line(TRUE, &marker));
    EXPECT_EQ(1, marker) << "the end of the file";
    EXPECT_EQ(2, TextFileGetLineCount());
    TearDown();

    Open("a\\#b\\\\c\\n\r\n\\#x\r\n#FIN\r\n\\t\\\r\nlast");
    EXPECT_EQ("a#b\\c\r", Line(TRUE, &marker));
    EXPECT_EQ(0, marker);
    EXPECT_EQ("#x", Line(TRUE, &marker));
    EXPECT_EQ(0, marker) << "an escaped # marks nothing";
    EXPECT_EQ("#FIN", Line(FALSE, &marker));
    EXPECT_EQ(0, marker) << "markers not asked for";
    EXPECT_EQ("t", Line(TRUE, &marker)) << "a backslash before the line end is dropped";
    EXPECT_EQ("last", Line(TRUE, &marker));
    EXPECT_EQ(0, marker) << "a last line without its CR LF";
    EXPECT_EQ("", Line(TRUE, &marker));
    EXPECT_EQ(1, marker);
}

TEST_F(TextRead, LongLinesAreCutAndTheNextReadStartsOnTheNextLine)
{
    std::string l253(253, 'x'), l254(254, 'y'), l300(300, 'z');
    Open(l253 + "\r\n" + l254 + "\r\n" + l300 + "\r\nsuite\r\n" + std::string(3000, 'w') + "\r\nfin\r\n");
    short marker = 0;
    EXPECT_EQ(l253, Line(TRUE, &marker));
    EXPECT_EQ(l254, Line(TRUE, &marker));
    EXPECT_EQ(std::string(254, 'z'), Line(TRUE, &marker));
    EXPECT_EQ("suite", Line(TRUE, &marker));
    char big[2048];
    ASSERT_EQ(0, ModelReadLine(file, big, TRUE, &marker));
    EXPECT_EQ(std::string(2047, 'w'), big);
    EXPECT_EQ("fin", Line(TRUE, &marker));
    EXPECT_EQ(6, TextFileGetLineCount());
}

TEST_F(TextRead, AccentsComeBackInTheWindowsCodePage)
{
    // "Été" in code page 850, the OEM code page of the French settings.
    Open("\x90t\x82\r\n");
    short marker = 0;
    EXPECT_EQ("\xC9t\xE9", Line(TRUE, &marker));
}

TEST_F(TextRead, FieldsOfTabSeparatedRows)
{
    Open("a\tb\r\nx\\ty\\n\t\tz");
    char buf[2048];
    short atEnd = 9, rowEnd = 9;
    struct Step {
        const char* text;
        short atEnd, rowEnd;
    } steps[] = {
        {"a", 0, 0}, {"b", 0, 1}, {"x\ty\r", 0, 0}, {"", 0, 0}, {"z", 0, 0}, {"", 1, 1},
    };
    for (const Step& s : steps) {
        ASSERT_EQ(0, TextFileReadTabField(file, buf, &atEnd, &rowEnd));
        EXPECT_STREQ(s.text, buf);
        EXPECT_EQ(s.atEnd, atEnd) << s.text;
        EXPECT_EQ(s.rowEnd, rowEnd) << s.text;
    }
    EXPECT_EQ(1, TextFileGetLineCount()) << "one row end reached";
}

TEST_F(TextRead, TypedValues)
{
    EditSetDecimalsClass1(2);
    Open("-12x\r\n7\r\n150328\r\n29022000\r\n12:30:05\r\n125:30\r\n\x90t\x82\r\nignor\x82\r\n1,23456789\r\n"
         "3,14159\r\n#FIN\r\n");
    short marker = 9;
    int32_t l = 0;
    int16_t s = 0;
    PACKEDDATE d = 0;
    LONGDATE ld = 0;
    TIMEHMS t{}, dur{};
    char text[255] = "?", dropped[8] = "keep";
    double r1 = 0, r2 = 0;
    ASSERT_EQ(0, TextFileReadTyped(file, &l, 0, &marker));
    EXPECT_EQ(-12, l);
    EXPECT_EQ(0, marker);
    ASSERT_EQ(0, TextFileReadTyped(file, &s, 4, &marker));
    EXPECT_EQ(7, s);
    ASSERT_EQ(0, TextFileReadTyped(file, &d, 3, &marker));
    EXPECT_EQ(DateMake(15, 3, 1928), d);
    ASSERT_EQ(0, TextFileReadTyped(file, &ld, 10, &marker));
    EXPECT_EQ(LDateMake(29, 2, 2000), ld);
    ASSERT_EQ(0, TextFileReadTyped(file, &t, 6, &marker));
    EXPECT_EQ(12, t.hours);
    EXPECT_EQ(5, t.seconds);
    ASSERT_EQ(0, TextFileReadTyped(file, &dur, -4, &marker));
    EXPECT_EQ(125, dur.hours);
    ASSERT_EQ(0, TextFileReadTyped(file, text, 7, &marker));
    EXPECT_STREQ("\xC9t\xE9", text);
    ASSERT_EQ(0, TextFileReadTyped(file, dropped, 2, &marker));
    EXPECT_STREQ("keep", dropped) << "read and dropped";
    ASSERT_EQ(0, TextFileReadTyped(file, &r1, -3, &marker));
    EXPECT_DOUBLE_EQ(1.234568, r1);
    ASSERT_EQ(0, TextFileReadTyped(file, &r2, 5, &marker));
    EXPECT_DOUBLE_EQ(3.14, r2) << "the decimals of the first class of edit fields";
    long lines = TextFileGetLineCount();
    EXPECT_EQ(10, lines);

    // A marker where a value is read: the file stays on it.
    d = 77;
    ASSERT_EQ(0, TextFileReadTyped(file, &d, 3, &marker));
    EXPECT_EQ(1, marker);
    EXPECT_EQ(77, d);
    EXPECT_EQ(lines, TextFileGetLineCount());
    EXPECT_EQ("#FIN", Line(TRUE, &marker));
    EXPECT_EQ(1, marker);
}

TEST_F(TextRead, ValuesOfAFieldKeepTheRowEnd)
{
    Open("42\t-1,5\r\n");
    int32_t n = 0;
    double x = 0;
    short rowEnd = 9, marker = 9;
    long lines = 0;
    ASSERT_EQ(0, TextFileReadValue(file, &n, 0, &lines, &rowEnd, &marker));
    EXPECT_EQ(42, n);
    EXPECT_EQ(0, rowEnd);
    ASSERT_EQ(0, TextFileReadValue(file, &x, -3, &lines, &rowEnd, &marker));
    EXPECT_DOUBLE_EQ(-1.5, x);
    EXPECT_EQ(1, rowEnd);
    EXPECT_EQ(1, lines);
    ASSERT_EQ(0, TextFileReadValue(file, &n, 0, &lines, &rowEnd, &marker));
    EXPECT_EQ(1, marker) << "the end of the file";
    EXPECT_EQ(1, lines);
}

TEST_F(TextRead, ValidatingReaders)
{
    Open("\r\n\r\n13\r\n5\r\n#FIN\r\n#FIN\r\n-1\r\n-0,000001\r\n1.5.2\r\nABC12\r\nabc\r\n" +
         std::string(280, 'a') + "\r\n12345678901\r\n150328\r\n1/3/99\r\n");
    short marker = 9;
    char copy[2048] = "";
    const short bad = GXMSG_INCOHERENCELINE;
    auto step = [&](const char* what, short code, short expected, const char* copied, short flag) {
        EXPECT_EQ(expected, code) << what;
        if (copied) {
            EXPECT_STREQ(copied, copy) << what;
        }
        EXPECT_EQ(flag, marker) << what;
        marker = 9;
    };
    step("optional, empty", TextFileReadInt(file, 1, 12, FALSE, &marker, copy), 0, "", 0);
    step("required, empty", TextFileReadInt(file, 1, 12, TRUE, &marker, copy), bad, "", 0);
    step("13 in 1..12", TextFileReadInt(file, 1, 12, FALSE, &marker, copy), bad, "13", 0);
    step("5 in 1..12", TextFileReadInt(file, 1, 12, TRUE, &marker, copy), 0, "5", 0);
    step("a marker, its flag given", TextFileReadInt(file, 1, 12, TRUE, &marker, copy), 0, "#FIN", 1);
    step("a marker, no flag", TextFileReadInt(file, 1, 12, TRUE, nullptr, copy), bad, "#FIN", 9);
    step("no negative", TextFileReadNumber(file, FALSE, TRUE, &marker, copy), bad, "-1", 0);
    step("0 within the tolerance", TextFileReadNumber(file, FALSE, TRUE, &marker, copy), 0, "-0,000001", 0);
    step("two separators", TextFileReadNumber(file, TRUE, TRUE, &marker, copy), bad, "1.5.2", 0);
    step("capitals and digits", TextFileReadAlnum(file, 5, TRUE, &marker, copy), 0, "ABC12", 0);
    step("no small letters", TextFileReadAlnum(file, 5, TRUE, &marker, copy), bad, "abc", 0);
    step("a long text", TextFileReadText(file, 300, TRUE, &marker, copy), 0, std::string(280, 'a').c_str(),
         0);
    step("digits", TextFileReadDigits(file, TRUE, &marker, nullptr), 0, nullptr, 0);
    step("a date", TextFileReadDate(file, TRUE, &marker, copy), 0, "150328", 0);
    step("short groups", TextFileReadDate(file, TRUE, &marker, copy), bad, "1/3/99", 0);
    step("the end of the file", TextFileReadDate(file, FALSE, &marker, copy), 0, "", 1);
    EXPECT_EQ(16, TextFileGetLineCount());
}

} // namespace

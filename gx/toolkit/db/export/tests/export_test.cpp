// List export files compared byte for byte, under the French locale the
// tests pin (decimal ",", OEM code page 850).
#include <cstdint>
#include <string>

#include <windows.h>

#include <gtest/gtest.h>
#include <ole2.h>

#include "gxcore/errcodes.h"
#include "gxtest/excelstandin.h"
#include "gxtk/base/ressearch.h"
#include "gxtk/controls/editfmt.h"
#include "gxtk/db/export/export.h"
#include "gxtk/text/dates.h"
#include "gxtk/text/numformat.h"
#include "vodex/files/vxfileio.h"

using namespace GXCore::ErrCodes;

namespace {

class ExportFiles : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ResModuleListInit();
        ResModuleAdd(GetModuleHandleA(nullptr));
        LocaleInitPictures();
    }
    static void TearDownTestSuite() { ResModuleListFree(); }

    void SetUp() override
    {
        char tmp[MAX_PATH];
        GetTempPathA(sizeof tmp, tmp);
        const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
        dir = std::string(tmp) + "gxexport_" + info->name() + "_" + std::to_string(GetCurrentProcessId()) +
              "\\";
        CreateDirectoryA(dir.c_str(), nullptr);
        FileIoReset();
        EditSetDecimalsClass1(2);
    }
    void TearDown() override
    {
        ExportEnd(1);
        FileIoReset();
        WIN32_FIND_DATAA found;
        HANDLE walk = FindFirstFileA((dir + "*").c_str(), &found);
        if (walk != INVALID_HANDLE_VALUE) {
            do {
                std::string file = dir + found.cFileName;
                SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileA(file.c_str());
            } while (FindNextFileA(walk, &found));
            FindClose(walk);
        }
        RemoveDirectoryA(dir.c_str());
    }

    std::string P(const char* name) const { return dir + name; }
    static std::string Bytes(const std::string& path) { return gxtest::ReadFileBytes(path); }
    static bool Exists(const std::string& path)
    {
        return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
    }
    static void Put(const std::string& path, const std::string& bytes)
    {
        HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD n = 0;
        WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &n, nullptr);
        CloseHandle(h);
    }

    std::string dir;
};

// The values of every kind, in the order Write hands them to a text file.
struct Sample {
    int32_t integer = -1234567;
    short small = 7;
    double real = 1234.5;
    PACKEDDATE date = DateMake(15, 3, 1999);
    PACKEDDATE noDate = 0;
    LONGDATE longDate = LDateMake(15, 3, 1999);
    TIMEOFDAY time = {5, 4, 13}; // seconds, minutes, hours
    const char* text = "a#b\\c\r";
    const char* accents = "\xE9t\xE9 \xE0";

    void Write() const
    {
        EXPORTCELLPOS at{1, 1};
        EXPECT_EQ(0, ExportWriteValue(&at, &integer, EXPORTVALUE_LONG, 0));
        EXPECT_EQ(0, ExportWriteValue(&at, &small, EXPORTVALUE_SHORT, 0));
        EXPECT_EQ(0, ExportWriteValue(&at, &real, EXPORTVALUE_AMOUNT, 0));
        EXPECT_EQ(0, ExportWriteValue(&at, &real, EXPORTVALUE_REAL6, 0));
        EXPECT_EQ(0, ExportWriteValue(&at, &date, EXPORTVALUE_DATE, 0));
        EXPECT_EQ(0, ExportWriteValue(&at, &noDate, EXPORTVALUE_DATE, 0));
        EXPECT_EQ(0, ExportWriteValue(&at, &longDate, EXPORTVALUE_LONGDATE, 0));
        EXPECT_EQ(0, ExportWriteValue(&at, &time, EXPORTVALUE_TIME2, 0));
        EXPECT_EQ(0, ExportWriteValue(&at, text, EXPORTVALUE_TEXT, 0));
        EXPECT_EQ(0, ExportWriteValue(&at, text, EXPORTVALUE_RAWTEXT, 0));
        EXPECT_EQ(0, ExportWriteValue(&at, accents, EXPORTVALUE_TEXT2, 0));
    }
};

} // namespace

TEST_F(ExportFiles, TextLinesByFormat)
{
    const std::string numbers =
        "-1234567\r\n7\r\n1234,50\r\n1234,500000\r\n150399\r\n\r\n15031999\r\n13:04:05\r\n"
        "a\\#b\\\\c\\n\r\na#b\\c\r\r\n";
    const struct {
        EXPORTFORMAT format;
        std::string expected;
    } cases[] = {
        {EXPORTFORMAT_TEXT, numbers + "\x82t\x82 \x85\r\n"},
        {EXPORTFORMAT_TEXTFIN, numbers + "\x82t\x82 \x85\r\n#FIN\r\n"},
        {EXPORTFORMAT_TEXTANSI, numbers + "\xE9t\xE9 \xE0\r\n"},
    };
    for (const auto& c : cases) {
        std::string path = P("lines.txt");
        ASSERT_EQ(0, ExportBegin(path.c_str(), c.format, nullptr, "ignored"));
        Sample().Write();
        EXPECT_EQ(0, ExportEnd(0));
        EXPECT_EQ(Bytes(path), c.expected) << "format " << c.format;
    }
}

TEST_F(ExportFiles, TabSeparatedRows)
{
    std::string path = P("rows.txt");
    ASSERT_EQ(0, ExportBegin(path.c_str(), EXPORTFORMAT_TABS, nullptr, ""));
    int32_t three = 3;
    double half = 0.5;
    EXPECT_EQ(0, ExportWriteValue(nullptr, "x\ty\r\\#", EXPORTVALUE_TEXT, 0));
    EXPECT_EQ(0, ExportWriteValue(nullptr, &three, EXPORTVALUE_LONG, 0));
    EXPECT_EQ(0, ExportWriteValue(nullptr, &half, EXPORTVALUE_REAL6, 1));
    // A row never ended stays one line.
    EXPECT_EQ(0, ExportWriteValue(nullptr, "p\tq", EXPORTVALUE_RAWTEXT, 0));
    EXPECT_EQ(0, ExportWriteCell(nullptr, "\xE9", EXPORTVALUE_TEXT));
    EXPECT_EQ(0, ExportEnd(0));
    EXPECT_EQ(Bytes(path), "x\\ty\\n\\\\#\t3\t0,500000\r\np\tq\t\x82\t");
}

TEST_F(ExportFiles, Sylk)
{
    std::string path = P("list.slk");
    EXPORTCELLPOS at{9, 9};
    ASSERT_EQ(0, ExportBegin(path.c_str(), EXPORTFORMAT_SYLK, &at, "Liste"));
    EXPECT_EQ(1, at.column);
    EXPECT_EQ(1, at.row);
    auto cell = [](short column, short row, const void* value, EXPORTVALUEKIND kind) {
        EXPORTCELLPOS p{column, row};
        EXPECT_EQ(0, ExportWriteCell(&p, value, kind)) << column << "," << row;
    };
    int32_t twelve = 12;
    short minus3 = -3;
    double real = 1234.5;
    PACKEDDATE jan1904 = DateMake(1, 1, 1904), mar1904 = DateMake(1, 3, 1904), none = 0;
    LONGDATE jan1905 = LDateMake(1, 1, 1905);
    TIMEOFDAY time = {5, 4, 13};
    std::string longText(300, 'x');
    cell(2, 5, &twelve, EXPORTVALUE_LONG);
    cell(1, 1, &real, EXPORTVALUE_AMOUNT);
    cell(1, 2, &minus3, EXPORTVALUE_SHORT);
    cell(1, 3, &jan1904, EXPORTVALUE_DATE);
    cell(2, 3, &mar1904, EXPORTVALUE_DATE);
    cell(3, 3, &jan1905, EXPORTVALUE_LONGDATE);
    cell(4, 3, &none, EXPORTVALUE_DATE);
    cell(5, 3, "", EXPORTVALUE_TEXT);
    cell(1, 4, "a;b\rc\xE9\xE0\xC9\xE7", EXPORTVALUE_RAWTEXT);
    cell(2, 4, &time, EXPORTVALUE_TIME);
    cell(3, 4, longText.c_str(), EXPORTVALUE_TEXT);
    EXPECT_EQ(0, ExportEnd(0));
    EXPECT_EQ(Bytes(path), "ID;P Liste\r\n"
                           "P;Pd\\/m\\/yy\r\n"
                           "P;Pd\\/m\\/yyyy\r\n"
                           "C;X2;Y5;K12\r\n"
                           "C;X1;Y1;K1234.50\r\n"
                           "C;X1;Y2;K-3\r\n"
                           "F;P0;FG0G;X1;Y3\r\nC;K0\r\n"
                           "F;P0;FG0G;X2;Y3\r\nC;K60\r\n"
                           "F;P1;FG0G;X3;Y3\r\nC;K366\r\n"
                           "C;X1;Y4;K\"a;;b c\x1BNBe\x1BNAa\xC9\x1BNKc\"\r\n"
                           "C;X2;Y4;K\"13:04:05\"\r\n"
                           "C;X3;Y4;K\"" +
                               std::string(255, 'x') +
                               "\"\r\n"
                               "E\r\n");
}

TEST_F(ExportFiles, HtmlTable)
{
    std::string path = P("list.htm");
    EXPORTCELLPOS at{};
    ASSERT_EQ(0, ExportBegin(path.c_str(), EXPORTFORMAT_HTML, &at, "A&B <x> \xE9"));
    auto cell = [](short column, short row, const void* value, EXPORTVALUEKIND kind) {
        EXPORTCELLPOS p{column, row};
        EXPECT_EQ(0, ExportWriteCell(&p, value, kind)) << column << "," << row;
    };
    int32_t twelve = 12;
    double real = 1234.5;
    PACKEDDATE date = DateMake(15, 3, 1999);
    TIMEOFDAY time = {5, 4, 13};
    cell(1, 1, "A&B", EXPORTVALUE_TEXT);
    cell(2, 1, &twelve, EXPORTVALUE_LONG);
    cell(4, 1, &real, EXPORTVALUE_AMOUNT);
    // A new row's first value at column 3: one empty cell before it.
    cell(3, 2, "", EXPORTVALUE_TEXT);
    cell(4, 2, &date, EXPORTVALUE_DATE);
    cell(5, 2, &time, EXPORTVALUE_TIME);
    // The first entity that would pass 254 characters and what follows go.
    cell(1, 3, std::string(60, '&').c_str(), EXPORTVALUE_TEXT);
    EXPECT_EQ(0, ExportEnd(0));
    std::string amps;
    for (int i = 0; i < 50; ++i) amps += "&amp;";
    EXPECT_EQ(Bytes(path), "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2//EN\">\r\n"
                           "<HEAD>\r\n"
                           "<TITLE>\"A&amp;B &lt;x&gt; &eacute;\"</TITLE>\r\n"
                           "</HEAD>\r\n"
                           "<BODY><FONT SIZE=\"2\">\r\n"
                           "<TABLE BORDER=1 WIDTH=100%><TBODY>\r\n"
                           "<TR>\r\n"
                           "<TD>A&amp;B</TD>\r\n"
                           "<TD ALIGN=RIGHT>12</TD>\r\n"
                           "<TD></TD>\r\n"
                           "<TD ALIGN=RIGHT>1234,50</TD>\r\n"
                           "</TR>\r\n<TR>\r\n"
                           "<TD></TD>\r\n"
                           "<TD>&nbsp;</TD>\r\n"
                           "<TD>150399</TD>\r\n"
                           "<TD>13:04:05</TD>\r\n"
                           "</TR>\r\n<TR>\r\n"
                           "<TD>" +
                               amps +
                               "</TD>\r\n"
                               "</TR>\r\n"
                               "</TBODY></TABLE>\r\n"
                               "</FONT></BODY>\r\n"
                               "</HTML>\r\n");
}

// Longer titles are cut to what the Sylk ID record and the HTML title line
// hold; an HTML title loses whole entities only.
TEST_F(ExportFiles, LongTitlesAreCut)
{
    std::string sylk = P("t.slk"), html = P("t.htm");
    EXPORTCELLPOS at{};
    ASSERT_EQ(0, ExportBegin(sylk.c_str(), EXPORTFORMAT_SYLK, &at, std::string(200, 'T').c_str()));
    EXPECT_EQ(0, ExportEnd(0));
    std::string idLine = "ID;P " + std::string(122, 'T') + "\r\n";
    EXPECT_EQ(Bytes(sylk).substr(0, idLine.size()), idLine);

    ASSERT_EQ(0, ExportBegin(html.c_str(), EXPORTFORMAT_HTML, &at,
                             (std::string(3, 'a') + std::string(200, '&')).c_str()));
    EXPECT_EQ(0, ExportEnd(0));
    std::string title = "<TITLE>\"aaa";
    for (int i = 0; i < 47; ++i) title += "&amp;"; // 3 + 47 * 5 = 238
    title += "\"</TITLE>\r\n";
    EXPECT_EQ(title.size(), 257u); // 255 and CR LF
    EXPECT_NE(Bytes(html).find(title), std::string::npos);
}

// A finished "#FIN" file reopened and finished again still has one "#FIN",
// at its end; a file without that last line is refused and left whole.
TEST_F(ExportFiles, ReopenCutsOnlyTheFinalFinLine)
{
    std::string path = P("fin.txt");
    ASSERT_EQ(0, ExportBegin(path.c_str(), EXPORTFORMAT_TEXTFIN, nullptr, ""));
    EXPECT_EQ(0, ExportWriteValue(nullptr, "a", EXPORTVALUE_TEXT, 0));
    EXPECT_EQ(0, ExportEnd(0));
    ASSERT_EQ(0, ExportReopen(path.c_str(), EXPORTFORMAT_TEXTFIN));
    EXPECT_EQ(0, ExportWriteValue(nullptr, "b", EXPORTVALUE_TEXT, 0));
    EXPECT_EQ(0, ExportEnd(0));
    EXPECT_EQ(Bytes(path), "a\r\nb\r\n#FIN\r\n");

    const struct {
        const char* content;
        short result;
        const char* after; // once reopened, "c" written and ended
    } cases[] = {
        {"#FIN\r\n", 0, "c\r\n#FIN\r\n"},
        {"a\r\n#FIN\r\n", 0, "a\r\nc\r\n#FIN\r\n"},
        {"a\r\n", GXERR_BADFORMAT, "a\r\n"},
        {"a\r\nx#FIN\r\n", GXERR_BADFORMAT, "a\r\nx#FIN\r\n"},
        {"a\r\n#FIN", GXERR_BADFORMAT, "a\r\n#FIN"},
        {"a\r\n#fin\r\n", GXERR_BADFORMAT, "a\r\n#fin\r\n"},
        {"IN\r\n", GXERR_BADFORMAT, "IN\r\n"},
        {"", GXERR_BADFORMAT, ""},
    };
    for (const auto& c : cases) {
        Put(path, c.content);
        short result = ExportReopen(path.c_str(), EXPORTFORMAT_TEXTFIN);
        EXPECT_EQ(c.result, result) << c.content;
        if (result == 0) {
            EXPECT_EQ(0, ExportWriteValue(nullptr, "c", EXPORTVALUE_TEXT, 0));
        }
        EXPECT_EQ(0, ExportEnd(0));
        EXPECT_EQ(Bytes(path), c.after) << c.content;
        // The refused file is free again.
        HANDLE h =
            CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        EXPECT_NE(h, INVALID_HANDLE_VALUE) << c.content;
        CloseHandle(h);
    }
}

TEST_F(ExportFiles, ReopenOtherFormats)
{
    std::string path = P("plain.txt");
    Put(path, "a\r\n#FIN\r\n");
    // Plain text lines are added to as they are.
    ASSERT_EQ(0, ExportReopen(path.c_str(), EXPORTFORMAT_TEXT));
    EXPECT_EQ(0, ExportWriteValue(nullptr, "b", EXPORTVALUE_TEXT, 0));
    EXPECT_EQ(0, ExportEnd(0));
    EXPECT_EQ(Bytes(path), "a\r\n#FIN\r\nb\r\n");
    for (EXPORTFORMAT f : {EXPORTFORMAT_SYLK, EXPORTFORMAT_HTML, EXPORTFORMAT_WORKBOOK})
        EXPECT_EQ(GXERR_CONDITION, ExportReopen(path.c_str(), f)) << f;
    EXPECT_EQ(-3000 - ERROR_FILE_NOT_FOUND, ExportReopen(P("missing.txt").c_str(), EXPORTFORMAT_TEXTFIN));
    EXPECT_EQ(GXERR_HANDLE, ExportWriteValue(nullptr, "b", EXPORTVALUE_TEXT, 0));
}

TEST_F(ExportFiles, CancelLeavesNoFile)
{
    const EXPORTFORMAT formats[] = {EXPORTFORMAT_TEXT,
                                    EXPORTFORMAT_TEXTFIN,
                                    EXPORTFORMAT_SYLK,
                                    EXPORTFORMAT_HTML,
                                    EXPORTFORMAT_TABS,
                                    EXPORTFORMAT_TEXTANSI,
                                    9};
    for (EXPORTFORMAT f : formats) {
        std::string path = P("cancel.txt");
        EXPORTCELLPOS at{};
        ASSERT_EQ(0, ExportBegin(path.c_str(), f, &at, "t")) << f;
        at = {1, 1};
        EXPECT_EQ(0, ExportWriteValue(&at, "v", EXPORTVALUE_TEXT, 1));
        EXPECT_EQ(0, ExportEnd(1));
        EXPECT_FALSE(Exists(path)) << f;
    }
    // Not a format: an empty file and nothing written into it.
    std::string path = P("other.txt");
    ASSERT_EQ(0, ExportBegin(path.c_str(), EXPORTFORMAT(9), nullptr, "t"));
    EXPECT_EQ(0, ExportWriteValue(nullptr, "v", EXPORTVALUE_TEXT, 1));
    EXPECT_EQ(0, ExportEnd(0));
    EXPECT_TRUE(Exists(path));
    EXPECT_EQ(Bytes(path), "");
}

// A write that fails leaves the export open; a failing head leaves no file;
// the end answers a trailer or delete that fails, and closes the export.
TEST_F(ExportFiles, FailuresAreAnswered)
{
    const short kDiskFull = -3112;
    std::string path = P("fail.txt");
    ASSERT_EQ(0, ExportBegin(path.c_str(), EXPORTFORMAT_TEXTFIN, nullptr, ""));
    FileIoFailAt(VXFILEIO_WRITE, 1, kDiskFull);
    EXPECT_EQ(kDiskFull, ExportWriteValue(nullptr, "a", EXPORTVALUE_TEXT, 0));
    EXPECT_EQ(0, ExportWriteValue(nullptr, "b", EXPORTVALUE_TEXT, 0));
    FileIoFailAt(VXFILEIO_WRITE, 1, kDiskFull);
    EXPECT_EQ(kDiskFull, ExportEnd(0));
    EXPECT_EQ(GXERR_HANDLE, ExportWriteValue(nullptr, "c", EXPORTVALUE_TEXT, 0));
    EXPECT_EQ(0, ExportEnd(0));
    EXPECT_EQ(Bytes(path), "b\r\n");

    EXPORTCELLPOS at{};
    FileIoFailAt(VXFILEIO_WRITE, 2, kDiskFull);
    EXPECT_EQ(kDiskFull, ExportBegin(path.c_str(), EXPORTFORMAT_HTML, &at, "t"));
    EXPECT_FALSE(Exists(path));
    EXPECT_EQ(GXERR_HANDLE, ExportWriteValue(&at, "c", EXPORTVALUE_TEXT, 0));

    ASSERT_EQ(0, ExportBegin(path.c_str(), EXPORTFORMAT_TEXT, nullptr, ""));
    ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_NE(0, ExportEnd(1));
    EXPECT_EQ(GXERR_HANDLE, ExportWriteValue(nullptr, "c", EXPORTVALUE_TEXT, 0));
}

TEST_F(ExportFiles, KindsWithoutPictureAreRefused)
{
    std::string path = P("kinds.txt");
    ASSERT_EQ(0, ExportBegin(path.c_str(), EXPORTFORMAT_TEXT, nullptr, ""));
    double one = 1;
    EXPECT_EQ(GXERR_SUBSCRIPT, ExportWriteValue(nullptr, &one, 51, 0));
    EXPECT_EQ(GXERR_SUBSCRIPT, ExportWriteValue(nullptr, &one, -5, 0));
    EXPECT_EQ(0, ExportWriteValue(nullptr, &one, 50, 0));
    EXPECT_EQ(0, ExportEnd(0));
}

class ExportWorkbook : public ExportFiles {
protected:
    static void SetUpTestSuite()
    {
        ExportFiles::SetUpTestSuite();
        OleInitialize(nullptr);
        Registered = gxtest::ExcelStandinRegister(true);
    }
    static void TearDownTestSuite()
    {
        OleUninitialize();
        ExportFiles::TearDownTestSuite();
    }
    void SetUp() override
    {
        ExportFiles::SetUp();
        ASSERT_TRUE(Registered);
        gxtest::ExcelStandinJournal(P("journal.txt"));
    }
    void TearDown() override
    {
        ExportFiles::TearDown();
        gxtest::ExcelStandinJournal("");
    }
    std::string Journal() const { return Bytes(P("journal.txt")); }
    static inline bool Registered = false;
};

TEST_F(ExportWorkbook, SavedUnderTheExportPath)
{
    std::string path = P("list.xls");
    EXPORTCELLPOS at{};
    ASSERT_EQ(0, ExportBegin(path.c_str(), EXPORTFORMAT_WORKBOOK, &at, "Liste"));
    EXPECT_EQ(1, at.column);
    EXPECT_EQ(1, at.row);
    EXPECT_FALSE(Exists(path));
    int32_t twelve = 12;
    EXPECT_EQ(0, ExportWriteCell(&at, "A&B", EXPORTVALUE_TEXT));
    at.column = 2;
    EXPECT_EQ(0, ExportWriteCell(&at, &twelve, EXPORTVALUE_LONG));
    EXPECT_EQ(0, ExportEnd(0));
    EXPECT_EQ(Bytes(path), "Sheet\tListe\r\n"
                           "R1C1\t@\tText\tA&B\r\n"
                           "R1C2\t\tI4\t12\r\n");
    EXPECT_NE(Journal().find("Application.Visible = True"), std::string::npos);
}

// Cancelled: the workbook is marked saved and the program quits, nothing
// saved.
TEST_F(ExportWorkbook, CancelQuitsWithoutSaving)
{
    std::string path = P("list.xls");
    EXPORTCELLPOS at{};
    ASSERT_EQ(0, ExportBegin(path.c_str(), EXPORTFORMAT_WORKBOOK, &at, "Liste"));
    EXPECT_EQ(0, ExportWriteCell(&at, "x", EXPORTVALUE_TEXT));
    EXPECT_EQ(0, ExportEnd(1));
    std::string journal = Journal();
    size_t saved = journal.find("Workbook.Saved = True"), quit = journal.find("Application.Quit");
    EXPECT_NE(saved, std::string::npos) << journal;
    EXPECT_NE(quit, std::string::npos) << journal;
    EXPECT_LT(saved, quit);
    EXPECT_EQ(journal.find("SaveAs"), std::string::npos) << journal;
    EXPECT_FALSE(Exists(path));
}

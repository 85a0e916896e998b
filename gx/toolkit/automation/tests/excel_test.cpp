// The workbook side of the list export against the stand-in spreadsheet
// program (standins/excel): the calls it receives, in their order, and the
// cells it saves.
#include <cstdint>
#include <string>
#include <vector>

#include <windows.h>

#include <gtest/gtest.h>
#include <ole2.h>

#include "gxcore/errcodes.h"
#include "gxtest/excelstandin.h"
#include "gxtk/automation/excel.h"
#include "gxtk/base/ressearch.h"
#include "gxtk/controls/editfmt.h"
#include "gxtk/text/dates.h"
#include "gxtk/text/numformat.h"

using namespace GXCore::ErrCodes;

namespace {

const LCID kFrench = MAKELCID(MAKELANGID(LANG_FRENCH, SUBLANG_FRENCH), SORT_DEFAULT);
const LCID kEnglish = MAKELCID(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), SORT_DEFAULT);

class ExcelExport : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ResModuleListInit();
        ResModuleAdd(GetModuleHandleA(nullptr));
        LocaleInitPictures();
        OleInitialize(nullptr);
        Registered = gxtest::ExcelStandinRegister(true);
    }
    static void TearDownTestSuite()
    {
        OleUninitialize();
        ResModuleListFree();
    }
    void SetUp() override
    {
        ASSERT_TRUE(Registered);
        char tmp[MAX_PATH];
        GetTempPathA(sizeof tmp, tmp);
        const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
        dir =
            std::string(tmp) + "gxexcel_" + info->name() + "_" + std::to_string(GetCurrentProcessId()) + "\\";
        CreateDirectoryA(dir.c_str(), nullptr);
        gxtest::ExcelStandinJournal(dir + "journal.txt");
        locale = GetThreadLocale();
        EditSetDecimalsClass1(2);
        EditSetDecimalsClass2(1);
    }
    void TearDown() override
    {
        ExcelQuit();
        gxtest::ExcelStandinJournal("");
        gxtest::ExcelStandinInternational(nullptr);
        SetThreadLocale(locale);
        for (const char* name : {"journal.txt", "list.xls"}) DeleteFileA((dir + name).c_str());
        RemoveDirectoryA(dir.c_str());
    }

    std::string Journal() const { return gxtest::ReadFileBytes(dir + "journal.txt"); }
    // The lines appear in the journal in this order.
    static void ExpectInOrder(const std::string& journal, const std::vector<std::string>& lines)
    {
        size_t at = 0;
        for (const std::string& line : lines) {
            size_t found = journal.find(line + "\r\n", at);
            ASSERT_NE(found, std::string::npos) << line << "\n" << journal;
            at = found + line.size();
        }
    }
    static short Write(short column, short row, const void* value, EXPORTVALUEKIND kind)
    {
        EXPORTCELLPOS at{column, row};
        return ExcelWriteValue(&at, value, kind);
    }

    static inline bool Registered = false;
    std::string dir;
    LCID locale = 0;
};

} // namespace

TEST_F(ExcelExport, CellsByKind)
{
    ASSERT_EQ(0, ExcelOpenWorkbook("Liste"));
    PACKEDDATE date = DateMake(15, 3, 1999), none = 0;
    LONGDATE longDate = LDateMake(15, 3, 1999);
    TIMEOFDAY noon = {0, 30, 12};
    int32_t integer = -1234567;
    short small = 7;
    double amount = 12.3456, third = 1.0 / 3, amount2 = 2.25;
    EXPECT_EQ(0, Write(1, 1, "\xC9t\xE9 & co", EXPORTVALUE_TEXT));
    EXPECT_EQ(0, Write(2, 1, "", EXPORTVALUE_RAWTEXT));
    EXPECT_EQ(0, Write(1, 2, &date, EXPORTVALUE_DATE));
    EXPECT_EQ(0, Write(2, 2, &none, EXPORTVALUE_DATE));
    EXPECT_EQ(0, Write(3, 2, &longDate, EXPORTVALUE_LONGDATE));
    EXPECT_EQ(0, Write(4, 2, &noon, EXPORTVALUE_TIME));
    EXPECT_EQ(0, Write(1, 3, &integer, EXPORTVALUE_LONG));
    EXPECT_EQ(0, Write(2, 3, &small, EXPORTVALUE_SHORT));
    EXPECT_EQ(0, Write(3, 3, &amount, EXPORTVALUE_AMOUNT));
    EXPECT_EQ(0, Write(4, 3, &third, EXPORTVALUE_REAL6));
    EXPECT_EQ(0, Write(5, 3, &amount2, EXPORTVALUE_AMOUNT2));
    std::string path = dir + "list.xls";
    char buffer[MAX_PATH];
    lstrcpyA(buffer, path.c_str());
    EXPECT_EQ(0, ExcelCloseWorkbook(0, buffer));
    EXPECT_EQ('\0', buffer[0]);
    // 15 March 1999 is day 36234 of the automation calendar. A time's zero
    // year, month and day convert to 30 November 1999 (day 36494), which
    // the time format does not show.
    EXPECT_EQ(gxtest::ReadFileBytes(path), "Sheet\tListe\r\n"
                                           "R1C1\t@\tText\t\xC9t\xE9 & co\r\n"
                                           "R2C1\tjj/mm/aa\tR8\t36234\r\n"
                                           "R2C2\t\tEmpty\t\r\n"
                                           "R2C3\tjj/mm/aa\tR8\t36234\r\n"
                                           "R2C4\thh:mm:ss\tR8\t36494.5208333333\r\n"
                                           "R3C1\t\tI4\t-1234567\r\n"
                                           "R3C2\t\tI2\t7\r\n"
                                           "R3C3\t\tR8\t12.35\r\n"
                                           "R3C4\t\tR8\t0.333333\r\n"
                                           "R3C5\t\tR8\t2.3\r\n");
    std::string journal = Journal();
    ExpectInOrder(journal,
                  {"Application created", "Application.DisplayAlerts = False", "Application.Visible = False",
                   "Application.SheetsInNewWorkbook = 1", "Application.Workbooks", "Workbooks.Add missing",
                   "Application.Calculation = -4135", "Application.International (19) -> \"a\"",
                   "Application.International (32) -> \"1\"", "Workbook.ActiveSheet",
                   "Worksheet.Name = \"Liste\""});
    // Number format first, then the content; texts by NumberFormat, dates
    // and times by the local format.
    ExpectInOrder(journal, {"Range.R1C1.NumberFormat = \"@\"", "Range.R1C1.Value = \"\xC9t\xE9 & co\"",
                            "Range.R2C1.NumberFormatLocal = \"jj/mm/aa\"", "Range.R2C1.Formula = 36234",
                            "Range.R2C2.Formula = \"\"", "Range.R2C4.NumberFormatLocal = \"hh:mm:ss\""});
    ExpectInOrder(journal, {"Workbook.Saved = True", "Worksheet.SaveAs \"" + path + "\", 8 missing of 8",
                            "Application.Visible = True"});
    // An empty text writes nothing at all; a zero date no format.
    EXPECT_EQ(journal.find("R1C2"), std::string::npos);
    EXPECT_EQ(journal.find("R2C2.NumberFormat"), std::string::npos);
    EXPECT_EQ(journal.find("Quit"), std::string::npos);
}

// The date and time formats are built from the program's international
// settings; an empty answer keeps the French default.
TEST_F(ExcelExport, FormatsFollowTheProgramsSettings)
{
    const struct {
        LCID language;
        const char* answers;
        const char* date;
        const char* time;
    } cases[] = {
        {kFrench, nullptr, "jj/mm/aa", "hh:mm:ss"},
        {kEnglish, nullptr, "mm/dd/yy", "hh:mm:ss"},
        {kEnglish, "21=", "mm/jj/yy", "hh:mm:ss"},
        {kFrench, "32=2;17=-;18=.", "aa-mm-jj", "hh.mm.ss"},
    };
    for (const auto& c : cases) {
        SetThreadLocale(c.language);
        gxtest::ExcelStandinInternational(c.answers);
        ASSERT_EQ(0, ExcelOpenWorkbook("Liste"));
        PACKEDDATE date = DateMake(1, 1, 2000);
        TIMEOFDAY time = {0, 0, 6};
        EXPECT_EQ(0, Write(1, 1, &date, EXPORTVALUE_DATE));
        EXPECT_EQ(0, Write(2, 1, &time, EXPORTVALUE_TIME2));
        std::string path = dir + "list.xls";
        char buffer[MAX_PATH];
        lstrcpyA(buffer, path.c_str());
        EXPECT_EQ(0, ExcelCloseWorkbook(0, buffer));
        EXPECT_EQ(gxtest::ReadFileBytes(path), std::string("Sheet\tListe\r\n") + "R1C1\t" + c.date +
                                                   "\tR8\t36526\r\n" + "R1C2\t" + c.time +
                                                   "\tR8\t36494.25\r\n")
            << c.date;
    }
}

// Cancelled: the workbook is marked saved, the program quits without
// saving, and the path's first character is cleared.
TEST_F(ExcelExport, CancelQuitsWithoutSaveAs)
{
    ASSERT_EQ(0, ExcelOpenWorkbook("Liste"));
    EXPECT_EQ(0, Write(1, 1, "x", EXPORTVALUE_TEXT));
    std::string path = dir + "list.xls";
    char buffer[MAX_PATH];
    lstrcpyA(buffer, path.c_str());
    EXPECT_EQ(0, ExcelCloseWorkbook(1, buffer));
    EXPECT_EQ('\0', buffer[0]);
    std::string journal = Journal();
    ExpectInOrder(journal, {"Workbook.Saved = True", "Application.Quit"});
    EXPECT_EQ(journal.find("SaveAs"), std::string::npos);
    EXPECT_EQ(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES);
    // No program is held any more: nothing to do, the path left alone.
    lstrcpyA(buffer, path.c_str());
    EXPECT_EQ(0, ExcelCloseWorkbook(0, buffer));
    EXPECT_EQ(buffer, path);
}

TEST_F(ExcelExport, AbsentProgramGivesExportError)
{
    ASSERT_TRUE(gxtest::ExcelStandinRegister(false));
    short opened = ExcelOpenWorkbook("Liste");
    short written = Write(1, 1, "x", EXPORTVALUE_TEXT);
    char buffer[] = "list.xls";
    short closed = ExcelCloseWorkbook(0, buffer);
    ASSERT_TRUE(gxtest::ExcelStandinRegister(true));
    EXPECT_EQ(GXERR_EXPORTEXCEL, opened);
    EXPECT_EQ(GXERR_EXPORTEXCEL, written);
    EXPECT_EQ(0, closed);
    EXPECT_STREQ(buffer, "list.xls");
    EXPECT_EQ(Journal(), "");
}

// A refused value leaves the workbook open; a refused save shows the
// program with what was written and lets it go.
TEST_F(ExcelExport, FailuresGiveExportError)
{
    ASSERT_EQ(0, ExcelOpenWorkbook("Liste"));
    double one = 1;
    EXPECT_EQ(GXERR_EXPORTEXCEL, Write(1, 1, &one, 51));
    EXPECT_EQ(GXERR_EXPORTEXCEL, Write(1, 1, &one, -5));
    EXPECT_EQ(0, Write(1, 1, "x", EXPORTVALUE_TEXT));
    std::string path = dir + "no such folder\\list.xls";
    char buffer[MAX_PATH];
    lstrcpyA(buffer, path.c_str());
    EXPECT_EQ(GXERR_EXPORTEXCEL, ExcelCloseWorkbook(0, buffer));
    EXPECT_EQ('\0', buffer[0]);
    ExpectInOrder(Journal(),
                  {"Worksheet.SaveAs \"" + path + "\", 8 missing of 8", "Application.Visible = True"});
    // Let go: nothing more to close.
    lstrcpyA(buffer, path.c_str());
    EXPECT_EQ(0, ExcelCloseWorkbook(0, buffer));
}

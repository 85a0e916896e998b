// Report files through the stand-in report run time (standins/reportrt):
// the calls it receives in their order, which tables are pointed at the
// configured database, the messages of failures and of an absent run time.
#include <cstdio>
#include <string>
#include <vector>

#include <windows.h>

#include <gtest/gtest.h>
#include <ole2.h>

#include "gxtest/excelstandin.h"
#include "gxtest/reportrtstandin.h"
#include "gxtest/toolkit_fixture.h"
#include "gxtk/automation/crystal.h"
#include "gxtk/base/procguard.h"
#include "gxtk/window/busy.h"
#include "vodex/files/vxfile.h"

namespace {

// The ODBC configuration of the data source that reports are designed on.
const char kOdbcSection[] = "Software\\ODBC\\ODBC.INI\\ETATSQLOska";
const char kConfigured[] = "C:\\Bases\\Gestion 2026.vdb";

class Crystal : public ToolkitTest {
protected:
    static void SetUpTestSuite()
    {
        ToolkitTest::SetUpTestSuite();
        OleInitialize(nullptr);
        Registered = gxtest::ReportRtStandinRegister(true);
    }
    static void TearDownTestSuite()
    {
        OleUninitialize();
        ToolkitTest::TearDownTestSuite();
    }
    void SetUp() override
    {
        ToolkitTest::SetUp();
        ASSERT_TRUE(Registered);
        char tmp[MAX_PATH];
        GetTempPathA(sizeof tmp, tmp);
        const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
        dir = std::string(tmp) + "gxcrystal_" + info->name() + "_" + std::to_string(GetCurrentProcessId()) +
              "\\";
        CreateDirectoryA(dir.c_str(), nullptr);
        gxtest::ReportRtStandinJournal(dir + "journal.txt");
        Configure(kConfigured);
    }
    void TearDown() override
    {
        gxtest::ReportRtStandinJournal("");
        RegDeleteTreeA(HKEY_CURRENT_USER, kOdbcSection);
        for (const std::string& f : files) DeleteFileA(f.c_str());
        DeleteFileA((dir + "journal.txt").c_str());
        RemoveDirectoryA(dir.c_str());
        ToolkitTest::TearDown();
    }

    // The data source's database in the ODBC configuration; null: the
    // data source is not configured.
    static void Configure(const char* database)
    {
        RegDeleteTreeA(HKEY_CURRENT_USER, kOdbcSection);
        if (!database) return;
        HKEY key;
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CURRENT_USER, kOdbcSection, 0, nullptr, 0, KEY_WRITE,
                                                 nullptr, &key, nullptr));
        RegSetValueExA(key, "Database", 0, REG_SZ, reinterpret_cast<const BYTE*>(database),
                       static_cast<DWORD>(strlen(database) + 1));
        RegCloseKey(key);
    }
    std::string Report(const char* name, const std::vector<std::string>& lines)
    {
        std::string path = dir + name;
        EXPECT_TRUE(gxtest::WriteStandinReport(path, lines));
        files.push_back(path);
        return path;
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
    // After every call: the run time let go, no busy window, the program
    // usable again.
    void ExpectAllGivenBack() const
    {
        EXPECT_TRUE(gxtest::ReportRtStandinIdle()) << Journal();
        EXPECT_EQ(nullptr, BusyGetWindow());
        EXPECT_TRUE(IsWindowEnabled(frame));
    }

    static inline bool Registered = false;
    std::string dir;
    std::vector<std::string> files;
};

} // namespace

TEST_F(Crystal, TheTitleOrElseTheFilesDisplayName)
{
    std::string titled =
        Report("ventes.rpt", {"title=Ventes du mois \xE9t\xE9", "table=crdb_odbc.dll|Clients"});
    std::string untitled = Report("stock.rpt", {"title=", "table=crdb_odbc.dll|Stock"});
    char display[MAX_PATH] = "";
    FileGetDisplayName(untitled.c_str(), display);
    ASSERT_NE('\0', display[0]);
    const struct {
        const std::string* path;
        std::string title;
        const char* runTimeTitle;
    } cases[] = {{&titled, "Ventes du mois \xE9t\xE9", "Ventes du mois \xE9t\xE9"}, {&untitled, display, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(*c.path);
        gxtest::ReportRtStandinJournal(dir + "journal.txt");
        char title[kCrystalTitleSize] = "?";
        EXPECT_EQ(1, CrystalGetReportTitle(c.path->c_str(), title));
        EXPECT_EQ(c.title, title);
        ExpectInOrder(Journal(), {"Application created", "Application.7 open \"" + *c.path + "\" missing",
                                  "Report.70 title -> \"" + std::string(c.runTimeTitle) + "\"",
                                  "Report released", "Application released"});
        EXPECT_EQ(std::string::npos, Journal().find("Report.34")) << "nothing printed";
        ExpectAllGivenBack();
    }
}

// Three tables visited from the last: a table of another driver, one on
// the data source named in other letter cases, one on another data source.
// Only the second is pointed at the configured database.
TEST_F(Crystal, OnlyTheDataSourcesTablesTakeItsConfiguredDatabase)
{
    std::string path =
        Report("factures.rpt", {"title=Factures", "table=crdb_dao.dll|Articles",
                                "table=crdb_odbc.dll|Factures|DSN=etatSQLoska|Database=ancienne",
                                "table=CRDB_ODBC.DLL|Ecritures|DSN=Compta|Database=compta"});
    EXPECT_EQ(0, CrystalRunReport(nullptr, "Factures du mois", path.c_str()));
    std::string journal = Journal();
    ExpectInOrder(journal,
                  {"Application created", "Application.7 open \"" + path + "\" missing", "Report.58 (0)",
                   "Report.108 (0)", "Report.98 (0)", "Report.68 ()", "Report.25 database",
                   "Database.7 tables", "Tables.9 count -> 3",
                   // The third table: ODBC, another data source.
                   "Tables.8 item (3)", "Table3.15 driver -> \"CRDB_ODBC.DLL\"", "Table3.25 (out, out)",
                   "Table3.31 properties", "Properties3.8 item \"DSN\"",
                   "Property3.DSN.13 value -> \"Compta\"", "Table3.21 -> 0",
                   // The second: the data source.
                   "Tables.8 item (2)", "Table2.15 driver -> \"crdb_odbc.dll\"", "Table2.25 (out, out)",
                   "Table2.31 properties", "Properties2.8 item \"DSN\"",
                   "Property2.DSN.13 value -> \"etatSQLoska\"", "Property2.DSN.14 value = \"ETATSQLOska\"",
                   "Properties2.8 item \"Database\"",
                   "Property2.Database.14 value = \"" + std::string(kConfigured) + "\"",
                   "Table2.7 location -> \"Factures\"", "Table2.10 location = \"Factures\"", "Table2.21 -> 0",
                   // The first: not ODBC.
                   "Tables.8 item (1)", "Table1.15 driver -> \"crdb_dao.dll\"", "Table1.21 -> 0",
                   "Database.12 ()", "Report.60 (0)", "Report.58 (1)", "Report.117 (0)",
                   "Report.34 print (missing, missing, missing, missing, missing)",
                   "  table 1 crdb_dao.dll \"Articles\"",
                   "  table 2 crdb_odbc.dll \"Factures\" DSN=\"ETATSQLOska\" Database=\"" +
                       std::string(kConfigured) + "\"",
                   "  table 3 CRDB_ODBC.DLL \"Ecritures\" DSN=\"Compta\" Database=\"compta\"",
                   "Report released", "Application released"});
    for (const char* never : {"Table1.25", "Properties1", "Property3.DSN.14", "Property3.Database"})
        EXPECT_EQ(std::string::npos, journal.find(never)) << never;
    EXPECT_EQ(std::string::npos, journal.find("not used")) << journal;
    ExpectAllGivenBack();
}

namespace {

// What the program shows meanwhile, into the run time's journal: the texts
// that windows take and the frame disabled and enabled.
HWND Watched = nullptr;
std::string WatchJournal;

void Note(const std::string& line)
{
    if (FILE* f = fopen(WatchJournal.c_str(), "ab")) {
        fprintf(f, "%s\r\n", line.c_str());
        fclose(f);
    }
}

LRESULT CALLBACK WatchWindows(int code, WPARAM wp, LPARAM lp)
{
    GxProcGuard("WatchWindows", [&] {
        const auto* m = reinterpret_cast<const CWPSTRUCT*>(lp);
        if (code != HC_ACTION || !m) return;
        if (m->message == WM_ENABLE && m->hwnd == Watched)
            Note(m->wParam ? "frame enabled" : "frame disabled");
        if (m->message == WM_SETTEXT && m->lParam)
            Note("text \"" + std::string(reinterpret_cast<const char*>(m->lParam)) + "\"");
    });
    return CallNextHookEx(nullptr, code, wp, lp);
}

} // namespace

// The busy window while the run time opens the report, then the owner
// disabled while it prints, enabled again after.
TEST_F(Crystal, TheBusyWindowThenTheOwnerDisabledWhileItPrints)
{
    std::string path = Report("ventes.rpt", {"title=Ventes", "table=crdb_odbc.dll|Ventes|DSN=Autre"});
    Watched = frame;
    WatchJournal = dir + "journal.txt";
    HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROC, WatchWindows, nullptr, GetCurrentThreadId());
    ASSERT_TRUE(hook);
    EXPECT_EQ(0, CrystalRunReport(frame, "Ventes", path.c_str()));
    UnhookWindowsHookEx(hook);
    Watched = nullptr;
    ExpectInOrder(Journal(),
                  {"text \"Etat libre\"", "frame disabled", "text \"Pr\xE9paration de l'\xE9tat crystal...\"",
                   "Application created", "Application.7 open \"" + path + "\" missing", "frame enabled",
                   "frame disabled", "Report.58 (0)",
                   "Report.34 print (missing, missing, missing, missing, missing)", "Report released",
                   "Application released", "frame enabled"});
    ExpectAllGivenBack();
}

// A table without "DSN" is left as it is and the others go on; properties
// that answer IUnknown alone are still reached; a data source without a
// configured database gets an empty one. Nothing is shown.
TEST_F(Crystal, ATableThatCannotBeChangedIsLeftAndTheReportPrinted)
{
    Configure(nullptr);
    std::string path = Report(
        "stock.rpt", {"title=Stock", "tableopaque=crdb_odbc.dll|Stock|DSN=ETATSQLOska|Database=ancienne",
                      "table=crdb_odbc.dll|Mouvements|Database=ancienne"});
    EXPECT_EQ(0, CrystalRunReport(frame, "Stock", path.c_str()));
    std::string journal = Journal();
    ExpectInOrder(journal,
                  {"Tables.8 item (2)", "Properties2.8 item \"DSN\"", "Properties2.8 failed: No property DSN",
                   "Tables.8 item (1)", "Property1.DSN.14 value = \"ETATSQLOska\"",
                   "Property1.Database.14 value = \"\"", "Table1.10 location = \"Stock\"", "Table1.21 -> 0",
                   "Database.12 ()", "Report.34 print (missing, missing, missing, missing, missing)",
                   "  table 1 crdb_odbc.dll \"Stock\" DSN=\"ETATSQLOska\" Database=\"\"",
                   "  table 2 crdb_odbc.dll \"Mouvements\" Database=\"ancienne\""});
    EXPECT_EQ(std::string::npos, journal.find("Table2.21")) << "the failure ended that table's work";
    ExpectAllGivenBack();
}

// The run time's failures are shown with its own description; what was
// made is let go.
TEST_F(Crystal, AFailureShowsTheRunTimesDescription)
{
    const struct {
        const char* file; // null: no such file
        const char* fail; // the report's failing call
        const char* shown;
        bool tablesSeen;
    } cases[] = {
        {nullptr, nullptr, "The report file cannot be opened: ", false},
        {"print.rpt", "Report.34|Imprimante absente", "Imprimante absente\xA0!", true},
        {"first.rpt",
         "Report.58|Option refus\xE9"
         "e",
         "Option refus\xE9"
         "e\xA0!",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        gxtest::ReportRtStandinJournal(dir + "journal.txt");
        std::string path =
            c.file ? Report(c.file, {"title=Erreur", "table=crdb_odbc.dll|T", std::string("fail=") + c.fail})
                   : dir + "absent.rpt";
        std::string failed = c.file
                                 ? std::string(c.fail).replace(std::string(c.fail).find('|'), 1, " failed: ")
                                 : "Application.7 failed: The report file cannot be opened: " + path;
        size_t seen = boxes.Seen().size();
        boxes.Expect(c.shown, IDOK);
        EXPECT_EQ(0, CrystalRunReport(nullptr, "Erreur", path.c_str()));
        ASSERT_EQ(seen + 1, boxes.Seen().size());
        EXPECT_NE(std::string::npos, boxes.Seen().back().text.find("Erreur Crystal :"))
            << boxes.Seen().back().text;
        std::string journal = Journal();
        ExpectInOrder(journal, {failed, "Application released"});
        EXPECT_EQ(std::string::npos, journal.find("  table ")) << "nothing printed";
        EXPECT_EQ(c.tablesSeen, journal.find("Database.7") != std::string::npos);
        ExpectAllGivenBack();
    }
    // The title's reading alike.
    std::string path = Report("titre.rpt", {"fail=Report.70|Titre illisible"});
    boxes.Expect("Titre illisible\xA0!", IDOK);
    char title[kCrystalTitleSize] = "?";
    EXPECT_EQ(0, CrystalGetReportTitle(path.c_str(), title));
    EXPECT_STREQ("", title);
    ExpectAllGivenBack();
}

TEST_F(Crystal, WithoutTheRunTimeItsAbsenceIsShown)
{
    std::string path = Report("ventes.rpt", {"title=Ventes"});
    ASSERT_TRUE(gxtest::ReportRtStandinRegister(false));
    EXPECT_FALSE(CrystalIsInstalled());
    const char kAbsent[] = "Crystal Report n'est pas install\xE9\xA0!";
    boxes.Expect(kAbsent, IDOK);
    EXPECT_EQ(0, CrystalRunReport(nullptr, "Ventes", path.c_str()));
    boxes.Expect(kAbsent, IDOK);
    char title[kCrystalTitleSize] = "?";
    EXPECT_EQ(0, CrystalGetReportTitle(path.c_str(), title));
    EXPECT_STREQ("", title);
    ASSERT_TRUE(gxtest::ReportRtStandinRegister(true));
    EXPECT_TRUE(CrystalIsInstalled());
    EXPECT_EQ("", Journal()) << "nothing was asked of a run time";
    ExpectAllGivenBack();
}

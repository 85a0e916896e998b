// Dialog IDD_REPORTLIST: reports added from the open dialog by their kind,
// refused when they are one too many, of an unknown kind or already there;
// deleted; the list kept on OK only; a format file opened in its window.
#include <string>
#include <vector>

#include "gxtest/shot.h"
#include "gxtk/automation/crystal.h"
#include "gxtk/window/dlgctrl.h"
#include "reports_fixture.h"
#include "vodex/files/vxfile.h"

using namespace reportstest;

namespace {

class ReportDialog : public ReportsTest {
protected:
    // One click of "&Ajouter..." that chooses path ("" cancels); the box it
    // brings, when one is expected, answered.
    void Add(HWND dlg, const std::string& path, const char* box = nullptr)
    {
        size_t seen = boxes.Seen().size();
        chosen.push_back(path);
        if (box) boxes.Expect(box, IDOK);
        gxtest::Click(dlg, IDC_REPORTADD);
        EXPECT_EQ(seen + (box ? 1 : 0), boxes.Seen().size()) << path;
        EXPECT_TRUE(chosen.empty()) << "the open dialog was asked";
        chosen.clear();
    }
    static std::string Display(const std::string& path)
    {
        char display[MAX_PATH] = "";
        FileGetDisplayName(path.c_str(), display);
        return display;
    }
};

const char kTooMany[] = "Il est impossible de d\xE9"
                        "finir plus de 100 \xE9tats libres\xA0!";
const char kDuplicate[] = "Cet \xE9tat existe d\xE9j\xE0 dans la liste\xA0!";
const char kUnknownKind[] = "Ce type d'\xE9tat est inconnu\xA0!";
const char kAbsent[] = "Crystal Report n'est pas install\xE9\xA0!";

} // namespace

TEST_F(ReportDialog, AHundredAndFirstReportIsRefused)
{
    std::vector<REPORTLISTENTRY> entries;
    for (int i = 0; i < 100; ++i)
        entries.push_back(Entry("Etat " + std::to_string(i), "C:\\e" + std::to_string(i), 1));
    SetList(entries);
    int result = RunDialog({[&](HWND dlg) {
        EXPECT_EQ(100, Rows(dlg));
        boxes.Expect(kTooMany, IDOK);
        gxtest::Click(dlg, IDC_REPORTADD);
        EXPECT_EQ(1u, boxes.Seen().size());
        EXPECT_TRUE(chooserAsked.empty()) << "no file is asked for";
        EXPECT_EQ(100, Rows(dlg));
        PostMessageA(dlg, WM_COMMAND, IDOK, 0);
        return true;
    }});
    EXPECT_EQ(1, result);
    EXPECT_EQ(100u, List().size());
    EXPECT_EQ(IDM_REPORTLAST, GetMenuItemID(popup, 101));
}

TEST_F(ReportDialog, AFileIsAddedByItsKindOnce)
{
    std::string clients = Format("clients.fmt", 26003, 1);
    SetList({Entry("Clients", clients, REPORT_FORMAT)});
    std::string ventes = File("ventes.rpt", {"title=Ventes", "table=crdb_odbc.dll|Ventes"});
    File("stock.rpt", {"title="});
    File("achats.fmt");
    File("notes.txt");
    File("doublon.rpt", {"title=VENTES"});
    File("autre.rpt", {"title=Autre"});
    HWND shown = nullptr;
    int result = RunDialog({[&](HWND dlg) {
        shown = dlg;
        // A run-time report by its title, its extension in any letter case;
        // one without title by the file's name; a format file by its name.
        Add(dlg, dir + "VENTES.RPT");
        Add(dlg, dir + "stock.rpt");
        Add(dlg, dir + "achats.fmt");
        EXPECT_EQ(4, Rows(dlg));
        EXPECT_EQ(-1, ListGetFirstSelected(GetDlgItem(dlg, IDC_REPORTLIST), nullptr)) << "no selection";
        EXPECT_FALSE(Enabled(dlg, IDC_REPORTDELETE));
        EXPECT_FALSE(Enabled(dlg, IDC_REPORTMODIFY));
        EXPECT_TRUE(IsWindowEnabled(dlg)) << "enabled again after the title";
        // Refused: another kind, the same path, the same name; a cancel
        // ends silently.
        Add(dlg, dir + "notes.txt", kUnknownKind);
        Add(dlg, ventes, kDuplicate);
        Add(dlg, dir + "doublon.rpt", kDuplicate);
        Add(dlg, "");
        // Without the run time its absence is shown and nothing is added.
        gxtest::ReportRtStandinRegister(false);
        Add(dlg, dir + "autre.rpt", kAbsent);
        gxtest::ReportRtStandinRegister(true);
        EXPECT_EQ(4, Rows(dlg));
        gxtest::Shot(dlg, "reportlist");
        PostMessageA(dlg, WM_COMMAND, IDOK, 0);
        return true;
    }});
    EXPECT_EQ(1, result);
    EXPECT_EQ((std::vector<std::string>{"Clients", "Ventes", Display(dir + "stock.rpt"),
                                        Display(dir + "achats.fmt")}),
              Names());
    std::vector<REPORTLISTENTRY> list = List();
    ASSERT_EQ(4u, list.size());
    EXPECT_EQ(REPORT_RUNTIME, list[1].kind);
    EXPECT_EQ(Lower(dir + "ventes.rpt"), Lower(list[1].path));
    EXPECT_EQ(REPORT_RUNTIME, list[2].kind);
    EXPECT_EQ(REPORT_FORMAT, list[3].kind);
    EXPECT_EQ(dir + "achats.fmt", list[3].path);
    EXPECT_EQ("Ventes...|1761", Menu()[3]) << "the menu rebuilt";

    // The open dialog: its title, its file types with the format files'
    // extension, which the main window gives, and its initial name.
    ASSERT_FALSE(chooserAsked.empty());
    for (const auto& asked : chooserAsked) {
        EXPECT_EQ("S\xE9lectionner l'\xE9tat", asked.title);
        EXPECT_EQ("Formats (*.fmt)^*.fmt^Format Crystal (*.rpt)^*.rpt^", asked.filter);
        EXPECT_EQ("*.fmt", asked.path);
        EXPECT_EQ(shown, asked.owner);
    }
    EXPECT_EQ(static_cast<int>(chooserAsked.size()), extensionAsked);
}

TEST_F(ReportDialog, DeletedReportsStayOnlyAfterOK)
{
    std::string b = Format("b.fmt", 26001, 1);
    SetList({Entry("A", "C:\\a.rpt", REPORT_RUNTIME), Entry("B", b, REPORT_FORMAT),
             Entry("C", "C:\\c.rpt", REPORT_RUNTIME)});
    std::vector<std::string> menu = Menu();
    int result = RunDialog({[&](HWND dlg) {
        // The first report is selected at the start; "&Modifier" only for a
        // format file.
        EXPECT_EQ(0, ListGetFirstSelected(GetDlgItem(dlg, IDC_REPORTLIST), nullptr));
        EXPECT_TRUE(Enabled(dlg, IDC_REPORTDELETE));
        EXPECT_FALSE(Enabled(dlg, IDC_REPORTMODIFY));
        ClickRow(dlg, 1);
        EXPECT_TRUE(Enabled(dlg, IDC_REPORTMODIFY));
        gxtest::Click(dlg, IDC_REPORTDELETE);
        EXPECT_EQ(2, Rows(dlg));
        gxtest::GxCommand(dlg, IDM_SELECTALL, 0);
        EXPECT_EQ(2, ListCountSelected(GetDlgItem(dlg, IDC_REPORTLIST)));
        gxtest::Click(dlg, IDC_REPORTDELETE);
        EXPECT_EQ(0, Rows(dlg));
        EXPECT_FALSE(Enabled(dlg, IDC_REPORTDELETE));
        EXPECT_FALSE(Enabled(dlg, IDC_REPORTMODIFY));
        gxtest::Click(dlg, IDC_REPORTDISPLAY);
        PostMessageA(dlg, WM_COMMAND, IDCANCEL, 0);
        return true;
    }});
    EXPECT_EQ(2, result);
    EXPECT_EQ((std::vector<std::string>{"A", "B", "C"}), Names());
    EXPECT_EQ(menu, Menu());
    EXPECT_EQ(0, reports::State().display);

    result = RunDialog({[&](HWND dlg) {
        ClickRow(dlg, 1);
        gxtest::Click(dlg, IDC_REPORTDELETE);
        gxtest::Click(dlg, IDC_REPORTDISPLAY);
        PostMessageA(dlg, WM_COMMAND, IDOK, 0);
        return true;
    }});
    EXPECT_EQ(1, result);
    EXPECT_EQ((std::vector<std::string>{"A", "C"}), Names());
    EXPECT_EQ(1, reports::State().display);
    EXPECT_EQ((std::vector<std::string>{"Etats personnalis\xE9s...|9760", "-", "A...|1760", "C...|1761"}),
              Menu());
    EXPECT_TRUE(sent.empty());
}

// "&Modifier" keeps the edits, not the option, and opens the format file
// in its window whatever the option.
TEST_F(ReportDialog, ModifyOpensTheFormatFileInItsWindow)
{
    std::string b = Format("b.fmt", 26003, 2);
    SetList({Entry("A", "C:\\a.rpt", REPORT_RUNTIME), Entry("B", b, REPORT_FORMAT)});
    int result = RunDialog({[&](HWND dlg) {
        gxtest::Click(dlg, IDC_REPORTDELETE);
        ClickRow(dlg, 0);
        EXPECT_TRUE(Enabled(dlg, IDC_REPORTMODIFY));
        gxtest::Click(dlg, IDC_REPORTDISPLAY);
        gxtest::Click(dlg, IDC_REPORTMODIFY);
        return true;
    }});
    EXPECT_EQ(1, result);
    EXPECT_EQ((std::vector<std::string>{"B"}), Names());
    EXPECT_EQ(0, reports::State().display);
    EXPECT_EQ((std::vector<std::string>{b}), read);
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(RREQ_REOPEN, sent[0].code);
    EXPECT_EQ(26003, sent[0].report);
    EXPECT_EQ(2, sent[0].rows);
}

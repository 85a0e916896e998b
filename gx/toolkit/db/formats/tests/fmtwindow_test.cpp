// Window IDD_FORMAT over the criteria tests' dictionary, the test frame
// answering the report requests: one window per report, the criterion line
// that adds and changes rows, deletions that keep groups whole, date bounds
// checked as typed and on leaving, enumerated fields, the buttons' requests
// and format files saved and opened through the file dialogs.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <windows.h>

#include "controls/edit/editbeep.h"
#include "db/criteria/tests/crit_fixture.h"
#include "gxcore/errcodes.h"
#include "gxtest/gui.h"
#include "gxtest/modalsteps.h"
#include "gxtest/reporthost.h"
#include "gxtest/shot.h"
#include "gxtest/toolkit_fixture.h"
#include "gxtk/base/procguard.h"
#include "gxtk/controls/btnbmp.h"
#include "gxtk/controls/editfmt.h"
#include "gxtk/controls/pop.h"
#include "gxtk/db/formats/format.h"
#include "gxtk/db/formats/formatwindow.h"
#include "gxtk/db/prints/deferred.h"
#include "gxtk/ids.h"
#include "gxtk/list/list.h"
#include "gxtk/window/dlgctrl.h"
#include "gxtk/window/winstate.h"
#include "vodex/files/vxfile.h"

using namespace crittest;
using namespace GXCore::ErrCodes;

namespace {

// Dictionary 9500: file 9501 "Relevé des clients" opens its formats
// itself, 9502 "Liste des factures" leaves them to the application (open
// request 1), 9504 has no default criteria.
constexpr int16_t kReleve = kFileClients, kFactures = kFileInvoices;
// Fields of the clients' list: a code, a packed date, a category of four
// values.
constexpr int16_t kClientList = 0, kCodeField = 0, kDateField = 1, kCategoryField = 2;

int Beeps = 0;

// Fills the file name of a file dialog with that caption as it becomes
// active, before the box watcher answers it; keeps the name it proposed.
class FileNameFiller {
public:
    FileNameFiller(const std::string& caption, const std::string& path)
    {
        Self = this;
        caption_ = caption;
        path_ = path;
        hook_ = SetWindowsHookExA(WH_CBT, Proc, nullptr, GetCurrentThreadId());
    }
    ~FileNameFiller()
    {
        UnhookWindowsHookEx(hook_);
        Self = nullptr;
    }
    std::string proposed;
    bool filled = false;

private:
    static LRESULT CALLBACK Proc(int code, WPARAM wp, LPARAM lp)
    {
        GxProcGuard("FileNameFiller", [&] {
            if (code != HCBT_ACTIVATE || !Self || Self->filled) return;
            auto dlg = reinterpret_cast<HWND>(wp);
            char text[256] = {};
            GetWindowTextA(dlg, text, sizeof text);
            if (Self->caption_ != text) return;
            // The name box: cmb13 in the dialogs of today, edt1 in older ones.
            for (int id : {0x47c, 0x480}) {
                HWND box = GetDlgItem(dlg, id);
                if (!box) continue;
                char name[MAX_PATH] = {};
                GetWindowTextA(box, name, sizeof name);
                Self->proposed = name;
                SetWindowTextA(box, Self->path_.c_str());
                Self->filled = true;
                break;
            }
        });
        return CallNextHookEx(nullptr, code, wp, lp);
    }
    static inline FileNameFiller* Self = nullptr;
    std::string caption_, path_;
    HHOOK hook_ = nullptr;
};

class FormatWindow : public ToolkitTest {
protected:
    static void SetUpTestSuite()
    {
        ToolkitTest::SetUpTestSuite();
        ListRegisterClasses();
    }
    void SetUp() override
    {
        ToolkitTest::SetUp();
        ASSERT_EQ(0, WinRegisterProc(IDD_FORMAT, FormatWndProc));
        host.Install(frame);
        Beeps = 0;
        EditBeepHook = [] { ++Beeps; };
        char tmp[MAX_PATH];
        GetTempPathA(sizeof tmp, tmp);
        folder = tmp;
    }
    void TearDown() override
    {
        EditBeepHook = nullptr;
        WinCloseAll(0, FALSE);
        gxtest::Pump();
        DeferredPrintFree();
        host.Remove();
        for (HDLARRAY h : owned) HdlArrayFree(h);
        for (const std::string& p : files) DeleteFileA(p.c_str());
        ToolkitTest::TearDown();
    }
    HDLARRAY Own(HDLARRAY h)
    {
        owned.push_back(h);
        return h;
    }
    std::string File(const char* name)
    {
        std::string p = folder + name;
        DeleteFileA(p.c_str());
        files.push_back(p);
        return p;
    }

    HWND Open(int16_t file = kReleve, HDLARRAY rows = nullptr, uint32_t options = 0)
    {
        HWND w = FormatCreateWindow(nullptr, kDict, file, rows, options);
        gxtest::Pump(20);
        return w;
    }
    static HWND List(HWND w) { return DlgGetItem(w, IDC_FMTLIST); }
    static HDLARRAY Rows(HWND w) { return ListGetRowArray(List(w)); }
    static bool Shown(HWND w, int16_t id) { return IsWindowVisible(DlgGetItem(w, id)) != 0; }
    static long Cur(HWND w, int16_t id) { return PopGetCur(DlgGetItem(w, id)); }

    // A pop's choice as the user makes it: the pop tells its window.
    static void Choose(HWND w, int16_t id, long index)
    {
        HWND pop = DlgGetItem(w, id);
        long old = PopGetCur(pop);
        PopSetCur(pop, index);
        POPREQITEM rec{POPN_ITEMCHOSEN, index, old, static_cast<int16_t>(index)};
        SendMessageA(w, GXM_COMMAND, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&rec));
    }
    // The criterion line as typed, then Enter.
    static void Line(HWND w, int16_t list, int16_t field, const char* group, const char* from, const char* to,
                     int16_t connector = CRIT_AND)
    {
        Choose(w, IDC_FMTFILE, list);
        Choose(w, IDC_FMTFIELD, field);
        gxtest::SetText(w, IDC_FMTGROUP, group);
        gxtest::SetText(w, IDC_FMTFROM, from);
        gxtest::SetText(w, IDC_FMTTO, to);
        PopSetCur(DlgGetItem(w, IDC_FMTCONNECTOR), connector);
    }
    static void Enter(HWND w) { gxtest::GxCommand(w, IDOK, 0); }
    // Rows selected with the mouse, as the list tells its window.
    static void Select(HWND w, std::initializer_list<long> rows)
    {
        HWND list = List(w);
        ListClearSelection(list, FALSE);
        for (long r : rows) ListSelectRow(list, r, 0, TRUE, TRUE);
        LISTREQ_ROW up{LREQ_KEYUP, 0};
        SendMessageA(w, GXM_COMMAND, IDC_FMTLIST, reinterpret_cast<LPARAM>(&up));
    }

    gxtest::ReportHost host;
    std::vector<HDLARRAY> owned;
    std::vector<std::string> files;
    std::string folder;
};

} // namespace

TEST_F(FormatWindow, OpensOncePerReportWithItsDefaultCriteria)
{
    HWND w = Open();
    ASSERT_TRUE(w);
    char title[128] = {};
    GetWindowTextA(w, title, sizeof title);
    EXPECT_STREQ("Relev\xe9 des clients", title);
    EXPECT_EQ("Format : Relev\xe9 standard", gxtest::Text(w, IDC_FMTLABEL));
    EXPECT_EQ(":A | G2:0101aaaa", Shape(Rows(w))) << "the report's default criteria";
    // The line: an empty criterion on the first field of the first list.
    EXPECT_EQ(0, Cur(w, IDC_FMTFILE));
    EXPECT_EQ(2, PopGetCount(DlgGetItem(w, IDC_FMTFILE)));
    EXPECT_EQ(3, PopGetCount(DlgGetItem(w, IDC_FMTFIELD)));
    EXPECT_EQ(4, PopGetCount(DlgGetItem(w, IDC_FMTCONNECTOR)));
    EXPECT_EQ(DlgGetItem(w, IDC_FMTFILE), GetFocus());
    EXPECT_EQ(w, FormatFindWindow(kReleve));
    EXPECT_FALSE(FormatFindWindow(kFactures));
    EXPECT_FALSE(FormatActivateWindow(kFactures));
    int16_t identity[4] = {};
    SendMessageA(w, GXM_WORKSPACE, WSQ_IDENTITY, reinterpret_cast<LPARAM>(identity));
    EXPECT_EQ(kReleve, identity[0]) << "known again by its file number";
    EXPECT_EQ(List(w), reinterpret_cast<HWND>(SendMessageA(w, GXM_ROWLIST, 0, 0)));
    gxtest::Shot(w, "format");

    // Opened again with other criteria: the same window, its rows kept.
    HDLARRAY other = Own(Array({Crit(0, 0, "", "Z")}));
    EXPECT_EQ(w, Open(kReleve, other));
    EXPECT_EQ(":A | G2:0101aaaa", Shape(Rows(w)));

    // Given criteria are copied: the caller's array stays as it was.
    HWND invoices = Open(kFactures, other);
    ASSERT_TRUE(invoices);
    EXPECT_NE(other, Rows(invoices));
    Line(invoices, 1, 0, "", "100", "200");
    Enter(invoices);
    EXPECT_EQ(":Z :100", Shape(Rows(invoices)));
    EXPECT_EQ(":Z", Shape(other));

    // A report without default criteria has no window.
    boxes.Expect("Espace m", IDOK);
    EXPECT_FALSE(Open(kFileNoDefaults));
}

TEST_F(FormatWindow, OptionsChooseTheButtonsLaidOutFromTheRight)
{
    struct Case {
        uint32_t options;
        std::vector<int16_t> shown; // right to left
    };
    const Case cases[] = {
        {0, {IDC_FMTPRINT, IDC_FMTDEFER, IDC_FMTOPEN, IDC_FMTSAVE, IDC_FMTTOFILE}},
        {FMTW_NOTOFILE | FMTW_NODEFER | FMTW_PROCESS, {IDC_FMTPROCESS, IDC_FMTOPEN, IDC_FMTSAVE}},
        {FMTW_MAIL, {IDC_FMTPRINT, IDC_FMTMAIL, IDC_FMTDEFER, IDC_FMTOPEN, IDC_FMTSAVE, IDC_FMTTOFILE}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        HWND w = Open(kReleve, nullptr, c.options);
        ASSERT_TRUE(w);
        int shown = 0;
        for (int16_t id = IDC_FMTTOFILE; id <= IDC_FMTPRINT; ++id) shown += Shown(w, id) ? 1 : 0;
        EXPECT_EQ(static_cast<int>(c.shown.size()), shown);
        RECT client, label;
        GetClientRect(w, &client);
        DlgGetItemRect(w, IDC_FMTLABEL, &label);
        int edge = client.right - GetSystemMetrics(SM_CXVSCROLL);
        for (int16_t id : c.shown) {
            ASSERT_TRUE(Shown(w, id)) << id;
            RECT r;
            DlgGetItemRect(w, id, &r);
            EXPECT_LE(r.right, edge) << id;
            EXPECT_GT(r.right, edge - 8) << id << " follows the one at its right";
            edge = r.left;
        }
        EXPECT_EQ(edge, label.right) << "the label ends at the buttons";
        DestroyWindow(w);
        gxtest::Pump();
    }
}

TEST_F(FormatWindow, EnterAddsALineOrChangesTheSelectedRow)
{
    HWND w = Open(kReleve, Own(Array({})));
    ASSERT_TRUE(w);
    Line(w, kClientList, kCodeField, "", "A", "B");
    Enter(w);
    Line(w, kClientList, kCodeField, "G1", "C", "");
    Enter(w);
    EXPECT_EQ(":A | G1:C", Shape(Rows(w)));
    EXPECT_EQ(3, ListGetRowCount(List(w)));
    EXPECT_EQ(0, ListCountSelected(List(w)));

    // A selected row shows in the line; Enter changes it in place.
    Select(w, {0});
    EXPECT_EQ("A", gxtest::Text(w, IDC_FMTFROM));
    EXPECT_EQ("B", gxtest::Text(w, IDC_FMTTO));
    gxtest::SetText(w, IDC_FMTFROM, "Z");
    Enter(w);
    EXPECT_EQ(":Z | G1:C", Shape(Rows(w)));
    EXPECT_EQ(0, ListCountSelected(List(w)));

    // The only criterion of a group joins another: it goes to the end of
    // that group and its separator goes with it.
    Select(w, {2});
    EXPECT_EQ("G1", gxtest::Text(w, IDC_FMTGROUP));
    gxtest::SetText(w, IDC_FMTGROUP, "");
    Enter(w);
    EXPECT_EQ(":Z :C", Shape(Rows(w)));
    EXPECT_EQ(2, ListGetRowCount(List(w)));
}

TEST_F(FormatWindow, DeletionsKeepGroupsWhole)
{
    struct Case {
        const char* name;
        std::initializer_list<long> selected;
        const char* after;
    };
    const Case cases[] = {
        {"the only criterion of a middle group", {3}, ":A :B | G2:D"},
        {"a separator alone", {2}, ":A :B | G1:C | G2:D"},
        {"every criterion of the first group", {0, 1}, "G1:C | G2:D"},
        {"the last group with its separator", {5, 4}, ":A :B | G1:C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HDLARRAY rows = Own(Array({Crit(0, 0, "", "A"), Crit(0, 0, "", "B"), Sep(), Crit(0, 0, "G1", "C"),
                                   Sep(), Crit(0, 0, "G2", "D")}));
        HWND w = Open(kReleve, rows);
        ASSERT_TRUE(w);
        Select(w, c.selected);
        gxtest::GxCommand(w, IDM_LISTREMOVE, 0);
        EXPECT_EQ(c.after, Shape(Rows(w)));
        EXPECT_EQ(HdlArrayCount(Rows(w)), ListGetRowCount(List(w)));
        DestroyWindow(w);
        gxtest::Pump();
    }
}

TEST_F(FormatWindow, DateBoundsAreCheckedAsTypedAndOnLeaving)
{
    HWND w = Open(kReleve, Own(Array({})));
    ASSERT_TRUE(w);
    Choose(w, IDC_FMTFIELD, kDateField);
    EXPECT_EQ(EF_VALIDATE, EditGetFormat(DlgGetItem(w, IDC_FMTFROM)));

    // Typed: digits and the placeholders' letters only.
    gxtest::Type(w, IDC_FMTFROM, "01x");
    EXPECT_EQ("01", gxtest::Text(w, IDC_FMTFROM));
    EXPECT_EQ(1, Beeps) << "x is refused with a beep";
    gxtest::Type(w, IDC_FMTFROM, "01aa");
    EXPECT_EQ("0101aa", gxtest::Text(w, IDC_FMTFROM));
    EXPECT_EQ(1, Beeps);

    // Leaving: six characters, placeholders as they are, dates in order.
    struct Case {
        const char* from;
        const char* to;
        bool added;
    };
    const Case cases[] = {
        {"0101", "", false},        {"jj0126", "", true}, {"311226", "011226", false},
        {"011226", "311226", true}, {"", "0102aa", true},
    };
    int added = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " " + c.to);
        gxtest::SetText(w, IDC_FMTFROM, c.from);
        gxtest::SetText(w, IDC_FMTTO, c.to);
        if (!c.added) boxes.Expect("Date incorrecte", IDOK);
        Enter(w);
        added += c.added ? 1 : 0;
        EXPECT_EQ(added, HdlArrayCount(Rows(w)));
    }

    // A bound too short keeps the focus in its field; a placeholder lets
    // it go.
    gxtest::SetText(w, IDC_FMTTO, "");
    SetFocus(DlgGetItem(w, IDC_FMTFROM));
    gxtest::SetText(w, IDC_FMTFROM, "0101");
    boxes.Expect("Date incorrecte", IDOK);
    EXPECT_FALSE(DlgValidateField(1));
    gxtest::SetText(w, IDC_FMTFROM, "jj0126");
    EXPECT_TRUE(DlgValidateField(1));
}

TEST_F(FormatWindow, EnumeratedFieldsOfferTheirValues)
{
    HWND w = Open(kReleve, Own(Array({})));
    ASSERT_TRUE(w);
    Choose(w, IDC_FMTFIELD, kCategoryField);
    EXPECT_TRUE(Shown(w, IDC_FMTVALUE));
    EXPECT_FALSE(Shown(w, IDC_FMTFROM));
    EXPECT_FALSE(IsWindowEnabled(DlgGetItem(w, IDC_FMTTO)));
    HWND values = DlgGetItem(w, IDC_FMTVALUE);
    ASSERT_EQ(4, PopGetCount(values));
    char label[kPopTextSize] = {};
    PopGetItem(values, 3, nullptr, label, nullptr);
    EXPECT_STREQ("Valeur 3", label) << "the application's labels";
    Choose(w, IDC_FMTVALUE, 2);
    EXPECT_EQ("Valeur 2", gxtest::Text(w, IDC_FMTFROM));
    Enter(w);
    std::vector<CRITERION> rows = crittest::Rows(Rows(w));
    ASSERT_EQ(1u, rows.size());
    EXPECT_STREQ("2", rows[0].from) << "the value's number";
    EXPECT_STREQ("", rows[0].to);

    // Back on a typed field, the from column is an entry field again.
    Choose(w, IDC_FMTFIELD, kCodeField);
    EXPECT_TRUE(Shown(w, IDC_FMTFROM));
    EXPECT_FALSE(Shown(w, IDC_FMTVALUE));
    EXPECT_TRUE(IsWindowEnabled(DlgGetItem(w, IDC_FMTTO)));
}

TEST_F(FormatWindow, ButtonsAskTheMainWindowWithTheWindowsCriteria)
{
    HWND w = Open(kReleve, nullptr, FMTW_MAIL);
    ASSERT_TRUE(w);
    struct Case {
        int16_t button;
        WPARAM request;
    };
    const Case cases[] = {{IDC_FMTPRINT, RREQ_RUN},
                          {IDC_FMTTOFILE, RREQ_RUNTOFILE},
                          {IDC_FMTDEFER, RREQ_DEFER},
                          {IDC_FMTMAIL, RREQ_RUNTOMAIL}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        gxtest::GxCommand(w, c.button, BBN_CLICKED);
        std::vector<gxtest::ReportHost::Seen> seen = host.Of(c.request);
        ASSERT_EQ(1u, seen.size());
        EXPECT_EQ(kReleve, seen[0].report);
        EXPECT_EQ("", seen[0].model);
        EXPECT_EQ(Rows(w), seen[0].params) << "the window's own criteria";
    }
}

TEST_F(FormatWindow, FormatsAreSavedAndOpenedThroughTheFileDialogs)
{
    HWND w = Open();
    ASSERT_TRUE(w);
    std::string path = File("releve-essai.fmt");
    {
        FileNameFiller filler("Enregistrer le format de s\xe9lection", path);
        boxes.Expect("Enregistrer le format", IDOK);
        gxtest::GxCommand(w, IDC_FMTSAVE, BBN_CLICKED);
        EXPECT_EQ("*.fmt", filler.proposed) << "the application's extension";
    }
    ASSERT_EQ(24 + 3 * 89, [&] {
        DWORD size = 0;
        return FileGetSize(path.c_str(), &size) == 0 ? static_cast<int>(size) : -1;
    }());

    Select(w, {0});
    gxtest::GxCommand(w, IDM_LISTREMOVE, 0);
    ASSERT_EQ("G2:0101aaaa", Shape(Rows(w)));
    {
        FileNameFiller filler("Ouvrir le format de s\xe9lection", path);
        boxes.Expect("Ouvrir le format", IDOK);
        gxtest::GxCommand(w, IDC_FMTOPEN, BBN_CLICKED);
    }
    EXPECT_EQ(":A | G2:0101aaaa", Shape(Rows(w)));
    EXPECT_EQ(3, ListGetRowCount(List(w)));

    // A format of another report is refused and the rows stay.
    std::string other = File("factures-essai.fmt");
    ASSERT_EQ(0, FormatWriteFile(nullptr, kDict, kFactures, Own(Array({Crit(1, 0, "", "1")})), other.c_str(),
                                 host.creator, host.appVersion));
    {
        FileNameFiller filler("Ouvrir le format de s\xe9lection", other);
        boxes.Expect("Ouvrir le format", IDOK);
        boxes.Expect("type de fichier est incorrect", IDOK);
        gxtest::GxCommand(w, IDC_FMTOPEN, BBN_CLICKED);
    }
    EXPECT_EQ(":A | G2:0101aaaa", Shape(Rows(w)));

    // A report whose application opens its formats itself: only asked.
    HWND invoices = Open(kFactures);
    ASSERT_TRUE(invoices);
    gxtest::GxCommand(invoices, IDC_FMTOPEN, BBN_CLICKED);
    std::vector<gxtest::ReportHost::Seen> asked = host.Of(RREQ_OPENFORMAT);
    ASSERT_EQ(1u, asked.size());
    EXPECT_EQ("1", asked[0].text);
    EXPECT_EQ(kFactures, asked[0].report);
    EXPECT_EQ(Rows(invoices), asked[0].params);
}

TEST_F(FormatWindow, ADeferredPrintChangedComesBackToItsWindow)
{
    ASSERT_EQ(0, DeferredPrintCreate());
    host.dict = kDict;
    HWND w = Open();
    ASSERT_TRUE(w);
    Line(w, kClientList, kCodeField, "G3", "N", "P");
    Enter(w);
    boxes.Expect("Impression diff", IDOK);
    gxtest::GxCommand(w, IDC_FMTDEFER, BBN_CLICKED);
    ASSERT_EQ(1, DeferredPrintCount());
    DestroyWindow(w);
    gxtest::Pump();

    gxtest::ModalSteps("Impression diff\xe9r\xe9"
                       "e")
        .Run({[&](HWND dlg) {
                 ListSelectOnlyRow(DlgGetItem(dlg, IDC_DEFLIST), 0, 0);
                 boxes.Expect("devra \xeatre enregistr", IDOK);
                 gxtest::GxCommand(dlg, IDC_DEFCHANGE, 0);
                 return true;
             }},
             [] { DeferredPrintRun(nullptr); });
    EXPECT_EQ(0, DeferredPrintCount());
    HWND again = FormatFindWindow(kReleve);
    ASSERT_TRUE(again) << "the report's window opened again";
    EXPECT_EQ(":A | G2:0101aaaa | G3:N", Shape(Rows(again))) << "with the criteria it was recorded with";
}

// Export models: the checks of a model file, the dictionary 9150
// (expmodel_test.rc), the output cell, and window IDD_EXPMODEL over a model
// made by the test, the test frame answering the module queries.
#include <cstring>
#include <string>
#include <vector>

#include <windows.h>

#include <gtest/gtest.h>

#include "controls/edit/editbeep.h"
#include "db/export/expmodel_internal.h"
#include "gxcore/errcodes.h"
#include "gxtest/shot.h"
#include "gxtest/toolkit_fixture.h"
#include "gxtk/base/message.h"
#include "gxtk/controls/editfmt.h"
#include "gxtk/controls/pop.h"
#include "gxtk/db/export/expmodel.h"
#include "gxtk/ids.h"
#include "gxtk/list/list.h"
#include "gxtk/window/dlgctrl.h"
#include "gxtk/window/wincreate.h"
#include "gxtk/window/winstate.h"
#include "vodex/intf/vodexintf.h"

using namespace GXCore::ErrCodes;

namespace {

constexpr uint16_t kDict = 9150;
constexpr int16_t kYesNoList = 9151;
constexpr uint32_t kCreator = 0x54455354; // "TEST"
constexpr uint32_t kVersion = 0x60000;
// Test sets of the same layout as 5002, of an older and a newer description.
constexpr short kOlderSet = 9152, kNewerSet = 9153;
// Fields of the dictionary: a text, a packed date, a list of two items;
// an amount and a long date of the second file.
constexpr int16_t kArticles = 3, kEcritures = 7, kRef = 101, kCreated = 102, kAsleep = 103, kAmount = 201;

short CALLBACK Quiet(short, short, short, short, LPARAM, short, uint32_t)
{
    return 0;
}

class ExpModelTest : public ToolkitTest {
protected:
    static void SetUpTestSuite()
    {
        ToolkitTest::SetUpTestSuite();
        ListRegisterClasses();
        DbError = VX_Init(Quiet, 50, "Tests des modeles", VX_INTF_VERSION);
        char tmp[MAX_PATH] = {};
        GetTempPathA(sizeof tmp, tmp);
        Folder = std::string(tmp) + "gxexpmodel_" + std::to_string(GetCurrentProcessId()) + "\\";
        CreateDirectoryA(Folder.c_str(), nullptr);
    }
    static void TearDownTestSuite()
    {
        VX_End();
        RemoveDirectoryA(Folder.c_str());
        ToolkitTest::TearDownTestSuite();
    }
    void SetUp() override
    {
        ToolkitTest::SetUp();
        ASSERT_EQ(0, DbError);
        ASSERT_EQ(0, WinRegisterProc(IDD_EXPMODEL, ExpModelWndProc));
        Exports.clear();
        Prints.clear();
        Beeps = 0;
        EditBeepHook = [] { ++Beeps; };
        frameProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(frame, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(MainWindowProc)));
    }
    void TearDown() override
    {
        ToolkitTest::TearDown();
        EditBeepHook = nullptr;
        SetWindowLongPtrA(frame, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(frameProc));
        for (const std::string& f : made) DeleteFileA(f.c_str());
    }

    // The application's answers to the module queries.
    static LRESULT CALLBACK MainWindowProc(HWND h, UINT msg, WPARAM wp, LPARAM lp)
    {
        if (msg != GXM_MODQUERY) return CallWindowProcA(frameProc, h, msg, wp, lp);
        switch (wp) {
        case MQ_CREATOR:
            return kCreator;
        case MQ_APPVERSION:
            return kVersion;
        case MQ_MODELEXT:
            strcpy(reinterpret_cast<char*>(lp), "mod");
            return 0;
        case MQ_LISTITEMTEXT: {
            auto* r = reinterpret_cast<EXPMODELITEMREQUEST*>(lp);
            if (r->list == kYesNoList && r->item >= 0 && r->item < 2)
                strcpy(r->text, r->item ? "Oui" : "Non");
            return 0;
        }
        case MQ_EXPORTMODEL:
            Exports.push_back(*reinterpret_cast<const int16_t*>(lp));
            return 0;
        case MQ_PRINTMODEL: {
            const auto* r = reinterpret_cast<const EXPMODELPRINTREQUEST*>(lp);
            Prints.push_back(r->title);
            return 0;
        }
        default:
            return 0;
        }
    }

    std::string Path(const char* name)
    {
        std::string p = Folder + name;
        DeleteFileA(p.c_str());
        made.push_back(p);
        return p;
    }
    // A base of that set, type and creator whose parameter record holds
    // that version.
    static short Make(const std::string& path, short set, uint32_t type, uint32_t creator, uint32_t version)
    {
        PATHREF p{};
        strncpy(p.szPath, path.c_str(), sizeof p.szPath - 1);
        HINSTANCE self = GetModuleHandleA(nullptr);
        if (short rc = VX_Create(self, &p, 1, type, creator, 256 * 1024, set)) return rc;
        short base = -1;
        if (short rc = VX_Ouvre(self, &p, 1, set, &base)) return rc;
        EXPORTMODELPARAM param{};
        param.version = version;
        short rc = VX_EcritVrac(base, kExpModelParam, sizeof param, &param);
        VX_Ferme(base);
        return rc;
    }
    // The rows of a closed model in index order, and its title.
    static std::vector<EXPORTMODELROW> Rows(const std::string& path, std::string* title = nullptr)
    {
        std::vector<EXPORTMODELROW> rows;
        PATHREF p{};
        strncpy(p.szPath, path.c_str(), sizeof p.szPath - 1);
        short base = -1;
        EXPECT_EQ(0, VX_Ouvre(GetModuleHandleA(nullptr), &p, 1, kExpModelSet, &base));
        if (base < 0) return rows;
        EXPORTMODELROW row{};
        for (short rc = VX_Acces(base, VXACC_FIRST, kExpModelIndex, &row);
             rc == 0 && !VX_GetFI(base, kExpModelRowFile);
             rc = VX_Acces(base, VXACC_NEXT, kExpModelIndex, &row))
            rows.push_back(row);
        EXPORTMODELPARAM param{};
        VX_LitVrac(base, kExpModelParam, sizeof param, &param);
        if (title) *title = param.title;
        VX_Ferme(base);
        return rows;
    }
    HWND OpenNew(const std::string& path)
    {
        EXPECT_EQ(0, expmodel::CreateModelFile(path.c_str(), 256));
        HWND w = expmodel::OpenWindow(nullptr, kDict, path.c_str());
        gxtest::Pump(20);
        return w;
    }
    static HWND List(HWND w) { return DlgGetItem(w, IDC_EXPMODELLIST); }
    static void Choose(HWND w, int16_t pop, long item)
    {
        HWND p = DlgGetItem(w, pop);
        long before = PopGetCur(p);
        PopSetCur(p, item);
        POPREQITEM req{POPN_ITEMCHOSEN, item, before, 0};
        SendMessageA(w, GXM_COMMAND, static_cast<WPARAM>(pop), reinterpret_cast<LPARAM>(&req));
        gxtest::Pump();
    }
    // The line filled: file and field by index, group, cell.
    static void Line(HWND w, long file, long field, const char* group, const char* cell)
    {
        Choose(w, IDC_EXPMODELFILE, file);
        Choose(w, IDC_EXPMODELFIELD, field);
        DlgSetText(w, IDC_EXPMODELGROUP, group);
        DlgSetText(w, IDC_EXPMODELCELL, cell);
    }
    static void RecordLine(HWND w) { gxtest::GxCommand(w, IDM_LISTADD, 0); }
    // What leaving a field answers (0 accepts).
    static LRESULT Leave(HWND w, int16_t id)
    {
        DlgSetFocus(w, id, 0, -1);
        EDITNOTE_VALIDATE note{EDITN_VALIDATE, 1, 0};
        return SendMessageA(w, GXM_COMMAND, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&note));
    }
    static std::string Cell(HWND w, const EXPORTMODELROW& row, int16_t column)
    {
        char text[256] = "";
        expmodel::CellText(w, row, column, text);
        return text;
    }

    static inline short DbError = 0;
    static inline std::string Folder;
    static inline WNDPROC frameProc = nullptr;
    static inline std::vector<int16_t> Exports;
    static inline std::vector<std::string> Prints;
    static inline int Beeps = 0;
    std::vector<std::string> made;
};

TEST_F(ExpModelTest, FileChecksGiveTheCodeOfWhatDiffers)
{
    struct Case {
        const char* name;
        short set;
        uint32_t type, creator, version;
        short code;
    } cases[] = {
        {"bon.mod", kExpModelSet, kExpModelType, kCreator, kVersion, 0},
        {"ancien.mod", kOlderSet, kExpModelType, kCreator, kVersion, EXPMODEL_OLDER},
        {"recent.mod", kNewerSet, kExpModelType, kCreator, kVersion, EXPMODEL_NEWER},
        {"type.mod", kExpModelSet, 0x41424344, kCreator, kVersion, EXPMODEL_BADTYPE},
        {"createur.mod", kExpModelSet, kExpModelType, 0x4F544852, kVersion, EXPMODEL_BADCREATOR},
        {"version.mod", kExpModelSet, kExpModelType, kCreator, 0x50000, EXPMODEL_BADVERSION},
    };
    for (const Case& c : cases) {
        std::string path = Path(c.name);
        ASSERT_EQ(0, Make(path, c.set, c.type, c.creator, c.version)) << c.name;
        EXPECT_EQ(c.code, expmodel::CheckFile(path.c_str())) << c.name;
    }
    // The base is closed after each check: the file can go.
    EXPECT_TRUE(DeleteFileA(Path("ancien.mod").c_str()) || GetLastError() == ERROR_FILE_NOT_FOUND);
}

TEST_F(ExpModelTest, AnOlderModelShowsItsMessage)
{
    std::string path = Path("ancien.mod");
    ASSERT_EQ(0, Make(path, kOlderSet, kExpModelType, kCreator, kVersion));
    short code = expmodel::CheckFile(path.c_str());
    ASSERT_EQ(EXPMODEL_OLDER, code);
    boxes.Expect("Cette version d'application ne peut pas ouvrir ce fichier", IDOK);
    expmodel::ShowFailure(code);
}

TEST_F(ExpModelTest, ANewModelHasAnEmptyTitleAndNoRows)
{
    std::string path = Path("nouveau.mod");
    ASSERT_EQ(0, expmodel::CreateModelFile(path.c_str(), 256));
    EXPECT_EQ(0, expmodel::CheckFile(path.c_str()));
    std::string title = "x";
    EXPECT_TRUE(Rows(path, &title).empty());
    EXPECT_EQ("", title);
}

TEST_F(ExpModelTest, DictionaryLookups)
{
    LFLENTRY file{};
    long index = -1;
    ASSERT_EQ(0, ExpModelFindFile(nullptr, kDict, 5000, kEcritures, &file, &index));
    EXPECT_EQ(1, index);
    EXPECT_STREQ("Ecritures", file.name);
    LFDENTRY field{};
    ASSERT_EQ(0, ExpModelFindField(nullptr, kDict, 5000, kEcritures, kAmount, &field, &index));
    EXPECT_EQ(0, index);
    EXPECT_EQ(EF_DEC4, field.flags);
    ASSERT_EQ(0, ExpModelGetField(nullptr, kDict, 0, 2, &field));
    EXPECT_EQ(kAsleep, field.id);
    EXPECT_EQ(0, field.typed);
    EXPECT_EQ(kYesNoList, static_cast<int16_t>(field.flags));
    // Missing from the dictionary: 1190, as a row naming them shows.
    EXPECT_EQ(EXPMODEL_OLDER, ExpModelFindFile(nullptr, kDict, 2000, kEcritures, &file, &index));
    EXPECT_EQ(EXPMODEL_OLDER, ExpModelFindField(nullptr, kDict, 2000, kArticles, kAmount, &field, &index));
    // No dictionary, or no open window for the print's names: -100.
    EXPECT_EQ(GXERR_NOMEMORY, ExpModelFindFile(nullptr, 9149, 2000, kArticles, &file, &index));
    char name[256] = "";
    EXPECT_EQ(GXERR_NOMEMORY, ExpModelFileName(2000, kArticles, name));
}

TEST_F(ExpModelTest, CellTexts)
{
    struct Case {
        const char* text;
        bool valid;
        int16_t line, column;
    } cases[] = {
        {"", true, 0, 0},    {"3:4", true, 3, 4}, {"1234:5678", true, 1234, 5678}, {"3:", false, 0, 0},
        {":4", false, 0, 0}, {"34", false, 0, 0}, {"12345:1", false, 0, 0},        {"1:12345", false, 0, 0},
    };
    for (const Case& c : cases) {
        int16_t line = -1, column = -1;
        EXPECT_EQ(c.valid, ExpModelParseCell(c.text, &line, &column)) << c.text;
        if (c.valid) {
            EXPECT_EQ(c.line, line) << c.text;
            EXPECT_EQ(c.column, column) << c.text;
        }
    }
}

TEST_F(ExpModelTest, WindowShowsTheNewModel)
{
    std::string path = Path("fenetre.mod");
    HWND w = OpenNew(path);
    ASSERT_TRUE(w);
    char caption[256] = "";
    GetWindowTextA(w, caption, sizeof caption);
    EXPECT_STREQ("Liaison externe: fenetre.mod", caption);
    EXPECT_EQ(2, PopGetCount(DlgGetItem(w, IDC_EXPMODELFILE)));
    EXPECT_EQ(3, PopGetCount(DlgGetItem(w, IDC_EXPMODELFIELD)));
    EXPECT_EQ(0, PopGetCur(DlgGetItem(w, IDC_EXPMODELFILE)));
    EXPECT_EQ(0, ListGetRowCount(List(w)));
    // A row per file, so that the list shows both kinds of bound.
    Line(w, 0, 2, "A", "1:1");
    Choose(w, IDC_EXPMODELLOWERLIST, 1);
    RecordLine(w);
    Line(w, 1, 0, "B", "2:3");
    DlgSetText(w, IDC_EXPMODELLOWER, "10");
    DlgSetText(w, IDC_EXPMODELUPPER, "20");
    Choose(w, IDC_EXPMODELSTAGGER, 3);
    RecordLine(w);
    DlgSetText(w, IDC_EXPMODELTITLE, "Export des ventes");
    ASSERT_EQ(2, ListGetRowCount(List(w)));
    gxtest::Shot(w, "expmodel_1150");
}

TEST_F(ExpModelTest, CellRefusedWithABeepAndEmptyCellReadsZero)
{
    std::string path = Path("cellule.mod");
    HWND w = OpenNew(path);
    ASSERT_TRUE(w);
    Line(w, 0, 0, "G", "3:");
    EXPECT_NE(0, Leave(w, IDC_EXPMODELCELL));
    EXPECT_EQ(1, Beeps);
    RecordLine(w);
    EXPECT_EQ(2, Beeps);
    EXPECT_EQ(0, ListGetRowCount(List(w))) << "a refused cell records nothing";
    EXPECT_EQ(IDC_EXPMODELCELL, DlgGetFocusId(w));

    DlgSetText(w, IDC_EXPMODELCELL, "");
    EXPECT_EQ(0, Leave(w, IDC_EXPMODELCELL));
    RecordLine(w);
    ASSERT_EQ(1, ListGetRowCount(List(w)));
    EXPECT_EQ(0, ListCountSelected(List(w)));
    EXPORTMODELROW row{};
    uint32_t pos = ListGetRowRecord(List(w), 0);
    ASSERT_EQ(0, VX_SetRecordPos(ListGetBase(List(w)), kExpModelIndex, pos, &row));
    EXPECT_EQ(0, row.line);
    EXPECT_EQ(0, row.column);
    EXPECT_EQ("0:0", Cell(w, row, 3));
    EXPECT_EQ("Articles", Cell(w, row, 0));
    EXPECT_EQ("R\xe9"
              "f\xe9rence",
              Cell(w, row, 1));
    EXPECT_EQ(2, Beeps) << "an empty cell is accepted";
}

TEST_F(ExpModelTest, CellTypingRules)
{
    HWND w = OpenNew(Path("frappe.mod"));
    ASSERT_TRUE(w);
    EDITNOTE_CHAR slash{EDITN_CHECKCHAR, '/'};
    EXPECT_EQ(0, SendMessageA(w, GXM_COMMAND, IDC_EXPMODELCELL, reinterpret_cast<LPARAM>(&slash)));
    EXPECT_EQ(':', slash.ch);
    for (const char* text : {"12:3", "12:", "1"}) {
        EDITNOTE_TEXT note{EDITN_CHECKTEXT, text};
        EXPECT_EQ(0, SendMessageA(w, GXM_COMMAND, IDC_EXPMODELCELL, reinterpret_cast<LPARAM>(&note))) << text;
    }
    for (const char* text : {":3", "1:2:3", "1a:2"}) {
        EDITNOTE_TEXT note{EDITN_CHECKTEXT, text};
        EXPECT_NE(0, SendMessageA(w, GXM_COMMAND, IDC_EXPMODELCELL, reinterpret_cast<LPARAM>(&note))) << text;
    }
}

TEST_F(ExpModelTest, RecordingAddsRewritesAndMovesRows)
{
    std::string path = Path("lignes.mod");
    HWND w = OpenNew(path);
    ASSERT_TRUE(w);
    HWND list = List(w);
    Line(w, 0, 0, "B", "1:1");
    RecordLine(w);
    Line(w, 0, 0, "C", "1:2");
    RecordLine(w);
    ASSERT_EQ(2, ListGetRowCount(list));
    // Enter in the title records nothing; elsewhere it records.
    DlgSetFocus(w, IDC_EXPMODELTITLE, 0, -1);
    gxtest::GxCommand(w, IDOK, 0);
    EXPECT_EQ(2, ListGetRowCount(list));

    // The row "C" selected, its group changed to "A": rewritten and moved first.
    ListSelectOnlyRow(list, 1, 0);
    LISTREQ_ROW up{LREQ_KEYUP, 0};
    SendMessageA(w, GXM_COMMAND, IDC_EXPMODELLIST, reinterpret_cast<LPARAM>(&up));
    EXPECT_EQ("C", gxtest::Text(w, IDC_EXPMODELGROUP));
    EXPECT_EQ("1:2", gxtest::Text(w, IDC_EXPMODELCELL));
    DlgSetText(w, IDC_EXPMODELGROUP, "A");
    DlgSetFocus(w, IDC_EXPMODELGROUP, 0, -1);
    gxtest::GxCommand(w, IDOK, 0);
    EXPECT_EQ(2, ListGetRowCount(list));
    EXPECT_EQ(0, ListCountSelected(list));
    std::vector<std::string> groups;
    for (long r = 0; r < ListGetRowCount(list); ++r) {
        EXPORTMODELROW row{};
        VX_SetRecordPos(ListGetBase(list), kExpModelIndex, ListGetRowRecord(list, r), &row);
        groups.push_back(row.group);
    }
    EXPECT_EQ((std::vector<std::string>{"A", "B"}), groups);

    // Both selected and deleted.
    ListSelectAll(list, TRUE);
    gxtest::GxCommand(w, IDM_LISTREMOVE, 0);
    EXPECT_EQ(0, ListGetRowCount(list));
    WinClose(w);
    gxtest::Pump();
    EXPECT_TRUE(Rows(path).empty());
}

TEST_F(ExpModelTest, BoundControlsFollowTheField)
{
    HWND w = OpenNew(Path("bornes.mod"));
    ASSERT_TRUE(w);
    HWND stagger = DlgGetItem(w, IDC_EXPMODELSTAGGER);
    // A list field: its items, the upper bound disabled, no staggering.
    Choose(w, IDC_EXPMODELFIELD, 2);
    EXPECT_TRUE(DlgIsItemVisible(w, IDC_EXPMODELLOWERLIST));
    EXPECT_FALSE(DlgIsItemVisible(w, IDC_EXPMODELLOWER));
    EXPECT_FALSE(IsWindowEnabled(DlgGetItem(w, IDC_EXPMODELUPPER)));
    EXPECT_EQ(2, PopGetCount(DlgGetItem(w, IDC_EXPMODELLOWERLIST)));
    EXPECT_FALSE(IsWindowEnabled(stagger));
    EXPECT_EQ(STAGGER_NONE, PopGetCur(stagger));
    Choose(w, IDC_EXPMODELLOWERLIST, 1);
    EXPECT_EQ("Oui", gxtest::Text(w, IDC_EXPMODELLOWER));
    // A packed date that may be staggered.
    Choose(w, IDC_EXPMODELFIELD, 1);
    EXPECT_TRUE(DlgIsItemVisible(w, IDC_EXPMODELLOWER));
    EXPECT_TRUE(IsWindowEnabled(DlgGetItem(w, IDC_EXPMODELUPPER)));
    EXPECT_TRUE(IsWindowEnabled(stagger));
    EXPECT_EQ(EF_VALIDATE, EditGetFormat(DlgGetItem(w, IDC_EXPMODELLOWER)));
}

TEST_F(ExpModelTest, DateBounds)
{
    HWND w = OpenNew(Path("dates.mod"));
    ASSERT_TRUE(w);
    Choose(w, IDC_EXPMODELFIELD, 1);
    struct Case {
        const char* lower;
        const char* upper;
        bool accepted;
        bool box;
    } cases[] = {
        {"311299", "010199", false, false}, // after the upper bound: refused silently
        {"jjmmaa", "010199", true, false},  {"31129", "", false, true}, // wrong length: "Date incorrecte !"
        {"010199", "311299", true, false},  {"", "", true, false},
    };
    for (const Case& c : cases) {
        DlgSetText(w, IDC_EXPMODELLOWER, c.lower);
        DlgSetText(w, IDC_EXPMODELUPPER, c.upper);
        if (c.box) boxes.Expect("Date incorrecte", IDOK);
        EXPECT_EQ(c.accepted, Leave(w, IDC_EXPMODELUPPER) == 0) << c.lower << " " << c.upper;
        if (!c.accepted) {
            EXPECT_EQ(IDC_EXPMODELUPPER, DlgGetFocusId(w)) << c.lower;
        }
    }
    EDITNOTE_CHAR x{EDITN_CHECKCHAR, 'x'}, j{EDITN_CHECKCHAR, 'j'};
    EXPECT_NE(0, SendMessageA(w, GXM_COMMAND, IDC_EXPMODELLOWER, reinterpret_cast<LPARAM>(&x)));
    EXPECT_EQ(0, SendMessageA(w, GXM_COMMAND, IDC_EXPMODELLOWER, reinterpret_cast<LPARAM>(&j)));
}

TEST_F(ExpModelTest, ClosingStoresTheTitle)
{
    std::string path = Path("titre.mod");
    HWND w = OpenNew(path);
    ASSERT_TRUE(w);
    DlgSetText(w, IDC_EXPMODELTITLE, "Ventes du mois");
    // Export and print go to the application with the open base.
    gxtest::GxCommand(w, IDC_EXPMODELEXPORT, BBN_CLICKED);
    gxtest::GxCommand(w, IDC_EXPMODELPRINT, BBN_CLICKED);
    ASSERT_EQ(1u, Exports.size());
    EXPECT_EQ(ListGetBase(List(w)), Exports[0]);
    ASSERT_EQ(1u, Prints.size());
    EXPECT_EQ("Ventes du mois", Prints[0]);
    WinClose(w);
    gxtest::Pump();
    std::string title;
    Rows(path, &title);
    EXPECT_EQ("Ventes du mois", title);
}

TEST_F(ExpModelTest, AFailedTitleStoreIsShown)
{
    std::string path = Path("perdu.mod");
    HWND w = OpenNew(path);
    ASSERT_TRUE(w);
    DlgSetText(w, IDC_EXPMODELTITLE, "Perdu");
    // The base closed behind the window: the title cannot be stored.
    ASSERT_EQ(0, VX_Ferme(ListGetBase(List(w))));
    boxes.Expect("", IDOK);
    WinClose(w);
    gxtest::Pump();
    std::vector<gxtest::SeenBox> seen = boxes.Seen();
    ASSERT_EQ(1u, seen.size());
}

TEST_F(ExpModelTest, ASecondOpenActivatesTheWindow)
{
    HWND w = OpenNew(Path("second.mod"));
    ASSERT_TRUE(w);
    EXPECT_EQ(w, ExpModelOpen(nullptr, kDict));
    // Without its dictionary: -100, shown, no window.
    WinClose(w);
    gxtest::Pump();
    boxes.Expect("Espace m\xe9moire insuffisant", IDOK);
    EXPECT_EQ(nullptr, ExpModelOpen(nullptr, 9149));
}

} // namespace

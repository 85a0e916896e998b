// The parameterised format window: its two pages, the checks of the page
// "Particularités" and of closing.
#include <functional>

#include "db/paramfmt/paramfmt_internal.h"
#include "gxtest/gui.h"
#include "gxtest/shot.h"
#include "gxtk/controls/pop.h"
#include "gxtk/db/paramfmt/paramfmtwindow.h"
#include "gxtk/ids.h"
#include "gxtk/list/list.h"
#include "gxtk/window/dlgctrl.h"
#include "gxtk/window/winstate.h"
#include "pf_fixture.h"

using namespace pftest;

namespace {

class PfWindowTest : public ParamFmtTest {
protected:
    void SetUp() override
    {
        ParamFmtTest::SetUp();
        ASSERT_EQ(0, FmtRegisterWindows(kPfic));
    }
    void TearDown() override
    {
        WinCloseAll(0, FALSE);
        gxtest::Pump();
        FmtUnregisterWindows();
        ParamFmtTest::TearDown();
    }

    HWND OpenNew(const std::string& name)
    {
        path = Path(name);
        EXPECT_EQ(0, FmtFileCreate(kPfic, path.c_str()));
        HWND w = FmtWindowOpenFile(path.c_str());
        gxtest::Pump(50);
        return w;
    }

    // A drop-down's item chosen as the pop reports it; the answer (nonzero
    // refuses it).
    static LRESULT Choose(HWND w, int16_t id, int16_t code)
    {
        HWND pop = DlgGetItem(w, id);
        long index = PopFindItemCode(pop, code);
        POPREQITEM req{POPN_ITEMCHOSEN, index, PopGetCur(pop), code};
        LRESULT refused =
            SendMessageA(w, GXM_COMMAND, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&req));
        if (!refused) PopSetCur(pop, index);
        gxtest::Pump(20);
        return refused;
    }

    static LRESULT Page(HWND w, int16_t page)
    {
        LRESULT refused = gxtest::GxCommand(w, page, 0);
        gxtest::Pump(50);
        return refused;
    }

    // A window on a saved delimited format of those fields.
    HWND OpenDelimited(const std::string& name, const std::vector<Field>& fields)
    {
        path = Path(name);
        EXPECT_EQ(0, FmtFileCreate(kPfic, path.c_str()));
        PARAMFORMAT f = Format(PFTYPE_DELIMITED, fields);
        HANDLE file = nullptr;
        EXPECT_EQ(0, FileOpen(path.c_str(), &file, FILEOPEN_EXCLUSIVE));
        EXPECT_EQ(0, FmtFileWrite(kPfic, file, &f));
        FileClose(file);
        FmtFreeFields(&f);
        HWND w = FmtWindowOpenFile(path.c_str());
        gxtest::Pump(50);
        return w;
    }

    std::string path;
};

TEST_F(PfWindowTest, ANewFormatOpensOnItsDescription)
{
    HWND w = OpenNew("Nouveau.fpm");
    ASSERT_TRUE(w);
    EXPECT_EQ(IDD_PARAMFMT, WinGetId(w));
    EXPECT_EQ(IDD_PFDESCRIPTION, WinGetTemplateId(w));
    char title[128] = {};
    GetWindowTextA(w, title, sizeof title);
    EXPECT_STREQ("Format de fichier Articles : Nouveau", title);
    HWND list = DlgGetItem(w, IDC_PFFIELDS);
    EXPECT_EQ(0, ListGetRowCount(list));
    EXPECT_EQ(kArticles, PopGetCurCode(DlgGetItem(w, IDC_PFDATATYPE)));
    EXPECT_TRUE(IsWindowEnabled(DlgGetItem(w, IDC_PFDATATYPE)));
    // The first field offered is the mandatory code, at its default width.
    EXPECT_EQ(kCode, PopGetCurCode(DlgGetItem(w, IDC_PFNEWFIELD)));
    EXPECT_EQ("5", gxtest::Text(w, IDC_PFNEWLENGTH));

    gxtest::GxCommand(w, IDC_PFINSERT, 0);
    Choose(w, IDC_PFNEWFIELD, kQuantity);
    EXPECT_EQ("8", gxtest::Text(w, IDC_PFNEWLENGTH));
    gxtest::GxCommand(w, IDC_PFINSERT, 0);
    EXPECT_EQ(2, ListGetRowCount(list));
    EXPECT_FALSE(IsWindowEnabled(DlgGetItem(w, IDC_PFDATATYPE)));
    gxtest::Shot(w, "paramfmt_description");

    // The caption follows the title as typed.
    DlgSetText(w, IDC_PFTITLE, "Stock");
    GetWindowTextA(w, title, sizeof title);
    EXPECT_STREQ("Format de fichier Articles : Stock", title);

    ListSelectAll(list, TRUE);
    gxtest::GxCommand(w, IDC_PFDELETE, 0);
    EXPECT_EQ(0, ListGetRowCount(list));
    EXPECT_TRUE(IsWindowEnabled(DlgGetItem(w, IDC_PFDATATYPE)));
}

TEST_F(PfWindowTest, ASemicolonAsThousandsSeparatorIsRefused)
{
    HWND w = OpenNew("Milliers.fpm");
    ASSERT_TRUE(w);
    ASSERT_EQ(0, Page(w, IDC_FEATURESPAGE));
    ASSERT_EQ(IDD_PFFEATURES, WinGetTemplateId(w));
    gxtest::Shot(w, "paramfmt_features");
    EXPECT_EQ(0, Choose(w, IDC_PFTHOUSANDS, -1));
    EXPECT_TRUE(IsWindowEnabled(DlgGetItem(w, IDC_PFTHOUSANDSOTHER)));
    DlgSetText(w, IDC_PFTHOUSANDSOTHER, ";");
    boxes.Expect("Le d\xE9limiteur de milliers est invalide", IDOK);
    EXPECT_NE(0, Page(w, IDC_DESCRIPTIONPAGE));
    EXPECT_EQ(IDD_PFFEATURES, WinGetTemplateId(w));

    // A valid one is taken into the format.
    DlgSetText(w, IDC_PFTHOUSANDSOTHER, "'");
    EXPECT_EQ(0, Page(w, IDC_DESCRIPTIONPAGE));
    EXPECT_EQ(IDD_PFDESCRIPTION, WinGetTemplateId(w));
    PFWINDATA d{};
    WinGetData(w, &d);
    EXPECT_EQ('\'', d.format.thousandsSep[0]);
}

TEST_F(PfWindowTest, DelimitedIsAskedFirst)
{
    HWND w = OpenNew("Delimite.fpm");
    ASSERT_TRUE(w);
    ASSERT_EQ(0, Page(w, IDC_FEATURESPAGE));
    boxes.Expect("Confirmez-vous le type de fichier D\xE9limit\xE9", IDNO);
    EXPECT_NE(0, Choose(w, IDC_PFFILETYPE, PFTYPE_DELIMITED));
    EXPECT_EQ(PFTYPE_FIXEDWIDTH, PopGetCurCode(DlgGetItem(w, IDC_PFFILETYPE)));
    EXPECT_FALSE(IsWindowEnabled(DlgGetItem(w, IDC_PFFIELDDELIM)));

    boxes.Expect("Confirmez-vous le type de fichier D\xE9limit\xE9", IDYES);
    EXPECT_EQ(0, Choose(w, IDC_PFFILETYPE, PFTYPE_DELIMITED));
    EXPECT_EQ(PFTYPE_DELIMITED, PopGetCurCode(DlgGetItem(w, IDC_PFFILETYPE)));
    EXPECT_EQ('\t', PopGetCurCode(DlgGetItem(w, IDC_PFFIELDDELIM)));
    EXPECT_TRUE(IsWindowEnabled(DlgGetItem(w, IDC_PFFIELDDELIM)));
}

TEST_F(PfWindowTest, ClosingNeedsTheMandatoryFieldsThenWritesTheFile)
{
    HWND w = OpenNew("Ferme.fpm");
    ASSERT_TRUE(w);
    Choose(w, IDC_PFNEWFIELD, kQuantity);
    gxtest::GxCommand(w, IDC_PFINSERT, 0);
    boxes.Expect("Le champ Code est obligatoire", IDOK);
    gxtest::GxCommand(w, IDCANCEL, 0);
    gxtest::Pump(20);
    ASSERT_TRUE(IsWindow(w));

    Choose(w, IDC_PFNEWFIELD, kCode);
    gxtest::GxCommand(w, IDC_PFINSERT, 0);
    DlgSetText(w, IDC_PFTITLE, "Ferme");
    gxtest::GxCommand(w, IDCANCEL, 0);
    gxtest::Pump(20);
    EXPECT_FALSE(IsWindow(w));

    HANDLE file = nullptr;
    ASSERT_EQ(0, FileOpen(path.c_str(), &file, FILEOPEN_READONLY));
    PARAMFORMAT f{};
    EXPECT_EQ(0, FmtFileRead(file, &f));
    FileClose(file);
    std::vector<PARAMFIELD> fields = FieldsOf(f);
    ASSERT_EQ(2u, fields.size());
    // Inserted before the selected row when one is selected, else appended.
    EXPECT_EQ(kQuantity, fields[0].fieldId);
    EXPECT_EQ(kCode, fields[1].fieldId);
    EXPECT_EQ(9, fields[1].position);
    FmtFreeFields(&f);
}

TEST_F(PfWindowTest, TheTestFileOfThreeDelimitedFieldsHasFiveLines)
{
    HWND w = OpenDelimited("Essai.fpm", {{kCode, 0, {}}, {kQuantity, 0, {}}, {kLabel, 0, {}}});
    ASSERT_TRUE(w);
    std::string out = Path("essai.txt");
    pfmt::WindowWriteTestFile(w, out.c_str());
    std::string bytes = Bytes(out);
    size_t lines = 0;
    for (size_t at = bytes.find("\r\n"); at != std::string::npos; at = bytes.find("\r\n", at + 2)) ++lines;
    EXPECT_EQ(5u, lines);
    EXPECT_EQ(0u, bytes.find("Code\tQuantit\xE9\tD\xE9s\r\n"));
    // The window keeps its description; the state holds none.
    EXPECT_FALSE(FmtGetState()->format.fields);
    PFWINDATA d{};
    WinGetData(w, &d);
    EXPECT_EQ(3, HdlArrayCount(d.format.fields));
}

TEST_F(PfWindowTest, CheckingADataFileReportsItsFirstBadLine)
{
    HWND w = OpenDelimited("Controle.fpm", {{kCode, 0, {}}, {kQuantity, 0, {}}});
    ASSERT_TRUE(w);
    std::string good = Path("bon.txt"), bad = Path("mauvais.txt");
    Write(good, "A1\t12\r\nB2\t7\r\n");
    Write(bad, "A1\t12\r\nB2\t7x\r\n");
    boxes.Expect("La structure du fichier est correcte.", IDOK);
    EXPECT_TRUE(pfmt::WindowCheckFile(w, good.c_str()));
    boxes.Expect("Le champ Quantit\xE9 est incorrect \xE0 la ligne 2", IDOK);
    EXPECT_FALSE(pfmt::WindowCheckFile(w, bad.c_str()));
    EXPECT_FALSE(FmtGetState()->open);
}

TEST_F(PfWindowTest, AFixedLengthFormatTakesTheLengthOfItsFields)
{
    path = Path("Longueur.fpm");
    ASSERT_EQ(0, FmtFileCreate(kPfic, path.c_str()));
    PARAMFORMAT f = Format(PFTYPE_FIXEDLENGTH, {{kCode, 5, {}}, {kQuantity, 0, {}}});
    f.recordLength = 50;
    HANDLE file = nullptr;
    ASSERT_EQ(0, FileOpen(path.c_str(), &file, FILEOPEN_EXCLUSIVE));
    ASSERT_EQ(0, FmtFileWrite(kPfic, file, &f));
    FileClose(file);
    FmtFreeFields(&f);
    HWND w = FmtWindowOpenFile(path.c_str());
    ASSERT_TRUE(w);
    gxtest::GxCommand(w, IDC_PFPRINT, 0);
    ASSERT_EQ(1u, printed.size());
    EXPECT_STREQ("Essai", printed[0].title);

    boxes.Expect("Cette longueur va \xEAtre ajust\xE9", IDOK);
    gxtest::GxCommand(w, IDCANCEL, 0);
    gxtest::Pump(20);
    EXPECT_FALSE(IsWindow(w));
    ASSERT_EQ(0, FileOpen(path.c_str(), &file, FILEOPEN_READONLY));
    PARAMFORMAT back{};
    EXPECT_EQ(0, FmtFileRead(file, &back));
    FileClose(file);
    EXPECT_EQ(13, back.recordLength);
    FmtFreeFields(&back);
}

// Work done inside the field dialogs' modal loop, by a thread timer.
std::function<void(HWND)> InDialog;

void RunInDialog(std::function<void(HWND)> work)
{
    InDialog = std::move(work);
    SetTimer(nullptr, 0, 100, [](HWND, UINT, UINT_PTR id, DWORD) {
        KillTimer(nullptr, id);
        HWND d = GetActiveWindow();
        if (InDialog) InDialog(d);
        InDialog = nullptr;
    });
}

std::vector<std::string> Table(HWND w, long row)
{
    PFWINDATA d{};
    WinGetData(w, &d);
    PARAMFIELD f{};
    HdlArrayGet(d.format.fields, row, &f);
    std::vector<std::string> out;
    for (long i = 0, n = HdlArrayCount(f.table); i < n; ++i) {
        char text[kParamTextSize] = {};
        HdlArrayGet(f.table, i, text);
        out.push_back(text);
    }
    return out;
}

LRESULT Ok(HWND d)
{
    return gxtest::GxCommand(d, IDOK, 0);
}

TEST_F(PfWindowTest, CorrespondenceTextsChangeOnlyWhenConfirmed)
{
    HWND w = OpenDelimited("Props.fpm", {{kCategory, 0, {"C", "F", "P"}}, {kQuantity, 0, {}}});
    ASSERT_TRUE(w);
    HWND list = DlgGetItem(w, IDC_PFFIELDS);
    ListSelectOnlyRow(list, 0, 0);
    gxtest::GxCommand(w, IDC_PFFIELDS, LREQ_KEYUP);
    EXPECT_TRUE(IsWindowEnabled(DlgGetItem(w, IDC_PFPROPERTIES)));

    std::string caption, firstName;
    long rows = 0;
    RunInDialog([&](HWND d) {
        char text[64] = {};
        GetWindowTextA(d, text, sizeof text);
        caption = text;
        HWND values = DlgGetItem(d, IDC_PFCORRESPLIST);
        rows = ListGetRowCount(values);
        firstName = gxtest::Text(d, IDC_PFCORRESPNAME);
        // Confirmed with Enter in the field: kept.
        DlgSetText(d, IDC_PFCORRESPTEXT, "CL");
        SetFocus(DlgGetItem(d, IDC_PFCORRESPTEXT));
        Ok(d);
        // Typed, then another row chosen: lost.
        DlgSetText(d, IDC_PFCORRESPTEXT, "ZZ");
        ListSelectOnlyRow(values, 1, 0);
        gxtest::GxCommand(d, IDC_PFCORRESPLIST, LREQ_KEYUP);
        SetFocus(values);
        Ok(d);
    });
    gxtest::GxCommand(w, IDC_PFPROPERTIES, 0);
    EXPECT_EQ("Champ : Cat\xE9gorie", caption);
    // The third value has no name: not listed, its text kept.
    EXPECT_EQ(2, rows);
    EXPECT_EQ("Client", firstName);
    EXPECT_EQ((std::vector<std::string>{"CL", "F", "P"}), Table(w, 0));

    RunInDialog([&](HWND d) {
        DlgSetText(d, IDC_PFCORRESPTEXT, "XX");
        SetFocus(DlgGetItem(d, IDC_PFCORRESPTEXT));
        Ok(d);
        gxtest::GxCommand(d, IDCANCEL, 0);
    });
    gxtest::GxCommand(w, IDC_PFPROPERTIES, 0);
    EXPECT_EQ((std::vector<std::string>{"CL", "F", "P"}), Table(w, 0));
}

TEST_F(PfWindowTest, TheDateDialogEditsTheFieldsPicture)
{
    HWND w = OpenDelimited("Date.fpm", {{kDate, 0, {"jjmmaa"}}});
    ASSERT_TRUE(w);
    ListSelectOnlyRow(DlgGetItem(w, IDC_PFFIELDS), 0, 0);
    std::string shown;
    RunInDialog([&](HWND d) {
        shown = gxtest::Text(d, IDC_PFCORRESPTEXT);
        DlgSetText(d, IDC_PFCORRESPTEXT, "jj/mm/aaaa");
        Ok(d);
    });
    gxtest::GxCommand(w, IDC_PFPROPERTIES, 0);
    EXPECT_EQ("jjmmaa", shown);
    EXPECT_EQ(std::vector<std::string>{"jj/mm/aaaa"}, Table(w, 0));
}

} // namespace

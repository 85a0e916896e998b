// Window IDD_SEARCH over the tests' searchable files.
#include "db/search/search_internal.h"
#include "gxtest/shot.h"
#include "gxtk/controls/pop.h"
#include "gxtk/controls/tabctrl.h"
#include "gxtk/db/search/search.h"
#include "gxtk/ids.h"
#include "gxtk/list/list.h"
#include "gxtk/window/dlgctrl.h"
#include "gxtk/window/wincreate.h"
#include "gxtk/window/winstate.h"
#include "search_fixture.h"

using namespace searchtest;

using SearchWindow = SearchWindowTest;

TEST_F(SearchWindow, OpensOnTheFileListAndAFileByDoubleClick)
{
    HWND w = SearchOpenDialog(kSfic, 0, false, nullptr);
    ASSERT_TRUE(w);
    HWND list = Item(w, IDC_SEARCHLIST);
    EXPECT_EQ(2, ListGetRowCount(list)) << "both files of the open base";
    EXPECT_TRUE(Visible(w, IDC_SEARCHHELP));
    EXPECT_FALSE(Visible(w, IDC_SEARCHOP));
    EXPECT_EQ(w, SearchOpenDialog(kSfic, 9810, true, nullptr)) << "an open window is only brought forward";
    EXPECT_EQ(2, ListGetRowCount(list));

    LISTREQ_ROW open{LREQ_ACTIVATE, 0};
    SendMessageA(w, GXM_COMMAND, IDC_SEARCHLIST, reinterpret_cast<LPARAM>(&open));
    EXPECT_EQ(5, ListGetRowCount(list)) << "the named fields of the clients";
    EXPECT_FALSE(Visible(w, IDC_SEARCHHELP));
    EXPECT_TRUE(Visible(w, IDC_SEARCHOP));
    EXPECT_EQ("Rechercher dans le fichier Clients", Text(w, IDC_SEARCHGROUP));
    gxtest::Shot(w, "search");

    // "Liste des fichiers" in the navigation pop: the files again.
    SendMessageA(w, GXM_SEARCHFILELIST, 0, 0);
    EXPECT_EQ(2, ListGetRowCount(list));
    EXPECT_TRUE(Visible(w, IDC_SEARCHHELP));
}

TEST_F(SearchWindow, EmptyReplacementValueRunsNothing)
{
    HWND w = SearchOpenDialog(kSfic, 9810, true, nullptr);
    ASSERT_TRUE(w);
    EXPECT_EQ(IDC_REPLACEPAGE, TabGetSelectedPage(Item(w, IDC_FINDTABS)));
    EXPECT_TRUE(Visible(w, IDC_REPLACEVALUE));
    boxes.Expect("La valeur de remplacement n'est pas renseign", IDOK);
    gxtest::GxCommand(w, IDC_SEARCHVIEW, BBN_CLICKED);
    EXPECT_EQ(0, tests) << "no run";
    EXPECT_EQ(nullptr, WinFindById(IDD_REPLACERESULTS));
    EXPECT_EQ(Item(w, IDC_REPLACEVALUE), GetFocus());
}

TEST_F(SearchWindow, PreviewOfAReplacement)
{
    HWND w = SearchOpenDialog(kSfic, 9810, true, nullptr);
    ASSERT_TRUE(w);
    Choose(w, 1, CRITOP_BEGINS); // Nom
    SetWindowTextA(Item(w, IDC_SEARCHFROM), "A");
    HWND field = Item(w, IDC_REPLACEFIELD);
    PopSetCur(field, PopFindItemCode(field, 1)); // Nom, field position 1
    SendMessageA(w, GXM_SEARCHREPLACEFIELD, 0, 0);
    SetWindowTextA(Item(w, IDC_REPLACEVALUE), "Z");
    gxtest::Shot(w, "replace");
    gxtest::GxCommand(w, IDC_SEARCHVIEW, BBN_CLICKED);
    HWND preview = WinFindById(IDD_REPLACERESULTS);
    ASSERT_TRUE(preview);
    EXPECT_EQ(3, ListGetRowCount(DlgGetItem(preview, IDC_RESULTLIST))) << "A, AB and ABC";
    EXPECT_EQ(0, writes) << "the preview changes nothing yet";
}

TEST_F(SearchWindow, LettersOnlyBoundByOperator)
{
    HWND w = SearchOpenDialog(kSfic, 9810, false, nullptr);
    ASSERT_TRUE(w);
    struct Case {
        int16_t op;
        const char* typed;
        const char* kept;
    } cases[] = {
        {CRITOP_BEGINS, "ab1*;?\\-", "ab*;?\\"},
        {CRITOP_CONTAINS, "ab1*;-", "ab1;-"},
        {CRITOP_BETWEEN, "ab1*", "ab"},
    };
    for (const Case& k : cases) {
        Choose(w, 1, k.op); // Nom: letters only
        gxtest::Type(w, IDC_SEARCHFROM, k.typed);
        EXPECT_EQ(k.kept, Text(w, IDC_SEARCHFROM)) << k.op;
    }
}

// The texts of list IDC_CRITLIST's rows: connector and field of each.
static std::vector<std::string> CritRows(HWND w)
{
    LISTDESC desc{};
    ListGetDesc(DlgGetItem(w, IDC_CRITLIST), &desc);
    std::vector<std::string> rows;
    for (long i = 0; i < ListGetRowCount(DlgGetItem(w, IDC_CRITLIST)); ++i) {
        SEARCHCRITROW r{};
        HdlArrayGet(desc.rowArray, i, &r);
        rows.push_back(std::string(r.connector) + "|" + r.field + "|" + r.from);
    }
    return rows;
}

TEST_F(SearchWindow, SeveralCriteriaAddedReplacedDeletedAndBackToOne)
{
    HWND w = SearchOpenDialog(kSfic, 9810, false, nullptr);
    ASSERT_TRUE(w);
    EXPECT_TRUE(Visible(w, IDC_SEARCHMORENOTE));
    EXPECT_FALSE(Visible(w, IDC_CRITLIST));
    Choose(w, 1, CRITOP_BEGINS); // Nom
    SetWindowTextA(Item(w, IDC_SEARCHFROM), "A");
    gxtest::GxCommand(w, IDC_SEARCHMORE, 0);
    EXPECT_EQ("Revenir \xe0 un seul crit\xe8re", Text(w, IDC_SEARCHMORE));
    EXPECT_TRUE(Visible(w, IDC_CRITLIST));
    EXPECT_FALSE(Visible(w, IDC_SEARCHMORENOTE));
    EXPECT_EQ(std::vector<std::string>{"|Nom|A"}, CritRows(w)) << "the edited criterion kept as the first";
    EXPECT_TRUE(Visible(w, IDC_SEARCHCONNECTOR)) << "a further criterion is edited next";
    EXPECT_FALSE(Visible(w, IDC_SEARCHLABEL));

    // Two further criteria with their connectors, added by command.
    struct Add {
        long row;
        int16_t connector;
        const char* from;
    } adds[] = {{0, SEARCH_OR, "C1"}, {1, SEARCH_WITHOUT, "AB"}};
    for (const Add& a : adds) {
        Choose(w, a.row, CRITOP_BEGINS);
        PopSetCur(Item(w, IDC_SEARCHCONNECTOR), a.connector);
        SetWindowTextA(Item(w, IDC_SEARCHFROM), a.from);
        gxtest::GxCommand(w, IDM_LISTADD, 0);
    }
    EXPECT_EQ((std::vector<std::string>{"|Nom|A", "ou|Code|C1", "sans|Nom|AB"}), CritRows(w));
    gxtest::Shot(w, "search-several");

    // A selected row shown, changed and stored in place.
    HWND list = Item(w, IDC_CRITLIST);
    ListSelectOnlyRow(list, 1, 0);
    LISTREQ_ROW key{LREQ_KEYUP, 1};
    SendMessageA(w, GXM_COMMAND, IDC_CRITLIST, reinterpret_cast<LPARAM>(&key));
    EXPECT_EQ("C1", Text(w, IDC_SEARCHFROM));
    EXPECT_EQ(SEARCH_OR, PopGetCur(Item(w, IDC_SEARCHCONNECTOR)));
    SetWindowTextA(Item(w, IDC_SEARCHFROM), "C2");
    PopSetCur(Item(w, IDC_SEARCHCONNECTOR), SEARCH_AND);
    gxtest::GxCommand(w, IDM_LISTADD, 0);
    EXPECT_EQ((std::vector<std::string>{"|Nom|A", "et|Code|C2", "sans|Nom|AB"}), CritRows(w));
    EXPECT_EQ(-1, ListGetFirstSelected(list, nullptr)) << "the selection cleared";

    // The first row deleted: the new first has no connector.
    ListSelectOnlyRow(list, 0, 0);
    gxtest::GxCommand(w, IDM_LISTREMOVE, 0);
    EXPECT_EQ((std::vector<std::string>{"|Code|C2", "sans|Nom|AB"}), CritRows(w));

    // Enter in a bound stores the criterion edited; a double click on a
    // row shows it with the focus on its operator.
    Choose(w, 1, CRITOP_BEGINS);
    SetWindowTextA(Item(w, IDC_SEARCHFROM), "M");
    SetFocus(Item(w, IDC_SEARCHFROM));
    gxtest::GxCommand(w, IDOK, 0);
    EXPECT_EQ((std::vector<std::string>{"|Code|C2", "sans|Nom|AB", "et|Nom|M"}), CritRows(w));
    ListSelectOnlyRow(list, 1, 0);
    LISTREQ_ROW open{LREQ_ACTIVATE, 1};
    SendMessageA(w, GXM_COMMAND, IDC_CRITLIST, reinterpret_cast<LPARAM>(&open));
    EXPECT_EQ("AB", Text(w, IDC_SEARCHFROM));
    EXPECT_EQ(Item(w, IDC_SEARCHOP), GetFocus());

    // Back to one criterion: only the first is kept and shown.
    gxtest::GxCommand(w, IDC_SEARCHMORE, 0);
    EXPECT_EQ(std::vector<std::string>{"|Code|C2"}, CritRows(w));
    EXPECT_EQ("C2", Text(w, IDC_SEARCHFROM));
    EXPECT_EQ("Ajouter un crit\xe8re", Text(w, IDC_SEARCHMORE));
    EXPECT_FALSE(Visible(w, IDC_CRITLIST));
    EXPECT_TRUE(Visible(w, IDC_SEARCHLABEL));
    EXPECT_FALSE(Visible(w, IDC_SEARCHCONNECTOR));
}

// The file dialogs of the window: what they were asked, the answer given.
struct Chooser {
    static inline std::vector<std::string> asked;
    static inline std::string path;
    static inline int answer = 1;
    static int Choose(SAVEDLG* save, OPENDLG* open)
    {
        const char* title = save ? save->title : open->title;
        const char* type = save ? save->filterName : open->filterName;
        char* p = save ? save->path : open->path;
        asked.push_back(std::string(title) + "|" + type + "|" + p);
        if (answer == 1) lstrcpynA(p, path.c_str(), kFileDlgPath);
        return answer;
    }
};

TEST_F(SearchWindow, SavedAndOpenedThroughTheFileDialogs)
{
    search::SetFileChooser(&Chooser::Choose);
    Chooser::asked.clear();
    Chooser::path = Folder + "\\window.sch";
    Chooser::answer = 1;
    DeleteFileA(Chooser::path.c_str());
    HWND w = SearchOpenDialog(kSfic, 9810, false, nullptr);
    ASSERT_TRUE(w);
    Choose(w, 1, CRITOP_BEGINS); // Nom
    SetWindowTextA(Item(w, IDC_SEARCHFROM), "A");
    gxtest::GxCommand(w, IDC_SEARCHMORE, 0);
    Choose(w, 0, CRITOP_BEGINS); // Code
    PopSetCur(Item(w, IDC_SEARCHCONNECTOR), SEARCH_OR);
    SetWindowTextA(Item(w, IDC_SEARCHFROM), "C1");
    gxtest::GxCommand(w, IDM_LISTADD, 0);
    gxtest::GxCommand(w, IDC_SEARCHSAVE, BBN_CLICKED);
    ASSERT_EQ(1u, Chooser::asked.size());
    EXPECT_EQ("Enregistrer le format de recherche|Format de recherche|*.sch", Chooser::asked[0]);
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(Chooser::path.c_str()));

    // Read back in a window on the file list: the file and both criteria.
    WinClose(w);
    w = SearchOpenDialog(kSfic, 0, false, nullptr);
    ASSERT_TRUE(w);
    EXPECT_EQ(2, ListGetRowCount(Item(w, IDC_SEARCHLIST))) << "the files";
    Chooser::answer = 2; // cancelled: nothing changes, nothing shown
    gxtest::GxCommand(w, IDC_SEARCHOPEN, BBN_CLICKED);
    EXPECT_EQ(2, ListGetRowCount(Item(w, IDC_SEARCHLIST)));
    Chooser::answer = 1;
    gxtest::GxCommand(w, IDC_SEARCHOPEN, BBN_CLICKED);
    ASSERT_EQ(3u, Chooser::asked.size());
    EXPECT_EQ("Ouvrir un format de recherche|Format de recherche|*.sch", Chooser::asked[2]);
    EXPECT_EQ("Rechercher dans le fichier Clients", Text(w, IDC_SEARCHGROUP));
    EXPECT_EQ((std::vector<std::string>{"|Nom|A", "ou|Code|C1"}), CritRows(w));
    EXPECT_TRUE(Visible(w, IDC_CRITLIST)) << "several criteria read";
    EXPECT_EQ("Revenir \xe0 un seul crit\xe8re", Text(w, IDC_SEARCHMORE));
    search::SetFileChooser(nullptr);
    DeleteFileA(Chooser::path.c_str());
}

TEST_F(SearchWindow, SavedSearchFromTheCommandLineReplacesTheOpenWindowsSearch)
{
    struct Saved {
        std::string path;
        std::vector<CRITTEST> criteria;
    } saved[] = {
        {Folder + "\\deux.sch",
         {Crit(kName, CRITOP_BEGINS, "A"), Crit(kCode, CRITOP_BEGINS, "C1", SEARCH_OR)}},
        {Folder + "\\un.sch", {Crit(kCode, CRITOP_BEGINS, "C9")}},
    };
    for (const Saved& s : saved) {
        Criteria(s.criteria);
        ASSERT_EQ(0, SearchWriteFile(&state, s.path.c_str()));
    }
    EXPECT_EQ(nullptr, WinFindById(IDD_SEARCH));
    EXPECT_EQ(1, SearchOpenFromFile(kSfic, saved[0].path.c_str()));
    HWND w = WinFindById(IDD_SEARCH);
    ASSERT_TRUE(w);
    EXPECT_EQ((std::vector<std::string>{"|Nom|A", "ou|Code|C1"}), CritRows(w));
    EXPECT_TRUE(Visible(w, IDC_CRITLIST));

    EXPECT_EQ(1, SearchOpenFromFile(kSfic, saved[1].path.c_str()));
    EXPECT_EQ(w, WinFindById(IDD_SEARCH)) << "the same window";
    EXPECT_EQ(std::vector<std::string>{"|Code|C9"}, CritRows(w));
    EXPECT_FALSE(Visible(w, IDC_CRITLIST)) << "one criterion read";
    EXPECT_EQ("C9", Text(w, IDC_SEARCHFROM));
    for (const Saved& s : saved) DeleteFileA(s.path.c_str());
}

TEST_F(SearchWindow, CriterionTextsOnlyWhileAPrintPublishesItsFields)
{
    Criteria({Crit(kName, CRITOP_BEGINS, "A"), Crit(kQty, CRITOP_BETWEEN, "2", SEARCH_WITHOUT, "9")});
    char field[256], from[256], to[256], op[256], connector[256];
    EXPECT_EQ(1, SearchGetCritTexts(state.criteria, 1, field, from, to, op, connector)) << "no print";
    search::PublishPrintedFields(state.fields);
    EXPECT_EQ(1, SearchGetCritTexts(state.criteria, 1, field, from, to, op, connector)) << "no search window";
    ASSERT_TRUE(SearchOpenDialog(kSfic, 0, false, nullptr));
    EXPECT_EQ(0, SearchGetCritTexts(state.criteria, 1, field, from, to, op, connector));
    EXPECT_STREQ("Quantit\xe9", field);
    EXPECT_STREQ("2", from);
    EXPECT_STREQ("9", to);
    EXPECT_STREQ("sans", connector);
    EXPECT_EQ(0, SearchGetCritTexts(state.criteria, 0, field, nullptr, nullptr, nullptr, connector))
        << "outputs may be null";
    EXPECT_STREQ("Nom", field);
    EXPECT_STREQ("", connector);
    search::PublishPrintedFields(nullptr);
}

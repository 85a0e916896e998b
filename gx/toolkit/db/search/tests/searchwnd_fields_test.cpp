// Window IDD_SEARCH: the bounds of list and date fields with their
// calendars, the sorts the results read through, the list commands and the
// lists' context menu.
#include <algorithm>
#include <map>

#include "db/search/search_internal.h"
#include "gxtest/shot.h"
#include "gxtk/commands/cmdstate.h"
#include "gxtk/controls/editfmt.h"
#include "gxtk/controls/pop.h"
#include "gxtk/controls/tabctrl.h"
#include "gxtk/db/search/search.h"
#include "gxtk/ids.h"
#include "gxtk/list/list.h"
#include "gxtk/text/dates.h"
#include "gxtk/window/dlgctrl.h"
#include "gxtk/window/wincreate.h"
#include "gxtk/window/winstate.h"
#include "search_fixture.h"

using namespace searchtest;

namespace {

// "SFIC" 9820: the clients by fields of every kind of bound.
constexpr uint16_t kKinds = 9820;
constexpr int16_t kKindsScreen = 9830;
enum : long { kRowCode, kRowCategory, kRowRegion, kRowCreated, kRowDelivered };
constexpr WORD kCommands = 9826;

struct CALNOTE {
    int16_t code;
    int32_t date;
};

class SearchFields : public SearchWindowTest {
protected:
    void SetUp() override
    {
        SearchWindowTest::SetUp();
        ASSERT_EQ(0, CmdLoad(nullptr, kCommands));
    }
    void TearDown() override
    {
        SearchWindowTest::TearDown();
        CmdFreeAll();
    }
    // The bound controls shown, by their names in order.
    static std::vector<std::string> Shown(HWND w)
    {
        static const std::map<int16_t, const char*> names = {{IDC_SEARCHFROM, "from"},
                                                             {IDC_SEARCHAND, "et"},
                                                             {IDC_SEARCHTO, "to"},
                                                             {IDC_SEARCHYESNO, "yes/no"},
                                                             {IDC_SEARCHFROMLIST, "from list"},
                                                             {IDC_SEARCHTOLIST, "to list"},
                                                             {IDC_SEARCHFROMDATE, "from date"},
                                                             {IDC_SEARCHTODATE, "to date"},
                                                             {IDC_SEARCHFROMPACKED, "from packed calendar"},
                                                             {IDC_SEARCHTOPACKED, "to packed calendar"},
                                                             {IDC_SEARCHFROMLONG, "from long calendar"},
                                                             {IDC_SEARCHTOLONG, "to long calendar"}};
        std::vector<std::string> out;
        for (const auto& [id, name] : names)
            if (IsWindowVisible(Item(w, id))) out.push_back(name);
        std::sort(out.begin(), out.end());
        return out;
    }
    static std::vector<std::string> Items(HWND pop)
    {
        std::vector<std::string> out;
        for (long i = 0; i < PopGetCount(pop); ++i) {
            char text[kPopTextSize] = {};
            PopGetItem(pop, i, nullptr, text, nullptr);
            out.push_back(text);
        }
        return out;
    }
    // Connector, field, from and to of each row of the criteria list.
    static std::vector<std::string> CritRows(HWND w)
    {
        LISTDESC desc{};
        ListGetDesc(Item(w, IDC_CRITLIST), &desc);
        std::vector<std::string> rows;
        for (long i = 0; i < ListGetRowCount(Item(w, IDC_CRITLIST)); ++i) {
            SEARCHCRITROW r{};
            HdlArrayGet(desc.rowArray, i, &r);
            rows.push_back(std::string(r.connector) + "|" + r.field + "|" + r.from + "|" + r.to);
        }
        return rows;
    }
    static LRESULT Validate(HWND w, int16_t id)
    {
        EDITNOTE_VALIDATE note{EDITN_VALIDATE, 1, 0};
        return SendMessageA(w, GXM_COMMAND, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&note));
    }
    static void Activate(HWND w) { SendMessageA(w, WM_ACTIVATE, WA_ACTIVE, 0); }
    static std::string Commands()
    {
        std::string out;
        for (WORD id : {IDM_LISTADD, IDM_LISTOPEN, IDM_LISTCHANGE, IDM_LISTREMOVE, IDM_LIST5, IDM_LIST6})
            out += CmdIsEnabled(id) ? '1' : '0';
        return out;
    }
    void ContextMenuOn(HWND w, int16_t id)
    {
        menu.clear();
        RECT r;
        GetWindowRect(Item(w, id), &r);
        SendMessageA(w, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Item(w, id)),
                     MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2));
        gxtest::Pump(20);
    }
};

} // namespace

TEST_F(SearchFields, EachKindOfFieldShowsItsBoundsAndTheToBoundForARangeOnly)
{
    HWND w = SearchOpenDialog(kKinds, kKindsScreen, false, nullptr);
    ASSERT_TRUE(w);
    using V = std::vector<std::string>;
    const V categories = {"Particulier", "Professionnel", "Administration"}, regions = {"Nord", "Sud", "Est"};
    struct Case {
        long row;
        int16_t op;
        V shown;
        V items; // of both list pops
    } cases[] = {
        {kRowCode, CRITOP_BETWEEN, {"from", "et", "to"}, {}},
        {kRowRegion, CRITOP_BETWEEN, {"et", "from list", "to list"}, regions},
        // The category after the regions: the pops take the resource again.
        {kRowCategory, CRITOP_OUTSIDE, {"et", "from list", "to list"}, categories},
        {kRowCategory, CRITOP_EQUAL, {"from list"}, categories},
        {kRowCreated,
         CRITOP_BETWEEN,
         {"et", "from date", "to date", "from packed calendar", "to packed calendar"},
         {}},
        {kRowCreated, CRITOP_GREATER, {"from date", "from packed calendar"}, {}},
        {kRowDelivered,
         CRITOP_OUTSIDE,
         {"et", "from date", "to date", "from long calendar", "to long calendar"},
         {}},
        {kRowDelivered, CRITOP_LESSEQ, {"from date", "from long calendar"}, {}},
    };
    for (const Case& c : cases) {
        Choose(w, c.row, c.op);
        V shown = c.shown;
        std::sort(shown.begin(), shown.end());
        EXPECT_EQ(shown, Shown(w)) << c.row << " " << c.op;
        if (c.items.empty()) continue;
        EXPECT_EQ(c.items, Items(Item(w, IDC_SEARCHFROMLIST))) << c.row;
        EXPECT_EQ(c.items, Items(Item(w, IDC_SEARCHTOLIST))) << c.row;
    }

    // Back to the file list: no bound at all.
    SendMessageA(w, GXM_SEARCHFILELIST, 0, 0);
    EXPECT_EQ(V{}, Shown(w));

    // A yes/no field of the clients' other structure.
    WinClose(w);
    w = SearchOpenDialog(kSfic, 9810, false, nullptr);
    ASSERT_TRUE(w);
    Choose(w, 3, CRITOP_DIFFERENT); // Actif
    EXPECT_EQ(V{"yes/no"}, Shown(w));
    EXPECT_EQ((V{"Oui", "Non"}), Items(Item(w, IDC_SEARCHYESNO)));
}

TEST_F(SearchFields, NewValueOfAListFieldIsThePositionChosenInItsPop)
{
    testFailure = 1; // every client matches the criterion
    HWND w = SearchOpenDialog(kKinds, kKindsScreen, true, nullptr);
    ASSERT_TRUE(w);
    ASSERT_EQ(IDC_REPLACEPAGE, TabGetSelectedPage(Item(w, IDC_FINDTABS)));
    using V = std::vector<std::string>;
    struct Case {
        long field; // position in the pop of replaceable fields
        V items;    // of the pop of new values; none: the edit
    } cases[] = {
        {kRowCode, {}},
        {kRowRegion, {"Nord", "Sud", "Est"}},
        {kRowCreated, {}},
        {kRowCategory, {"Particulier", "Professionnel", "Administration"}},
    };
    for (const Case& c : cases) {
        PopSetCur(Item(w, IDC_REPLACEFIELD), c.field);
        SendMessageA(w, GXM_SEARCHREPLACEFIELD, 0, 0);
        EXPECT_EQ(!c.items.empty(), Visible(w, IDC_REPLACECHOICE)) << c.field;
        EXPECT_EQ(c.items.empty(), Visible(w, IDC_REPLACEVALUE)) << c.field;
        if (!c.items.empty()) {
            EXPECT_EQ(c.items, Items(Item(w, IDC_REPLACECHOICE)));
        }
    }

    // "Administration" for every client: the preview replaces by position 2.
    PopSetCur(Item(w, IDC_REPLACECHOICE), 2);
    gxtest::GxCommand(w, IDC_SEARCHVIEW, BBN_CLICKED);
    HWND preview = WinFindById(IDD_REPLACERESULTS);
    ASSERT_TRUE(preview);
    SEARCHRESULTPARAMS p{};
    WinGetData(preview, &p);
    EXPECT_EQ(SEARCHKIND_RESLIST, p.fieldKind);
    EXPECT_STREQ("2", p.replacement);
}

TEST_F(SearchFields, ListPositionsAndDateTextsAreTheBoundsOfCriteria)
{
    HWND w = SearchOpenDialog(kKinds, kKindsScreen, false, nullptr);
    ASSERT_TRUE(w);
    Choose(w, kRowCategory, CRITOP_BETWEEN);
    PopSetCur(Item(w, IDC_SEARCHFROMLIST), 1);
    PopSetCur(Item(w, IDC_SEARCHTOLIST), 2);
    gxtest::GxCommand(w, IDC_SEARCHMORE, 0);

    Choose(w, kRowDelivered, CRITOP_BETWEEN);
    PopSetCur(Item(w, IDC_SEARCHCONNECTOR), SEARCH_OR);
    gxtest::Type(w, IDC_SEARCHFROMDATE, "jj01x2027");
    gxtest::Type(w, IDC_SEARCHTODATE, "311220279");
    EXPECT_EQ("jj012027", Text(w, IDC_SEARCHFROMDATE)) << "date letters and digits, 8 of them";
    EXPECT_EQ("31122027", Text(w, IDC_SEARCHTODATE));
    gxtest::Shot(w, "search-dates");
    gxtest::GxCommand(w, IDM_LISTADD, 0);

    // Not a range: the to bound is not read.
    Choose(w, kRowRegion, CRITOP_EQUAL);
    PopSetCur(Item(w, IDC_SEARCHFROMLIST), 2);
    PopSetCur(Item(w, IDC_SEARCHTOLIST), 1);
    gxtest::GxCommand(w, IDM_LISTADD, 0);
    const std::vector<std::string> rows = {"|Cat\xe9gorie|Professionnel|Administration",
                                           "ou|Livr\xe9 le|jj012027|31122027", "et|R\xe9gion|Est|"};
    EXPECT_EQ(rows, CritRows(w)) << "the region by its text in the application's list";

    // Each criterion shown again in the controls of its kind.
    HWND list = Item(w, IDC_CRITLIST);
    for (long row : {0L, 1L}) {
        ListSelectOnlyRow(list, row, 0);
        LISTREQ_ROW key{LREQ_KEYUP, row};
        SendMessageA(w, GXM_COMMAND, IDC_CRITLIST, reinterpret_cast<LPARAM>(&key));
        if (row == 0) {
            EXPECT_EQ(1, PopGetCur(Item(w, IDC_SEARCHFROMLIST)));
            EXPECT_EQ(2, PopGetCur(Item(w, IDC_SEARCHTOLIST)));
        } else {
            EXPECT_EQ("jj012027", Text(w, IDC_SEARCHFROMDATE));
            EXPECT_EQ("31122027", Text(w, IDC_SEARCHTODATE));
            EXPECT_TRUE(Visible(w, IDC_SEARCHTOLONG));
        }
    }

    // Saved, then read into a new window: the same rows.
    static std::string path;
    path = Folder + "\\bornes.sch";
    search::SetFileChooser([](SAVEDLG* save, OPENDLG*) {
        lstrcpynA(save->path, path.c_str(), kFileDlgPath);
        return 1;
    });
    gxtest::GxCommand(w, IDC_SEARCHSAVE, BBN_CLICKED);
    search::SetFileChooser(nullptr);
    WinClose(w);
    ASSERT_EQ(1, SearchOpenFromFile(kKinds, path.c_str()));
    w = WinFindById(IDD_SEARCH);
    ASSERT_TRUE(w);
    EXPECT_EQ(rows, CritRows(w));
    DeleteFileA(path.c_str());
}

TEST_F(SearchFields, DateBoundsLeftOnlyWhenEachIsADateOrHasDateLettersAndTheyAreInOrder)
{
    HWND w = SearchOpenDialog(kKinds, kKindsScreen, false, nullptr);
    ASSERT_TRUE(w);
    struct Case {
        long row;
        const char* from;
        const char* to;
        bool left;
    } cases[] = {
        {kRowCreated, "010126", "311226", true},
        {kRowCreated, "311226", "010126", false},
        {kRowCreated, "jj0126", "010126", true}, // letters: not compared
        {kRowCreated, "0101", "", false},        // too short
        {kRowDelivered, "3112202", "", false},
        {kRowDelivered, "31122026", "01012027", true},
        {kRowDelivered, "01012027", "31122026", false},
        {kRowDelivered, "", "", true},
    };
    for (const Case& c : cases) {
        Choose(w, c.row, CRITOP_BETWEEN);
        SetWindowTextA(Item(w, IDC_SEARCHFROMDATE), c.from);
        SetWindowTextA(Item(w, IDC_SEARCHTODATE), c.to);
        if (!c.left) boxes.Expect("Date incorrecte", IDOK);
        EXPECT_EQ(c.left ? 0 : 1, Validate(w, IDC_SEARCHTODATE)) << c.from << " " << c.to;
    }
}

TEST_F(SearchFields, CalendarsOpenOnTheDateOfTheirEditWithTodayForItsLetters)
{
    HWND w = SearchOpenDialog(kKinds, kKindsScreen, false, nullptr);
    ASSERT_TRUE(w);
    LONGDATE today = LDateToday(nullptr, nullptr);
    const LONGDATE offered = LDateMake(2, 2, 2002); // what the calendar would show
    struct Case {
        long row;
        int16_t pop, edit;
        const char* text;
        LONGDATE proposed;
    } cases[] = {
        {kRowCreated, IDC_SEARCHFROMPACKED, IDC_SEARCHFROMDATE, "150326", LDateMake(15, 3, 2026)},
        {kRowCreated, IDC_SEARCHTOPACKED, IDC_SEARCHTODATE, "jj0127", LDateMake(LDateDay(today), 1, 2027)},
        {kRowCreated, IDC_SEARCHFROMPACKED, IDC_SEARCHFROMDATE, "", offered},
        {kRowDelivered, IDC_SEARCHTOLONG, IDC_SEARCHTODATE, "jjmm2031",
         LDateMake(LDateDay(today), LDateMonth(today), 2031)},
        {kRowDelivered, IDC_SEARCHFROMLONG, IDC_SEARCHFROMDATE, "0101", offered}, // half typed
    };
    for (const Case& c : cases) {
        Choose(w, c.row, CRITOP_BETWEEN);
        SetWindowTextA(Item(w, c.edit), c.text);
        CALNOTE note{CAL_PROPOSE, offered};
        SendMessageA(w, GXM_COMMAND, static_cast<WPARAM>(c.pop), reinterpret_cast<LPARAM>(&note));
        EXPECT_EQ(c.proposed, note.date) << c.text;
    }

    // The calendar itself: Enter takes the day offered, written in the edit.
    Choose(w, kRowCreated, CRITOP_BETWEEN);
    SetWindowTextA(Item(w, IDC_SEARCHFROMDATE), "jj0127");
    HWND pop = Item(w, IDC_SEARCHFROMPACKED);
    PostMessageA(pop, WM_KEYDOWN, VK_RETURN, 0);
    ASSERT_EQ(0, PopDrop(pop));
    char expected[16];
    EXPECT_EQ(DateToText(DateMake(LDateDay(today), 1, 2027), expected), Text(w, IDC_SEARCHFROMDATE));

    // F4 in a long date opens the long calendar, not the packed one before it.
    Choose(w, kRowDelivered, CRITOP_BETWEEN);
    SetWindowTextA(Item(w, IDC_SEARCHTODATE), "jj012031");
    PostMessageA(Item(w, IDC_SEARCHTOLONG), WM_KEYDOWN, VK_RETURN, 0);
    SendMessageA(Item(w, IDC_SEARCHTODATE), WM_KEYDOWN, VK_F4, 0);
    EXPECT_EQ(LDateToText(LDateMake(LDateDay(today), 1, 2031), expected), Text(w, IDC_SEARCHTODATE));
}

TEST_F(SearchFields, ResultsReadThroughTheSortChosenAmongTheFilesSorts)
{
    HWND w = SearchOpenDialog(kSfic, 9810, false, nullptr);
    ASSERT_TRUE(w);
    struct Case {
        std::vector<int16_t> commands;
        int16_t sort;
        std::vector<std::string> codes;
    } cases[] = {
        {{}, kSearchSortFirst, {"C02", "C05", "C06"}},
        {{kSearchSortFirst + 1}, kSearchSortFirst + 1, {"C05", "C02", "C06"}},
        // The file has two sorts: a third is not taken.
        {{kSearchSortFirst + 1, kSearchSortFirst + 2}, kSearchSortFirst + 1, {"C05", "C02", "C06"}},
    };
    for (const Case& c : cases) {
        // A file made current starts on its first sort.
        SendMessageA(w, GXM_SEARCHFILELIST, 0, 0);
        LISTREQ_ROW open{LREQ_ACTIVATE, 0};
        SendMessageA(w, GXM_COMMAND, IDC_SEARCHLIST, reinterpret_cast<LPARAM>(&open));
        Choose(w, 1, CRITOP_BEGINS); // Nom
        SetWindowTextA(Item(w, IDC_SEARCHFROM), "A");
        for (int16_t command : c.commands) gxtest::GxCommand(w, command, 0);
        gxtest::GxCommand(w, IDC_SEARCHVIEW, BBN_CLICKED);
        HWND results = WinFindById(IDD_SEARCHRESULTS);
        ASSERT_TRUE(results);
        SEARCHRESULTPARAMS p{};
        WinGetData(results, &p);
        EXPECT_EQ(c.sort, p.sortCommand);
        LISTDESC desc{};
        ListGetDesc(DlgGetItem(results, IDC_RESULTLIST), &desc);
        EXPECT_EQ(p.resultIndexes[c.sort - kSearchSortFirst], desc.index);
        EXPECT_EQ(c.codes, Codes(ResultRows(p.resultFile, desc.index)));
        WinClose(results);
        gxtest::Pump(20);
    }
}

TEST_F(SearchFields, ActivationSetsTheListCommandsByTheModeAndTheSelection)
{
    // Added, opened, changed, removed, 154, 155.
    HWND w = SearchOpenDialog(kSfic, 0, false, nullptr);
    ASSERT_TRUE(w);
    Activate(w);
    EXPECT_EQ("010000", Commands()) << "the file list with a row selected: opened";

    LISTREQ_ROW open{LREQ_ACTIVATE, 0};
    SendMessageA(w, GXM_COMMAND, IDC_SEARCHLIST, reinterpret_cast<LPARAM>(&open));
    Activate(w);
    EXPECT_EQ("000000", Commands()) << "one criterion";

    Choose(w, 1, CRITOP_BEGINS);
    SetWindowTextA(Item(w, IDC_SEARCHFROM), "A");
    gxtest::GxCommand(w, IDC_SEARCHMORE, 0);
    for (WORD id : {IDM_LISTADD, IDM_LISTREMOVE}) CmdEnable(id, FALSE);
    Activate(w);
    EXPECT_EQ("100000", Commands()) << "several criteria, no row selected";

    // Another window takes the commands; back on the search window with a
    // criterion selected, adding and removing come back.
    ListSelectOnlyRow(Item(w, IDC_CRITLIST), 0, 0);
    gxtest::GxCommand(w, IDC_SEARCHVIEW, BBN_CLICKED);
    HWND results = WinFindById(IDD_SEARCHRESULTS);
    ASSERT_TRUE(results);
    EXPECT_EQ(3, ListGetRowCount(DlgGetItem(results, IDC_RESULTLIST)))
        << "the criteria stored, not the empty controls of a further one";
    EXPECT_FALSE(CmdIsEnabled(IDM_LISTADD));
    WinClose(results);
    gxtest::Pump(20);
    ASSERT_EQ(w, WinGetDeskActive());
    EXPECT_EQ("100100", Commands());
}

TEST_F(SearchFields, ContextMenuOfTheListsGreysWhatTheFieldListCannotDo)
{
    HWND w = SearchOpenDialog(kSfic, 9810, false, nullptr);
    ASSERT_TRUE(w);
    Choose(w, 1, CRITOP_BEGINS);
    SetWindowTextA(Item(w, IDC_SEARCHFROM), "A");
    gxtest::GxCommand(w, IDC_SEARCHMORE, 0);
    ListSelectOnlyRow(Item(w, IDC_CRITLIST), 0, 0);
    Activate(w);

    using V = std::vector<std::string>;
    const std::string open = "&Ouvrir l'\xe9l\xe9ment (grey)",
                      remove = "&Supprimer les \xe9l\xe9ments s\xe9lectionn\xe9s",
                      all = "S\xe9&lectionner tout", add = "&Ajouter un nouvel \xe9l\xe9ment";
    // No palette shows the list commands here, so the menu greys them on
    // both lists; "select all" is the window's own to grey.
    ContextMenuOn(w, IDC_CRITLIST);
    ASSERT_GE(menu.size(), 4u);
    EXPECT_EQ((V{open, remove + " (grey)", all, add + " (grey)"}), V(menu.begin(), menu.begin() + 4));
    ContextMenuOn(w, IDC_SEARCHLIST);
    ASSERT_GE(menu.size(), 4u);
    EXPECT_EQ((V{open, remove + " (grey)", all + " (grey)", add + " (grey)"}),
              V(menu.begin(), menu.begin() + 4));
    ContextMenuOn(w, IDC_SEARCHOP);
    EXPECT_EQ(V{}, menu) << "no menu over other controls";
}

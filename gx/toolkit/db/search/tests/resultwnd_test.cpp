// The results windows over a result of every client: marks, the buttons
// that follow them, the replacement preview, the result file's end.
#include "gxtest/shot.h"
#include "gxtk/ids.h"
#include "gxtk/window/dlgctrl.h"
#include "gxtk/window/wincreate.h"
#include "gxtk/window/winstate.h"
#include "search_fixture.h"

using namespace searchtest;

class Results : public SearchTest {
protected:
    void SetUp() override
    {
        SearchTest::SetUp();
        SearchRegisterWindows();
        Criteria({});
        ASSERT_EQ(0, SearchBuildResultFile(&state, &file, indexes));
        HdlArrayGet(state.files, 0, &entry);
    }
    HWND Open(bool replace = false, const char* replaced = "", const char* replacement = "")
    {
        int16_t id = replace ? IDD_REPLACERESULTS : IDD_SEARCHRESULTS;
        EXPECT_EQ(1, SearchOpenResults(replace, SEARCH_REPLACE_PART, SEARCHKIND_TYPED, kName, replaced,
                                       replacement, file, indexes, kSearchSortFirst, state.fields,
                                       state.criteria, &entry));
        gxtest::Pump(20);
        return WinFindById(id);
    }
    static HWND List(HWND w) { return DlgGetItem(w, IDC_RESULTLIST); }
    static bool Enabled(HWND w, int16_t id) { return IsWindowEnabled(DlgGetItem(w, id)) != FALSE; }
    std::vector<int16_t> Marks()
    {
        std::vector<int16_t> out;
        for (const Row& r : ResultRows(file, indexes[0])) out.push_back(r.mark);
        return out;
    }
    void Select(HWND w, std::initializer_list<long> rows)
    {
        ListClearSelection(List(w), TRUE);
        for (long r : rows) ListSelectRow(List(w), r, 0, TRUE, TRUE);
    }
    void Pointer(HWND w) { gxtest::GxCommand(w, IDC_RESULTMARK, BBN_CLICKED); }

    int16_t file = -1;
    int16_t indexes[11] = {};
    SEARCHFILE entry{};
};

TEST_F(Results, PointerInvertsTheMarksOfTheSelectedRows)
{
    HWND w = Open();
    ASSERT_TRUE(w);
    char caption[256] = {};
    GetWindowTextA(w, caption, sizeof caption);
    EXPECT_STREQ("Rechercher : Clients", caption);
    EXPECT_EQ(6, ListGetRowCount(List(w)));
    EXPECT_EQ((std::vector<int16_t>{1, 1, 1, 1, 1, 1}), Marks()) << "every row found starts marked";
    EXPECT_TRUE(Enabled(w, IDC_RESULTPRINT)) << "the file has a list print model";

    Select(w, {1, 3});
    Pointer(w);
    EXPECT_EQ((std::vector<int16_t>{1, 0, 1, 0, 1, 1}), Marks());
    Select(w, {0, 1});
    Pointer(w);
    EXPECT_EQ((std::vector<int16_t>{0, 1, 1, 0, 1, 1}), Marks());
    EXPECT_TRUE(Enabled(w, IDC_RESULTPRINT));
    gxtest::Shot(w, "searchresults");

    // No mark left: nothing to print.
    Select(w, {1, 2, 4, 5});
    Pointer(w);
    EXPECT_EQ((std::vector<int16_t>{0, 0, 0, 0, 0, 0}), Marks());
    EXPECT_FALSE(Enabled(w, IDC_RESULTPRINT));
    Select(w, {2});
    Pointer(w);
    EXPECT_TRUE(Enabled(w, IDC_RESULTPRINT));
}

TEST_F(Results, WithoutPrintModelNothingIsPrinted)
{
    entry.listModel = 0;
    HWND w = Open();
    ASSERT_TRUE(w);
    EXPECT_FALSE(Enabled(w, IDC_RESULTPRINT));
    gxtest::GxCommand(w, IDM_SELECTALL, 0);
    EXPECT_TRUE(Enabled(w, IDC_RESULTMARK));
    Pointer(w);
    Pointer(w);
    EXPECT_FALSE(Enabled(w, IDC_RESULTPRINT));
}

TEST_F(Results, ClosingDeletesTheResultFile)
{
    HWND w = Open();
    ASSERT_TRUE(w);
    WinClose(w);
    gxtest::Pump(20);
    EXPECT_FALSE(IsWindow(w));
    EXPECT_NE(0, VX_DisposeFile(Base, file)) << "already deleted";
}

TEST_F(Results, ANewSearchClosesTheOpenResults)
{
    HWND first = Open();
    ASSERT_TRUE(first);
    int16_t firstFile = file;
    ASSERT_EQ(0, SearchBuildResultFile(&state, &file, indexes));
    HWND second = Open();
    ASSERT_TRUE(second);
    EXPECT_FALSE(IsWindow(first));
    EXPECT_NE(0, VX_DisposeFile(Base, firstFile));
}

TEST_F(Results, PreviewReplacesInTheMarkedRows)
{
    HWND w = Open(true, "AB*", "CD*");
    ASSERT_TRUE(w);
    char caption[256] = {};
    GetWindowTextA(w, caption, sizeof caption);
    EXPECT_STREQ("Remplacer : Clients", caption);
    EXPECT_TRUE(Enabled(w, IDC_RESULTRUN));
    Select(w, {5});
    Pointer(w); // ABC stays
    gxtest::GxCommand(w, IDC_RESULTRUN, BBN_CLICKED);
    EXPECT_STREQ("CD", Client("C02").name);
    EXPECT_STREQ("ABC", Client("C06").name);
    EXPECT_EQ((std::vector<int16_t>{0, 0, 0, 0, 0, 0}), Marks());
    EXPECT_FALSE(Enabled(w, IDC_RESULTRUN));
    EXPECT_FALSE(Enabled(w, IDC_RESULTPRINT));
}

// What other screens read of the results window while rows are dragged.
TEST_F(Results, DraggedRowsGiveTheirSourceOnlyDuringTheDrag)
{
    auto expectNone = [](const char* what) {
        EXPECT_EQ(0, SearchIsOpen()) << what;
        EXPECT_EQ(0, SearchGetFile()) << what;
        EXPECT_EQ(0, SearchGetBase()) << what;
        EXPECT_EQ(0u, SearchGetDraggedRecordPos()) << what;
    };
    expectNone("no results window");
    HWND preview = Open(true, "A", "Z");
    ASSERT_TRUE(preview);
    expectNone("only the replacement preview");
    WinClose(preview); // and its result file with it
    ASSERT_EQ(0, SearchBuildResultFile(&state, &file, indexes));

    entry.dragAllowed = 1;
    HWND w = Open();
    ASSERT_TRUE(w);
    EXPECT_EQ(kClients, SearchGetFile());
    EXPECT_EQ(Base, SearchGetBase());
    Select(w, {2});
    EXPECT_EQ(0, SearchIsOpen()) << "no drag yet";
    EXPECT_EQ(0u, SearchGetDraggedRecordPos());
    int16_t start[16] = {LREQ_DRAGSTART};
    SendMessageA(w, GXM_COMMAND, IDC_RESULTLIST, reinterpret_cast<LPARAM>(start));
    EXPECT_NE(0, SearchIsOpen());
    EXPECT_EQ(ResultRows(file, indexes[0])[2].pos, SearchGetDraggedRecordPos());
    int16_t end[16] = {LREQ_DRAGEND};
    SendMessageA(w, GXM_COMMAND, IDC_RESULTLIST, reinterpret_cast<LPARAM>(end));
    EXPECT_EQ(0u, SearchGetDraggedRecordPos()) << "dropped after the drag ended";
}

TEST_F(Results, SelectionIndexHoldsTheMarkedRowsOfTheMatchingWindow)
{
    int16_t index = -1;
    EXPECT_EQ(-1, SearchMakeSelectionIndex(Base, kClients, &index)) << "no results window";
    HWND w = Open();
    ASSERT_TRUE(w);
    Select(w, {1, 3});
    Pointer(w);
    EXPECT_EQ(-1, SearchMakeSelectionIndex(Base, kClients + 1, &index)) << "another file, nothing shown";
    ASSERT_EQ(0, SearchMakeSelectionIndex(Base, kClients, &index));
    std::vector<std::string> codes;
    CLIENT c{};
    for (short rc = VX_Acces(Base, VXACC_FIRST, index, &c); rc == 0 && !VX_GetFI(Base, kClients);
         rc = VX_Acces(Base, VXACC_NEXT, index, &c))
        codes.push_back(c.code);
    EXPECT_EQ((std::vector<std::string>{"C01", "C03", "C05", "C06"}), codes);
    EXPECT_EQ(0, VX_DisposeIndex(Base, index));
}

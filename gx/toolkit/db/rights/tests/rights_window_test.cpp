// Window IDD_PROTRIGHTS over the base of set 9300: the levels and their
// images, the toggles by kind, what a save writes (and refuses), the
// deletion of levels and the access mode asked of the main window.
#include <string>
#include <utility>
#include <vector>

#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include "gxtest/shot.h"
#include "gxtk/controls/btnbmp.h"
#include "gxtk/controls/pop.h"
#include "gxtk/db/rights/rightswindow.h"
#include "gxtk/ids.h"
#include "gxtk/window/dlgctrl.h"
#include "gxtk/window/winstate.h"
#include "rights_fixture.h"

using namespace rightstest;

namespace {

using Rights = std::vector<std::pair<int, int>>;

// Images of the tree.
enum { HEADING = 0, ALLOWED = 1, FORBIDDEN = 2, ALL = 3, NOWRITE = 4, NOREAD = 5, NODELETE = 6 };

class RightsWindow : public RightsTest {
protected:
    void SetUp() override
    {
        RightsTest::SetUp();
        Requests.clear();
        Answer = 0;
        frameProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(frame, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(MainWindowProc)));
    }
    void TearDown() override
    {
        SetWindowLongPtrA(frame, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(frameProc));
        RightsTest::TearDown();
    }
    // The main window records the access modes asked of it.
    static LRESULT CALLBACK MainWindowProc(HWND h, UINT msg, WPARAM wp, LPARAM lp)
    {
        if (msg == GXM_SHARINGMODE && wp == GXM_SHARINGMODE) {
            Requests.push_back(*reinterpret_cast<const SHARINGMODEREQUEST*>(lp));
            return Answer;
        }
        return CallWindowProcA(frameProc, h, msg, wp, lp);
    }

    HWND Open(BOOL fixedMode = FALSE)
    {
        return ProtOpenWindow(nullptr, kProtec, Base, kUserFile, kRightsFile, kUserIndex, kRightsIndex,
                              fixedMode);
    }
    static HWND Tree(HWND w) { return DlgGetItem(w, IDC_PROTTREE); }
    static HWND Levels(HWND w) { return DlgGetItem(w, IDC_PROTLEVELS); }
    static HTREEITEM Find(HWND tree, HTREEITEM from, uint16_t command)
    {
        for (HTREEITEM i = from; i; i = TreeView_GetNextSibling(tree, i)) {
            TVITEMA it{};
            it.mask = TVIF_PARAM | TVIF_HANDLE;
            it.hItem = i;
            TreeView_GetItem(tree, &it);
            if (static_cast<uint16_t>(it.lParam) == command) return i;
            if (HTREEITEM found = Find(tree, TreeView_GetChild(tree, i), command)) return found;
        }
        return nullptr;
    }
    static HTREEITEM Item(HWND w, uint16_t command)
    {
        return Find(Tree(w), TreeView_GetRoot(Tree(w)), command);
    }
    static int Image(HWND w, uint16_t command)
    {
        TVITEMA it{};
        it.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_HANDLE;
        it.hItem = Item(w, command);
        if (!it.hItem || !TreeView_GetItem(Tree(w), &it)) return -1;
        EXPECT_EQ(it.iImage, it.iSelectedImage);
        return it.iImage;
    }
    static void Select(HWND w, uint16_t command)
    {
        ASSERT_TRUE(Item(w, command)) << command;
        TreeView_SelectItem(Tree(w), Item(w, command));
        gxtest::Pump();
    }
    static void Toggle(HWND w, uint16_t command, int16_t button)
    {
        Select(w, command);
        if (button)
            gxtest::GxCommand(w, button, BBN_CLICKED);
        else
            ProtWinToggle(w, 0);
    }
    static void ShowRow(HWND w, long row)
    {
        ListSelectOnlyRow(Levels(w), row, 0);
        ProtWinShowLevel(w);
    }
    // A field's text as typed there.
    static void Edit(HWND w, int16_t id, const char* text)
    {
        gxtest::SetText(w, id, text);
        DlgSetModified(w, id, 1);
    }
    static void Add(HWND w) { gxtest::GxCommand(w, IDM_LISTADD, 0); }

    static inline std::vector<SHARINGMODEREQUEST> Requests;
    static inline LRESULT Answer = 0;
    static inline WNDPROC frameProc = nullptr;
};

} // namespace

TEST_F(RightsWindow, OpensOncePerResourceAndShowsEachLevelsRights)
{
    AddUser(kAdmin);
    AddUser("Alain", "Ab1");
    AddRight("Alain", kOpen, PROT_NOREAD);
    AddRight("Alain", kDelete, PROT_NOWRITE);
    AddRight("Alain", kTwo, PROT_NODELETE);
    AddRight("Alain", kNew, PROT_ALL);
    HWND w = Open();
    ASSERT_TRUE(w);
    EXPECT_EQ(w, Open()) << "the window of that resource is activated";
    EXPECT_EQ(0, PopGetCur(DlgGetItem(w, IDC_PROTACCESS))) << "a local base is single-user";
    EXPECT_TRUE(IsWindowEnabled(DlgGetItem(w, IDC_PROTACCESS)));
    EXPECT_EQ(2, ListGetRowCount(Levels(w)));
    EXPECT_EQ(kProtecEntries, static_cast<int>(TreeView_GetCount(Tree(w))));

    EXPECT_EQ(kAdmin, gxtest::Text(w, IDC_PROTNAME)) << "row 0 first";
    std::vector<int> defaults{Image(w, kFileTitle), Image(w, kNew), Image(w, kOpen), Image(w, kOne),
                              Image(w, kLocked)};
    EXPECT_EQ((std::vector<int>{HEADING, ALL, ALLOWED, ALLOWED, ALL}), defaults);

    ShowRow(w, 1);
    EXPECT_EQ("Alain", gxtest::Text(w, IDC_PROTNAME));
    EXPECT_EQ("Ab1", gxtest::Text(w, IDC_PROTPASSWORD));
    EXPECT_EQ("Ab1", gxtest::Text(w, IDC_PROTCONFIRM));
    EXPECT_TRUE(GetWindowLongA(DlgGetItem(w, IDC_PROTPASSWORD), GWL_STYLE) & ES_PASSWORD);
    EXPECT_TRUE(GetWindowLongA(DlgGetItem(w, IDC_PROTCONFIRM), GWL_STYLE) & ES_PASSWORD);
    std::vector<int> shown{Image(w, kOpen), Image(w, kDelete), Image(w, kTwo), Image(w, kNew)};
    EXPECT_EQ((std::vector<int>{FORBIDDEN, NOWRITE, NODELETE, ALL}), shown);

    // The buttons follow the kind of the selected command.
    struct Case {
        uint16_t command;
        bool noWrite, noRead, noDelete;
    };
    for (const Case& c : {Case{kOpen, false, true, false}, Case{kNew, true, true, true},
                          Case{kFileTitle, false, false, false}}) {
        SCOPED_TRACE(c.command);
        Select(w, c.command);
        EXPECT_EQ(c.noWrite, IsWindowEnabled(DlgGetItem(w, IDC_PROTNOWRITE)) != 0);
        EXPECT_EQ(c.noRead, IsWindowEnabled(DlgGetItem(w, IDC_PROTNOREAD)) != 0);
        EXPECT_EQ(c.noDelete, IsWindowEnabled(DlgGetItem(w, IDC_PROTNODELETE)) != 0);
    }
    for (HTREEITEM i = TreeView_GetRoot(Tree(w)); i; i = TreeView_GetNextSibling(Tree(w), i))
        TreeView_Expand(Tree(w), i, TVE_EXPAND);
    TreeView_Expand(Tree(w), TreeView_GetParent(Tree(w), Item(w, kTwo)), TVE_EXPAND);
    Select(w, kDelete);
    gxtest::Shot(w, "rights");
}

TEST_F(RightsWindow, TogglesFollowTheKindOfTheCommand)
{
    AddUser(kAdmin);
    HWND w = Open();
    ASSERT_TRUE(w);
    struct Case {
        uint16_t command;
        int16_t button; // 0: the space key and the double click
        int image;      // after the toggle
    };
    const Case cases[] = {
        {kOpen, IDC_PROTNOREAD, FORBIDDEN},
        {kOpen, 0, ALLOWED},
        {kOpen, IDC_PROTNOWRITE, ALLOWED},
        {kOpen, IDC_PROTNODELETE, ALLOWED},
        {kNew, IDC_PROTNOWRITE, NOWRITE},
        {kNew, IDC_PROTNOWRITE, ALL},
        {kNew, IDC_PROTNODELETE, NODELETE},
        {kNew, IDC_PROTNOREAD, NOREAD},
        {kNew, 0, ALL},
        {kFileTitle, 0, HEADING},
        {kFileTitle, IDC_PROTNOREAD, HEADING},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.command << " button " << c.button);
        Toggle(w, c.command, c.button);
        EXPECT_EQ(c.image, Image(w, c.command));
    }
    EXPECT_TRUE(DlgIsModified(w, 0)) << "a toggle marks the window modified";

    // The space key in the tree, and a double click on the selected label;
    // neither on an item with children.
    Select(w, kTwo);
    gxtest::Type(w, IDC_PROTTREE, " ");
    EXPECT_EQ(NOREAD, Image(w, kTwo));
    ASSERT_EQ(Item(w, kLocked), TreeView_GetParent(Tree(w), Item(w, kTwo)));
    Select(w, kLocked);
    gxtest::Key(VK_SPACE);
    EXPECT_EQ(ALL, Image(w, kLocked)) << "the space key leaves an item with children";
    Toggle(w, kLocked, IDC_PROTNOREAD);
    EXPECT_EQ(NOREAD, Image(w, kLocked)) << "the buttons do not";
    Select(w, kTwo);
    RECT label{};
    ASSERT_TRUE(TreeView_GetItemRect(Tree(w), Item(w, kTwo), &label, TRUE));
    gxtest::MouseClickAt(Tree(w), (label.left + label.right) / 2, (label.top + label.bottom) / 2);
    gxtest::MouseClickAt(Tree(w), (label.left + label.right) / 2, (label.top + label.bottom) / 2);
    EXPECT_EQ(ALL, Image(w, kTwo));
}

TEST_F(RightsWindow, SavingANewNameCreatesTheUserAndOnlyItsRestrictedRights)
{
    AddUser(kAdmin);
    HWND w = Open();
    ASSERT_TRUE(w);
    gxtest::SetText(w, IDC_PROTNAME, "");
    gxtest::Type(w, IDC_PROTNAME, "Claire");
    EXPECT_TRUE(DlgIsModified(w, IDC_PROTNAME)) << "typing marks the field";
    Edit(w, IDC_PROTPASSWORD, "12");
    Edit(w, IDC_PROTCONFIRM, "12");
    Toggle(w, kOpen, IDC_PROTNOREAD);
    Toggle(w, kDelete, IDC_PROTNODELETE);
    Toggle(w, kNew, IDC_PROTNOWRITE);
    Toggle(w, kNew, IDC_PROTNOWRITE); // back to all rights
    Add(w);
    std::string password;
    ASSERT_TRUE(User("Claire", &password));
    EXPECT_EQ("12", password);
    EXPECT_EQ((Rights{{kOpen, PROT_NOREAD}, {kDelete, PROT_NODELETE}}), StoredRights("Claire"));
    EXPECT_EQ(2, ListGetRowCount(Levels(w)));
    EXPECT_FALSE(DlgIsModified(w, 0));

    // Nothing modified: nothing written.
    Add(w);
    EXPECT_EQ(2, Count(kRightsFile, kRightsIndex));
}

TEST_F(RightsWindow, TheFieldsTakeTheirLengths)
{
    AddUser(kAdmin);
    HWND w = Open();
    ASSERT_TRUE(w);
    struct Case {
        int16_t id;
        const char* typed;
        const char* kept;
    };
    for (const Case& c :
         {Case{IDC_PROTPASSWORD, "12345", "1234"}, Case{IDC_PROTCONFIRM, "abcde", "abcd"},
          Case{IDC_PROTNAME, "Une personne au nom bien trop long", "Une personne au nom bien trop l"}}) {
        SCOPED_TRACE(c.id);
        gxtest::SetText(w, c.id, "");
        gxtest::Type(w, c.id, c.typed);
        EXPECT_EQ(c.kept, gxtest::Text(w, c.id));
    }
}

TEST_F(RightsWindow, APasswordNeedsItsConfirmation)
{
    AddUser(kAdmin);
    HWND w = Open();
    ASSERT_TRUE(w);
    struct Case {
        const char* confirm;
        const char* message;
    };
    for (const Case& c : {Case{"", "La saisie de la confirmation du mot de passe\xA0"
                                   "est obligatoire !"},
                          Case{"13", "La confirmation du mot de passe\xA0n'est pas valide !"}}) {
        SCOPED_TRACE(c.message);
        boxes.Expect(c.message, IDOK);
        Edit(w, IDC_PROTNAME, "Claire");
        Edit(w, IDC_PROTPASSWORD, "12");
        Edit(w, IDC_PROTCONFIRM, c.confirm);
        Add(w);
        EXPECT_FALSE(User("Claire"));
        EXPECT_EQ(IDC_PROTCONFIRM, DlgGetFocusId(w)) << "the confirmation is selected";
        EXPECT_TRUE(DlgIsModified(w, 0)) << "the fields stay as they were";
    }
    // The window refuses to close while its level cannot be saved.
    boxes.Expect("n'est pas valide", IDOK);
    SendMessageA(w, WM_CLOSE, 0, 0);
    gxtest::Pump(50);
    EXPECT_TRUE(IsWindow(w));
    Edit(w, IDC_PROTCONFIRM, "12");
    SendMessageA(w, WM_CLOSE, 0, 0);
    gxtest::Pump(50);
    EXPECT_FALSE(IsWindow(w)) << "saved, then closed";
    EXPECT_TRUE(User("Claire"));
}

TEST_F(RightsWindow, TheAdministratorKeepsEveryRightAndItsUser)
{
    AddUser(kAdmin);
    AddUser("Alain");
    HWND w = Open();
    ASSERT_TRUE(w);
    ASSERT_EQ(kAdmin, gxtest::Text(w, IDC_PROTNAME));
    Toggle(w, kOpen, IDC_PROTNOREAD);
    Toggle(w, kNew, IDC_PROTNOWRITE);
    boxes.Expect("L'administrateur n'est pas prot\xE9geable\xA0!", IDOK); // once for both
    Add(w);
    EXPECT_EQ(ALLOWED, Image(w, kOpen));
    EXPECT_EQ(ALL, Image(w, kNew));
    EXPECT_TRUE(StoredRights(kAdmin).empty());
    EXPECT_EQ(0, Count(kRightsFile, kRightsIndex));

    boxes.Expect("L'administrateur n'est pas supprimable\xA0!", IDOK);
    ListSelectOnlyRow(Levels(w), 0, 0);
    gxtest::GxCommand(w, IDM_LISTREMOVE, 0);
    EXPECT_TRUE(User(kAdmin));
    EXPECT_EQ(2, ListGetRowCount(Levels(w)));
}

TEST_F(RightsWindow, ARightTakenBackIsRewrittenAsZero)
{
    AddUser(kAdmin);
    AddUser("Alain", "Ab1");
    AddRight("Alain", kOpen, PROT_NOREAD);
    AddRight("Alain", kDelete, PROT_NOWRITE);
    HWND w = Open();
    ASSERT_TRUE(w);
    ShowRow(w, 1);
    Toggle(w, kOpen, IDC_PROTNOREAD);
    Edit(w, IDC_PROTPASSWORD, "Xy");
    Edit(w, IDC_PROTCONFIRM, "Xy");
    // Enter saves from the fields only.
    SetFocus(Tree(w));
    gxtest::GxCommand(w, IDOK, 0);
    EXPECT_EQ((Rights{{kOpen, PROT_NOREAD}, {kDelete, PROT_NOWRITE}}), StoredRights("Alain"));
    SetFocus(DlgGetItem(w, IDC_PROTPASSWORD));
    gxtest::GxCommand(w, IDOK, 0);
    EXPECT_EQ((Rights{{kOpen, PROT_ALL}, {kDelete, PROT_NOWRITE}}), StoredRights("Alain"));
    std::string password;
    ASSERT_TRUE(User("Alain", &password));
    EXPECT_EQ("Xy", password);
    EXPECT_EQ(2, ListGetRowCount(Levels(w)));
}

TEST_F(RightsWindow, DeletingLevelsRemovesTheirRightsTheirUsersAndTheirRows)
{
    AddUser(kAdmin);
    AddUser("Alain");
    AddUser("Berthe");
    AddUser("Claire");
    for (uint16_t c : {kNew, kOpen, kDelete}) AddRight("Alain", c, PROT_NOREAD);
    AddRight("Berthe", kOpen, PROT_NOWRITE);
    AddRight("Claire", kOpen, PROT_NODELETE);
    HWND w = Open();
    ASSERT_TRUE(w);
    ListSelectOnlyRow(Levels(w), 1, 0);
    ListSelectRow(Levels(w), 2, 0, TRUE, TRUE);
    gxtest::GxCommand(w, IDM_LISTREMOVE, 0);
    EXPECT_FALSE(User("Alain"));
    EXPECT_FALSE(User("Berthe"));
    EXPECT_TRUE(StoredRights("Alain").empty());
    EXPECT_TRUE(StoredRights("Berthe").empty());
    EXPECT_EQ((Rights{{kOpen, PROT_NODELETE}}), StoredRights("Claire"));
    EXPECT_EQ(2, ListGetRowCount(Levels(w)));
    EXPECT_EQ(2, Count(kUserFile, kUserIndex));
}

TEST_F(RightsWindow, TheAccessModeIsAskedOfTheMainWindow)
{
    AddUser(kAdmin);
    HWND w = Open();
    ASSERT_TRUE(w);
    HWND access = DlgGetItem(w, IDC_PROTACCESS);
    auto choose = [&](WPARAM key) {
        PostMessageA(access, WM_KEYDOWN, key, 0);
        PostMessageA(access, WM_KEYDOWN, VK_RETURN, 0);
        EXPECT_EQ(0, PopDrop(access));
    };
    ASSERT_EQ(0, PopGetCur(access));
    choose(VK_END);
    ASSERT_EQ(1u, Requests.size());
    EXPECT_EQ(Base, Requests[0].base);
    EXPECT_EQ(0, Requests[0].mode) << "multi-user is shared";
    EXPECT_EQ(1, PopGetCur(access));
    choose(VK_END);
    EXPECT_EQ(1u, Requests.size()) << "the same item asks nothing";

    // A refusal of the main window keeps the mode; a level that cannot be
    // saved stops the change before it is asked.
    Answer = 1;
    choose(VK_HOME);
    ASSERT_EQ(2u, Requests.size());
    EXPECT_EQ(1, Requests[1].mode) << "single-user is exclusive";
    EXPECT_EQ(1, PopGetCur(access));
    Answer = 0;
    Edit(w, IDC_PROTPASSWORD, "1");
    boxes.Expect("est obligatoire", IDOK);
    choose(VK_HOME);
    EXPECT_EQ(2u, Requests.size());
    EXPECT_EQ(1, PopGetCur(access));
}

TEST_F(RightsWindow, AFixedModeDisablesTheAccessChoice)
{
    AddUser(kAdmin);
    HWND w = Open(TRUE);
    ASSERT_TRUE(w);
    EXPECT_FALSE(IsWindowEnabled(DlgGetItem(w, IDC_PROTACCESS)));
    EXPECT_TRUE(Requests.empty());
}

TEST_F(RightsWindow, AMissingResourceOpensNothing)
{
    boxes.Expect("Espace m\xE9moire insuffisant", IDOK);
    EXPECT_EQ(nullptr,
              ProtOpenWindow(nullptr, 9319, Base, kUserFile, kRightsFile, kUserIndex, kRightsIndex, FALSE));
    EXPECT_EQ(nullptr, WinFindById(IDD_PROTRIGHTS));
}

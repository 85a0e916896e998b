// The customise dialog on the main frame with two palettes: the tool bars
// page applied or cancelled, and the keyboard page's shortcuts.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <windows.h>

#include "commands/customize_internal.h"
#include "gxtest/gui.h"
#include "gxtest/modalsteps.h"
#include "gxtest/shot.h"
#include "gxtest/toolkit_fixture.h"
#include "gxtk/bars/palette.h"
#include "gxtk/commands/cmdstate.h"
#include "gxtk/commands/customize.h"
#include "gxtk/commands/menumodel.h"
#include "gxtk/controls/tabctrl.h"
#include "gxtk/ids.h"
#include "gxtk/list/list.h"
#include "gxtk/settings/settings.h"
#include "gxtk/text/textcheck.h"
#include "gxtk/window/wincreate.h"
#include "gxtk/window/winstate.h"

namespace {

constexpr short kTable = 9560;
constexpr int16_t kStandard = 9560, kTools = 9561;
constexpr WORD kNew = 2001, kOpen = 2002;
constexpr int16_t kScreen = 9562;

// The screen's answer to GXM_QUERYCLOSE.
LRESULT Refusal = 0;
LRESULT CALLBACK RefusingProc(HWND, UINT msg, WPARAM, LPARAM)
{
    return msg == GXM_QUERYCLOSE ? Refusal : 0;
}

class Customize : public ToolkitTest {
protected:
    void SetUp() override
    {
        ToolkitTest::SetUp();
        ASSERT_EQ(0, CmdLoad(nullptr, kTable));
        PaletteLoad("Software\\GxTests\\CustomizeNone");
        standard = PaletteCreate(kStandard);
        tools = PaletteCreate(kTools);
        ASSERT_TRUE(standard && tools);
        for (HWND p : {standard, tools}) {
            PaletteSetDefaultDocked(p);
            DockBarShow(p, TRUE);
        }
        savedTips = GetShowTooltips();
        savedKeys = GetShowShortcutKeys();
        SetShowTooltips(TRUE);
        SetShowShortcutKeys(FALSE);
    }
    void TearDown() override
    {
        for (HWND p : {standard, tools})
            if (p && IsWindow(p)) DestroyWindow(p);
        PaletteLoad("Software\\GxTests\\CustomizeNone");
        SetShowTooltips(savedTips);
        SetShowShortcutKeys(savedKeys);
        CmdFreeAll();
        ToolkitTest::TearDown();
    }
    int Run(std::vector<gxtest::ModalSteps::Step> steps)
    {
        gxtest::ModalSteps modal("Personnaliser");
        int result = 0;
        modal.Run(std::move(steps), [&] { result = CustomizeDialogRun(TRUE, &large, &tips, &keys); });
        return result;
    }
    // A row selected with the mouse, as the list reports it.
    static void Select(HWND dlg, int16_t list, long row)
    {
        ListSelectOnlyRow(GetDlgItem(dlg, list), row, 0);
        LISTREQ_ROW note{LREQ_KEYUP, 0};
        SendMessageA(dlg, GXM_COMMAND, static_cast<WPARAM>(list), reinterpret_cast<LPARAM>(&note));
    }
    static std::string Title(HWND p)
    {
        char text[256] = "";
        GetWindowTextA(p, text, sizeof text);
        return text;
    }
    // The tool bars page: the first palette renamed and hidden, tooltips off.
    static bool EditFirstRow(HWND dlg)
    {
        Select(dlg, IDC_CUSTBARS, 0);
        EXPECT_EQ("Standard", gxtest::Text(dlg, IDC_CUSTNAME));
        EXPECT_EQ("M&asquer", gxtest::Text(dlg, IDC_CUSTHIDE));
        gxtest::SetText(dlg, IDC_CUSTNAME, "Principale");
        gxtest::GxCommand(dlg, IDC_CUSTMODIFY, BN_CLICKED);
        gxtest::GxCommand(dlg, IDC_CUSTHIDE, BN_CLICKED);
        EXPECT_EQ("&Afficher", gxtest::Text(dlg, IDC_CUSTHIDE));
        CheckDlgButton(dlg, IDC_CUSTTIPS, BST_UNCHECKED);
        gxtest::GxCommand(dlg, IDC_CUSTTIPS, BN_CLICKED);
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dlg, IDC_CUSTTIPKEYS)));
        return true;
    }
    static bool ToKeyboardPage(HWND dlg)
    {
        TabSelectPage(GetDlgItem(dlg, IDC_CUSTOMIZETABS), IDC_KEYBOARDPAGE);
        gxtest::GxCommand(dlg, IDC_KEYBOARDPAGE, 0);
        return GetDlgItem(dlg, IDC_KEYLIST) != nullptr;
    }
    static std::string KeyText(WORD key, WORD flags)
    {
        char text[256] = "";
        KeyShortcutText(text, key, flags);
        return text;
    }
    HWND standard = nullptr, tools = nullptr;
    int16_t large = 0, tips = 1, keys = 0;
    BOOL savedTips = TRUE, savedKeys = TRUE;
};

} // namespace

TEST_F(Customize, CancelKeepsTitlesVisibilityAndOptions)
{
    int result = Run({
        [&](HWND dlg) {
            EXPECT_FALSE(gxtest::Shot(dlg, "toolbars-page").empty());
            return EditFirstRow(dlg);
        },
        [&](HWND dlg) {
            gxtest::GxCommand(dlg, IDCANCEL, BN_CLICKED);
            return true;
        },
    });
    EXPECT_EQ(IDCANCEL, result);
    EXPECT_EQ("Standard", Title(standard));
    EXPECT_TRUE(PaletteIsVisible(standard));
    EXPECT_TRUE(GetShowTooltips());
    EXPECT_EQ(1, tips);
}

TEST_F(Customize, NothingOpensWhileTheActiveWindowRefusesToClose)
{
    ASSERT_EQ(0, WinRegisterProc(kScreen, RefusingProc));
    ASSERT_TRUE(WinOpen(kScreen, kScreen, 0, 0, FALSE));
    Refusal = 1;
    EXPECT_EQ(-1, CustomizeDialogRun(TRUE, nullptr, nullptr, nullptr));
    EXPECT_EQ(nullptr, FindWindowA("GxDialog", "Personnaliser"));
    Refusal = 0;
}

TEST_F(Customize, OkAppliesTheRowsAndTheOptions)
{
    boxes.Expect("Le changement de bouton sera pris en compte", IDOK);
    int result = Run({
        [&](HWND dlg) { return EditFirstRow(dlg); },
        [&](HWND dlg) {
            CheckDlgButton(dlg, IDC_CUSTLARGE, BST_CHECKED);
            gxtest::GxCommand(dlg, IDOK, BN_CLICKED);
            return true;
        },
    });
    EXPECT_EQ(IDOK, result);
    EXPECT_EQ("Principale", Title(standard));
    EXPECT_FALSE(PaletteIsVisible(standard));
    EXPECT_TRUE(PaletteIsVisible(tools));
    EXPECT_FALSE(GetShowTooltips());
    EXPECT_EQ(0, tips);
    EXPECT_EQ(1, large);
}

TEST_F(Customize, AShortcutInUseIsRefused)
{
    ASSERT_EQ(0, CmdSetShortcut(kNew, 'N', kKeyCtrl));
    boxes.Expect("Ce raccourci est d\xe9j\xe0 attribu\xe9 !", IDOK);
    int result = Run({
        ToKeyboardPage,
        [&](HWND dlg) {
            EXPECT_FALSE(gxtest::Shot(dlg, "keyboard-page").empty());
            Select(dlg, IDC_KEYLIST, 0);
            EXPECT_EQ(KeyText('N', kKeyCtrl), gxtest::Text(dlg, IDC_KEYEDIT));
            Select(dlg, IDC_KEYLIST, 1);
            EXPECT_EQ("", gxtest::Text(dlg, IDC_KEYEDIT));
            SetFocus(GetDlgItem(dlg, IDC_KEYEDIT));
            gxtest::Key(VK_CONTROL);
            EXPECT_EQ("", gxtest::Text(dlg, IDC_KEYEDIT)) << "Ctrl alone has no text";
            gxtest::Key('N', true);
            EXPECT_EQ(KeyText('N', kKeyCtrl), gxtest::Text(dlg, IDC_KEYEDIT));
            return true;
        },
        [&](HWND dlg) {
            gxtest::GxCommand(dlg, IDC_KEYASSIGN, BN_CLICKED); // refused: the box
            return true;
        },
        [&](HWND dlg) {
            SetFocus(GetDlgItem(dlg, IDC_KEYEDIT));
            gxtest::Key(VK_F5, true);
            EXPECT_EQ(KeyText(VK_F5, kKeyCtrl), gxtest::Text(dlg, IDC_KEYEDIT));
            gxtest::GxCommand(dlg, IDC_KEYASSIGN, BN_CLICKED);
            // The first command loses its shortcut.
            Select(dlg, IDC_KEYLIST, 0);
            gxtest::GxCommand(dlg, IDC_KEYDELETE, BN_CLICKED);
            EXPECT_EQ("", gxtest::Text(dlg, IDC_KEYEDIT));
            gxtest::GxCommand(dlg, IDOK, BN_CLICKED);
            return true;
        },
    });
    EXPECT_EQ(IDOK, result);
    short key = 0, modifiers = 0;
    CmdGetShortcut(kOpen, &key, &modifiers);
    EXPECT_EQ(VK_F5, key);
    EXPECT_EQ(kKeyCtrl, modifiers);
    CmdGetShortcut(kNew, &key, &modifiers);
    EXPECT_EQ(-1, key) << "deleted and applied";
}

TEST_F(Customize, CancelOnTheKeyboardPageKeepsTheShortcuts)
{
    ASSERT_EQ(0, CmdSetShortcut(kNew, 'N', kKeyCtrl));
    int result = Run({
        ToKeyboardPage,
        [&](HWND dlg) {
            Select(dlg, IDC_KEYLIST, 0);
            gxtest::GxCommand(dlg, IDC_KEYDELETE, BN_CLICKED);
            gxtest::GxCommand(dlg, IDCANCEL, BN_CLICKED);
            return true;
        },
    });
    EXPECT_EQ(IDCANCEL, result);
    short key = 0, modifiers = 0;
    CmdGetShortcut(kNew, &key, &modifiers);
    EXPECT_EQ('N', key);
}

namespace {

MENUMODELITEM Item(int16_t id, int32_t kind, const char* text = "", MENUMODEL sub = nullptr)
{
    MENUMODELITEM m{};
    m.id = id;
    m.kind = kind;
    lstrcpynA(m.text, text, sizeof m.text);
    m.sub = sub;
    return m;
}

MENUMODEL Model(const std::vector<MENUMODELITEM>& items)
{
    MENUMODEL m = MenuModelNew();
    for (const MENUMODELITEM& i : items) HdlArrayAppend(&m, &i);
    return m;
}

MENUMODEL Repeat(int count, const MENUMODELITEM& item)
{
    return Model(std::vector<MENUMODELITEM>(static_cast<size_t>(count), item));
}

// The menus page over a personalised model of the test's.
class MenuPage : public Customize {
protected:
    void SetUp() override
    {
        Customize::SetUp();
        ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr))); // the tree's drop target
        ASSERT_EQ(0, MenuPersoInit());
    }
    void TearDown() override
    {
        SetMenu(frame, nullptr);
        MenuPersoDone();
        OleUninitialize();
        Customize::TearDown();
    }
    void Use(MENUMODEL model)
    {
        MenuSetPersoModel(model);
        MenuModelFree(model);
    }
    static bool ToMenusPage(HWND dlg)
    {
        TabSelectPage(GetDlgItem(dlg, IDC_CUSTOMIZETABS), IDC_MENUSPAGE);
        gxtest::GxCommand(dlg, IDC_MENUSPAGE, 0);
        return GetDlgItem(dlg, IDC_MENUSTREE) != nullptr;
    }
    static HWND TreeOf(HWND dlg) { return GetDlgItem(dlg, IDC_MENUSTREE); }
    // The item at a path of child indexes from the top.
    static HTREEITEM At(HWND dlg, std::vector<int> path)
    {
        HWND tree = TreeOf(dlg);
        HTREEITEM item = nullptr;
        for (int index : path) {
            item = item ? TreeView_GetChild(tree, item) : TreeView_GetRoot(tree);
            for (int k = 0; k < index && item; ++k) item = TreeView_GetNextSibling(tree, item);
        }
        return item;
    }
    static int Children(HWND dlg, HTREEITEM parent)
    {
        HWND tree = TreeOf(dlg);
        int n = 0;
        for (HTREEITEM c = parent ? TreeView_GetChild(tree, parent) : TreeView_GetRoot(tree); c;
             c = TreeView_GetNextSibling(tree, c))
            ++n;
        return n;
    }
    static void Choose(HWND dlg, std::vector<int> path)
    {
        HTREEITEM item = At(dlg, std::move(path));
        TreeView_SelectItem(TreeOf(dlg), item);
        NMTREEVIEWA nm{};
        nm.hdr.hwndFrom = TreeOf(dlg);
        nm.hdr.idFrom = IDC_MENUSTREE;
        nm.hdr.code = TVN_SELCHANGEDA;
        nm.action = TVC_BYMOUSE;
        nm.itemNew.hItem = item;
        SendMessageA(dlg, WM_NOTIFY, IDC_MENUSTREE, reinterpret_cast<LPARAM>(&nm));
    }
    int RunMenus(std::function<bool(HWND)> step)
    {
        return Run({ToMenusPage, step, [](HWND dlg) {
                        gxtest::GxCommand(dlg, IDCANCEL, BN_CLICKED);
                        return true;
                    }});
    }
};

} // namespace

TEST_F(MenuPage, AnEleventhMenuIsRefused)
{
    Use(Repeat(10, Item(IDM_NEWMENU, MENUITEM_POPUP, "Menu")));
    boxes.Expect("Le nombre maximal (10) de menus est atteint !", IDOK);
    RunMenus([&](HWND dlg) {
        EXPECT_FALSE(gxtest::Shot(dlg, "menus-page").empty());
        Choose(dlg, {0});
        gxtest::GxCommand(dlg, IDC_MENUSNEWGROUP, BN_CLICKED);
        EXPECT_EQ(10, Children(dlg, nullptr));
        return true;
    });
}

TEST_F(MenuPage, AFiftyFirstItemIsRefused)
{
    Use(Model({Item(IDM_NEWMENU, MENUITEM_POPUP, "Fichier", Repeat(50, Item(0, MENUITEM_SEPARATOR)))}));
    boxes.Expect("Le nombre maximal (50) d'\xe9l\xe9ments pour un menu est atteint !", IDOK);
    boxes.Expect("Le nombre maximal (50) d'\xe9l\xe9ments pour un menu est atteint !", IDOK);
    RunMenus([&](HWND dlg) {
        Choose(dlg, {0, 3});
        ListSelectOnlyRow(GetDlgItem(dlg, IDC_MENUSCMDS), 0, 0); // the separator
        gxtest::GxCommand(dlg, IDC_MENUSADD, BN_CLICKED);
        gxtest::GxCommand(dlg, IDC_MENUSNEWGROUP, BN_CLICKED);
        EXPECT_EQ(50, Children(dlg, At(dlg, {0})));
        return true;
    });
}

TEST_F(MenuPage, AFourthLevelIsRefused)
{
    MENUMODEL third = Model({Item(2001, MENUITEM_COMMAND, "Nouveau")});
    MENUMODEL second = Model({Item(IDM_NEWMENU + 2, MENUITEM_POPUP, "Trois", third)});
    MENUMODEL first = Model({Item(IDM_NEWMENU + 1, MENUITEM_POPUP, "Deux", second)});
    Use(Model({Item(IDM_NEWMENU, MENUITEM_POPUP, "Un", first)}));
    boxes.Expect("Le nombre maximal (3) d'imbrications de menus hi\xe9rarchiques est atteint !", IDOK);
    RunMenus([&](HWND dlg) {
        Choose(dlg, {0, 0, 0, 0});
        gxtest::GxCommand(dlg, IDC_MENUSNEWGROUP, BN_CLICKED);
        EXPECT_EQ(1, Children(dlg, At(dlg, {0, 0, 0})));
        // A third level beside the third menu is allowed.
        Choose(dlg, {0, 0, 0});
        gxtest::GxCommand(dlg, IDC_MENUSNEWGROUP, BN_CLICKED);
        EXPECT_EQ(2, Children(dlg, At(dlg, {0, 0})));
        return true;
    });
}

TEST_F(MenuPage, ACommandAlreadyInTheMenusIsRefused)
{
    Use(Model(
        {Item(IDM_NEWMENU, MENUITEM_POPUP, "Fichier", Model({Item(2001, MENUITEM_COMMAND, "Nouveau")}))}));
    boxes.Expect("La commande Nouveau est d\xe9j\xe0 pr\xe9sente dans les menus !", IDOK);
    RunMenus([&](HWND dlg) {
        Choose(dlg, {0});
        Select(dlg, IDC_MENUSCMDS, 2); // the first command
        EXPECT_EQ("Nouveau", gxtest::Text(dlg, IDC_MENUSNAME));
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dlg, IDC_MENUSADD)));
        gxtest::GxCommand(dlg, IDC_MENUSADD, BN_CLICKED);
        EXPECT_EQ(1, Children(dlg, At(dlg, {0})));
        return true;
    });
}

TEST_F(MenuPage, OkSavesTheTreeAndAnEmptyMenuStays)
{
    Use(Model({Item(IDM_NEWMENU, MENUITEM_POPUP, "Fichier", Model({Item(0, MENUITEM_SEPARATOR)}))}));
    boxes.Expect("Votre menu est vide !", IDOK);
    int result = Run({
        ToMenusPage,
        [&](HWND dlg) {
            gxtest::GxCommand(dlg, IDOK, BN_CLICKED); // refused: the page stays
            return true;
        },
        [&](HWND dlg) {
            EXPECT_TRUE(IsWindowVisible(dlg));
            Choose(dlg, {0});
            Select(dlg, IDC_MENUSCMDS, 3); // the second command
            gxtest::GxCommand(dlg, IDC_MENUSADD, BN_CLICKED);
            EXPECT_EQ(2, Children(dlg, At(dlg, {0})));
            gxtest::GxCommand(dlg, IDOK, BN_CLICKED);
            return true;
        },
    });
    EXPECT_EQ(IDOK, result);
    MENUMODEL saved = MenuGetPersoModelCopy();
    ASSERT_EQ(1, HdlArrayCount(saved));
    MENUMODELITEM top{};
    HdlArrayGet(saved, 0, &top);
    ASSERT_EQ(2, HdlArrayCount(top.sub));
    MENUMODELITEM added{};
    HdlArrayGet(top.sub, 1, &added);
    EXPECT_EQ(2002, added.id);
    EXPECT_EQ(MENUITEM_COMMAND, added.kind);
    EXPECT_STREQ("Ouvrir", added.text);
    MenuModelFree(saved);
}

TEST_F(MenuPage, ItemsMovedByADrop)
{
    // 0 Fichier [Nouveau, separator, Sous [Ouvrir]], 1 Edition [Enregistrer],
    // 2 Imprimer, 3 Outils [Quitter (not to be moved)]
    auto model = [] {
        return Model({
            Item(IDM_NEWMENU, MENUITEM_POPUP, "Fichier",
                 Model({Item(2001, MENUITEM_COMMAND, "Nouveau"), Item(0, MENUITEM_SEPARATOR),
                        Item(IDM_NEWMENU + 1, MENUITEM_POPUP, "Sous",
                             Model({Item(2002, MENUITEM_COMMAND, "Ouvrir")}))})),
            Item(IDM_NEWMENU + 2, MENUITEM_POPUP, "Edition",
                 Model({Item(2003, MENUITEM_COMMAND, "Enregistrer")})),
            Item(2004, MENUITEM_COMMAND, "Imprimer"),
            Item(IDM_NEWMENU + 3, MENUITEM_POPUP, "Outils", Model({Item(2005, MENUITEM_COMMAND, "Quitter")})),
        });
    };
    struct CASE {
        const char* what;
        std::vector<int> from, onto;
        bool allowed;
        std::vector<int> landing; // where the moved item is found after the move
        const char* text;
    } cases[] = {
        {"a menu onto its own item", {0}, {0, 2, 0}, false, {0}, "Fichier"},
        {"a command onto a menu: last inside", {0, 0}, {1}, true, {1, 1}, "Nouveau"},
        {"a command onto a command: before it", {2}, {1, 0}, true, {1, 0}, "Imprimer"},
        {"a menu onto a top item: before it", {0, 2}, {2}, true, {2}, "Sous"},
        {"a locked command", {3, 0}, {1}, false, {3, 0}, "Quitter"},
    };
    for (const CASE& c : cases) {
        Use(model());
        RunMenus([&](HWND dlg) {
            HWND tree = TreeOf(dlg);
            HTREEITEM s = At(dlg, c.from), t = At(dlg, c.onto);
            EXPECT_EQ(c.allowed, custom::MenusMoveAllowed(tree, s, t)) << c.what;
            EXPECT_EQ(c.allowed ? 0 : 1, custom::MenusMove(tree, s, t)) << c.what;
            char text[256] = "";
            TVITEMA tv{};
            tv.mask = TVIF_TEXT | TVIF_HANDLE;
            tv.hItem = At(dlg, c.landing);
            tv.pszText = text;
            tv.cchTextMax = sizeof text;
            TreeView_GetItem(tree, &tv);
            EXPECT_STREQ(c.text, text) << c.what;
            if (c.allowed) {
                EXPECT_EQ(tv.hItem, TreeView_GetSelection(tree)) << c.what;
            }
            return true;
        });
    }
}

TEST_F(MenuPage, MovesBeyondTheLimitsAreRefused)
{
    // Three levels under "Un", two under "Autre"; ten menus at the top; a
    // menu of 50 items.
    MENUMODEL two =
        Model({Item(IDM_NEWMENU + 5, MENUITEM_POPUP, "Sous", Model({Item(0, MENUITEM_SEPARATOR)}))});
    MENUMODEL deep = Model({Item(IDM_NEWMENU + 1, MENUITEM_POPUP, "Deux",
                                 Model({Item(IDM_NEWMENU + 2, MENUITEM_POPUP, "Trois",
                                             Model({Item(2001, MENUITEM_COMMAND, "Nouveau")}))}))});
    std::vector<MENUMODELITEM> top{
        Item(IDM_NEWMENU, MENUITEM_POPUP, "Un", deep),
        Item(IDM_NEWMENU + 3, MENUITEM_POPUP, "Plein", Repeat(50, Item(0, MENUITEM_SEPARATOR))),
        Item(IDM_NEWMENU + 4, MENUITEM_POPUP, "Autre", two)};
    for (int k = 6; k < 13; ++k)
        top.push_back(Item(static_cast<int16_t>(IDM_NEWMENU + k), MENUITEM_POPUP, "Menu"));
    Use(Model(top));
    boxes.Expect("Le nombre maximal (3) d'imbrications", IDOK);
    boxes.Expect("Le nombre maximal (10) de menus est atteint !", IDOK);
    boxes.Expect("Le nombre maximal (50) d'\xe9l\xe9ments pour un menu est atteint !", IDOK);
    RunMenus([&](HWND dlg) {
        HWND tree = TreeOf(dlg);
        // "Deux" (two levels below it) onto the third level of "Autre".
        EXPECT_EQ(1730, custom::MenusMove(tree, At(dlg, {0, 0}), At(dlg, {2, 0, 0})));
        // "Trois" out to the top, beside ten menus.
        EXPECT_EQ(1729, custom::MenusMove(tree, At(dlg, {0, 0, 0}), At(dlg, {3})));
        // A command into the full menu.
        EXPECT_EQ(1728, custom::MenusMove(tree, At(dlg, {0, 0, 0, 0}), At(dlg, {1})));
        EXPECT_EQ(10, Children(dlg, nullptr));
        EXPECT_EQ(1, Children(dlg, At(dlg, {0, 0, 0})));
        return true;
    });
}

TEST_F(MenuPage, DropsOnTheTree)
{
    Use(Model({
        Item(IDM_NEWMENU, MENUITEM_POPUP, "Fichier",
             Model({Item(2001, MENUITEM_COMMAND, "Nouveau"),
                    Item(IDM_NEWMENU + 1, MENUITEM_POPUP, "Sous",
                         Model({Item(2002, MENUITEM_COMMAND, "Ouvrir")}))})),
        Item(IDM_NEWMENU + 2, MENUITEM_POPUP, "Edition",
             Model({Item(2003, MENUITEM_COMMAND, "Enregistrer")})),
    }));
    RunMenus([&](HWND dlg) {
        HWND tree = TreeOf(dlg);
        custom::CUSTOMIZEBLOCK* b = custom::Block(dlg);
        EXPECT_TRUE(b && b->dropTarget);
        if (!b || !b->dropTarget) return true;
        auto* target =
            static_cast<IDropTarget*>(static_cast<GXAUtil::CDROPTARGETTOOLBARMENU*>(b->dropTarget));
        TreeView_Expand(tree, At(dlg, {0}), TVE_EXPAND);
        TreeView_Expand(tree, At(dlg, {0, 1}), TVE_EXPAND);
        TreeView_Expand(tree, At(dlg, {1}), TVE_EXPAND);
        // The effects shown over the item and given by the drop.
        auto drag = [&](HWND from, HTREEITEM s, HTREEITEM t) {
            auto* data = new GXAUtil::CDATAOBJECTTOOLBARMENU;
            data->Init();
            data->SetItem(from, s);
            RECT r{};
            TreeView_GetItemRect(tree, t, &r, TRUE);
            POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
            ClientToScreen(tree, &p);
            POINTL at{p.x, p.y};
            DWORD over = DROPEFFECT_MOVE, dropped = DROPEFFECT_MOVE;
            target->DragEnter(data, 0, at, &over);
            over = DROPEFFECT_MOVE;
            target->DragOver(0, at, &over);
            target->Drop(data, 0, at, &dropped);
            data->Release();
            return std::make_pair(over, dropped);
        };
        auto none = std::make_pair(DWORD(DROPEFFECT_NONE), DWORD(DROPEFFECT_NONE));
        EXPECT_EQ(none, drag(tree, At(dlg, {0}), At(dlg, {0, 1, 0}))) << "a menu onto its own item";
        EXPECT_EQ(none, drag(GetDlgItem(dlg, IDC_MENUSCMDS), At(dlg, {0, 0}), At(dlg, {1})))
            << "an item of another window";
        EXPECT_EQ(2, Children(dlg, At(dlg, {0})));
        auto move = std::make_pair(DWORD(DROPEFFECT_MOVE), DWORD(DROPEFFECT_MOVE));
        EXPECT_EQ(move, drag(tree, At(dlg, {0, 0}), At(dlg, {1}))) << "a command onto a menu";
        EXPECT_EQ(1, Children(dlg, At(dlg, {0})));
        EXPECT_EQ(2, Children(dlg, At(dlg, {1})));
        EXPECT_EQ(nullptr, TreeView_GetDropHilight(tree));
        EXPECT_FALSE(gxtest::Shot(dlg, "menus-tree").empty());
        return true;
    });
}

namespace {

// The open dialog of the menus page, answered without a window.
std::string ChosenFile;
int ChooseFile(OPENDLG* request)
{
    if (ChosenFile.empty()) return 2;
    lstrcpynA(request->path, ChosenFile.c_str(), sizeof request->path);
    return 1;
}

} // namespace

TEST_F(MenuPage, AnExternalCommandKeepsItsPath)
{
    Use(Model(
        {Item(IDM_NEWMENU, MENUITEM_POPUP, "Outils", Model({Item(2001, MENUITEM_COMMAND, "Nouveau")}))}));
    custom::SetFileChooser(ChooseFile);
    boxes.Expect("Confirmez-vous la suppression", IDYES);
    int result = Run({
        ToMenusPage,
        [&](HWND dlg) {
            Choose(dlg, {0});
            Select(dlg, IDC_MENUSCMDS, 1); // the external command's row
            ChosenFile.clear();
            gxtest::GxCommand(dlg, IDC_MENUSADD, BN_CLICKED);
            EXPECT_EQ(1, Children(dlg, At(dlg, {0}))) << "a cancelled choice adds nothing";
            ChosenFile = "C:\\outils\\calcul.exe";
            gxtest::GxCommand(dlg, IDC_MENUSADD, BN_CLICKED);
            EXPECT_EQ(2, Children(dlg, At(dlg, {0})));
            EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dlg, IDC_MENUSPATH)));
            EXPECT_NE(std::string::npos, gxtest::Text(dlg, IDC_MENUSDESCRIPTION).find("calcul"));
            // A second one, deleted again.
            Choose(dlg, {0});
            Select(dlg, IDC_MENUSCMDS, 1);
            ChosenFile = "C:\\outils\\autre.exe";
            gxtest::GxCommand(dlg, IDC_MENUSADD, BN_CLICKED);
            Choose(dlg, {0, 2});
            gxtest::GxCommand(dlg, IDC_MENUSDELETE, BN_CLICKED);
            EXPECT_EQ(2, Children(dlg, At(dlg, {0})));
            gxtest::GxCommand(dlg, IDOK, BN_CLICKED);
            return true;
        },
    });
    custom::SetFileChooser(nullptr);
    EXPECT_EQ(IDOK, result);
    MENUMODEL saved = MenuGetPersoModelCopy();
    MENUMODELITEM top{}, external{};
    HdlArrayGet(saved, 0, &top);
    ASSERT_EQ(2, HdlArrayCount(top.sub));
    HdlArrayGet(top.sub, 1, &external);
    EXPECT_EQ(MENUITEM_FILE, external.kind);
    EXPECT_EQ(IDM_FILESHORTCUT, external.id) << "the first free external id";
    EXPECT_STREQ("C:\\outils\\calcul.exe", external.path);
    MenuModelFree(saved);
}

TEST_F(MenuPage, ResetGivesTheStandardMenusAndForgetsPaths)
{
    HMENU bar = CreateMenu(), file = CreatePopupMenu();
    AppendMenuA(file, MF_STRING, 2001, "&Nouveau");
    AppendMenuA(file, MF_STRING, 2002, "&Ouvrir");
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&Fichier");
    SetMenu(frame, bar);
    ASSERT_EQ(0, MenuPersoStart());
    Use(Model(
        {Item(IDM_NEWMENU, MENUITEM_POPUP, "Perso", Model({Item(2003, MENUITEM_COMMAND, "Enregistrer")}))}));
    custom::SetFileChooser(ChooseFile);
    ChosenFile = "C:\\outils\\calcul.exe";
    boxes.Expect("Confirmez-vous la r\xe9initialisation de tous les menus ?", IDYES);
    int result = Run({
        ToMenusPage,
        [&](HWND dlg) {
            Choose(dlg, {0});
            Select(dlg, IDC_MENUSCMDS, 1);
            gxtest::GxCommand(dlg, IDC_MENUSADD, BN_CLICKED);
            EXPECT_EQ(2, Children(dlg, At(dlg, {0})));
            gxtest::GxCommand(dlg, IDC_MENUSRESET, BN_CLICKED);
            EXPECT_EQ(1, Children(dlg, nullptr));
            EXPECT_EQ(2, Children(dlg, At(dlg, {0})));
            EXPECT_EQ(0, HdlArrayCount(custom::Block(dlg)->externals)) << "the paths are forgotten";
            gxtest::GxCommand(dlg, IDOK, BN_CLICKED);
            return true;
        },
    });
    custom::SetFileChooser(nullptr);
    EXPECT_EQ(IDOK, result);
    MENUMODEL saved = MenuGetPersoModelCopy(), standard = MenuGetStdModelCopy();
    EXPECT_FALSE(MenuModelDiffers(saved, standard));
    MenuModelFree(saved);
    MenuModelFree(standard);
}

TEST_F(Customize, APalettesCustomisationEndsTheDialog)
{
    // The common controls' own dialog, closed by the watcher.
    boxes.Expect("", IDCANCEL, "#32770");
    int result = Run({
        [&](HWND dlg) {
            Select(dlg, IDC_CUSTBARS, 1);
            gxtest::GxCommand(dlg, IDC_CUSTTOOLBAR, BN_CLICKED);
            return true;
        },
    });
    EXPECT_EQ(IDC_CUSTTOOLBAR, result);
    EXPECT_TRUE(PaletteIsVisible(tools));
    PALETTEINFO e{};
    ASSERT_GE(PaletteFind(tools, &e), 0);
    EXPECT_EQ(4, SendMessageA(e.toolbar, TB_BUTTONCOUNT, 0, 0)) << "the bar as it was";
}

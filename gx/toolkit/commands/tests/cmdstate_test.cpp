// The command-state table on a main window with a menu bar: loading,
// locking, shortcuts and accelerators, titles greyed with their commands,
// and context menus.
#include <cstring>
#include <string>
#include <vector>

#include <windows.h>

#include <gtest/gtest.h>

#include "gxcore/errcodes.h"
#include "gxtk/base/ressearch.h"
#include "gxtk/commands/cmdstate.h"
#include "gxtk/commands/menu.h"
#include "gxtk/ids.h"
#include "gxtk/text/textcheck.h"
#include "gxtk/toolkit.h"
#include "mainwindow_fixture.h"

namespace {

constexpr short kTable = 9500;
constexpr short kEmptyTable = 9501;
constexpr WORD kMenu = 9500;
constexpr WORD kNew = 1001, kOpen = 1002, kDelete = 1003, kFileTitle = 1000, kLocked = 1004, kQuit = 1005;

class Commands : public MainWindowTest {
protected:
    Commands() : MainWindowTest(kMenu) {}
    void SetUp() override
    {
        MainWindowTest::SetUp();
        if (HasFatalFailure()) return;
        AccelInstall(LoadAcceleratorsA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kMenu)));
        ASSERT_EQ(0, CmdLoad(nullptr, kTable));
    }
    void TearDown() override
    {
        CmdFreeAll();
        AccelInstall(nullptr);
        MainWindowTest::TearDown();
    }
    HMENU Bar() const { return GetMenu(m_window); }
    bool TitleGreyed(int position) const
    {
        return (GetMenuState(Bar(), static_cast<UINT>(position), MF_BYPOSITION) & MF_GRAYED) != 0;
    }
    static std::string Short(WORD id)
    {
        char text[kCmdTextSize] = "?";
        CmdGetShortText(id, text);
        return text;
    }
};

TEST_F(Commands, LoadTakesRecordsTextsAndBitmaps)
{
    EXPECT_EQ("Nouveau", Short(kNew));
    EXPECT_EQ("Quitter", Short(kQuit));
    char text[kCmdTextSize];
    ASSERT_EQ(0, CmdGetLongText(kDelete, text));
    EXPECT_STREQ("Supprime les \xE9l\xE9ments s\xE9lectionn\xE9s", text);

    LONG flags = 0;
    ASSERT_EQ(0, CmdGetFlags(kFileTitle, &flags));
    EXPECT_EQ(0x41, flags); // a heading is a menu command
    EXPECT_TRUE(CmdIsEnabled(kNew));
    short key = 0, modifiers = 1;
    ASSERT_EQ(0, CmdGetShortcut(kNew, &key, &modifiers));
    EXPECT_EQ(-1, key);
    EXPECT_EQ(0, modifiers);
    short image = 0;
    ASSERT_EQ(0, CmdGetOutlookImage(kQuit, &image));
    EXPECT_EQ(4, image);
    ASSERT_EQ(0, CmdGetSmallImage(kLocked, &image));
    EXPECT_EQ(3, image);

    short bitmap = 0;
    EXPECT_EQ(0, CmdGetLargeBitmapId(&bitmap));
    EXPECT_EQ(9460, bitmap);
    EXPECT_EQ(-1, CmdGetOutlookBitmapId(&bitmap));

    EXPECT_FALSE(CmdIsKnown(4242));
    EXPECT_EQ(GXCore::GXERR_SUBSCRIPT, CmdEnable(4242, TRUE));
    EXPECT_EQ(GXCore::GXERR_SUBSCRIPT, CmdGetShortText(4242, text));
    EXPECT_FALSE(CmdIsEnabled(4242));

    HDLARRAY custom = CmdListCustomShortcut();
    ASSERT_NE(nullptr, custom);
    ASSERT_EQ(1, HdlArrayCount(custom));
    WORD id = 0;
    HdlArrayGet(custom, 0, &id);
    EXPECT_EQ(kNew, id);
    HdlArrayFree(custom);
    HDLARRAY offer = CmdListMenuOffer();
    ASSERT_NE(nullptr, offer);
    EXPECT_EQ(5, HdlArrayCount(offer)); // all but Quitter
    HdlArrayFree(offer);
}

TEST_F(Commands, EmptyAndMissingTables)
{
    ASSERT_EQ(0, CmdLoad(nullptr, kEmptyTable));
    EXPECT_FALSE(CmdIsKnown(kNew));
    EXPECT_NE(0, CmdLoad(nullptr, 9519));
    EXPECT_EQ(GXCore::GXERR_SUBSCRIPT, CmdFind(kNew, nullptr)); // a failed load leaves no table
}

TEST_F(Commands, LockedCommandStaysDisabledInMenu)
{
    EXPECT_TRUE(MenuIsCommandEnabled(kLocked));
    ASSERT_EQ(0, CmdEnable(kLocked, FALSE));
    EXPECT_FALSE(MenuIsCommandEnabled(kLocked));
    EXPECT_FALSE(CmdIsEnabled(kLocked));
    EXPECT_EQ(0, CmdEnable(kLocked, TRUE));
    EXPECT_FALSE(MenuIsCommandEnabled(kLocked));
    EXPECT_FALSE(CmdIsEnabled(kLocked));

    // An unlocked one follows.
    ASSERT_EQ(0, CmdEnable(kOpen, FALSE));
    EXPECT_FALSE(MenuIsCommandEnabled(kOpen));
    ASSERT_EQ(0, CmdEnable(kOpen, TRUE));
    EXPECT_TRUE(MenuIsCommandEnabled(kOpen));
}

TEST_F(Commands, PopupTitleGreyedWithItsLastCommand)
{
    ASSERT_FALSE(TitleGreyed(1));
    ASSERT_EQ(0, CmdEnable(kQuit, FALSE)); // the only command of "Edition"
    EXPECT_TRUE(TitleGreyed(1));
    ASSERT_EQ(0, CmdEnable(kQuit, TRUE));
    EXPECT_FALSE(TitleGreyed(1));

    // "Fichier" only when all four are greyed.
    for (WORD id : {kNew, kOpen, kDelete}) {
        CmdEnable(id, FALSE);
        EXPECT_FALSE(TitleGreyed(0));
    }
    CmdEnable(kLocked, FALSE);
    EXPECT_TRUE(TitleGreyed(0));
    CmdEnable(kOpen, TRUE);
    EXPECT_FALSE(TitleGreyed(0));

    // A separator that is not greyed keeps "Outils" open. (Separators of
    // menu resources come greyed under Wine: this one is enabled first.)
    HMENU tools = GetSubMenu(Bar(), 2);
    MENUITEMINFOA info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STATE;
    info.fState = MFS_ENABLED;
    ASSERT_TRUE(SetMenuItemInfoA(tools, 1, TRUE, &info));
    MenuDisableCommand(1006);
    MenuDisableCommand(1007);
    EXPECT_FALSE(TitleGreyed(2));
    info.fState = MFS_GRAYED;
    SetMenuItemInfoA(tools, 1, TRUE, &info);
    MenuEnableCommand(1007);
    MenuDisableCommand(1007);
    EXPECT_TRUE(TitleGreyed(2));
    EXPECT_EQ(0, MenuGetParentId(4242));
}

TEST_F(Commands, ShortcutsFromTheMenuAndBackToAccelerators)
{
    CmdInitShortcuts(m_window);
    short key, modifiers;
    ASSERT_EQ(0, CmdGetShortcut(kNew, &key, &modifiers));
    EXPECT_EQ('N', key);
    EXPECT_EQ(kKeyCtrl, modifiers);
    ASSERT_EQ(0, CmdGetShortcut(kDelete, &key, &modifiers));
    EXPECT_EQ(VK_DELETE, key);
    EXPECT_EQ(static_cast<short>(kKeyExtended), modifiers); // a grey-block key
    char text[kCmdTextSize];
    CmdGetMenuText(kNew, text);
    EXPECT_STREQ("&Nouveau", text); // cut at the tab

    auto accelFor = [](HACCEL table, WORD id) {
        ACCEL entries[16];
        int n = CopyAcceleratorTableA(table, entries, 16);
        for (int i = 0; i < n; ++i)
            if (entries[i].cmd == id) return entries[i];
        return ACCEL{0, 0, 0};
    };
    HACCEL built = CmdBuildAccelerators();
    ASSERT_NE(nullptr, built);
    EXPECT_EQ(VK_DELETE, accelFor(built, kDelete).key);
    EXPECT_EQ(FVIRTKEY | FCONTROL, accelFor(built, kNew).fVirt);
    DestroyAcceleratorTable(built);

    // Delete without bit 15 is the keypad's decimal key.
    ASSERT_EQ(0, CmdSetShortcut(kDelete, VK_DELETE, 0));
    built = CmdBuildAccelerators();
    EXPECT_EQ(110, accelFor(built, kDelete).key);
    DestroyAcceleratorTable(built);

    // The standard shortcuts come back.
    CmdReadAccelerators();
    ASSERT_EQ(0, CmdGetShortcut(kDelete, &key, &modifiers));
    EXPECT_EQ(VK_DELETE, key);
    ASSERT_EQ(0, CmdGetShortcut(kOpen, &key, &modifiers));
    EXPECT_EQ(-1, key);

    // Tooltips carry the shortcut only when the user wants it and there is one.
    char expected[256], name[256];
    KeyShortcutText(name, 'N', kKeyCtrl);
    snprintf(expected, sizeof expected, "Nouveau (%s)", name);
    CmdGetTooltip(kNew, text);
    EXPECT_STREQ(expected, text);
    CmdGetTooltip(kOpen, text);
    EXPECT_STREQ("Ouvrir", text);
    SetShowShortcutKeys(FALSE);
    CmdGetTooltip(kNew, text);
    EXPECT_STREQ("Nouveau", text);
    SetShowShortcutKeys(TRUE);

    // Menu texts follow the shortcuts; none removes the tab part.
    CmdSetShortcut(kNew, -1, 0);
    CmdSetShortcut(kOpen, 'O', kKeyCtrl);
    MenuShowShortcuts();
    EXPECT_STREQ("&Nouveau", MenuGetItemText(kNew, text));
    KeyShortcutText(name, 'O', kKeyCtrl);
    EXPECT_EQ(std::string("&Ouvrir\t") + name, MenuGetItemText(kOpen, text));
}

TEST(Keypad, NavigationKeysMapToTheKeypad)
{
    const WORD keys[][2] = {{0x21, 105}, {0x22, 99},  {0x23, 97}, {0x24, 103}, {0x25, 100},
                            {0x26, 104}, {0x27, 102}, {0x28, 98}, {0x2D, 96},  {0x2E, 110}};
    for (const auto& k : keys) {
        WORD mapped = 0;
        EXPECT_TRUE(KeyToKeypad(k[0], &mapped));
        EXPECT_EQ(k[1], mapped);
    }
    WORD mapped = 0;
    EXPECT_FALSE(KeyToKeypad('A', &mapped));
    EXPECT_EQ('A', mapped);
}

TEST_F(Commands, RemoveTakesTheCommandOutOfMenuAndTable)
{
    ASSERT_EQ(0, CmdRemove(kOpen));
    EXPECT_FALSE(CmdIsKnown(kOpen));
    EXPECT_EQ(0u, MenuHasCommand(kOpen));
    EXPECT_EQ(GXCore::GXERR_SUBSCRIPT, CmdRemove(kOpen));
}

std::vector<std::string> Items(HMENU menu)
{
    std::vector<std::string> out;
    int n = GetMenuItemCount(menu);
    for (int i = 0; i < n; ++i) {
        char text[256] = "";
        GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        out.push_back(*text ? text : "-");
    }
    return out;
}

TEST_F(Commands, MenuCleanupDropsExtraSeparatorsAndEmptyPopups)
{
    HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, 1, "a");
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu, MF_STRING, 2, "b");
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    HMENU empty = CreatePopupMenu();
    AppendMenuA(empty, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(empty), "empty");
    MenuCleanup(menu);
    EXPECT_EQ((std::vector<std::string>{"a", "-", "b"}), Items(menu));
    DestroyMenu(menu);
}

TEST_F(Commands, ContextMenuFromItsResource)
{
    HMENU menu = MenuBuildContext(nullptr, 9510);
    ASSERT_NE(nullptr, menu);
    // No window-list pop: no window entries, and the separator left at the
    // end is taken out.
    EXPECT_EQ((std::vector<std::string>{"&Ouvrir l'\xE9l\xE9ment",
                                        "&Supprimer les \xE9l\xE9ments s\xE9lectionn\xE9s",
                                        "S\xE9&lectionner tout", "&Ajouter un nouvel \xE9l\xE9ment"}),
              Items(menu));
    EXPECT_EQ(static_cast<UINT>(IDM_LISTOPEN), GetMenuDefaultItem(menu, FALSE, GMDI_USEDISABLED));
    // Standard commands follow the tool bars: unknown ones are greyed.
    EXPECT_TRUE(GetMenuState(menu, IDM_LISTOPEN, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_FALSE(GetMenuState(menu, IDM_SELECTALL, MF_BYCOMMAND) & MF_GRAYED);
    MenuGreyItem(menu, IDM_SELECTALL);
    EXPECT_TRUE(GetMenuState(menu, IDM_SELECTALL, MF_BYCOMMAND) & MF_GRAYED);
    DestroyMenu(menu);

    // One tidy pass only: the top separator stays until the menu is tracked.
    menu = MenuBuildContext(nullptr, 9511);
    ASSERT_NE(nullptr, menu);
    EXPECT_EQ((std::vector<std::string>{"-", "Un", "-", "Deux", "-", "-"}), Items(menu));
    MenuCleanup(menu);
    EXPECT_EQ((std::vector<std::string>{"Un", "-", "Deux"}), Items(menu));
    DestroyMenu(menu);

    EXPECT_EQ(nullptr, MenuBuildContext(nullptr, 9519));
}

} // namespace

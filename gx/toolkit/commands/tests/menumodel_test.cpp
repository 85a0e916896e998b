// The standard and personalised menu models on a main window with menu
// 2000: start, the switch, and the registry form of the personalised menu.
#include <cstring>
#include <string>
#include <vector>

#include <windows.h>

#include <gtest/gtest.h>

#include "gxcore/errcodes.h"
#include "gxtest/userkey.h"
#include "gxtk/base/ressearch.h"
#include "gxtk/commands/cmdstate.h"
#include "gxtk/commands/menumodel.h"
#include "gxtk/ids.h"
#include "gxtk/settings/menustore.h"
#include "gxtk/toolkit.h"
#include "mainwindow_fixture.h"
#include "settings/settings_internal.h"

namespace {

constexpr short kTable = 9500;
constexpr WORD kMenu = 2000;
constexpr WORD kFileTitle = 1000, kNew = 1001, kDelete = 1003, kUnknown = 1006;
constexpr const char* kUserKey = "Software\\GxTests\\MenuModels";
const std::string kMenusKey = std::string(kUserKey) + "\\Personnalisation\\Menus";

bool KeyExists(const std::string& path)
{
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
}

HKEY CreateKey(const std::string& path)
{
    HKEY key = nullptr;
    RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    return key;
}

void SetDword(HKEY key, const char* name, DWORD value)
{
    RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
}

MENUMODELITEM Item(MENUMODEL model, long i)
{
    MENUMODELITEM item{};
    HdlArrayGet(model, i, &item);
    return item;
}

void SetText(MENUMODEL model, long i, const char* text)
{
    MENUMODELITEM item = Item(model, i);
    strcpy(item.text, text);
    HdlArraySet(model, i, &item);
}

std::string BarText(int position)
{
    char text[256] = "";
    GetMenuStringA(GetMenu(ModGetMainWindow()), static_cast<UINT>(position), text, sizeof text,
                   MF_BYPOSITION);
    return text;
}

class MenuModels : public MainWindowTest {
protected:
    MenuModels() : MainWindowTest(kMenu) {}
    void SetUp() override
    {
        MainWindowTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_EQ(0, CmdLoad(nullptr, kTable));
        CmdInitShortcuts(m_window);
        ASSERT_EQ(0, MenuPersoInit());
        gxtest::DeleteUserKey(kUserKey);
    }
    void TearDown() override
    {
        settings::FailPersoWriteAt(0);
        MenuPersoDone();
        CmdFreeAll();
        MainWindowTest::TearDown();
        gxtest::DeleteUserKey(kUserKey);
    }
};

TEST_F(MenuModels, StandardModelLeavesOutWhatTheTableDoesNotKnow)
{
    ASSERT_EQ(0, MenuPersoStart());
    MENUMODEL std = MenuGetStdModelCopy();
    ASSERT_NE(nullptr, std);
    ASSERT_EQ(3, HdlArrayCount(std));
    MENUMODELITEM file = Item(std, 0);
    EXPECT_EQ(MENUITEM_POPUP, file.kind);
    EXPECT_EQ(kFileTitle, file.id);
    EXPECT_STREQ("&Fichier", file.text);
    ASSERT_EQ(4, HdlArrayCount(file.sub));
    EXPECT_STREQ("&Nouveau", Item(file.sub, 0).text); // the shortcut part cut
    EXPECT_EQ(MENUITEM_SEPARATOR, Item(file.sub, 2).kind);
    EXPECT_EQ(1, HdlArrayCount(Item(std, 1).sub)); // the unknown command left out
    // No personalisation stored: the personalised model is the standard.
    MENUMODEL perso = MenuGetPersoModelCopy();
    EXPECT_FALSE(MenuModelDiffers(std, perso));
    EXPECT_FALSE(MenuPersoDiffers(perso));
    MenuModelFree(perso);
    MenuModelFree(std);
}

TEST_F(MenuModels, SwitchShowsOneModelOrTheOther)
{
    // The saved switch, off, passed at start: neither the bar nor an edited
    // model changes the screen.
    SettingsSetStoreMode(0);
    EXPECT_EQ(0, SettingsGetStoreMode());
    ASSERT_EQ(0, MenuPersoStart());
    MENUMODEL perso = MenuGetPersoModelCopy();
    SetText(perso, 0, "&Dossiers");
    ASSERT_EQ(0, MenuSetPersoModel(perso));
    MenuModelFree(perso);
    EXPECT_EQ("&Fichier", BarText(0));

    SettingsSetStoreMode(1);
    EXPECT_EQ("&Dossiers", BarText(0));
    EXPECT_EQ(CMD_IN_MENU, CmdHasFlag(kNew, CMD_IN_MENU));
    SettingsSetStoreMode(0);
    EXPECT_EQ("&Fichier", BarText(0));
    SettingsSetStoreMode(1);
    EXPECT_EQ("&Dossiers", BarText(0));
}

TEST_F(MenuModels, FileShortcutOnTheBarAndItsStatusText)
{
    ASSERT_EQ(0, MenuPersoStart());
    MENUMODEL perso = MenuGetPersoModelCopy();
    MENUMODELITEM file = Item(perso, 0);
    MENUMODELITEM shortcut{};
    shortcut.id = IDM_FILESHORTCUT;
    shortcut.kind = MENUITEM_FILE;
    strcpy(shortcut.text, "&Rapport");
    strcpy(shortcut.path, "C:\\Rapports\\rapport.txt");
    ASSERT_EQ(0, HdlArrayAppend(&file.sub, &shortcut));
    HdlArraySet(perso, 0, &file);
    ASSERT_EQ(0, MenuSetPersoModel(perso));
    MenuModelFree(perso);
    HMENU popup = GetSubMenu(GetMenu(m_window), 0);
    EXPECT_EQ(static_cast<UINT>(IDM_FILESHORTCUT), GetMenuItemID(popup, GetMenuItemCount(popup) - 1));
    EXPECT_TRUE(IsRecentFileCommand(IDM_FILESHORTCUTLAST));
    EXPECT_FALSE(IsRecentFileCommand(IDM_FILESHORTCUTLAST + 1));

    char text[kMenuTextSize];
    MenuShortcutStatusText(IDM_FILESHORTCUT, text);
    EXPECT_NE(nullptr, strstr(text, "rapport")) << text;
    EXPECT_EQ(0, strncmp(text,
                         "Ex\xE9"
                         "cute la commande ",
                         20))
        << text;
    MenuShortcutStatusText(IDM_FILESHORTCUT + 1, text);
    EXPECT_STREQ("", text);
    SettingsSetStoreMode(0);
    MenuShortcutStatusText(IDM_FILESHORTCUT, text);
    EXPECT_STREQ("", text); // personalisation off
}

TEST_F(MenuModels, StoredItemsReadBack)
{
    // Menu 1: a pop-up without "Style" whose sub-items are a command without
    // "Nom", an unknown command and a separator; Menu 2: an unknown
    // top-level command; Menu 4 without Menu 3 is not read.
    HKEY k = CreateKey(kMenusKey + "\\Menu 1");
    SetDword(k, "Id", kFileTitle);
    RegCloseKey(k);
    const struct {
        const char* key;
        DWORD id;
        DWORD style;
    } stored[] = {
        {"\\Menu 1\\Item 1", kNew, 0},    {"\\Menu 1\\Item 2", kUnknown, 0}, {"\\Menu 1\\Item 3", 0, 2},
        {"\\Menu 1\\Item 4", kDelete, 0}, {"\\Menu 2", kUnknown, 0},         {"\\Menu 4", kNew, 0},
    };
    for (const auto& s : stored) {
        k = CreateKey(kMenusKey + s.key);
        if (s.id) SetDword(k, "Id", s.id);
        SetDword(k, "Style", s.style);
        RegCloseKey(k);
    }
    // No screens stored: the load answers the missing key's code.
    EXPECT_EQ(GXCore::GXERR_PLATFORM - ERROR_FILE_NOT_FOUND, CustLoad(kUserKey));
    MENUMODEL perso = MenuGetPersoModelCopy();
    ASSERT_EQ(2, HdlArrayCount(perso));
    MENUMODELITEM file = Item(perso, 0);
    EXPECT_EQ(MENUITEM_POPUP, file.kind);
    EXPECT_STREQ("&Fichier", file.text); // the table's text
    ASSERT_EQ(3, HdlArrayCount(file.sub));
    EXPECT_STREQ("&Nouveau", Item(file.sub, 0).text);
    EXPECT_EQ(MENUITEM_SEPARATOR, Item(file.sub, 1).kind);
    EXPECT_EQ(kDelete, Item(file.sub, 2).id);
    EXPECT_EQ(kUnknown, Item(perso, 1).id);
    MenuModelFree(perso);

    // At start the unknown top-level command goes, and the model, which
    // differs from the standard, is on the bar.
    ASSERT_EQ(0, MenuPersoStart());
    perso = MenuGetPersoModelCopy();
    EXPECT_EQ(1, HdlArrayCount(perso));
    MenuModelFree(perso);
    HMENU bar = GetMenu(m_window);
    ASSERT_EQ(1, GetMenuItemCount(bar));
    HMENU sub = GetSubMenu(bar, 0);
    ASSERT_EQ(3, GetMenuItemCount(sub));
    EXPECT_EQ(kDelete, GetMenuItemID(sub, 2));
}

TEST_F(MenuModels, PersonalisedEqualToStandardLeavesNoMenusKey)
{
    ASSERT_EQ(0, MenuPersoStart());
    HKEY stale = CreateKey(kMenusKey + "\\Menu 1");
    SetDword(stale, "Style", 2);
    RegCloseKey(stale);
    ASSERT_EQ(0, CustSave(kUserKey));
    EXPECT_FALSE(KeyExists(kMenusKey));
    EXPECT_FALSE(KeyExists(std::string(kUserKey) + "\\Personnalisation~"));

    // Renamed, the title keeps its "Nom"; given back the table's text, the
    // next save stores none.
    MENUMODEL perso = MenuGetPersoModelCopy();
    SetText(perso, 0, "&Dossiers");
    MenuSetPersoModel(perso);
    ASSERT_EQ(0, CustSave(kUserKey));
    const std::string first = kMenusKey + "\\Menu 1";
    EXPECT_EQ(ERROR_SUCCESS, RegGetValueA(HKEY_CURRENT_USER, first.c_str(), "Nom", RRF_RT_REG_SZ, nullptr,
                                          nullptr, nullptr));
    SetText(perso, 0, "&Fichier");
    SetText(Item(perso, 1).sub, 0, "&Fin"); // still differs from the standard
    MenuSetPersoModel(perso);
    ASSERT_EQ(0, CustSave(kUserKey));
    EXPECT_TRUE(KeyExists(first));
    EXPECT_NE(ERROR_SUCCESS, RegGetValueA(HKEY_CURRENT_USER, first.c_str(), "Nom", RRF_RT_REG_SZ, nullptr,
                                          nullptr, nullptr));
    MenuModelFree(perso);
}

TEST_F(MenuModels, TenthTopLevelKeyReadsBackInPlace)
{
    ASSERT_EQ(0, MenuPersoStart());
    MENUMODEL model = MenuModelNew();
    for (int i = 0; i < 11; ++i) {
        MENUMODELITEM item{};
        item.kind = i == 9 ? MENUITEM_COMMAND : MENUITEM_SEPARATOR;
        item.id = static_cast<int16_t>(i == 9 ? kDelete : 0);
        if (i == 9) strcpy(item.text, "Dixieme");
        ASSERT_EQ(0, HdlArrayAppend(&model, &item));
    }
    ASSERT_EQ(0, MenuModelSave(kUserKey, model));
    EXPECT_TRUE(KeyExists(kMenusKey + "\\Menu 9"));
    EXPECT_TRUE(KeyExists(kMenusKey + "\\Menu10"));
    EXPECT_FALSE(KeyExists(kMenusKey + "\\Menu 10"));
    MENUMODEL back = MenuModelLoad(kUserKey);
    ASSERT_NE(nullptr, back);
    EXPECT_FALSE(MenuModelDiffers(model, back));
    EXPECT_STREQ("Dixieme", Item(back, 9).text);
    MenuModelFree(back);
    MenuModelFree(model);
}

TEST_F(MenuModels, FailedSaveKeepsTheStoredPersonalisation)
{
    ASSERT_EQ(0, MenuPersoStart());
    MENUMODEL perso = MenuGetPersoModelCopy();
    SetText(perso, 0, "&Dossiers");
    MenuSetPersoModel(perso);
    ASSERT_EQ(0, CustSave(kUserKey));

    SetText(perso, 0, "&Classeurs");
    MenuSetPersoModel(perso);
    MenuModelFree(perso);
    for (int failAt : {1, 4, 9}) {
        settings::FailPersoWriteAt(failAt);
        EXPECT_NE(0, CustSave(kUserKey)) << failAt;
        MENUMODEL stored = MenuModelLoad(kUserKey);
        ASSERT_NE(nullptr, stored);
        EXPECT_STREQ("&Dossiers", Item(stored, 0).text) << failAt;
        EXPECT_EQ(3, HdlArrayCount(stored)) << failAt;
        MenuModelFree(stored);
    }
    settings::FailPersoWriteAt(0);
    ASSERT_EQ(0, CustSave(kUserKey));
    MENUMODEL stored = MenuModelLoad(kUserKey);
    EXPECT_STREQ("&Classeurs", Item(stored, 0).text);
    MenuModelFree(stored);
}

} // namespace

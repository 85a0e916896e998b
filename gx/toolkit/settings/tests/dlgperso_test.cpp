// Personalised screens on template 9540: hiding and renaming fields, the
// keeping rule, the switch, the registry form and the context menu.
#include <cstring>
#include <string>
#include <vector>

#include <windows.h>

#include <gtest/gtest.h>

#include "gxtest/modalsteps.h"
#include "gxtest/toolkit_fixture.h"
#include "gxtest/userkey.h"
#include "gxtk/commands/menumodel.h"
#include "gxtk/ids.h"
#include "gxtk/list/list.h"
#include "gxtk/settings/dlgperso.h"
#include "gxtk/settings/menustore.h"
#include "gxtk/window/dlgctrl.h"
#include "gxtk/window/wincreate.h"
#include "gxtk/window/winrebuild.h"

namespace {

constexpr short kScreen = 9540, kShortScreen = 9548;
constexpr int16_t kCodeLabel = 9541, kCode = 9542, kNameLabel = 9543, kName = 9544, kNameButton = 9545,
                  kCompanyLabel = 9546, kCompany = 9547;
constexpr const char* kUserKey = "Software\\GxTests\\Screens";
const std::string kScreensKey = std::string(kUserKey) + "\\Personnalisation\\Ecrans";

// A stored record: first id, visible flag, label (its zero left out when
// cut is set).
void AddRecord(std::vector<BYTE>* value, int16_t id, int32_t visible, const std::string& label,
               bool cut = false)
{
    size_t at = value->size();
    value->resize(at + 6 + label.size() + (cut ? 0 : 1));
    memcpy(value->data() + at, &id, 2);
    memcpy(value->data() + at + 2, &visible, 4);
    memcpy(value->data() + at + 6, label.data(), label.size());
}

std::vector<BYTE> Head(int16_t templateId)
{
    std::vector<BYTE> v(2);
    memcpy(v.data(), &templateId, 2);
    return v;
}

class Screens : public ToolkitTest {
protected:
    void SetUp() override
    {
        ToolkitTest::SetUp();
        ASSERT_EQ(0, MenuPersoInit());
        gxtest::DeleteUserKey(kUserKey);
    }
    void TearDown() override
    {
        ToolkitTest::TearDown();
        MenuPersoDone();
        gxtest::DeleteUserKey(kUserKey);
    }
    static HWND Open() { return WinCreate(nullptr, kScreen, kScreen, nullptr, TRUE, 0); }
    // A window of the screen whose code is renamed "Reference" and whose
    // name is hidden.
    static HWND OpenRenamedAndHidden()
    {
        HWND w = Open();
        if (w) {
            Put(w, kCode, 1, "Reference");
            Put(w, kName, 0, "");
        }
        return w;
    }
    static bool Visible(HWND w, int16_t id) { return IsWindowVisible(GetDlgItem(w, id)) != FALSE; }
    static std::string Text(HWND w, int16_t id)
    {
        char text[256] = "";
        GetDlgItemTextA(w, id, text, sizeof text);
        return text;
    }
    static void Put(HWND w, int16_t id, int32_t visible, const char* label)
    {
        CUSTCONTROL c;
        CustGetControl(WinGetTemplateId(w), WinGetVariantId(w), id, &c);
        c.visible = visible;
        strcpy(c.label, label);
        CustApplyControl(w, FALSE, &c);
        ASSERT_EQ(0, CustPutControl(WinGetTemplateId(w), WinGetVariantId(w), id, &c));
    }
    // The context menu over a control (0: an empty spot).
    static std::vector<std::pair<UINT, bool>> ContextItems(HWND w, int16_t id, HMENU menu)
    {
        // No control reaches the client area's bottom right corner, whatever
        // the dialog font's size.
        RECT r;
        if (id) {
            GetWindowRect(GetDlgItem(w, id), &r);
        } else {
            GetClientRect(w, &r);
            r = RECT{r.right - 4, r.bottom - 4, r.right - 3, r.bottom - 3};
            MapWindowPoints(w, nullptr, reinterpret_cast<POINT*>(&r), 2);
        }
        CustAddContextItems(menu, POINT{r.left + 1, r.top + 1}, w);
        std::vector<std::pair<UINT, bool>> items;
        for (int pos = 0, n = GetMenuItemCount(menu); pos < n; ++pos)
            items.emplace_back(GetMenuItemID(menu, pos),
                               !(GetMenuState(menu, static_cast<UINT>(pos), MF_BYPOSITION) & MF_GRAYED));
        DestroyMenu(menu);
        return items;
    }
};

TEST_F(Screens, HiddenFieldStoredPerTemplateAndVariantAndAppliedAgain)
{
    HWND a = Open();
    ASSERT_TRUE(a);
    // Hidden through the context menu's command.
    CustSetEditMode(1);
    WinActivate(a);
    ContextItems(a, kName, CreatePopupMenu());
    ASSERT_EQ(kName, CustGetContextControl());
    CustHideControl();
    for (int16_t id : {kNameLabel, kName, kNameButton}) EXPECT_FALSE(Visible(a, id)) << id;
    EXPECT_TRUE(Visible(a, kCode));

    // Another variant of the same template is a screen of its own.
    HWND b = Open();
    ASSERT_TRUE(b);
    EXPECT_FALSE(Visible(b, kName)); // same variant: personalised alike
    WinSetVariantId(b, 7);
    CustOnRelayout(b, 0, 0, nullptr);
    Put(b, kCode, 1, "Reference");
    EXPECT_EQ("Reference", Text(b, kCodeLabel));
    EXPECT_EQ("Code", Text(a, kCodeLabel));

    ASSERT_EQ(0, CustScreensSave(kUserKey));
    std::vector<BYTE> a_value(64), b_value(64);
    DWORD aSize = 64, bSize = 64;
    ASSERT_EQ(ERROR_SUCCESS, RegGetValueA(HKEY_CURRENT_USER, kScreensKey.c_str(), "9540", RRF_RT_REG_BINARY,
                                          nullptr, a_value.data(), &aSize));
    ASSERT_EQ(ERROR_SUCCESS, RegGetValueA(HKEY_CURRENT_USER, kScreensKey.c_str(), "7", RRF_RT_REG_BINARY,
                                          nullptr, b_value.data(), &bSize));
    std::vector<BYTE> wantA = Head(kScreen), wantB = Head(kScreen);
    AddRecord(&wantA, kNameLabel, 0, "");
    AddRecord(&wantB, kCodeLabel, 1, "Reference");
    a_value.resize(aSize);
    b_value.resize(bSize);
    EXPECT_EQ(wantA, a_value);
    EXPECT_EQ(wantB, b_value);

    // Read back at the next start, a new window of the template is
    // personalised again.
    DestroyWindow(a);
    DestroyWindow(b);
    ASSERT_EQ(0, CustScreensInit());
    ASSERT_EQ(0, CustScreensLoad(kUserKey));
    HWND c = Open();
    ASSERT_TRUE(c);
    EXPECT_FALSE(Visible(c, kName));
    EXPECT_TRUE(Visible(c, kCode));
    EXPECT_EQ("Code", Text(c, kCodeLabel));
}

TEST_F(Screens, RenamedToItsDefaultTheRecordGoes)
{
    HWND w = Open();
    ASSERT_TRUE(w);
    Put(w, kCode, 1, "Reference");
    EXPECT_EQ("Reference", Text(w, kCodeLabel));
    CUSTCONTROL c;
    ASSERT_EQ(1, CustGetControl(kScreen, kScreen, kCode, &c));
    EXPECT_STREQ("Code", c.defaultLabel);
    Put(w, kCode, 1, "Code");
    EXPECT_EQ(0, CustGetControl(kScreen, kScreen, kCode, nullptr));
    // Hidden, the record stays whatever its label.
    Put(w, kCode, 0, "Code");
    EXPECT_EQ(1, CustGetControl(kScreen, kScreen, kCodeLabel, nullptr));
    ASSERT_EQ(0, CustScreensSave(kUserKey));
    // Shown again, the screen has no record and nothing is stored.
    Put(w, kCode, 1, "");
    EXPECT_EQ(0, CustGetControl(kScreen, kScreen, kCode, nullptr));
    ASSERT_EQ(0, CustScreensSave(kUserKey));
    HKEY key;
    EXPECT_NE(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CURRENT_USER, kScreensKey.c_str(), 0, KEY_READ, &key));
}

TEST_F(Screens, RenameDialogGivesTheFieldItsLabel)
{
    HWND w = Open();
    ASSERT_TRUE(w);
    CustSetEditMode(1);
    WinActivate(w);
    ContextItems(w, kName, CreatePopupMenu());
    std::string shown;
    LRESULT limit = 0;
    gxtest::ModalSteps steps("Renommer le champ : ");
    steps.Run({[&](HWND dlg) {
                  shown = Text(dlg, IDC_PERSONEWNAME);
                  limit = SendDlgItemMessageA(dlg, IDC_PERSONEWNAME, EM_GETLIMITTEXT, 0, 0);
                  SetDlgItemTextA(dlg, IDC_PERSONEWNAME, "Designation");
                  DlgSendCommand(dlg, IDOK, 0);
                  return true;
              }},
              [] { CustRenameDialog(); });
    EXPECT_EQ("Libelle", shown); // the template's label
    EXPECT_EQ(35, limit);
    EXPECT_EQ("Designation", Text(w, kNameLabel));
    CUSTCONTROL c;
    ASSERT_EQ(1, CustGetControl(kScreen, kScreen, kName, &c));
    EXPECT_STREQ("Libelle", c.defaultLabel);

    // Restored, the field has its label back and no record.
    CustRestoreControl();
    EXPECT_EQ("Libelle", Text(w, kNameLabel));
    EXPECT_EQ(0, CustGetControl(kScreen, kScreen, kName, nullptr));
}

TEST_F(Screens, ScreenDialogChangesTheFieldsTogether)
{
    HWND w = OpenRenamedAndHidden();
    ASSERT_TRUE(w);
    WinActivate(w);
    long rows = 0;
    std::string label, hideText;
    BOOL hideEnabled = FALSE;
    gxtest::ModalSteps steps("Personnalisation de l'\xE9"
                             "cran");
    steps.Run({[&](HWND dlg) {
                  rows = ListGetRowCount(DlgGetItem(dlg, IDC_PERSOLIST));
                  label = Text(dlg, IDC_PERSONAME); // row 0 selected: the code
                  hideText = Text(dlg, IDC_PERSOHIDE);
                  hideEnabled = IsWindowEnabled(DlgGetItem(dlg, IDC_PERSOHIDE));
                  SetDlgItemTextA(dlg, IDC_PERSONAME, "Code interne");
                  DlgSendCommand(dlg, IDC_PERSORENAMEBUTTON, 0);
                  DlgSendCommand(dlg, IDC_PERSOHIDE, 0);
                  DlgSendCommand(dlg, IDOK, 0);
                  return true;
              }},
              [] { CustScreenDialog(); });
    EXPECT_EQ(3, rows); // the hidden field is listed for its record
    EXPECT_EQ("Reference", label);
    EXPECT_EQ("&Masquer", hideText);
    EXPECT_TRUE(hideEnabled);
    EXPECT_FALSE(Visible(w, kCode));
    EXPECT_EQ("Code interne", Text(w, kCodeLabel));
    CUSTCONTROL c;
    ASSERT_EQ(1, CustGetControl(kScreen, kScreen, kCode, &c));
    EXPECT_EQ(0, c.visible);

    // Reset of every row (Yes): all shown with their template labels, and
    // nothing left to keep.
    boxes.Expect("seulement le champ", IDYES);
    steps.Run({[&](HWND dlg) {
                   DlgSendCommand(dlg, IDC_PERSORESET, 0);
                   return true;
               },
               [&](HWND dlg) {
                   DlgSendCommand(dlg, IDOK, 0);
                   return true;
               }},
              [] { CustScreenDialog(); });
    for (int16_t id : {kCode, kName}) EXPECT_TRUE(Visible(w, id)) << id;
    EXPECT_EQ("Code", Text(w, kCodeLabel));
    EXPECT_EQ(0, CustGetControl(kScreen, kScreen, kCode, nullptr));
    EXPECT_EQ(0, CustGetControl(kScreen, kScreen, kName, nullptr));
}

TEST_F(Screens, RebuiltWindowTakesTheRecordsOfItsSurvivingFields)
{
    HWND w = OpenRenamedAndHidden();
    ASSERT_TRUE(w);
    ASSERT_EQ(0, WinRebuildFromTemplate(w, kShortScreen, nullptr, 0));
    EXPECT_EQ(kShortScreen, WinGetTemplateId(w));
    EXPECT_EQ("Reference", Text(w, kCodeLabel));
    CUSTCONTROL c;
    ASSERT_EQ(1, CustGetControl(kShortScreen, kShortScreen, kCode, &c));
    EXPECT_STREQ("Reference", c.label);
    // The name field, gone with the old layout, stays with the old screen.
    EXPECT_EQ(0, CustGetControl(kShortScreen, kShortScreen, kName, nullptr));
    EXPECT_EQ(1, CustGetControl(kScreen, kScreen, kName, nullptr));
}

TEST_F(Screens, SwitchOffShowsDefaultsAndOnAppliesAgain)
{
    HWND w = OpenRenamedAndHidden();
    ASSERT_TRUE(w);
    SettingsSetStoreMode(1);
    SettingsSetStoreMode(0);
    EXPECT_EQ("Code", Text(w, kCodeLabel));
    EXPECT_TRUE(Visible(w, kName));
    SettingsSetStoreMode(1);
    EXPECT_EQ("Reference", Text(w, kCodeLabel));
    EXPECT_FALSE(Visible(w, kName));
}

TEST_F(Screens, LoadReadsEachLabelWithinItsValue)
{
    // A long value enumerated first leaves its bytes in the buffer; the
    // second value's last label has no zero before the value's end.
    std::vector<BYTE> first = Head(kScreen), second = Head(kScreen);
    AddRecord(&first, kCodeLabel, 1, "Reference interne tres longue");
    AddRecord(&second, 4242, 0, "Disparu");   // no longer declared: skipped
    AddRecord(&second, kCompanyLabel, 0, ""); // mandatory: loaded as shown, so dropped
    AddRecord(&second, kNameLabel, 1, "Nom", true);
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CURRENT_USER, kScreensKey.c_str(), 0, nullptr, 0,
                                             KEY_ALL_ACCESS, nullptr, &key, nullptr));
    RegSetValueExA(key, "1", 0, REG_BINARY, first.data(), static_cast<DWORD>(first.size()));
    RegSetValueExA(key, "2", 0, REG_BINARY, second.data(), static_cast<DWORD>(second.size()));
    RegCloseKey(key);
    ASSERT_EQ(0, CustScreensLoad(kUserKey));
    CUSTCONTROL c;
    ASSERT_EQ(1, CustGetControl(kScreen, 1, kCode, &c));
    EXPECT_STREQ("Reference interne tres longue", c.label);
    ASSERT_EQ(1, CustGetControl(kScreen, 2, kName, &c));
    EXPECT_STREQ("Nom", c.label);
    EXPECT_EQ(0, CustGetControl(kScreen, 2, kCompany, nullptr));
}

TEST_F(Screens, ContextMenuOffersWhatTheSpotAllows)
{
    HWND w = Open();
    ASSERT_TRUE(w);
    // Editing off: nothing added.
    EXPECT_TRUE(ContextItems(w, kCode, CreatePopupMenu()).empty());
    CustSetEditMode(1);
    EXPECT_EQ(1, SettingsGetStoreMode());
    using Items = std::vector<std::pair<UINT, bool>>;
    // The command table does not hold the commands: every item greyed.
    const Items greyed{{IDM_PERSORENAME, false},
                       {IDM_PERSOHIDE, false},
                       {IDM_PERSORESTORE, false},
                       {0, false},
                       {IDM_PERSOSCREEN, false}};
    EXPECT_EQ(greyed, ContextItems(w, 0, CreatePopupMenu()));
    EXPECT_EQ(0, CustGetContextControl());
    EXPECT_EQ(kCompany, (ContextItems(w, kCompany, CreatePopupMenu()), CustGetContextControl()));

    // A menu that ends with a separator gets no second one; one that does
    // not, gets one.
    HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, 1, "Un");
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    Items items = ContextItems(w, 0, menu);
    ASSERT_EQ(7u, items.size());
    EXPECT_EQ(IDM_PERSORENAME, items[2].first);
    menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, 1, "Un");
    items = ContextItems(w, 0, menu);
    ASSERT_EQ(7u, items.size());
    EXPECT_EQ(0u, items[1].first);
}

} // namespace

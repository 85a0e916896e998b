// The options menu's settings switches: each command flips its switch and
// both menu checks follow the switches.
#include <gtest/gtest.h>

#include "gxtest/toolkit_fixture.h"
#include "gxtk/commands/menumodel.h"
#include "gxtk/toolkit.h"
#include "tradeshell/dispatch.h"

namespace {

class SettingsSwitches : public ToolkitTest {
protected:
    void SetUp() override
    {
        ToolkitTest::SetUp();
        GxSetMainWindow(frame);
        HMENU bar = CreateMenu(), options = CreatePopupMenu();
        AppendMenuA(options, MF_STRING, kCmdSettingsStore,
                    "Menus et \xE9"
                    "crans personnalis\xE9s");
        AppendMenuA(options, MF_STRING, kCmdSecondSwitch, "Second jeu de r\xE9glages");
        AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(options), "&Options");
        SetMenu(frame, bar);
        store = SettingsGetStoreMode();
        second = SettingsSecondSwitch();
    }
    void TearDown() override
    {
        SettingsSetStoreMode(store);
        SettingsSetSecondSwitch(second);
        HMENU bar = GetMenu(frame);
        SetMenu(frame, nullptr);
        DestroyMenu(bar);
        GxSetMainWindow(nullptr);
        ToolkitTest::TearDown();
    }
    bool Checked(WORD id) const { return (GetMenuState(GetMenu(frame), id, MF_BYCOMMAND) & MF_CHECKED) != 0; }
    int store = 1, second = 0;
};

} // namespace

TEST_F(SettingsSwitches, EachCommandFlipsItsSwitchAndTheChecksFollow)
{
    CheckSettingsSwitches();
    EXPECT_EQ(Checked(kCmdSettingsStore), SettingsGetStoreMode() != 0);
    EXPECT_FALSE(Checked(kCmdSecondSwitch)) << "the second switch starts off";

    const int before = SettingsGetStoreMode();
    AppDoMenuCommand(frame, kCmdSettingsStore, 0);
    EXPECT_NE(SettingsGetStoreMode(), before);
    EXPECT_EQ(Checked(kCmdSettingsStore), SettingsGetStoreMode() != 0);

    AppDoMenuCommand(frame, kCmdSecondSwitch, 0);
    EXPECT_EQ(SettingsSecondSwitch(), 1);
    EXPECT_TRUE(Checked(kCmdSecondSwitch));
    AppDoMenuCommand(frame, kCmdSecondSwitch, 0);
    EXPECT_EQ(SettingsSecondSwitch(), 0);
    EXPECT_FALSE(Checked(kCmdSecondSwitch));
}

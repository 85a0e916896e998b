// The record lists' context menu: what the focus, the screen and a dialog
// up over the screens grey, and when no menu is shown at all.
#include <gtest/gtest.h>

#include "gxtest/gui.h"
#include "gxtest/toolkit_fixture.h"
#include "gxtk/base/ressearch.h"
#include "gxtk/toolkit.h"
#include "recordtest.h"
#include "tradebiz/screenqueries.h"

namespace {

constexpr WORD kMenu = 2203;

class ListMenu : public ToolkitTest {
protected:
    void SetUp() override
    {
        ToolkitTest::SetUp();
        ASSERT_EQ(ResModuleAdd(vxmodeltest::ResourceModule()), 0);
        GxSetMainWindow(frame);
        SetFocus(nullptr);
    }
    void TearDown() override
    {
        GxSetMainWindow(nullptr);
        ResModuleRemove(vxmodeltest::ResourceModule());
        ToolkitTest::TearDown();
    }
    static bool Greyed(HMENU menu, WORD id)
    {
        return (GetMenuState(menu, id, MF_BYCOMMAND) & MF_GRAYED) != 0;
    }
};

} // namespace

TEST_F(ListMenu, WithoutListFocusOrScreenTheSelectionAndCustomisingAreGreyed)
{
    HMENU menu = PrepareListContextMenu(frame, 12603, kMenu);
    ASSERT_TRUE(menu) << "menu 2203 in the resource module";
    for (WORD id : {98, 99, 2201, 2202}) EXPECT_TRUE(Greyed(menu, id)) << id;
    // Opening is the default while opening in a window of its own is not offered.
    EXPECT_EQ(GetMenuDefaultItem(menu, FALSE, GMDI_USEDISABLED), 151u);
    DestroyMenu(menu);
}

TEST_F(ListMenu, ADialogUpWithNeither98Nor99ShowsNoMenu)
{
    HWND popup = CreateWindowExA(0, "Static", "Bo\xEEte", WS_POPUP | WS_CAPTION | WS_VISIBLE, 10, 10, 100, 50,
                                 frame, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_TRUE(popup);
    gxtest::Pump();
    EXPECT_EQ(PrepareListContextMenu(frame, 12603, kMenu), nullptr);
    EXPECT_EQ(EnableListContextMenu(frame, 12603, 0, kMenu), 0);
    DestroyWindow(popup);
    gxtest::Pump();
}

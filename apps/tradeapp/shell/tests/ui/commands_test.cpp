// Shell commands on an open company: the commercial file's rights window.
#include <string>

#include <gtest/gtest.h>

#include "gxtest/toolkit_fixture.h"
#include "gxtk/db/rights/rights.h"
#include "gxtk/files/filereg.h"
#include "gxtk/window/winstate.h"
#include "recordtest.h"
#include "tradeshell/company.h"
#include "tradeshell/dispatch.h"
#include "vodex/intf/vodexintf.h"

namespace {

constexpr int16_t kRightsWindow = 1300;
constexpr WORD kCmdRights = 33031;

class ShellCommands : public ToolkitTest {
protected:
    void SetUp() override
    {
        ToolkitTest::SetUp();
        GxSetMainWindow(frame);
        ASSERT_TRUE(vxmodeltest::ResourceModule());
        ASSERT_EQ(0, ResModuleAdd(vxmodeltest::ResourceModule()));
        ASSERT_EQ(0, ProtInit());
        ASSERT_TRUE(WinFileRegInit());
        ASSERT_EQ(0, VX_Init(&vxmodeltest::QuietProc, 100, "Tests des commandes", VX_INTF_VERSION));
        cial = vxmodeltest::WorkPath("shell_work", "commands_cial.vdr");
        DeleteFileA(cial.c_str());
        ASSERT_EQ(1, CreateCommercialFile(cial.c_str(), 409600, 1));
    }
    void TearDown() override
    {
        WinCloseAll(0, FALSE);
        CloseCommercialBase();
        VX_End();
        ProtTerm();
        WinFileRegFree();
        ResModuleRemove(vxmodeltest::ResourceModule());
        GxSetMainWindow(nullptr);
        ToolkitTest::TearDown();
    }
    std::string cial;
};

TEST_F(ShellCommands, TheRightsWindowOpensOnTheOpenCompanyOnly)
{
    AppDoMenuCommand(frame, kCmdRights, 0);
    gxtest::Pump(50);
    EXPECT_EQ(nullptr, WinFindById(kRightsWindow)); // no company: nothing
    ASSERT_EQ(1, OpenCompanyFile(cial.c_str(), 1, nullptr, nullptr, 1));
    AppDoMenuCommand(frame, kCmdRights, 0);
    gxtest::Pump(50);
    HWND rights = WinFindById(kRightsWindow);
    ASSERT_TRUE(rights);
    // A second command activates the same window.
    AppDoMenuCommand(frame, kCmdRights, 0);
    gxtest::Pump(50);
    EXPECT_EQ(rights, WinFindById(kRightsWindow));
}

} // namespace

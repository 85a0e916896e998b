// Shell commands on an open company: the commercial file's rights window.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cial/p_dossiercial.h"
#include "gxtest/toolkit_fixture.h"
#include "gxtk/db/rights/rights.h"
#include "gxtk/files/filereg.h"
#include "gxtk/window/wincreate.h"
#include "gxtk/window/windesk.h"
#include "gxtk/window/winstate.h"
#include "recordtest.h"
#include "tradeshell/company.h"
#include "tradeshell/companyhooks.h"
#include "tradeshell/dispatch.h"
#include "tradeshell/mainwnd.h"
#include "tradeshell/shellhooks.h"
#include "tradestate/cialcache.h"
#include "tradestate/databases.h"
#include "tradestate/session.h"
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

// A screen of the desk: the picture messages it heard.
std::vector<UINT> Heard;
LRESULT CALLBACK ListeningScreen(HWND, UINT msg, WPARAM, LPARAM)
{
    if (msg >= 12005 && msg <= 12007) Heard.push_back(msg);
    return 0;
}

TEST_F(ShellCommands, ANewPricePictureAloneIsAnnouncedAlone)
{
    InstallCompanyHooks();
    ASSERT_EQ(1, OpenCompanyFile(cial.c_str(), 1, nullptr, nullptr, 1));
    ASSERT_EQ(0, WinRegisterProc(9800, ListeningScreen));
    ASSERT_TRUE(WinOpen(9800, 9800, 0, 0, FALSE));
    Heard.clear();

    // Another station's change of the general parameters' price picture.
    using D = CIAL::CPDOSSIERCIAL;
    const auto size = static_cast<unsigned short>(CialParameterSize(0));
    std::vector<char> image(size);
    ASSERT_EQ(0, VX_LitVrac(CommercialDbHandle, 0, size, image.data()));
    const std::string before = PricePicture;
    const char* picture = before == "# ##0,000" ? "# ##0,00" : "# ##0,000";
    memset(image.data() + D::Off::D_FormatPrix, 0, D::Len::D_FormatPrix);
    memcpy(image.data() + D::Off::D_FormatPrix, picture, strlen(picture));
    ASSERT_EQ(0, VX_EcritVrac(CommercialDbHandle, 0, size, image.data()));
    FILENOTIFY note{CommercialDbHandle, 0, 0, 0, nullptr, 0};
    OnVracChanged(note);

    EXPECT_STREQ(picture, PricePicture);
    ASSERT_EQ(1u, Heard.size());
    EXPECT_EQ(12007u, Heard[0]);
    ShellSetHooks(SHELLHOOKS{});
    WinCloseAll(0, FALSE);
    WinUnregisterProc(9800);
}

} // namespace

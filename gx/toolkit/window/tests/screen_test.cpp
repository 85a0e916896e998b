// A sample screen driven the way a user drives it: typing and clicking by
// control id, a tab change refused by the screen, a question answered, and
// a screenshot kept.
#include <string>
#include <vector>

#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest-spi.h>

#include "gxtest/shot.h"
#include "gxtest/toolkit_fixture.h"
#include "gxtk/base/procguard.h"
#include "gxtk/window/dlgctrl.h"
#include "gxtk/window/wincreate.h"
#include "gxtk/window/windesk.h"

namespace {

constexpr int16_t kScreen = 9200, kTabs = 110, kRefusedPage = 1202, kQuestion = 104;

struct ScreenState {
    std::vector<int> pagesShown;
    int refusals = 0;
    int answer = 0;
};
ScreenState Screen;

LRESULT ScreenProcWork(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg != GXM_COMMAND) return 0;
    const auto* rec = reinterpret_cast<const CMDRECORD*>(lp);
    switch (static_cast<int16_t>(wp)) {
    case kRefusedPage:
        ++Screen.refusals;
        return 1; // this page may not be shown now
    case 1201:
    case 1203:
        Screen.pagesShown.push_back(static_cast<int>(wp));
        return 0;
    case kQuestion:
        if (rec->code == BN_CLICKED)
            Screen.answer = MessageBoxA(w, "Enregistrer les modifications ?", "Fiche article",
                                        MB_YESNO | MB_ICONQUESTION);
        return 1;
    case IDCANCEL:
        WinClose(w);
        return 1;
    default:
        return 0;
    }
}

LRESULT CALLBACK ScreenProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    return GxProcGuard("ScreenProc", LRESULT(0), [&] { return ScreenProcWork(w, msg, wp, lp); });
}

class SampleScreen : public ToolkitTest {
protected:
    void SetUp() override
    {
        ToolkitTest::SetUp();
        Screen = ScreenState{};
        ASSERT_EQ(0, WinRegisterProc(kScreen, ScreenProc));
        screen = WinOpen(kScreen, kScreen, 0, 0, FALSE);
        ASSERT_TRUE(screen);
        gxtest::Pump(50);
    }
    // A real click on the tab of a page.
    void ClickTab(int index)
    {
        HWND tab = DlgGetItem(screen, kTabs);
        RECT r{};
        SendMessageA(tab, TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
        gxtest::MouseClickAt(tab, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    HWND screen = nullptr;
};

} // namespace

TEST_F(SampleScreen, TypesClicksHasATabRefusedAndABoxAnswered)
{
    gxtest::Type(screen, 101, "ART-042");
    gxtest::Type(screen, 102, "Vis 4x40");
    EXPECT_EQ("ART-042", gxtest::Text(screen, 101));
    EXPECT_EQ("Vis 4x40", gxtest::Text(screen, 102));

    EXPECT_FALSE(DlgIsModified(screen, 0));
    gxtest::MouseClick(screen, 103);
    EXPECT_EQ(BST_CHECKED, DlgGetValue(screen, 103));
    EXPECT_TRUE(DlgIsModified(screen, 103));

    EXPECT_EQ(1201, DlgGetSelectedTab(screen, kTabs));
    ClickTab(1);
    EXPECT_EQ(1, Screen.refusals);
    EXPECT_EQ(1201, DlgGetSelectedTab(screen, kTabs)); // the screen stays on its page
    ClickTab(2);
    EXPECT_EQ(1203, DlgGetSelectedTab(screen, kTabs));
    EXPECT_EQ(std::vector<int>{1203}, Screen.pagesShown);

    boxes.Expect("Enregistrer les modifications", IDYES);
    gxtest::Click(screen, kQuestion);
    EXPECT_EQ(IDYES, Screen.answer);
    EXPECT_FALSE(gxtest::Shot(frame, "sample-screen").empty());

    gxtest::Click(screen, IDCANCEL);
    EXPECT_FALSE(IsWindow(screen));
}

TEST_F(SampleScreen, AnUnexpectedBoxFailsTheTest)
{
    boxes.Finish(false); // this test watches with a watcher of its own
    EXPECT_NONFATAL_FAILURE(
        {
            gxtest::BoxWatcher watcher;
            gxtest::Click(screen, kQuestion);
        },
        "unexpected box [Fiche article] Enregistrer les modifications ?");
    EXPECT_EQ(IDCANCEL, Screen.answer); // answered so that the test goes on
}

// Message boxes by number, answered by the harness's watcher.
#include <string>

#include <windows.h>

#include <gtest/gtest.h>

#include "gxcore/errcodes.h"
#include "gxtest/boxwatch.h"
#include "gxtk/base/message.h"
#include "gxtk/base/ressearch.h"
#include "gxtk/toolkit.h"

using namespace GXCore::ErrCodes;

namespace {

// The program's resources in the search and a main window whose title is
// a name, a blank, a dash and a company name.
class MsgShowTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(ResModuleListInit(), 0);
        ASSERT_EQ(ResModuleAdd(GetModuleHandleA(nullptr)), 0);
        main = CreateWindowExA(0, "STATIC", "Quor Gestion - Soci\xE9t\xE9 Dupont", WS_OVERLAPPEDWINDOW, 0, 0,
                               300, 200, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(main, nullptr);
        GxSetMainWindow(main);
    }
    void TearDown() override
    {
        GxSetMainWindow(nullptr);
        DestroyWindow(main);
        ResModuleListFree();
    }
    HWND main = nullptr;
};

std::string SystemText(DWORD e)
{
    char buf[kMsgTextSize] = "";
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, e, LANG_USER_DEFAULT,
                   buf, sizeof buf, nullptr);
    std::string s(buf);
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    return s;
}

} // namespace

TEST_F(MsgShowTest, SystemErrorsUnknownCodesAndTheCaption)
{
    gxtest::BoxWatcher boxes;
    std::string system = SystemText(2);
    ASSERT_NE(system, "");
    boxes.Expect(system, IDOK);
    EXPECT_EQ(MsgShow(nullptr, GXERR_PLATFORM - 2, IDMT_BASE), IDOK);
    boxes.Expect("Erreur inconnue [5000]\xA0!", IDOK);
    EXPECT_EQ(MsgShow(nullptr, 5000, IDMT_BASE), IDOK);
    std::vector<std::string> problems = boxes.Finish();
    EXPECT_TRUE(problems.empty());
    std::vector<gxtest::SeenBox> seen = boxes.Seen();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].text, "Erreur inconnue [5000]\xA0!");
    for (const auto& box : seen) EXPECT_EQ(box.caption, "Quor Gestion "); // the blank before the dash stays
}

TEST_F(MsgShowTest, NoTextNoBox)
{
    gxtest::BoxWatcher boxes;                   // any box fails the test
    EXPECT_EQ(MsgShow(nullptr, 5000, 9220), 0); // a chain without the base table
    EXPECT_EQ(MsgShow(nullptr, 5000, 9299), 0); // no such table
    EXPECT_EQ(MsgShow(nullptr, 0, IDMT_BASE), 0);
}

TEST_F(MsgShowTest, APendingMessageIsShownOnceWithItsOwnTableAndStyle)
{
    gxtest::BoxWatcher boxes;
    EXPECT_EQ(ErrSetMessage(nullptr, 9201, 9200, "Dupont"), 9201);
    // Its table's style: Yes and No.
    boxes.Expect("Supprimer la fiche Dupont", IDYES);
    EXPECT_EQ(MsgShow(nullptr, 9201, IDMT_BASE), IDYES);
    // Consumed: the same code through the base table now.
    boxes.Expect("Erreur inconnue [9201]", IDOK);
    EXPECT_EQ(MsgShow(nullptr, 9201, IDMT_BASE), IDOK);

    // Another code shown first clears it all the same.
    EXPECT_EQ(ErrSetMessage(nullptr, 9201, 9200, "Martin"), 9201);
    boxes.Expect("Ressource non disponible", IDOK);
    EXPECT_EQ(MsgShow(nullptr, VXERR_NORESOURCE, IDMT_BASE), IDOK);
    boxes.Expect("Erreur inconnue [9201]", IDOK);
    EXPECT_EQ(MsgShow(nullptr, 9201, IDMT_BASE), IDOK);

    EXPECT_EQ(ErrSetMessage(nullptr, 5000, 9299), -1);
    EXPECT_TRUE(boxes.Finish().empty());
}

// The server's error texts reach the program: the base hands each to its
// message procedure (message 15, the text's address in lParam) before the
// call fails with -2713; the refusals of the back-end's own procedures keep
// their engine codes and show nothing.
#include <cstring>
#include <string>
#include <vector>

#include "sqlbasetest.h"
#include "sqlsets.h"
#include "vodex/core/vodexerr.h"
#include "vodex/intf/vodexintf.h"

using namespace sqltest;
using namespace VodexCore;

namespace {

tagPATHREF Path(const std::string& text)
{
    tagPATHREF p = {};
    std::strncpy(p.szPath, text.c_str(), sizeof p.szPath - 1);
    return p;
}

// What the program's message procedure received of the server's texts,
// copied while the procedure runs.
struct SHOWN {
    short base, file, wParam;
    std::string text;
    short user;
    uint32_t modif;
};
std::vector<SHOWN> Shown;

short CALLBACK ShowServerTexts(short base, short message, short file, short wParam, LPARAM lParam, short user,
                               uint32_t modif)
{
    if (message == VXMSG_SQLERROR)
        Shown.push_back({base, file, wParam, reinterpret_cast<const char*>(lParam), user, modif});
    return 0;
}

// The engine started with the program's own message procedure.
class SqlErrorTexts : public SqlBaseTest {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_EQ(VX_Init(&ShowServerTexts, 100, "Tests SQL", VX_INTF_VERSION), 0);
        SqlBaseTest::SetUpTestSuite();
    }
    static void TearDownTestSuite()
    {
        SqlBaseTest::TearDownTestSuite();
        VX_End();
    }
    void SetUp() override
    {
        SqlBaseTest::SetUp();
        before = VX_GetApplImplementation();
        ASSERT_EQ(VX_SetApplImplementation(VXACCES_SQLSERVER), 0);
        path = Path(m_path);
        ASSERT_EQ(VX_Create(SqlSets::Self(), &path, 3, kTestType, kTestCreator, 1u << 22, SqlSets::kSet), 0);
        Shown.clear();
    }
    void TearDown() override
    {
        VX_SetApplImplementation(before);
        SqlBaseTest::TearDown();
    }

    short before = 0;
    tagPATHREF path = {};
};

} // namespace

TEST_F(SqlErrorTexts, TheServersTextReachesTheProgramBeforeTheFailure)
{
    short base = -1;
    ASSERT_EQ(VX_Ouvre(SqlSets::Self(), &path, 3, SqlSets::kSet, &base), 0);

    // The file's table goes away behind the base's back: the count fails on
    // the server, whose own words reach the program.
    Exec("ALTER TABLE F_CLIENT RENAME TO F_CLIENT_AILLEURS");
    uint32_t count = 99;
    EXPECT_EQ(VX_GetNbElem(base, 0, 0, &count), VXERR_SQL);
    ASSERT_EQ(Shown.size(), 1u);
    EXPECT_EQ(Shown[0].base, base);
    EXPECT_EQ(Shown[0].file, 0);
    EXPECT_EQ(Shown[0].wParam, 0);
    EXPECT_EQ(Shown[0].user, 0);
    EXPECT_EQ(Shown[0].modif, 0u);
    EXPECT_NE(Shown[0].text.find("f_client"), std::string::npos) << Shown[0].text;
    EXPECT_LE(Shown[0].text.size(), 511u);

    // Back in place, the count runs and nothing is shown.
    Exec("ALTER TABLE F_CLIENT_AILLEURS RENAME TO F_CLIENT");
    Shown.clear();
    EXPECT_EQ(VX_GetNbElem(base, 0, 0, &count), 0);
    EXPECT_EQ(count, 0u);
    EXPECT_TRUE(Shown.empty());
    EXPECT_EQ(VX_Ferme(base), 0);
}

TEST_F(SqlErrorTexts, TheBackEndsOwnRefusalsKeepTheirCodesAndShowNothing)
{
    short base = -1, other = -1;
    ASSERT_EQ(VX_Ouvre(SqlSets::Self(), &path, 3, SqlSets::kSet, &base), 0);
    ASSERT_EQ(VX_Ouvre(SqlSets::Self(), &path, 3, SqlSets::kSet, &other), 0);
    ASSERT_EQ(VX_LockFile(base, 0, 3), 0);
    EXPECT_EQ(VX_LockFile(other, 0, 3), VXERR_INUSESQL);
    EXPECT_EQ(VX_UnLockFile(base, 0, 3), 0);
    EXPECT_TRUE(Shown.empty());
    EXPECT_EQ(VX_Ferme(other), 0);
    EXPECT_EQ(VX_Ferme(base), 0);
}

// The engine object's side: the text goes out as an asking message of the
// base, the call still failing afterwards.
TEST_F(SqlErrorTexts, TheBaseSendsEachTextAsAnAskingMessage)
{
    SQLBASE b;
    ASSERT_EQ(b.Open(m_path, 3), 0);
    Exec("ALTER TABLE F_CLIENT RENAME TO F_CLIENT_AILLEURS");
    b.notif.msgs.clear();
    uint32_t count = 99;
    EXPECT_EQ(b.Code([&] {
        b.vx->BaseRestore();
        b.vx->GetNbElem(0, 0, &count);
    }),
              VXERR_SQL);
    b.vx->BaseFin();
    ASSERT_EQ(b.notif.msgs.size(), 1u);
    EXPECT_EQ(b.notif.msgs[0].cancel, 1);
    EXPECT_EQ(b.notif.msgs[0].message, SQLMSG_ERRORTEXT);
    ASSERT_EQ(b.errors.size(), 1u);
    EXPECT_NE(b.errors[0].find("f_client"), std::string::npos) << b.errors[0];
    Exec("ALTER TABLE F_CLIENT_AILLEURS RENAME TO F_CLIENT");
    EXPECT_EQ(b.Ferme(), 0);
}

// A base on the server through the engine's C API: the engine interface
// loads the back-end's library, creates the base with the SQL implementation,
// opens it shared and single-user, locks through it and closes it.
#include <cstring>

#include "sqlbasetest.h"
#include "sqlsets.h"
#include "vodex/core/vodexerr.h"
#include "vodex/intf/vodexintf.h"

using namespace sqltest;
using namespace VodexCore;

namespace {

class SqlCApi : public SqlBaseTest {};

tagPATHREF Path(const std::string& text)
{
    tagPATHREF p = {};
    std::strncpy(p.szPath, text.c_str(), sizeof p.szPath - 1);
    return p;
}

} // namespace

TEST_F(SqlCApi, CreatedOpenedLockedAndClosedThroughTheEngine)
{
    const short before = VX_GetApplImplementation();
    ASSERT_EQ(VX_SetApplImplementation(VXACCES_SQLSERVER), 0)
        << "the back-end's library is loaded and started";
    struct RESTORE {
        short impl;
        ~RESTORE() { VX_SetApplImplementation(impl); }
    } restore{before};
    const tagPATHREF path = Path(m_path);
    ASSERT_EQ(VX_Create(SqlSets::Self(), &path, 3, kTestType, kTestCreator, 1u << 22, SqlSets::kSet), 0);
    EXPECT_EQ(Scalar("SELECT count(*) FROM vxSysTable WHERE VX_Type = 'SQLT'"), "1");

    short base = -1, other = -1, type = 0, users = 0;
    ASSERT_EQ(VX_Ouvre(SqlSets::Self(), &path, 3, SqlSets::kSet, &base), 0);
    EXPECT_EQ(VX_SqlGetDatabaseType(base, &type), 0);
    EXPECT_EQ(type, 1);
    ASSERT_EQ(VX_Ouvre(SqlSets::Self(), &path, 3, SqlSets::kSet, &other), 0);
    EXPECT_EQ(VX_GetUserNb(base, &users), 0);
    EXPECT_EQ(users, 2);
    EXPECT_EQ(VX_LockFile(base, 0, 3), 0);
    EXPECT_EQ(VX_LockFile(other, 0, 3), VXERR_INUSESQL) << "the other station's modify lock";
    EXPECT_EQ(VX_LockFile(base, 0, 4), VXERR_BADFUNCTION);
    EXPECT_EQ(VX_Ferme(base), 0);
    EXPECT_EQ(VX_LockFile(other, 0, 3), 0) << "released when its holder closed";
    EXPECT_EQ(VX_UnLockFile(other, 0, 3), 0);
    EXPECT_EQ(VX_Ferme(other), 0);

    ASSERT_EQ(VX_Ouvre(SqlSets::Self(), &path, 4, SqlSets::kSet, &base), 0);
    EXPECT_EQ(Scalar("SELECT VX_Mono FROM vxSysTable WHERE VX_Type = 'SQLT'"), "1");
    EXPECT_EQ(VX_Ouvre(SqlSets::Self(), &path, 3, SqlSets::kSet, &other), VXERR_FILEINUSE);
    EXPECT_EQ(VX_Ferme(base), 0);
    EXPECT_EQ(Scalar("SELECT VX_Mono FROM vxSysTable WHERE VX_Type = 'SQLT'"), "0");
    EXPECT_EQ(Scalar("SELECT count(*) FROM vxUserSession"), "0");
}

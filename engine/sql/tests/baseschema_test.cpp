// The server objects of an open base: the checks of the system objects, of a
// file's and a vrac's objects, and the removal and creation of the indexes,
// refused on a shared base.
#include <string>

#include "sqlbasetest.h"
#include "vodex/core/vodexerr.h"

using namespace sqltest;
using namespace VodexCore;

namespace {

class SqlBaseSchema : public SqlBaseTest {
protected:
    void SetUp() override
    {
        SqlBaseTest::SetUp();
        SQLBASE made;
        ASSERT_EQ(made.Create(m_path, 0), 0);
    }
    std::string Indexes()
    {
        return Scalar(
            "SELECT count(*) FROM pg_catalog.pg_indexes WHERE schemaname = 'public' AND indexname NOT "
            "ILIKE 'pk_%' AND indexname NOT ILIKE 'uk_%'");
    }
};

} // namespace

TEST_F(SqlBaseSchema, AFreshBaseIsCompleteAndEachMissingObjectIsSeen)
{
    SQLBASE b;
    ASSERT_EQ(b.Open(m_path, 0), 0);
    EXPECT_EQ(b.vx->ValidateSqlSysSchema(), 1);
    for (short f = 0; f < b.vx->GetFileNb(); ++f) EXPECT_EQ(b.vx->ValidateSqlFileSchema(f), 1) << f;
    for (short v = 0; v < b.vx->GetVracNb(); ++v) EXPECT_EQ(b.vx->ValidateSqlVracSchema(v), 1) << v;

    const std::string table = b.vx->SqlDesc().GetSqlTableName(0);
    // The description's unique constraint, then the link procedure toward
    // the other base type its foreign key names (that base is not there:
    // the key itself is not asked for).
    const std::string unique =
        Scalar("SELECT conname FROM pg_catalog.pg_constraint WHERE conname ILIKE 'uka_%'");
    Exec(("ALTER TABLE " + table + " DROP CONSTRAINT " + unique).c_str());
    EXPECT_EQ(b.vx->ValidateSqlFileSchema(0), 0) << "unique constraint missing";
    ASSERT_EQ(b.Code([&] { b.vx->ContrainteSqlCreate(0); }), VXERR_FILEINUSE) << "a shared base";
    Exec(("ALTER TABLE " + table + " ADD CONSTRAINT " + unique + " UNIQUE (CL_Intitule)").c_str());
    EXPECT_EQ(b.vx->ValidateSqlFileSchema(0), 1);
    Exec("DROP FUNCTION VX_UpdateLinkSQLTCPTA");
    EXPECT_EQ(b.vx->ValidateSqlFileSchema(0), 0) << "link procedure missing";
    Exec((std::string("ALTER TABLE ") + b.vx->SqlDesc().GetSqlTableName(1) + " ADD COLUMN vxExtra integer")
             .c_str());
    EXPECT_EQ(b.vx->ValidateSqlFileSchema(1), 1) << "a column beyond the description";
    Exec((std::string("ALTER TABLE ") + b.vx->SqlDesc().GetSqlTableName(1) + " DROP COLUMN vxFlag CASCADE")
             .c_str());
    EXPECT_EQ(b.vx->ValidateSqlFileSchema(1), 0) << "vxFlag missing";

    Exec("DROP FUNCTION VX_MaintenanceIndex");
    EXPECT_EQ(b.vx->ValidateSqlSysSchema(), 0);
    EXPECT_EQ(b.Ferme(), 0);
}

TEST_F(SqlBaseSchema, IndexesDroppedAndMadeAgainOnlyOnABaseNotShared)
{
    const std::string before = Indexes();
    ASSERT_NE(before, "0");
    {
        SQLBASE shared;
        ASSERT_EQ(shared.Open(m_path, 0), 0);
        EXPECT_EQ(shared.Code([&] { shared.vx->IndexSqlDelete(0); }), VXERR_FILEINUSE);
        EXPECT_EQ(shared.Code([&] { shared.vx->ContrainteSqlDelete(0); }), VXERR_FILEINUSE);
        EXPECT_EQ(Indexes(), before) << "nothing dropped";
        EXPECT_EQ(shared.Ferme(), 0);
    }
    SQLBASE own;
    ASSERT_EQ(own.Open(m_path, 1), 0);
    ASSERT_EQ(own.Code([&] { own.vx->IndexSqlDelete(0); }), 0);
    EXPECT_EQ(Indexes(), "0");
    EXPECT_EQ(own.vx->ValidateSqlFileSchema(0), 0);
    ASSERT_EQ(own.Code([&] { own.vx->IndexSqlCreate(0); }), 0);
    EXPECT_EQ(Indexes(), before);
    EXPECT_EQ(own.vx->ValidateSqlFileSchema(0), 1);
    EXPECT_EQ(own.Ferme(), 0);
}

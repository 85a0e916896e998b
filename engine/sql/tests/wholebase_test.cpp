// A whole base made through the schema functions, in the order of a base's
// creation: the test set's and the commercial set's, each in its database.
// Every object is there afterwards, the system tables pass their checks,
// and the operations that skip what exists create nothing when run again.
#include <string>

#include "gxcore/boundary.h"
#include "pgtest.h"
#include "sqlsets.h"
#include "vodex/sql/sqlconstraints.h"
#include "vodex/sql/sqlnav.h"
#include "vodex/sql/sqlschema.h"
#include "vodex/sql/sqlsysprocs.h"
#include "vodex/sql/sqlsystables.h"
#include "vodex/sql/sqltriggers.h"

using namespace sqltest;
using namespace SqlSets;

namespace {

struct SETCASE {
    short set;
    int32_t type;
    const char* typeText;
};

class WholeBase : public PgTest, public testing::WithParamInterface<SETCASE> {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(VX_Init(nullptr, 100, "Tests SQL", VX_INTF_VERSION), 0); }
    static void TearDownTestSuite() { VX_End(); }

    std::string First() const { return shown.empty() ? std::string() : shown[0]; }

    // Relations, functions and triggers of the database.
    std::string Objects()
    {
        return Scalar(
            "SELECT (SELECT count(*) FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid = "
            "c.relnamespace WHERE n.nspname = current_schema()) || '/' || (SELECT count(*) FROM "
            "pg_catalog.pg_proc p JOIN pg_catalog.pg_namespace n ON n.oid = p.pronamespace WHERE "
            "n.nspname = current_schema()) || '/' || (SELECT count(*) FROM pg_catalog.pg_trigger) || '/' "
            "|| (SELECT count(*) FROM pg_catalog.pg_constraint)");
    }

    std::vector<std::string> shown;
    SQLERRORSINK sink = [this](const char* text) { shown.push_back(text); };
};

} // namespace

TEST_P(WholeBase, EveryObjectPresentAndNothingMadeTwice)
{
    const SETCASE c = GetParam();
    SQLDESCRIPTION desc;
    ASSERT_EQ(desc.Build(Self(), c.set, kVersion), 0);
    const std::string type = c.typeText;
    const SQLCONSTRAINTSOURCE source{Self(), c.set, c.type};
    short rc = GXCore::Boundary([&] {
        CreateSystemTables(m_conn, sink);
        InsertSysTableRow(m_conn, 0x60000, 0x10000, 0x54455354, c.type, 0x30001, 0, sink);
        InstallSystemProcedures(m_conn, sink);
        CreateFileTables(m_conn, desc, sink);
        CreateVracTables(m_conn, desc, sink);
        CreatePrimaryKeys(m_conn, desc, sink);
        CreateIndexes(m_conn, desc, sink);
        CreateNavigationProcedures(m_conn, desc, sink);
        CreateTableTriggers(m_conn, desc, type.c_str(), sink);
        CreateApplicationTriggers(m_conn, desc, Self(), c.set, sink);
        RegisterServerMessages(m_conn, Self(), c.set, sink);
        CreateApplicationConstraints(m_conn, desc, source, sink);
        CreateLinkProcedures(m_conn, desc, source, sink);
        RunLinkProcedures(m_conn, c.type, false, sink);
    });
    ASSERT_EQ(rc, 0) << First();

    bool checked = false;
    rc = GXCore::Boundary([&] {
        checked = CheckSysTables(m_conn, m_db.c_str(), sink);
        for (const auto* tables : {&desc.Files(), &desc.Vracs()})
            for (const tagSQLTABLE& t : *tables) {
                EXPECT_TRUE(TableExists(m_conn, t.szName, sink)) << t.szName;
                EXPECT_TRUE(PrimaryKeyExists(m_conn, t.szName, sink)) << t.szName;
            }
        for (short i = 0; i < short(desc.Indexes().size()); ++i) {
            EXPECT_TRUE(IndexExists(m_conn, desc.Indexes()[size_t(i)].szName, sink)) << i;
            for (SQLNAVKIND k : {SQLNAV_NEXT, SQLNAV_PREV, SQLNAV_EQGREATER, SQLNAV_EQLESSER, SQLNAV_GREATER,
                                 SQLNAV_LESSER, SQLNAV_EQUAL})
                EXPECT_TRUE(FunctionExists(m_conn, NavigationFunctionName(desc, i, k).c_str(), sink)) << i;
        }
        for (const tagSQLTABLE& t : desc.Files())
            for (SQLTRIGGERKIND k : {SQLTRIG_INSERT, SQLTRIG_UPDATE, SQLTRIG_DELETE})
                EXPECT_TRUE(TriggerExists(m_conn, TableTriggerName(t.szName, k).c_str(), sink)) << t.szName;
        for (const tagSQLTABLE& t : desc.Vracs())
            for (SQLTRIGGERKIND k : {SQLTRIG_UPDATE, SQLTRIG_DELETE})
                EXPECT_TRUE(TriggerExists(m_conn, TableTriggerName(t.szName, k).c_str(), sink)) << t.szName;
    });
    ASSERT_EQ(rc, 0) << First();
    EXPECT_TRUE(checked);

    const std::string before = Objects();
    rc = GXCore::Boundary([&] {
        CreateSystemTables(m_conn, sink);
        InstallSystemProcedures(m_conn, sink);
        CreatePrimaryKeys(m_conn, desc, sink);
        CreateIndexes(m_conn, desc, sink);
        RunLinkProcedures(m_conn, c.type, false, sink);
    });
    ASSERT_EQ(rc, 0) << First();
    EXPECT_EQ(Objects(), before);

    Exec("ALTER TABLE vxSysLibre DROP COLUMN VX_Flag");
    EXPECT_EQ(GXCore::Boundary([&] { checked = CheckSysTables(m_conn, m_db.c_str(), sink); }), 0);
    EXPECT_FALSE(checked);
}

INSTANTIATE_TEST_SUITE_P(
    Sets, WholeBase, testing::Values(SETCASE{kSet, 0x53514C54, "SQLT"}, SETCASE{2000, 0x4349414C, "CIAL"}),
    [](const testing::TestParamInfo<SETCASE>& i) { return std::to_string(i.param.set); });

// The description's constraints and the link procedures, on a database that
// holds the test set's base and, later, an accounting base beside it.
#include <string>

#include "gxcore/boundary.h"
#include "pgtest.h"
#include "sqlsets.h"
#include "vodex/sql/sqlconstraints.h"
#include "vodex/sql/sqlschema.h"
#include "vodex/sql/sqlsysprocs.h"
#include "vodex/sql/sqlsystables.h"

using namespace sqltest;
using namespace SqlSets;

namespace {

constexpr int32_t kSqlt = 0x53514C54; // "SQLT"
constexpr int32_t kCpta = 0x43505441; // "CPTA"

class Constraints : public PgTest {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(VX_Init(nullptr, 100, "Tests SQL", VX_INTF_VERSION), 0); }
    static void TearDownTestSuite() { VX_End(); }

    void SetUp() override
    {
        PgTest::SetUp();
        ASSERT_EQ(desc.Build(Self(), kSet, kVersion), 0);
        ASSERT_EQ(cpta.Build(Self(), 5000, kVersion), 0);
        source = {Self(), kSet, kSqlt};
        ASSERT_EQ(Tables(desc), 0) << First();
        ASSERT_EQ(GXCore::Boundary([&] {
                      CreateSystemTables(m_conn, sink);
                      InstallSystemProcedures(m_conn, sink);
                  }),
                  0)
            << First();
    }

    short Tables(const SQLDESCRIPTION& d)
    {
        return GXCore::Boundary([&] {
            InstallKeyFunctions(m_conn, sink);
            CreateFileTables(m_conn, d, sink);
            CreateVracTables(m_conn, d, sink);
            CreatePrimaryKeys(m_conn, d, sink);
            CreateIndexes(m_conn, d, sink);
        });
    }

    std::string ForeignKeys()
    {
        return Scalar("SELECT count(*) FROM pg_catalog.pg_constraint WHERE contype = 'f'");
    }

    std::string First() const { return shown.empty() ? std::string() : shown[0]; }

    SQLDESCRIPTION desc, cpta;
    SQLCONSTRAINTSOURCE source;
    std::vector<std::string> shown;
    SQLERRORSINK sink = [this](const char* text) { shown.push_back(text); };
};

} // namespace

TEST_F(Constraints, TheForeignKeyTowardTheOtherTypeComesWithItsBaseOnce)
{
    // A row that breaks the coming key is there before it.
    Exec("INSERT INTO F_CLIENT (CL_Num, CL_Intitule, CL_Compte) VALUES ('C1', 'Un', '9999')");
    short rc = GXCore::Boundary([&] {
        InsertSysTableRow(m_conn, 0x60000, 0x10000, kSqlt, kSqlt, 0x30001, 0, sink);
        CreateApplicationConstraints(m_conn, desc, source, sink);
        CreateLinkProcedures(m_conn, desc, source, sink);
        RunLinkProcedures(m_conn, kSqlt, true, sink);
    });
    ASSERT_EQ(rc, 0) << First();
    EXPECT_EQ(
        Scalar(
            "SELECT string_agg(proname, ',') FROM pg_catalog.pg_proc WHERE proname LIKE 'vx\\_updatelink%'"),
        "vx_updatelinksqltcpta");
    bool unique = false;
    EXPECT_EQ(
        GXCore::Boundary([&] { unique = UniqueConstraintExists(m_conn, "UKA_F_CLIENT_CL_Intitule", sink); }),
        0);
    EXPECT_TRUE(unique);
    // No accounting base yet: no key toward it.
    EXPECT_EQ(ForeignKeys(), "0");

    // The accounting base arrives (its description's own unique key on the
    // referred account), at another version first, then at the linked one.
    ASSERT_EQ(Tables(cpta), 0) << First();
    Exec("ALTER TABLE F_COMPTEG ADD CONSTRAINT UKA_F_COMPTEG_CG_Num UNIQUE (CG_Num)");
    ASSERT_EQ(GXCore::Boundary([&] {
                  InsertSysTableRow(m_conn, 0x60000, 0xC0001, kCpta, kCpta, 0x30001, 0, sink);
                  RunLinkProcedures(m_conn, kCpta, true, sink);
              }),
              0)
        << First();
    EXPECT_EQ(ForeignKeys(), "0");
    Exec("UPDATE vxSysTable SET VX_DescVersion = 786432 WHERE VX_Type = 'CPTA'");
    for (int run = 0; run < 2; ++run) {
        ASSERT_EQ(GXCore::Boundary([&] { RunLinkProcedures(m_conn, run == 0 ? kCpta : kSqlt, true, sink); }),
                  0)
            << First();
        EXPECT_EQ(ForeignKeys(), "1") << "run " << run;
    }
    EXPECT_EQ(Scalar("SELECT conname FROM pg_catalog.pg_constraint WHERE contype = 'f'"),
              "fka_cptaf_client_cl_compte");

    // New rows are checked, the row already there stayed; unchecked, the
    // key lets any row in.
    Exec("INSERT INTO F_COMPTEG (CG_Num) VALUES ('411')");
    Exec("INSERT INTO F_CLIENT (CL_Num, CL_Intitule, CL_Compte) VALUES ('C2', 'Deux', '411')");
    EXPECT_NE(
        m_conn.Execute("INSERT INTO F_CLIENT (CL_Num, CL_Intitule, CL_Compte) VALUES ('C3', 'Trois', '8')",
                       ADO_KIND_TEXT),
        0);
    ASSERT_EQ(GXCore::Boundary([&] { SetForeignKeysChecked(m_conn, false, sink); }), 0) << First();
    Exec("INSERT INTO F_CLIENT (CL_Num, CL_Intitule, CL_Compte) VALUES ('C3', 'Trois', '8')");
    Exec("DELETE FROM F_COMPTEG");
    ASSERT_EQ(GXCore::Boundary([&] { SetForeignKeysChecked(m_conn, true, sink); }), 0) << First();
    EXPECT_NE(
        m_conn.Execute("INSERT INTO F_CLIENT (CL_Num, CL_Intitule, CL_Compte) VALUES ('C4', 'Quatre', '7')",
                       ADO_KIND_TEXT),
        0);
    EXPECT_EQ(Scalar("SELECT count(*) FROM F_CLIENT"), "3");

    // The unique constraint holds; everything goes with the drops.
    EXPECT_NE(m_conn.Execute("INSERT INTO F_CLIENT (CL_Num, CL_Intitule) VALUES ('C5', 'Un')", ADO_KIND_TEXT),
              0);
    rc = GXCore::Boundary([&] {
        DropApplicationConstraints(m_conn, desc, sink);
        DropLinkProcedures(m_conn, kSqlt, sink);
        DropLinkProcedures(m_conn, kSqlt, sink);
    });
    ASSERT_EQ(rc, 0) << First();
    EXPECT_EQ(ForeignKeys(), "0");
    EXPECT_EQ(Scalar("SELECT count(*) FROM pg_catalog.pg_constraint WHERE conname LIKE 'uka\\_f\\_client%'"),
              "0");
    EXPECT_EQ(Scalar("SELECT count(*) FROM pg_catalog.pg_proc WHERE proname LIKE 'vx\\_updatelink%'"), "0");
}

TEST_F(Constraints, ACancelOrABrokenLinkStops)
{
    // Asked before the first statement: nothing made.
    EXPECT_EQ(GXCore::Boundary(
                  [&] { CreateApplicationConstraints(m_conn, desc, source, sink, [] { return true; }); }),
              -2602);
    EXPECT_EQ(Scalar("SELECT count(*) FROM pg_catalog.pg_constraint WHERE conname LIKE 'uka%'"), "0");

    // The accounting base exists but lacks the key the link refers to: the
    // procedure fails, raised on demand and passed over otherwise, leaving
    // an open transaction usable.
    ASSERT_EQ(Tables(cpta), 0) << First();
    ASSERT_EQ(GXCore::Boundary([&] {
                  InsertSysTableRow(m_conn, 0x60000, 0xC0000, kCpta, kCpta, 0x30001, 0, sink);
                  CreateLinkProcedures(m_conn, desc, source, sink);
              }),
              0)
        << First();
    EXPECT_EQ(GXCore::Boundary([&] { RunLinkProcedures(m_conn, kSqlt, true, sink); }), -2713);
    m_conn.BeginTrans();
    EXPECT_EQ(GXCore::Boundary([&] { RunLinkProcedures(m_conn, kSqlt, false, sink); }), 0);
    Exec("INSERT INTO vxSysLink VALUES ('CPTA', 'C:\\Data\\Compta.vdr')");
    m_conn.CommitTrans();
    EXPECT_EQ(Scalar("SELECT count(*) FROM vxSysLink"), "1");
}

TEST_F(Constraints, KeysTowardMoreThanTenOtherTypesAreRefusedBeforeAnyProcedure)
{
    // The description's names are too long for the server, its keys are
    // read all the same: the refusal comes first.
    SQLDESCRIPTION none;
    const SQLCONSTRAINTSOURCE eleven{Self(), kLongSet, 0x53514C4C};
    EXPECT_EQ(GXCore::Boundary([&] { CreateLinkProcedures(m_conn, none, eleven, sink); }), -2001);
    EXPECT_EQ(Scalar("SELECT count(*) FROM pg_catalog.pg_proc WHERE proname LIKE 'vx\\_updatelink%'"), "0");
}

TEST_F(Constraints, ANameTheServerWouldCutRefusesEveryConstraint)
{
    SQLDESCRIPTION cons;
    ASSERT_EQ(cons.Build(Self(), kConsSet, kVersion), 0);
    ASSERT_EQ(GXCore::Boundary([&] { CreateFileTables(m_conn, cons, sink); }), 0) << First();
    const SQLCONSTRAINTSOURCE longNames{Self(), kConsSet, 0x53514C43};
    EXPECT_EQ(GXCore::Boundary([&] { CreateApplicationConstraints(m_conn, cons, longNames, sink); }), -2001);
    EXPECT_EQ(Scalar("SELECT count(*) FROM pg_catalog.pg_constraint WHERE conname LIKE 'uka%'"), "0");
}

// The system tables created on the cluster and checked column by column,
// and the free-field catalogue's rows.
#include <string>

#include "gxcore/boundary.h"
#include "pgtest.h"
#include "sqlsets.h"
#include "vodex/sql/sqlsystables.h"

using namespace sqltest;
using namespace SqlSets;

namespace {

class SysTables : public PgTest {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(VX_Init(nullptr, 100, "Tests SQL", VX_INTF_VERSION), 0); }
    static void TearDownTestSuite() { VX_End(); }

    bool Check(SQLSYSTABLE t)
    {
        bool ok = false;
        EXPECT_EQ(GXCore::Boundary([&] { ok = CheckSysTable(m_conn, m_db.c_str(), t, sink); }), 0);
        return ok;
    }

    std::string First() const { return shown.empty() ? std::string() : shown[0]; }

    std::vector<std::string> shown;
    SQLERRORSINK sink = [this](const char* text) { shown.push_back(text); };
};

} // namespace

TEST_F(SysTables, CreatedOnceAndCheckedUntilAColumnChanges)
{
    EXPECT_FALSE(Check(SQLSYS_TABLE));
    ASSERT_EQ(GXCore::Boundary([&] { CreateSystemTables(m_conn, sink); }), 0) << First();
    for (int t = 0; t < SQLSYS_COUNT; ++t)
        EXPECT_TRUE(Check(SQLSYSTABLE(t))) << GetSysTableName(SQLSYSTABLE(t));
    // A second run creates nothing.
    const char* count = "SELECT count(*) FROM pg_catalog.pg_class";
    const std::string before = Scalar(count);
    ASSERT_EQ(GXCore::Boundary([&] { CreateSystemTables(m_conn, sink); }), 0) << First();
    EXPECT_EQ(Scalar(count), before);

    // Each change of one table fails its check alone.
    const struct {
        const char* change;
        SQLSYSTABLE table;
    } changes[] = {
        {"ALTER TABLE vxSysLibre DROP COLUMN VX_Flag", SQLSYS_LIBRE},
        {"ALTER TABLE vxSysLibre ADD VX_Flag smallint", SQLSYS_LIBRE}, // back without its default
        {"ALTER TABLE vxSysTable DROP CONSTRAINT UK_VXSYSTABLE", SQLSYS_TABLE},
        {"ALTER TABLE vxMessage ALTER COLUMN vxMessage TYPE varchar(200)", SQLSYS_MESSAGE},
        {"ALTER TABLE vxRegFile ALTER COLUMN vxFile DROP NOT NULL", SQLSYS_REGFILE},
        {"ALTER TABLE vxSysAbonnement DROP CONSTRAINT PK_VXSYSABONNEMENT", SQLSYS_ABONNEMENT},
        {"DROP TABLE vxSysLink", SQLSYS_LINK},
    };
    for (const auto& c : changes) {
        Exec(c.change);
        EXPECT_FALSE(Check(c.table)) << c.change;
    }
    EXPECT_TRUE(Check(SQLSYS_NOTIFICATION));
    EXPECT_TRUE(Check(SQLSYS_LOGRECORD));
    bool all = true;
    EXPECT_EQ(GXCore::Boundary([&] { all = CheckSysTables(m_conn, m_db.c_str(), sink); }), 0);
    EXPECT_FALSE(all);
}

TEST_F(SysTables, ColumnsReadBackWithTheirDefaultsAndLengths)
{
    ASSERT_EQ(GXCore::Boundary([&] { CreateSystemTables(m_conn, sink); }), 0) << First();
    Exec("CREATE TABLE vxEssai (a text, b bytea NOT NULL, c integer DEFAULT 3)");
    SQLSCHEMACOLUMNS log, essai;
    ASSERT_EQ(GXCore::Boundary([&] {
                  ReadTableColumns(m_conn, m_db.c_str(), "vxSysLogRecord", log);
                  ReadTableColumns(m_conn, nullptr, "VXESSAI", essai);
              }),
              0);
    ASSERT_EQ(log.size(), 9u);
    EXPECT_STREQ(log[0].szName, "vx_operation");
    const struct {
        const SQLSCHEMACOLUMNS* list;
        const char* name;
        bool hasDefault, nullable;
        short type, length;
        bool match;
    } cases[] = {
        // An identity is neither defaulted nor nullable.
        {&log, "vxLogMarq", false, false, 3, 0, true},
        {&log, "vxLogMarq", false, true, 3, 0, false},
        {&log, "VX_DateOperation", true, true, 135, 0, true},
        {&log, "VX_DateOperation", false, true, 135, 0, false},
        {&log, "vxFile", false, false, 200, 128, true},
        {&log, "vxFile", false, false, 200, 64, false},
        {&log, "vxFile", false, false, 129, 128, false},
        {&log, "vxAutre", false, false, 3, 0, false},
        // Lengthless texts and bytes match any length; an integer has none.
        {&essai, "a", false, true, 201, 4000, true},
        {&essai, "b", false, false, 204, 32, true},
        {&essai, "c", true, true, 3, 0, true},
        {&essai, "c", true, true, 3, 4, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MatchColumn(*c.list, c.name, c.hasDefault, c.nullable, c.type, c.length), c.match)
            << c.name << " " << c.type << " " << c.length;
}

TEST_F(SysTables, TheBaseRowAndTheFreeFieldRowsTakeTheirValuesBound)
{
    SQLDESCRIPTION desc;
    ASSERT_EQ(desc.Build(Self(), kSet, kVersion), 0);
    short rc = GXCore::Boundary([&] {
        CreateSystemTables(m_conn, sink);
        // A quote in a code stays a value.
        InsertSysTableRow(m_conn, 0x60000, 0x10000, 0x5445'5354, 0x5351'2754, 0x30001, 2, sink);
        InsertFreeFieldRow(m_conn, desc, 1, "Remarque libre", 1, 9, 36, sink);
        InsertFreeFieldRow(m_conn, desc, 1, "O'Neil", 2, 7, 8, sink);
        UpdateFreeFieldRow(m_conn, desc, 1, "O'Neil", 3, 2, 4, sink);
        DeleteFreeFieldRow(m_conn, desc, 1, "Remarque libre", sink);
    });
    ASSERT_EQ(rc, 0) << First();
    EXPECT_EQ(
        Scalar("SELECT VX_Type || VX_Creator || VX_Mono || '/' || VX_Version || '/' || VX_TrigVersion || '/' "
               "|| (VX_LocalGUID IS NOT NULL) FROM vxSysTable"),
        "SQ'TTEST0/196609/2/true");
    EXPECT_EQ(Scalar("SELECT VX_File || ' ' || VX_Name || ' ' || VX_Pos || VX_Type || VX_Len || VX_Flag FROM "
                     "vxSysLibre"),
              "F_LIGNE O'Neil 3240");
    EXPECT_EQ(GXCore::Boundary([&] { InsertFreeFieldRow(m_conn, desc, 9, "X", 1, 9, 36, sink); }), -2426);
}

// A base of an older generation opened on the server: refused outside the
// maintenance mode, brought up to date in it with every record kept, and an
// upgrade stopped by a failure completed by the next open.
#include <string>

#include "sqlbasetest.h"
#include "vodex/core/vodexerr.h"

using namespace sqltest;
using namespace VodexCore;

namespace {

class SqlUpgrade : public SqlBaseTest {
protected:
    void SetUp() override
    {
        SqlBaseTest::SetUp();
        {
            SQLBASE made;
            ASSERT_EQ(made.Create(m_path, 0), 0);
        }
        // Three lines, one of them with no time and no replication counter.
        Exec("INSERT INTO F_LIGNE (LI_Client, LI_Num, LI_Heure) VALUES ('C1', 1, '000123456'), "
             "('C2', 2, '000000007'), ('C3', 3, NULL)");
        Exec("UPDATE F_LIGNE SET vxReplication = NULL WHERE LI_Num = 2");
    }

    // The tables as the generation before this one left them: times of six
    // digits in a six-character column, the base's row at that version.
    void MakeOlder()
    {
        Exec("ALTER TABLE F_LIGNE ALTER COLUMN LI_Heure TYPE char(6) USING substr(LI_Heure, 4)");
        Exec("UPDATE vxSysTable SET VX_Version = 196608 WHERE VX_Type = 'SQLT'");
    }

    std::string Lines()
    {
        return Scalar("SELECT string_agg(LI_Num || ':' || coalesce(LI_Heure, '-') || ':' || "
                      "coalesce(vxReplication::text, '-'), ' ' ORDER BY LI_Num) FROM F_LIGNE");
    }
    std::string Version() { return Scalar("SELECT VX_Version FROM vxSysTable WHERE VX_Type = 'SQLT'"); }
};

TEST_F(SqlUpgrade, AnOlderBaseIsRefusedOutsideMaintenanceAndUpgradedInIt)
{
    MakeOlder();
    {
        SQLBASE b;
        EXPECT_EQ(b.Open(m_path, 0), VXERR_SQLNOTUPTODATE);
    }
    EXPECT_EQ(Lines(), "1:123456:0 2:000007:- 3:-:0") << "a refused open changes nothing";
    {
        SQLBASE b;
        ASSERT_EQ(b.Open(m_path, 5), 0);
        EXPECT_EQ(b.Ferme(), 0);
    }
    EXPECT_EQ(Lines(), "1:000123456:0 2:000000007:0 3:-:0");
    EXPECT_EQ(Version(), "196609");
    EXPECT_EQ(Scalar("SELECT character_maximum_length FROM information_schema.columns "
                     "WHERE table_name = 'f_ligne' AND column_name = 'li_heure'"),
              "9");
    EXPECT_EQ(
        Scalar("SELECT count(*) FROM pg_trigger WHERE tgrelid = 'f_ligne'::regclass AND NOT tgisinternal "
               "AND tgenabled = 'D'"),
        "0")
        << "the triggers are on again";
    SQLBASE b;
    EXPECT_EQ(b.Open(m_path, 0), 0) << "a later open in any mode accepts the base";
    EXPECT_EQ(b.Ferme(), 0);
}

TEST_F(SqlUpgrade, AnUpgradeStoppedByAFailureIsCompletedByTheNextOpen)
{
    MakeOlder();
    // The conversion of the times fails on this check; the table is left as
    // it was and the base keeps its older version.
    Exec("ALTER TABLE F_LIGNE ADD CONSTRAINT CK_SHORTTIME CHECK (length(LI_Heure) <= 6)");
    {
        SQLBASE b;
        EXPECT_EQ(b.Open(m_path, 5), VXERR_SQL);
    }
    EXPECT_EQ(Lines(), "1:123456:0 2:000007:- 3:-:0");
    EXPECT_EQ(Version(), "196608");

    Exec("ALTER TABLE F_LIGNE DROP CONSTRAINT CK_SHORTTIME");
    {
        SQLBASE b;
        ASSERT_EQ(b.Open(m_path, 5), 0);
        EXPECT_EQ(b.Ferme(), 0);
    }
    EXPECT_EQ(Lines(), "1:000123456:0 2:000000007:0 3:-:0");
    EXPECT_EQ(Version(), "196609");
}

TEST_F(SqlUpgrade, SystemTablesOfTheFirstGenerationGetTheLaterColumnsAndTables)
{
    Exec("INSERT INTO vxSysTable (VX_VodexVersion, VX_Type) VALUES (1, 'OTHR')");
    Exec("ALTER TABLE vxSysTable DROP COLUMN VX_TrigVersion, DROP COLUMN VX_Replication, DROP COLUMN "
         "VX_LocalGUID");
    Exec("ALTER TABLE vxUserSession DROP COLUMN VX_Creator");
    Exec("ALTER TABLE vxSysLibre DROP COLUMN VX_Flag, DROP COLUMN VX_Formule, DROP COLUMN VX_Creator");
    Exec("DROP TABLE vxSysLink, vxSysSite, vxSysAbonnement, vxSysLogRecord");
    Exec("CREATE OR REPLACE FUNCTION VX_Version(OUT lVers integer) LANGUAGE sql AS $$ SELECT 65536 $$");
    {
        SQLBASE b;
        EXPECT_EQ(b.Open(m_path, 0), VXERR_SQLNOTUPTODATE);
    }
    {
        SQLBASE b;
        ASSERT_EQ(b.Open(m_path, 5), 0);
        EXPECT_EQ(b.vx->ValidateSqlSysSchema(), 1);
        EXPECT_EQ(b.Ferme(), 0);
    }
    EXPECT_EQ(Scalar("SELECT lVers FROM VX_Version()"), "196609");
    EXPECT_EQ(Scalar("SELECT count(DISTINCT VX_LocalGUID) FROM vxSysTable"), "2") << "a new GUID per row";
    EXPECT_EQ(Lines(), "1:000123456:0 2:000000007:- 3:-:0") << "the records stay";
}

TEST_F(SqlUpgrade, TablesOfAnEarlierLayoutGetTheirStampsAndOneVracRowPerRecord)
{
    // Record 1 of the repeated vrac twice, the later copy to go.
    Exec("INSERT INTO P_TAUX (vxIndice, TX_Taux) VALUES (0, 1.5), (1, 2.5), (1, 9)");
    Exec("ALTER TABLE F_LIGNE DROP COLUMN vxFlag CASCADE");
    Exec("UPDATE vxSysTable SET VX_Version = 131072 WHERE VX_Type = 'SQLT'");
    Exec("CREATE OR REPLACE FUNCTION VX_Version(OUT lVers integer) LANGUAGE sql AS $$ SELECT 131072 $$");
    {
        SQLBASE b;
        ASSERT_EQ(b.Open(m_path, 5), 0) << (b.errors.empty() ? "" : b.errors.front());
        EXPECT_EQ(b.vx->ValidateSqlFileSchema(1), 1);
        EXPECT_EQ(b.Ferme(), 0);
    }
    EXPECT_EQ(
        Scalar("SELECT string_agg(vxIndice || ':' || TX_Taux::float8, ' ' ORDER BY vxIndice) FROM P_TAUX"),
        "0:1.5 1:2.5");
    EXPECT_EQ(Scalar("SELECT string_agg(vxMarq::text, ' ' ORDER BY vxMarq) FROM P_TAUX"), "1 2")
        << "numbered again";
    EXPECT_EQ(Scalar("SELECT string_agg(coalesce(vxFlag::text, '-'), ' ') FROM F_LIGNE"), "0 0 0");
    EXPECT_EQ(Lines(), "1:000123456:0 2:000000007:0 3:-:0");
    EXPECT_EQ(Version(), "196609");
    // A line written after the upgrade gets its stamps from the server.
    Exec("INSERT INTO F_LIGNE (LI_Client, LI_Num) VALUES ('C4', 4)");
    EXPECT_EQ(Scalar("SELECT vxCreateur || vxFlag FROM F_LIGNE WHERE LI_Num = 4"), "CSQL0");
}

TEST_F(SqlUpgrade, UserColumnsOfTheFirstGenerationBecomeFreeFields)
{
    Exec("ALTER TABLE F_LIGNE ADD COLUMN Remarque varchar(30), ADD COLUMN Prix money");
    Exec("UPDATE vxSysTable SET VX_Version = 65536 WHERE VX_Type = 'SQLT'");
    {
        SQLBASE b;
        ASSERT_EQ(b.Open(m_path, 5), 0) << (b.errors.empty() ? "" : b.errors.front());
        EXPECT_EQ(b.Ferme(), 0);
    }
    // A money column has no engine form and vxFlag is the engine's own.
    EXPECT_EQ(
        Scalar(
            "SELECT string_agg(lower(VX_File) || '.' || lower(VX_Name) || ':' || VX_Type || ':' || VX_Len, "
            "' ') FROM vxSysLibre"),
        "f_ligne.remarque:9:31");
    EXPECT_EQ(Lines(), "1:000123456:0 2:000000007:0 3:-:0");
    SQLBASE b;
    ASSERT_EQ(b.Open(m_path, 0), 0);
    EXPECT_EQ(b.Ferme(), 0);
    EXPECT_EQ(Scalar("SELECT count(*) FROM vxSysLibre"), "1") << "registered once";
}

} // namespace

// A base of an older generation opened on the server: refused outside the
// maintenance mode, brought up to date in it with every record kept, and an
// upgrade stopped by a failure completed by the next open.
#include <ostream>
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

// Versions outside what an open accepts. A generation above this one is not
// in the accepted set, which an open asks first (-2001); only a creation
// beside a newer generation's procedures answers -2716.
TEST_F(SqlUpgrade, VersionsAnOpenOrACreationRefuses)
{
    struct CASE {
        const char* what;
        int32_t proc, row;
        short open0, open5, create;
    };
    const CASE cases[] = {
        {"older procedures", 0x20000, 0x30001, VXERR_SQLNOTUPTODATE, 0, VXERR_SQLNOTUPTODATE},
        {"older base row", 0x30001, 0x10003, VXERR_SQLNOTUPTODATE, 0, SQLERR_BASEEXISTS},
        {"newer procedures", 0x30002, 0x30001, VXERR_BADVERSION, VXERR_BADVERSION, VXERR_SQLBADVERSION},
        {"newer base row", 0x30001, 0x30002, VXERR_BADVERSION, VXERR_BADVERSION, SQLERR_BASEEXISTS},
        {"no generation", 0x30001, 0x10005, VXERR_BADVERSION, VXERR_BADVERSION, SQLERR_BASEEXISTS},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        Exec(("CREATE OR REPLACE FUNCTION VX_Version(OUT lVers integer) LANGUAGE sql AS $$ SELECT " +
              std::to_string(c.proc) + " $$")
                 .c_str());
        Exec(("UPDATE vxSysTable SET VX_Version = " + std::to_string(c.row) + " WHERE VX_Type = 'SQLT'")
                 .c_str());
        {
            SQLBASE b;
            EXPECT_EQ(b.Open(m_path, 0), c.open0);
        }
        if (c.open5 != 0) {
            SQLBASE b;
            EXPECT_EQ(b.Open(m_path, 5), c.open5);
        }
        {
            SQLBASE b;
            EXPECT_EQ(b.Create(m_path, 0), c.create);
        }
        EXPECT_EQ(Lines(), "1:000123456:0 2:000000007:- 3:-:0") << "nothing changed";
    }
}

// The system procedures are replaced in one transaction: one refused by the
// server leaves the older ones in place, which the next open calls before it
// can upgrade.
TEST_F(SqlUpgrade, SystemProceduresRefusedLeaveTheOlderOnesInPlace)
{
    MakeOlder();
    Exec("CREATE OR REPLACE FUNCTION VX_Version(OUT lVers integer) LANGUAGE sql AS $$ SELECT 196608 $$");
    Exec("CREATE FUNCTION vxtest_refuse() RETURNS event_trigger LANGUAGE plpgsql AS $$ BEGIN IF EXISTS "
         "(SELECT 1 "
         "FROM pg_event_trigger_ddl_commands() WHERE object_identity ILIKE '%vx_lockvrac%') THEN RAISE "
         "EXCEPTION "
         "'refused'; END IF; END $$");
    Exec("CREATE EVENT TRIGGER vxtest_refuse ON ddl_command_end WHEN TAG IN ('CREATE FUNCTION') EXECUTE "
         "FUNCTION "
         "vxtest_refuse()");
    {
        SQLBASE b;
        EXPECT_EQ(b.Open(m_path, 5), VXERR_SQL);
    }
    EXPECT_EQ(Scalar("SELECT lVers FROM VX_Version()"), "196608");
    EXPECT_EQ(Scalar("SELECT count(*) FROM pg_proc WHERE proname IN ('vx_connect', 'vx_lockvrac')"), "2");
    {
        SQLBASE b;
        EXPECT_EQ(b.Open(m_path, 0), VXERR_SQLNOTUPTODATE) << "the base still opens as far as its versions";
    }
    Exec("DROP EVENT TRIGGER vxtest_refuse");
    {
        SQLBASE b;
        ASSERT_EQ(b.Open(m_path, 5), 0) << (b.errors.empty() ? "" : b.errors.front());
        EXPECT_EQ(b.vx->ValidateSqlSysSchema(), 1);
        EXPECT_EQ(b.Ferme(), 0);
    }
    EXPECT_EQ(Scalar("SELECT lVers FROM VX_Version()"), "196609");
    EXPECT_EQ(Version(), "196609");
}

// The indexes and constraints are made again after the tables change: a
// user's cancel there leaves the base at its version with the tables
// converted, and the next open in maintenance makes what is missing.
TEST_F(SqlUpgrade, AnUpgradeCancelledWhileItsIndexesAreMadeIsCompletedByTheNextOpen)
{
    MakeOlder();
    const std::string indexes =
        "SELECT count(*) FROM pg_indexes WHERE indexname IN ('icl_num', 'icl_compte', "
        "'icl_rang', 'icl_piece', 'icl_lettres', 'icl_solde', 'ili_client', 'ili_triple')";
    ASSERT_EQ(Scalar(indexes.c_str()), "8");
    {
        SQLBASE b;
        int steps = 0;
        b.notif.during = [&] {
            const auto& m = b.notif.msgs.back();
            if (m.message == VXMSG_STEP && m.wParam == VXPROC_CREATE && ++steps == 3) b.notif.answer = 1;
        };
        EXPECT_EQ(b.Open(m_path, 5), VXERR_CANCELLED);
        EXPECT_EQ(steps, 3);
    }
    EXPECT_EQ(Version(), "196608");
    EXPECT_EQ(Lines(), "1:000123456:0 2:000000007:0 3:-:0") << "the tables are converted";
    EXPECT_EQ(Scalar(indexes.c_str()), "2") << "the indexes made before the cancel";
    {
        SQLBASE b;
        EXPECT_EQ(b.Open(m_path, 0), VXERR_SQLNOTUPTODATE);
    }
    {
        SQLBASE b;
        ASSERT_EQ(b.Open(m_path, 5), 0) << (b.errors.empty() ? "" : b.errors.front());
        for (short f = 0; f < 2; ++f) EXPECT_EQ(b.vx->ValidateSqlFileSchema(f), 1) << "file " << f;
        EXPECT_EQ(b.Ferme(), 0);
    }
    EXPECT_EQ(Scalar(indexes.c_str()), "8");
    EXPECT_EQ(Scalar("SELECT count(*) FROM pg_constraint WHERE conname = 'uka_f_client_cl_intitule'"), "1");
    EXPECT_EQ(Lines(), "1:000123456:0 2:000000007:0 3:-:0");
    EXPECT_EQ(Version(), "196609");
}

// The trigger version against the description's trigger texts ("CSTG"): the
// test set has texts of version 0x10000; the commercial set has none.
struct TRIGGERCASE {
    const char* what;
    short set;
    uint32_t type;
    int32_t trigVersion;
    const char* before; // what the base lost meanwhile
    short open0;        // the refusal outside maintenance
    const char* after;  // application triggers / UKA_ constraints / trigger version
    bool rebuilt;       // objects dropped and made in maintenance
};

void PrintTo(const TRIGGERCASE& c, std::ostream* os)
{
    *os << c.what;
}

constexpr uint32_t kCialType = 0x4349414C; // "CIAL"

// A leftover application trigger on the commercial set's first file.
const char kLeftover[] =
    "CREATE FUNCTION TG_INS_F_ENUMSTATART() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RETURN NULL; END "
    "$$; "
    "CREATE TRIGGER TG_INS_F_ENUMSTATART AFTER INSERT ON F_ENUMSTATART FOR EACH ROW EXECUTE FUNCTION "
    "TG_INS_F_ENUMSTATART()";

const TRIGGERCASE kTriggerCases[] = {
    {"texts newer than the base", 3200, kTestType, 3,
     "DROP TRIGGER TG_INS_F_LIGNE ON F_LIGNE; ALTER TABLE F_CLIENT DROP CONSTRAINT UKA_F_CLIENT_CL_Intitule; "
     "DELETE FROM vxSysMessage",
     VXERR_SQLNOTUPTODATE2, "2/1/65536", true},
    {"texts of the base's version", 3200, kTestType, 0x10000, "", 0, "2/1/65536", false},
    {"no texts, a trigger version", 2000, kCialType, 3, kLeftover, VXERR_SQLNOTUPTODATE2, "0/0/0", true},
    {"no texts, none", 2000, kCialType, 0, kLeftover, 0, "1/0/0", false},
};

class SqlTriggerVersion : public SqlBaseTest, public ::testing::WithParamInterface<TRIGGERCASE> {
protected:
    void Use(SQLBASE& b) const
    {
        b.set = GetParam().set;
        b.type = GetParam().type;
    }
    std::string State()
    {
        return Scalar(
            "SELECT (SELECT count(*) FROM pg_trigger WHERE NOT tgisinternal AND (tgname ILIKE 'tg\\_ins%' "
            "OR tgname ILIKE 'tg\\_upd%' OR tgname ILIKE 'tg\\_del%')) || '/' || (SELECT count(*) FROM "
            "pg_constraint WHERE conname ILIKE 'uka\\_%') || '/' || VX_TrigVersion FROM vxSysTable");
    }
};

TEST_P(SqlTriggerVersion, ApplicationTriggersFollowTheDescriptionsTexts)
{
    const TRIGGERCASE& c = GetParam();
    {
        SQLBASE made;
        Use(made);
        ASSERT_EQ(made.Create(m_path, 0), 0);
    }
    Exec(("UPDATE vxSysTable SET VX_TrigVersion = " + std::to_string(c.trigVersion)).c_str());
    if (c.before[0]) Exec(c.before);
    const std::string before = State();
    {
        SQLBASE b;
        Use(b);
        EXPECT_EQ(b.Open(m_path, 0), c.open0);
        if (c.open0 == 0) {
            EXPECT_EQ(b.Ferme(), 0);
        }
    }
    EXPECT_EQ(State(), before) << "outside maintenance nothing changes";
    {
        SQLBASE b;
        Use(b);
        b.Watch();
        ASSERT_EQ(b.Open(m_path, 5), 0) << (b.errors.empty() ? "" : b.errors.front());
        EXPECT_EQ(b.Sent("DROP ") + b.Sent("CREATE ") > 0, c.rebuilt);
        EXPECT_EQ(b.Ferme(), 0);
    }
    EXPECT_EQ(State(), c.after);
    if (c.set == 3200) {
        EXPECT_EQ(Scalar("SELECT count(*) FROM vxSysMessage"), "2") << "the messages registered again";
    }
    SQLBASE b;
    Use(b);
    EXPECT_EQ(b.Open(m_path, 0), 0);
    EXPECT_EQ(b.Ferme(), 0);
}

INSTANTIATE_TEST_SUITE_P(Texts, SqlTriggerVersion, ::testing::ValuesIn(kTriggerCases));

} // namespace

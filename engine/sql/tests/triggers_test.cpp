// The triggers of the test set's tables: their texts, and what they do on
// the cluster between two sessions (counters, link companions, stamps,
// unmodifiable keys, the locks of the other session, the replication log
// and the application triggers).
#include <string>
#include <thread>
#include <vector>

#include "gxcore/boundary.h"
#include "pgtest.h"
#include "sqlsets.h"
#include "vodex/core/vodexerr.h"
#include "vodex/sql/sqlmapping.h"
#include "vodex/sql/sqlschema.h"
#include "vodex/sql/sqlsysprocs.h"
#include "vodex/sql/sqlsystables.h"
#include "vodex/sql/sqltriggers.h"

using namespace sqltest;
using namespace SqlSets;

namespace {

class Triggers : public PgTest {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(VX_Init(nullptr, 100, "Tests SQL", VX_INTF_VERSION), 0); }
    static void TearDownTestSuite() { VX_End(); }

    void SetUp() override
    {
        PgTest::SetUp();
        ASSERT_EQ(desc.Build(Self(), kSet, kVersion), 0);
        ASSERT_EQ(GXCore::Boundary([&] {
                      CreateSystemTables(m_conn, sink);
                      InsertSysTableRow(m_conn, 0x60000, 0x10000, 0x4353514C, 0x53514C54, 0x30001, 0, sink);
                  }),
                  0);
        ASSERT_EQ(GXCore::Boundary([&] {
                      InstallSystemProcedures(m_conn, sink);
                      CreateFileTables(m_conn, desc, sink);
                      CreateVracTables(m_conn, desc, sink);
                      CreatePrimaryKeys(m_conn, desc, sink);
                      CreateTableTriggers(m_conn, desc, "SQLT", sink);
                      RegisterServerMessages(m_conn, Self(), kSet, sink);
                      CreateApplicationTriggers(m_conn, desc, Self(), kSet, sink);
                  }),
                  0);
        other = Connect();
        ASSERT_EQ(GXCore::Boundary([&] {
                      ConnectSession(m_conn, "SQLT", nullptr, nullptr, sink);
                      ConnectSession(other, "SQLT", nullptr, nullptr, sink);
                  }),
                  0);
    }

    using PgTest::Native;
    int32_t Native(const char* sql) { return Native(m_conn, sql); }

    std::string Rows(const std::string& select)
    {
        return Scalar(("SELECT coalesce(string_agg(r, ';'), '') FROM (" + select + ") q(r)").c_str());
    }

    SQLDESCRIPTION desc;
    CADOCONNECTION other;
    SQLERRORSINK sink = [](const char* text) { ADD_FAILURE() << text; };
};

TEST_F(Triggers, CountersNumberOnAndMaySetOnce)
{
    Exec("INSERT INTO F_CLIENT (CL_Num, CL_Rang) VALUES ('A', 5)");
    Exec("INSERT INTO F_CLIENT (CL_Num, CL_Rang) VALUES ('B', 0), ('C', NULL), ('D', 0)");
    EXPECT_EQ(Rows("SELECT CL_Num || '=' || CL_Rang FROM F_CLIENT ORDER BY vxMarq"), "A=5;B=6;C=7;D=8");

    // A counter written 0 before the triggers existed may be set once.
    Exec("ALTER TABLE F_CLIENT DISABLE TRIGGER USER");
    Exec("INSERT INTO F_CLIENT (CL_Num, CL_Rang) VALUES ('E', 0)");
    Exec("ALTER TABLE F_CLIENT ENABLE TRIGGER USER");
    EXPECT_EQ(Native("UPDATE F_CLIENT SET CL_Rang = 9 WHERE CL_Num = 'E'"), 0);
    EXPECT_EQ(Native("UPDATE F_CLIENT SET CL_Rang = 10 WHERE CL_Num = 'E'"), 80011);
    EXPECT_EQ(Native("UPDATE F_CLIENT SET CL_Rang = 0 WHERE CL_Num = 'A'"), 80011);
    EXPECT_EQ(Native("UPDATE F_CLIENT SET CL_Rang = 9 WHERE CL_Num = 'E'"), 0) << "the same value";
    // A key that may not change refuses any assignment.
    EXPECT_EQ(Native("UPDATE F_CLIENT SET CL_Piece = 'P' WHERE CL_Num = 'A'"), 80011);
    EXPECT_EQ(Native("UPDATE F_CLIENT SET CL_Intitule = 'Nom' WHERE CL_Num = 'A'"), 0);
}

TEST_F(Triggers, ACounterWaitsForTheOtherSessionsNumberingToEnd)
{
    ASSERT_GT(m_conn.BeginTrans(), 0);
    Exec("INSERT INTO F_CLIENT (CL_Num) VALUES ('A')");
    std::thread second([&] { Exec(other, "INSERT INTO F_CLIENT (CL_Num) VALUES ('B')"); });
    Sleep(300);
    m_conn.CommitTrans();
    second.join();
    EXPECT_EQ(Rows("SELECT CL_Num || '=' || CL_Rang FROM F_CLIENT ORDER BY CL_Num"), "A=1;B=2");
}

// The triggers' lock tests hold what they try until the end of the
// writer's transaction: another writer's tests must share it.
TEST_F(Triggers, WritersInOpenTransactionsDoNotRefuseEachOther)
{
    Exec("INSERT INTO F_CLIENT (CL_Num) VALUES ('A'), ('B'), ('C'), ('D')");
    ASSERT_GT(m_conn.BeginTrans(), 0);
    Exec("UPDATE F_CLIENT SET CL_Intitule = 'a' WHERE CL_Num = 'A'");
    Exec("DELETE FROM F_CLIENT WHERE CL_Num = 'B'");
    Exec("INSERT INTO F_CLIENT (CL_Num, CL_Rang) VALUES ('E', 50)");
    const char* const writes[] = {"UPDATE F_CLIENT SET CL_Intitule = 'c' WHERE CL_Num = 'C'",
                                  "DELETE FROM F_CLIENT WHERE CL_Num = 'D'",
                                  "INSERT INTO F_CLIENT (CL_Num, CL_Rang) VALUES ('F', 60)"};
    for (const char* w : writes) EXPECT_EQ(Native(other, w), 0) << w;
    m_conn.CommitTrans();
    EXPECT_EQ(Rows("SELECT CL_Num FROM F_CLIENT ORDER BY CL_Num"), "A;C;E;F");
}

// The schema upgrade removes and installs the system procedures again
// under the tables' triggers.
TEST_F(Triggers, SystemProceduresRemovedAndInstalledUnderTheTriggers)
{
    Exec("INSERT INTO F_CLIENT (CL_Num) VALUES ('A')");
    ASSERT_EQ(GXCore::Boundary([&] {
                  RemoveSystemProcedures(m_conn, sink);
                  InstallSystemProcedures(m_conn, sink);
              }),
              0);
    EXPECT_EQ(Native("UPDATE F_CLIENT SET CL_Piece = 'P'"), 80011);
    Exec(other, "SELECT VX_LockFile('F_CLIENT', 3::smallint)");
    EXPECT_EQ(Native("INSERT INTO F_CLIENT (CL_Num) VALUES ('B')"), 80004);
}

TEST_F(Triggers, LinksOfZeroAreStoredNull)
{
    Exec("INSERT INTO F_CLIENT (CL_Num, CL_Famille) VALUES ('A', 0), ('B', 7)");
    EXPECT_EQ(
        Rows("SELECT CL_Num || '=' || coalesce(vxCL_Famille::text, 'null') FROM F_CLIENT ORDER BY vxMarq"),
        "A=null;B=7");
    Exec("UPDATE F_CLIENT SET CL_Famille = CASE CL_Num WHEN 'A' THEN 3 ELSE 0 END");
    EXPECT_EQ(
        Rows("SELECT CL_Num || '=' || coalesce(vxCL_Famille::text, 'null') FROM F_CLIENT ORDER BY vxMarq"),
        "A=3;B=null");
}

TEST_F(Triggers, StampsFollowWhatTheStatementAssigns)
{
    Exec("UPDATE vxSysTable SET VX_Replication = 40");
    Exec("INSERT INTO F_CLIENT (CL_Num) VALUES ('A')");
    EXPECT_EQ(Scalar("SELECT vxReplication FROM F_CLIENT"), "40");
    const char* stamps = "SELECT vxModification || ' ' || vxReplication FROM F_CLIENT";
    struct CASE {
        const char* update;
        const char* stamps; // "now" for the time of the update
    } cases[] = {
        // Both assigned: as set, the old time kept by the same value.
        {"UPDATE F_CLIENT SET vxReplication = coalesce(5, vxReplication), vxCreateur = coalesce(NULL, "
         "vxCreateur), "
         "vxModification = coalesce(NULL, vxModification)",
         "2001-02-03 04:05:06 5"},
        {"UPDATE F_CLIENT SET vxModification = '2002-01-01', vxReplication = 7", "2002-01-01 00:00:00 7"},
        {"UPDATE F_CLIENT SET vxModification = '2003-01-01'", "2003-01-01 00:00:00 40"},
        {"UPDATE F_CLIENT SET vxReplication = 8", "now 8"},
        {"UPDATE F_CLIENT SET CL_Intitule = 'x'", "now 40"},
    };
    for (const CASE& k : cases) {
        Exec("ALTER TABLE F_CLIENT DISABLE TRIGGER USER");
        Exec("UPDATE F_CLIENT SET vxModification = '2001-02-03 04:05:06', vxReplication = 1");
        Exec("ALTER TABLE F_CLIENT ENABLE TRIGGER USER");
        Exec(k.update);
        std::string expected = k.stamps;
        if (expected.compare(0, 3, "now") == 0)
            expected = Scalar("SELECT LOCALTIMESTAMP(0)::text").substr(0, 16) + expected.substr(3);
        std::string got = Scalar(stamps);
        if (std::string(k.stamps).compare(0, 3, "now") == 0) got = got.substr(0, 16) + got.substr(19);
        EXPECT_EQ(got, expected) << k.update;
    }
}

TEST_F(Triggers, WritesUnderTheOtherSessionsLocksAreRefused)
{
    Exec("INSERT INTO F_CLIENT (CL_Num) VALUES ('A'), ('B')");
    Exec("INSERT INTO P_SOCIETE (SO_Raison) VALUES ('S')");
    const std::string a = Scalar("SELECT vxMarq FROM F_CLIENT WHERE CL_Num = 'A'");
    struct CASE {
        std::string lock;
        std::string write;
        int32_t refused;
    } cases[] = {
        {"VX_LockRecord('F_CLIENT', 3::smallint, " + a + ")", "DELETE FROM F_CLIENT WHERE CL_Num = 'A'",
         80003},
        {"VX_LockRecord('F_CLIENT', 4::smallint, " + a + ")", "UPDATE F_CLIENT SET CL_Intitule = 'x'", 80003},
        {"VX_LockRecord('F_CLIENT', 3::smallint, " + a + ")", "DELETE FROM F_CLIENT WHERE CL_Num = 'B'", 0},
        {"VX_LockFile('F_CLIENT', 3::smallint)", "INSERT INTO F_CLIENT (CL_Num) VALUES ('C')", 80004},
        {"VX_LockFile('F_CLIENT', 2::smallint)", "DELETE FROM F_CLIENT WHERE CL_Num = 'A'", 80002},
        {"VX_LockFile('F_CLIENT', 2::smallint)", "INSERT INTO F_CLIENT (CL_Num) VALUES ('D')", 0},
        {"VX_LockVrac('P_SOCIETE')", "UPDATE P_SOCIETE SET SO_Devise = 1", 80001},
        {"VX_LockVrac('P_SOCIETE')", "DELETE FROM P_SOCIETE", 80001},
    };
    for (const CASE& k : cases) {
        ASSERT_EQ(Native(other, ("SELECT " + k.lock).c_str()), 0) << k.lock;
        EXPECT_EQ(Native(k.write.c_str()), k.refused) << k.lock << " / " << k.write;
        // The session holding the lock writes.
        Exec(other, "SELECT pg_advisory_unlock_all()");
    }
    EXPECT_EQ(Rows("SELECT CL_Num FROM F_CLIENT ORDER BY vxMarq"), "A;D");
    // Refusals come in their rule's order: the modify lock before the
    // delete lock.
    Exec(other, "SELECT VX_LockFile('F_CLIENT', 2::smallint)");
    Exec(other, "SELECT VX_LockFile('F_CLIENT', 3::smallint)");
    EXPECT_EQ(Native("DELETE FROM F_CLIENT WHERE CL_Num = 'A'"), 80004);
    Exec(other, "SELECT pg_advisory_unlock_all()");
    EXPECT_EQ(Scalar("SELECT count(*) FROM P_SOCIETE"), "1");
    Exec(other, "SELECT VX_LockFile('F_CLIENT', 3::smallint)");
    EXPECT_EQ(Native(other, "INSERT INTO F_CLIENT (CL_Num) VALUES ('E')"), 0);
}

TEST_F(Triggers, MarkedRecordsFollowTheReplicationLog)
{
    Exec("UPDATE vxSysTable SET VX_Replication = 3");
    // Without external identifiers: marking logs an insert, a change
    // becomes an update, a delete a deletion; unmarking forgets it.
    Exec("INSERT INTO F_CLIENT (CL_Num) VALUES ('A')");
    Exec("UPDATE F_CLIENT SET vxFlag = 1");
    const char* log =
        "SELECT VX_Operation || ':' || vxFile || ':' || VX_Replication || ':' || length(VX_Identifiant) "
        "FROM vxSysLogRecord ORDER BY vxLogMarq";
    EXPECT_EQ(Rows(log), "1:F_CLIENT:3:32");
    Exec("UPDATE F_CLIENT SET CL_Intitule = 'x'");
    EXPECT_EQ(Rows(log), "2:F_CLIENT:3:32");
    Exec("DELETE FROM F_CLIENT");
    EXPECT_EQ(Rows(log), "3:F_CLIENT:3:32");
    Exec("DELETE FROM vxSysLogRecord");

    // With them (F_LIGNE): a change of a marked row logs under its
    // identifier, and a new row with a logged identifier takes the entry.
    Exec("INSERT INTO F_LIGNE (LI_Client, LI_Num, vxFlag) VALUES ('C1', 2, 1)");
    EXPECT_EQ(Rows(log), "");
    Exec("UPDATE F_LIGNE SET LI_Qte = 4");
    EXPECT_EQ(Rows(log), "2:F_LIGNE:3:21");
    // The client's 17 bytes, then the number's 4, big-endian.
    EXPECT_EQ(Scalar("SELECT encode(VX_Identifiant, 'hex') FROM vxSysLogRecord"),
              "4331" + std::string(30, '0') + "00000002");
    Exec("DELETE FROM F_LIGNE");
    EXPECT_EQ(Rows(log), "3:F_LIGNE:3:21");
    Exec("INSERT INTO F_LIGNE (LI_Client, LI_Num) VALUES ('C1', 2)");
    EXPECT_EQ(Rows(log), "1:F_LIGNE:3:21");
    EXPECT_EQ(Scalar("SELECT vxFlag FROM F_LIGNE"), "1");
}

TEST_F(Triggers, ApplicationTriggersRaiseTheirMessagesAndMayBeDisabled)
{
    Exec("INSERT INTO F_CLIENT (CL_Num) VALUES ('A')");
    Exec("INSERT INTO F_LIGNE (LI_Client, LI_Num) VALUES ('A', 1)");
    EXPECT_EQ(Native("INSERT INTO F_LIGNE (LI_Client, LI_Num) VALUES ('A', -1)"), 82027);
    EXPECT_EQ(Native("DELETE FROM F_CLIENT"), 82026);
    EXPECT_EQ(Scalar("SELECT count(*) FROM F_CLIENT"), "1");

    ASSERT_EQ(GXCore::Boundary([&] { EnableApplicationTriggers(m_conn, desc, false, sink); }), 0);
    EXPECT_EQ(Native("INSERT INTO F_LIGNE (LI_Client, LI_Num) VALUES ('A', -1)"), 0);
    // The engine's own triggers stay.
    Exec("INSERT INTO F_CLIENT (CL_Num) VALUES ('B')");
    EXPECT_EQ(Native("UPDATE F_CLIENT SET CL_Piece = 'P'"), 80011);
    ASSERT_EQ(GXCore::Boundary([&] { EnableApplicationTriggers(m_conn, desc, true, sink); }), 0);
    EXPECT_EQ(Native("INSERT INTO F_LIGNE (LI_Client, LI_Num) VALUES ('A', -1)"), 82027);

    ASSERT_EQ(GXCore::Boundary([&] {
                  DropApplicationTriggers(m_conn, desc, sink);
                  DropTableTriggers(m_conn, desc, sink);
              }),
              0);
    EXPECT_EQ(Scalar("SELECT count(*) FROM pg_trigger WHERE NOT tgisinternal"), "0");
    EXPECT_EQ(Scalar("SELECT count(*) FROM pg_proc WHERE proname LIKE 'tg\\_%'"), "0");
    EXPECT_EQ(Native("UPDATE F_CLIENT SET CL_Piece = 'P'"), 0);
}

// Every trigger of the commercial base is made, and runs: a row written,
// changed and deleted in each file.
TEST_F(Triggers, TheCommercialBasesTriggersRunOnEachFile)
{
    SQLDESCRIPTION cial;
    ASSERT_EQ(cial.Build(Self(), 2000, 0x60000), 0);
    ASSERT_EQ(GXCore::Boundary([&] {
                  CreateFileTables(m_conn, cial, sink);
                  CreateVracTables(m_conn, cial, sink);
                  CreateTableTriggers(m_conn, cial, "CIAL", sink);
                  InsertSysTableRow(m_conn, 0x60000, 0x10000, 0x4353514C, 0x4349414C, 0x30001, 0, sink);
              }),
              0);
    // Rows of defaults: the keys the engine always fills may stay empty.
    Exec("DO $$ DECLARE r record; BEGIN FOR r IN SELECT c.relname, a.attname FROM pg_attribute a JOIN "
         "pg_class c ON "
         "c.oid = a.attrelid JOIN pg_namespace n ON n.oid = c.relnamespace WHERE n.nspname = "
         "current_schema() AND "
         "c.relkind = 'r' AND a.attnotnull AND a.attnum > 0 AND a.attname <> 'vxmarq' AND c.relname LIKE "
         "'f\\_%' "
         "LOOP EXECUTE format('ALTER TABLE %I ALTER COLUMN %I DROP NOT NULL', r.relname, r.attname); END "
         "LOOP; "
         "END $$");
    EXPECT_EQ(
        Scalar("SELECT count(*) FROM pg_trigger t JOIN pg_class c ON c.oid = t.tgrelid WHERE "
               "t.tgname LIKE 'tg\\_vx___\\_%' AND c.relname NOT IN ('f_client', 'f_ligne', 'p_societe', "
               "'p_taux')"),
        std::to_string(3 * cial.Files().size() + 2 * cial.Vracs().size()));
    for (const tagSQLTABLE& t : cial.Files()) {
        const std::string table = t.szName;
        EXPECT_EQ(Native(("INSERT INTO " + table + " DEFAULT VALUES").c_str()), 0) << table;
        EXPECT_EQ(Native(("UPDATE " + table + " SET vxFlag = 1").c_str()), 0) << table;
        EXPECT_EQ(Native(("UPDATE " + table + " SET vxProt = 1").c_str()), 0) << table;
        EXPECT_EQ(Native(("DELETE FROM " + table).c_str()), 0) << table;
    }
    EXPECT_EQ(Scalar("SELECT count(*) FROM vxSysLogRecord WHERE VX_Operation = 3"),
              std::to_string(cial.Files().size()));
}

// The texts of the engine's row triggers (the file's locks are tested once per statement): the record
// refusal, the stamps, the log without and with the external identifier (F_LIGNE's ILI_CLIENT: the client's
// 17 bytes and the number's 4), link companions, counters and unmodifiable keys.
class TriggerTexts : public Started {};

TEST_F(TriggerTexts, GoldenTextsOfTheThreeTriggersWithAndWithoutExternalIdentifiers)
{
    SQLDESCRIPTION desc;
    ASSERT_EQ(desc.Build(Self(), kSet, kVersion), 0);
    const char* clientInsert = R"(CREATE FUNCTION TG_VXINS_F_CLIENT() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
NEW.vxReplication := (SELECT coalesce(VX_Replication,0) FROM vxSysTable WHERE VX_Type = 'SQLT');
NEW.vxCL_Famille := NULLIF(NEW.CL_Famille,0);
IF coalesce(NEW.CL_Rang,0) = 0 THEN
PERFORM pg_advisory_xact_lock(VX_LockTableKey('F_CLIENT'),-5);
NEW.CL_Rang := coalesce((SELECT max(CL_Rang) FROM F_CLIENT),0) + 1;
END IF;
RETURN NEW;
END $$)";
    const char* clientUpdate = R"(CREATE FUNCTION TG_VXUPD_F_CLIENT() RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
b1 boolean := VX_Assigned('vxmodification');
b2 boolean := VX_Assigned('vxreplication');
b3 boolean := VX_Assigned('vxflag');
b4 boolean := VX_Assigned('cl_piece');
b5 boolean := VX_Assigned('cl_rang');
lReplication integer;
sGUID uuid;
BEGIN
IF position(',' || OLD.vxMarq || ',' IN current_setting('vx.rl_f_client', true)) > 0 THEN
RAISE SQLSTATE 'V0003';
END IF;
SELECT coalesce(VX_Replication,0),VX_LocalGUID INTO lReplication,sGUID FROM vxSysTable WHERE VX_Type = 'SQLT';
IF b2 AND NOT b1 THEN
NEW.vxModification := LOCALTIMESTAMP(0);
ELSIF b1 AND NOT b2 THEN
NEW.vxReplication := lReplication;
ELSIF NOT b1 AND NOT b2 THEN
NEW.vxModification := LOCALTIMESTAMP(0);
NEW.vxReplication := lReplication;
END IF;
IF b3 THEN
IF NEW.vxFlag & 1 = 0 THEN
DELETE FROM vxSysLogRecord WHERE vxFile = 'F_CLIENT' AND vxMarq = NEW.vxMarq;
END IF;
IF NOT b2 AND OLD.vxFlag & 1 = 0 AND NEW.vxFlag & 1 = 1 AND NOT EXISTS(SELECT 1 FROM vxSysLogRecord WHERE vxFile = 'F_CLIENT' AND vxMarq = NEW.vxMarq) THEN
INSERT INTO vxSysLogRecord (VX_Operation,VX_DateOperation,VX_Creator,VX_SiteOrigine,VX_Replication,VX_Identifiant,vxMarq,vxFile) VALUES (1,LOCALTIMESTAMP(0),NEW.vxCreateur,sGUID,NEW.vxReplication,VX_FntBinary(uuid_send(gen_random_uuid()),32),NEW.vxMarq,'F_CLIENT');
END IF;
ELSIF NEW.vxFlag & 1 = 1 THEN
UPDATE vxSysLogRecord SET VX_Operation = 2,VX_DateOperation = LOCALTIMESTAMP(0),VX_Creator = NEW.vxCreateur,VX_Replication = NEW.vxReplication,VX_SiteOrigine = sGUID WHERE vxFile = 'F_CLIENT' AND vxMarq = NEW.vxMarq;
END IF;
NEW.vxCL_Famille := NULLIF(NEW.CL_Famille,0);
IF b4 THEN
RAISE SQLSTATE 'V0011';
END IF;
IF b5 AND OLD.CL_Rang IS NOT NULL AND OLD.CL_Rang <> 0 AND NEW.CL_Rang <> OLD.CL_Rang THEN
RAISE SQLSTATE 'V0011';
END IF;
RETURN NEW;
END $$)";
    const char* clientDelete = R"(CREATE FUNCTION TG_VXDEL_F_CLIENT() RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
lReplication integer;
sGUID uuid;
BEGIN
IF position(',' || OLD.vxMarq || ',' IN current_setting('vx.rl_f_client', true)) > 0 THEN
RAISE SQLSTATE 'V0003';
END IF;
IF OLD.vxFlag & 1 = 1 THEN
SELECT coalesce(VX_Replication,0),VX_LocalGUID INTO lReplication,sGUID FROM vxSysTable WHERE VX_Type = 'SQLT';
UPDATE vxSysLogRecord SET VX_Operation = 3,VX_DateOperation = LOCALTIMESTAMP(0),VX_Creator = OLD.vxCreateur,VX_Replication = lReplication,VX_SiteOrigine = sGUID WHERE vxFile = 'F_CLIENT' AND vxMarq = OLD.vxMarq;
END IF;
RETURN OLD;
END $$)";
    const char* ligneInsert = R"(CREATE FUNCTION TG_VXINS_F_LIGNE() RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
lReplication integer;
sGUID uuid;
BEGIN
SELECT coalesce(VX_Replication,0),VX_LocalGUID INTO lReplication,sGUID FROM vxSysTable WHERE VX_Type = 'SQLT';
IF EXISTS(SELECT 1 FROM vxSysLogRecord WHERE VX_Identifiant = VX_FntBinary(convert_to(NEW.LI_Client::text,'WIN1252'),17) || VX_FntBinary(int4send(NEW.LI_Num),4) AND vxFile = 'F_LIGNE') THEN
UPDATE vxSysLogRecord SET VX_Operation = 1,VX_DateOperation = LOCALTIMESTAMP(0),VX_Creator = NEW.vxCreateur,VX_Replication = lReplication,VX_SiteOrigine = sGUID,vxMarq = NEW.vxMarq WHERE VX_Identifiant = VX_FntBinary(convert_to(NEW.LI_Client::text,'WIN1252'),17) || VX_FntBinary(int4send(NEW.LI_Num),4) AND vxFile = 'F_LIGNE';
NEW.vxFlag := NEW.vxFlag | 1;
END IF;
NEW.vxReplication := lReplication;
RETURN NEW;
END $$)";
    const char* ligneUpdate = R"(CREATE FUNCTION TG_VXUPD_F_LIGNE() RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
b1 boolean := VX_Assigned('vxmodification');
b2 boolean := VX_Assigned('vxreplication');
b3 boolean := VX_Assigned('vxflag');
lReplication integer;
sGUID uuid;
BEGIN
IF position(',' || OLD.vxMarq || ',' IN current_setting('vx.rl_f_ligne', true)) > 0 THEN
RAISE SQLSTATE 'V0003';
END IF;
SELECT coalesce(VX_Replication,0),VX_LocalGUID INTO lReplication,sGUID FROM vxSysTable WHERE VX_Type = 'SQLT';
IF b2 AND NOT b1 THEN
NEW.vxModification := LOCALTIMESTAMP(0);
ELSIF b1 AND NOT b2 THEN
NEW.vxReplication := lReplication;
ELSIF NOT b1 AND NOT b2 THEN
NEW.vxModification := LOCALTIMESTAMP(0);
NEW.vxReplication := lReplication;
END IF;
IF b3 THEN
IF NEW.vxFlag & 1 = 0 THEN
DELETE FROM vxSysLogRecord WHERE vxFile = 'F_LIGNE' AND vxMarq = NEW.vxMarq;
END IF;
ELSIF NEW.vxFlag & 1 = 1 THEN
UPDATE vxSysLogRecord SET VX_Operation = 2,VX_DateOperation = LOCALTIMESTAMP(0),VX_Creator = NEW.vxCreateur,VX_Replication = NEW.vxReplication,VX_SiteOrigine = sGUID WHERE vxFile = 'F_LIGNE' AND vxMarq = NEW.vxMarq;
IF NOT FOUND THEN
INSERT INTO vxSysLogRecord (VX_Operation,VX_DateOperation,VX_Creator,VX_SiteOrigine,VX_Replication,VX_Identifiant,vxMarq,vxFile) VALUES (2,LOCALTIMESTAMP(0),NEW.vxCreateur,sGUID,NEW.vxReplication,VX_FntBinary(convert_to(NEW.LI_Client::text,'WIN1252'),17) || VX_FntBinary(int4send(NEW.LI_Num),4),NEW.vxMarq,'F_LIGNE');
END IF;
END IF;
RETURN NEW;
END $$)";
    const char* ligneDelete = R"(CREATE FUNCTION TG_VXDEL_F_LIGNE() RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
lReplication integer;
sGUID uuid;
BEGIN
IF position(',' || OLD.vxMarq || ',' IN current_setting('vx.rl_f_ligne', true)) > 0 THEN
RAISE SQLSTATE 'V0003';
END IF;
IF OLD.vxFlag & 1 = 1 THEN
SELECT coalesce(VX_Replication,0),VX_LocalGUID INTO lReplication,sGUID FROM vxSysTable WHERE VX_Type = 'SQLT';
UPDATE vxSysLogRecord SET VX_Operation = 3,VX_DateOperation = LOCALTIMESTAMP(0),VX_Creator = OLD.vxCreateur,VX_Replication = lReplication,VX_SiteOrigine = sGUID WHERE vxFile = 'F_LIGNE' AND vxMarq = OLD.vxMarq;
IF NOT FOUND THEN
INSERT INTO vxSysLogRecord (VX_Operation,VX_DateOperation,VX_Creator,VX_SiteOrigine,VX_Replication,VX_Identifiant,vxMarq,vxFile) VALUES (3,LOCALTIMESTAMP(0),OLD.vxCreateur,sGUID,lReplication,VX_FntBinary(convert_to(OLD.LI_Client::text,'WIN1252'),17) || VX_FntBinary(int4send(OLD.LI_Num),4),OLD.vxMarq,'F_LIGNE');
END IF;
END IF;
RETURN OLD;
END $$)";
    const char* vracDelete = R"(CREATE FUNCTION TG_VXDEL_P_SOCIETE() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
IF VX_FntIsVracLock('P_SOCIETE') = 1 THEN
RAISE SQLSTATE 'V0001';
END IF;
RETURN OLD;
END $$)";
    struct CASE {
        short file; // -1: P_SOCIETE
        SQLTRIGGERKIND kind;
        const char* text;
    } cases[] = {
        {0, SQLTRIG_INSERT, clientInsert}, {0, SQLTRIG_UPDATE, clientUpdate},
        {0, SQLTRIG_DELETE, clientDelete}, {1, SQLTRIG_INSERT, ligneInsert},
        {1, SQLTRIG_UPDATE, ligneUpdate},  {1, SQLTRIG_DELETE, ligneDelete},
        {-1, SQLTRIG_DELETE, vracDelete},
    };
    std::vector<char> buffer(SQL_STATEMENT_SIZE);
    for (const CASE& k : cases) {
        SQLTEXT text(buffer.data());
        const short rc = GXCore::Boundary([&] {
            if (k.file < 0)
                FormatVracTriggerFunction(desc, 0, k.kind, text);
            else
                FormatFileTriggerFunction(desc, k.file, k.kind, "SQLT", text);
        });
        ASSERT_EQ(rc, 0);
        EXPECT_STREQ(text.Text(), k.text) << k.file << "/" << k.kind;
    }
    // The engine's trigger of a file is the one its name gives; kinds without
    // a trigger of that form are refused, not read past the prefixes.
    std::string named;
    ASSERT_EQ(GXCore::Boundary([&] { named = GetTriggerName(desc, SQLTRIG_UPDATE, 0); }), 0);
    EXPECT_EQ(TableTriggerName("F_CLIENT", SQLTRIG_UPDATE), named);
    for (SQLTRIGGERKIND kind : {SQLTRIG_VRAC_UPDATE, SQLTRIG_APPL_DELETE}) {
        SQLTEXT text(buffer.data());
        EXPECT_EQ(GXCore::Boundary([&] { FormatFileTriggerFunction(desc, 0, kind, "SQLT", text); }),
                  GXCore::ErrCodes::VXERR_BADFUNCTION)
            << kind;
    }
    EXPECT_EQ(WatchedColumns(desc.Files()[0]),
              (std::vector<std::string>{"vxModification", "vxReplication", "vxFlag", "CL_Piece", "CL_Rang"}));
}

} // namespace

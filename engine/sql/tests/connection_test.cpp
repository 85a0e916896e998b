// The connection against the cluster: executions, retries of real deadlocks
// and time-outs, server errors to engine codes, nested transactions,
// savepoints, ANSI texts and a lost server.
#include <thread>

#include "pgtest.h"
#include "vodex/core/vodexerr.h"
#include "vodex/sql/sqlerror.h"

using namespace sqltest;

namespace {

class Connection : public PgTest {};

std::string FirstState(CADOCONNECTION& c)
{
    CADOERRORS errors = c.GetErrors();
    if (errors.Count() == 0) return "<none>";
    char state[6];
    errors.GetItem(0).GetSqlState(state);
    return state;
}

// TranslateSqlError's engine failure, or its answer when it raises none.
struct TRANSLATED {
    short raised = 0;
    short answer = 0;
    std::vector<std::string> shown;
};

TRANSLATED Translate(CADOCONNECTION& c, short code)
{
    TRANSLATED t;
    try {
        t.answer = TranslateSqlError(c, code, [&](const char* text) { t.shown.push_back(text); });
    } catch (const GXCore::FAILINFO& f) {
        t.raised = f.GetErreur();
    }
    return t;
}

} // namespace

TEST_F(Connection, ExecutesWithoutRowsAndAnEmptyWrapperAnswersWithoutRaising)
{
    EXPECT_TRUE(m_conn.IsOpen());
    Exec("CREATE TABLE t (id integer primary key, name varchar(20))");
    EXPECT_EQ(m_conn.Execute("INSERT INTO t VALUES (1, 'a')", ADO_KIND_TEXT), 0);
    EXPECT_EQ(m_conn.Execute("UPDATE t SET name = 'b' WHERE id = 99", ADO_KIND_TEXT), 0) << "no row changed";
    EXPECT_EQ(Scalar("SELECT name FROM t"), "a");

    CADOCONNECTION none;
    EXPECT_FALSE(none.IsOpen());
    EXPECT_EQ(none.Execute("SELECT 1", ADO_KIND_TEXT), static_cast<short>(E_POINTER & 0xFFFF));
    EXPECT_THROW(none.BeginTrans(), GXCore::FAILINFO);
    EXPECT_NE(none.RollbackTrans(), 0);
}

TEST_F(Connection, AProcedureIsAServerFunction)
{
    Exec("CREATE FUNCTION vx_answer() RETURNS integer AS $$ SELECT 42 $$ LANGUAGE sql");
    CADORECORDSET rows;
    ASSERT_EQ(m_conn.Execute("vx_answer", ADO_KIND_PROCEDURE, &rows), 0);
    ASSERT_FALSE(rows.IsEOF());
    int32_t v = 0;
    rows.GetFields().GetItem(0).GetLong(&v);
    EXPECT_EQ(v, 42);
}

TEST_F(Connection, ARealDeadlockIsRunAgainAfterASecondAndSucceeds)
{
    Exec("CREATE TABLE t (id integer primary key, v integer)");
    Exec("INSERT INTO t VALUES (1, 0), (2, 0)");
    // Each call locks one row, waits, then the other: two calls in opposite
    // orders deadlock, and the server makes one of them its victim.
    Exec("CREATE FUNCTION vx_lock_two(a integer, b integer) RETURNS void AS $$ BEGIN "
         "UPDATE t SET v = v + 1 WHERE id = a; PERFORM pg_sleep(0.5); "
         "UPDATE t SET v = v + 1 WHERE id = b; END $$ LANGUAGE plpgsql");
    CADOCONNECTION other = Connect();
    RETRIES otherRetries;
    other.SetRetryHook(&RETRIES::Hook, &otherRetries);
    Exec("SET deadlock_timeout = 200");
    Exec(other, "SET deadlock_timeout = 200");

    short otherResult = -1;
    DWORD start = GetTickCount();
    std::thread t([&] { otherResult = other.Execute("SELECT vx_lock_two(2, 1)", ADO_KIND_TEXT); });
    short result = m_conn.Execute("SELECT vx_lock_two(1, 2)", ADO_KIND_TEXT);
    t.join();
    DWORD elapsed = GetTickCount() - start;

    EXPECT_EQ(result, 0);
    EXPECT_EQ(otherResult, 0);
    EXPECT_EQ(m_retries.waits + otherRetries.waits, 1) << "the victim ran twice, the other once";
    EXPECT_GE(elapsed, 1000u) << "the victim waited a second";
    EXPECT_EQ(Scalar("SELECT sum(v) FROM t"), "4") << "both calls did their work, once each";
}

TEST_F(Connection, AStatementTimeOutIsRunAgain)
{
    // Slow only the first time: the sequence moves on whatever the
    // statement's fate.
    Exec("CREATE SEQUENCE vx_calls");
    Exec("CREATE FUNCTION vx_slow_once() RETURNS integer AS $$ BEGIN "
         "IF nextval('vx_calls') = 1 THEN PERFORM pg_sleep(5); END IF; RETURN 7; END $$ LANGUAGE plpgsql");
    Exec("SET statement_timeout = 300");
    EXPECT_EQ(Scalar("SELECT vx_slow_once()"), "7");
    EXPECT_EQ(m_retries.waits, 1);
}

// Another session holds a lock for a while: alone, the statement that waits
// past lock_timeout is retried as a time-out until it is granted; inside a
// transaction, which the server then aborts, it ends as a deadlock victim.
TEST_F(Connection, ALockNotGrantedInTimeIsATimeOutAloneAndADeadlockInATransaction)
{
    CADOCONNECTION other = Connect();
    Exec("SET lock_timeout = 200");
    for (const bool inTransaction : {false, true}) {
        m_retries = RETRIES();
        m_retries.cancel = inTransaction ? 1 : 0;
        m_conn.SetRetryCancelDelay(0);
        Exec(other, "BEGIN");
        Exec(other, "SELECT pg_advisory_xact_lock(7)");
        std::thread release([&] {
            Sleep(1500);
            other.Execute("COMMIT", ADO_KIND_TEXT);
        });
        if (inTransaction) {
            ASSERT_EQ(m_conn.BeginTrans(), 1);
        }
        const short code = m_conn.Execute("SELECT pg_advisory_xact_lock(7)", ADO_KIND_TEXT);
        release.join();
        if (inTransaction) {
            EXPECT_EQ(code, short(ADO_NATIVE_DEADLOCK));
            EXPECT_EQ(m_retries.last, ADO_E_DEADLOCK);
            EXPECT_EQ(Translate(m_conn, code).answer, short(ADO_NATIVE_DEADLOCK));
            EXPECT_EQ(m_conn.GetTransLevel(), 0) << "rolled back whole";
        } else {
            EXPECT_EQ(code, 0);
            EXPECT_GE(m_retries.waits, 1);
            EXPECT_EQ(m_retries.last, ADO_E_TIMEOUT);
        }
    }
}

TEST_F(Connection, TheRetryHookMayCancelOnceItsDelayHasPassed)
{
    Exec("SET statement_timeout = 200");
    m_conn.SetRetryCancelDelay(0);
    m_retries.cancel = 1;
    short code = m_conn.Execute("SELECT pg_sleep(5)", ADO_KIND_TEXT);
    EXPECT_EQ(code, static_cast<short>(ADO_E_TIMEOUT & 0xFFFF)) << "the last failure's code";
    EXPECT_EQ(m_retries.waits, 1);
    EXPECT_EQ(FirstState(m_conn), "57014");
}

TEST_F(Connection, ASyntaxErrorReturnsAtOnceAndIsShownThenRaised)
{
    DWORD start = GetTickCount();
    short code = m_conn.Execute("SELEC 1", ADO_KIND_TEXT);
    EXPECT_LT(GetTickCount() - start, 1000u);
    EXPECT_EQ(code, static_cast<short>(E_FAIL & 0xFFFF));
    EXPECT_EQ(m_retries.waits, 0) << "one attempt";
    EXPECT_EQ(FirstState(m_conn), "42601") << "the server's SQLSTATE stays in the error list";
    TRANSLATED t = Translate(m_conn, code);
    EXPECT_EQ(t.raised, VodexCore::VXERR_SQL);
    ASSERT_EQ(t.shown.size(), 1u);
    EXPECT_NE(t.shown[0].find("syntax error"), std::string::npos) << t.shown[0];
}

TEST_F(Connection, ServerCodeErrorsBecomeEngineCodes)
{
    Exec("CREATE FUNCTION vx_raise(c text) RETURNS void AS $$ BEGIN "
         "RAISE EXCEPTION 'refused %', c USING ERRCODE = c; END $$ LANGUAGE plpgsql");
    struct {
        const char* state;
        int32_t native;
        short raised, answer;
        bool shown;
    } cases[] = {
        {"V0000", 80000, -2504, 0, false}, {"V0001", 80001, -2508, 0, false},
        {"V0002", 80002, -2511, 0, false}, {"V0003", 80003, -2512, 0, false},
        {"V0004", 80004, -2513, 0, false}, {"V0005", 80005, -2600, 0, false},
        {"V0008", 80008, 0, -2703, false}, {"V0010", 80010, -2702, 0, false},
        {"V0011", 80011, -2609, 0, false}, {"V0006", 80006, -2713, 0, true},
        {"V2026", 82026, -2713, 0, true},  {"P0001", 0, -2713, 0, true},
    };
    for (const auto& c : cases) {
        std::string sql = std::string("SELECT vx_raise('") + c.state + "')";
        short code = m_conn.Execute(sql.c_str(), ADO_KIND_TEXT);
        ASSERT_NE(code, 0) << c.state;
        int32_t native = -1;
        ASSERT_EQ(m_conn.GetErrors().GetItem(0).GetNativeError(&native), 0);
        if (c.native) {
            EXPECT_EQ(native, c.native) << c.state;
        }
        TRANSLATED t = Translate(m_conn, code);
        EXPECT_EQ(t.raised, c.raised) << c.state;
        EXPECT_EQ(t.answer, c.answer) << c.state;
        EXPECT_EQ(t.shown.size(), c.shown ? 1u : 0u) << c.state;
        if (c.shown && !t.shown.empty()) {
            EXPECT_EQ(t.shown[0], std::string("refused ") + c.state) << "the server's own text";
        }
    }
    EXPECT_EQ(m_retries.waits, 0);
}

TEST_F(Connection, TranslationOfSuccessAndOfAFailureWithoutErrors)
{
    CADOCONNECTION none;
    EXPECT_EQ(Translate(none, 0).answer, 0) << "success never reads the error list";
    Exec("SELECT 1");
    TRANSLATED t = Translate(m_conn, 1234);
    EXPECT_EQ(t.raised, 1234) << "an empty list raises the code itself";
}

TEST_F(Connection, TransactionsNestByLevel)
{
    Exec("CREATE TABLE t (id integer)");
    CADOCONNECTION other = Connect();

    EXPECT_EQ(m_conn.BeginTrans(), 1);
    EXPECT_EQ(m_conn.BeginTrans(), 2);
    Exec("INSERT INTO t VALUES (1)");
    m_conn.CommitTrans();
    EXPECT_EQ(m_conn.GetTransLevel(), 1);
    EXPECT_EQ(Scalar(other, "SELECT count(*) FROM t"), "0") << "the inner commit leaves the outer open";
    m_conn.CommitTrans();
    EXPECT_EQ(Scalar(other, "SELECT count(*) FROM t"), "1");
    EXPECT_THROW(m_conn.CommitTrans(), GXCore::FAILINFO) << "no transaction is open";

    EXPECT_EQ(m_conn.BeginTrans(), 1);
    Exec("INSERT INTO t VALUES (2)");
    EXPECT_EQ(m_conn.BeginTrans(), 2);
    Exec("INSERT INTO t VALUES (3)");
    EXPECT_EQ(m_conn.RollbackTrans(), 0);
    EXPECT_EQ(m_conn.GetTransLevel(), 0) << "a rollback at level 2 undoes both";
    EXPECT_EQ(Scalar("SELECT count(*) FROM t"), "1");
    EXPECT_NE(m_conn.RollbackTrans(), 0) << "reported by its code";
}

TEST_F(Connection, AFailureUnderASavepointLeavesTheTransactionUsable)
{
    Exec("CREATE TABLE t (id integer)");
    ASSERT_EQ(m_conn.BeginTrans(), 1);
    Exec("INSERT INTO t VALUES (1)");
    {
        CADOSAVEPOINTSCOPE ignored(m_conn);
        EXPECT_NE(m_conn.Execute("INSERT INTO missing VALUES (1)", ADO_KIND_TEXT), 0);
        EXPECT_EQ(FirstState(m_conn), "42P01") << "the statement's own error, not the savepoint's";
    }
    EXPECT_EQ(m_conn.Execute("INSERT INTO t VALUES (2)", ADO_KIND_TEXT), 0);
    m_conn.CommitTrans();
    EXPECT_EQ(Scalar("SELECT count(*) FROM t"), "2");

    // Without the savepoint the server refuses the rest of the transaction.
    ASSERT_EQ(m_conn.BeginTrans(), 1);
    EXPECT_NE(m_conn.Execute("INSERT INTO missing VALUES (1)", ADO_KIND_TEXT), 0);
    EXPECT_NE(m_conn.Execute("INSERT INTO t VALUES (3)", ADO_KIND_TEXT), 0);
    EXPECT_EQ(FirstState(m_conn), "25P02");
    EXPECT_EQ(m_conn.RollbackTrans(), 0);
    EXPECT_EQ(Scalar("SELECT count(*) FROM t"), "2");
}

TEST_F(Connection, AnsiTextsCrossByteForByteAndKeysOrderByByte)
{
    Exec("CREATE TABLE t (k varchar(10))");
    Exec("INSERT INTO t VALUES ('\xE9\x80'), ('\xE0'), ('\x80'), ('z')");
    EXPECT_EQ(Scalar("SELECT k FROM t WHERE length(k) = 2"), "\xE9\x80");
    EXPECT_EQ(Scalar("SELECT encode(convert_to(k, 'WIN1252'), 'hex') FROM t WHERE length(k) = 2"), "e980");
    CADORECORDSET rows;
    ASSERT_EQ(
        m_conn.Execute("SELECT convert_to(k, 'WIN1252') AS b, k FROM t ORDER BY b", ADO_KIND_TEXT, &rows), 0);
    std::string order;
    for (; !rows.IsEOF(); rows.MoveNext()) {
        char text[16];
        rows.GetFields().GetItem(1).GetText(text, sizeof text);
        order += std::string(text) + "|";
    }
    EXPECT_EQ(order, "z|\x80|\xE0|\xE9\x80|");
    EXPECT_EQ(Scalar("SELECT string_agg(k, '|' ORDER BY k) FROM t"), "z|\x80|\xE0|\xE9\x80")
        << "text keys order byte by byte too";
}

TEST_F(Connection, ANewDatabaseIsANewConnection)
{
    Exec("CREATE TABLE here (id integer)");
    m_conn.SetDefaultDatabase("postgres");
    EXPECT_EQ(Scalar("SELECT current_database()"), "postgres");
    m_conn.SetDefaultDatabase(m_db.c_str());
    EXPECT_EQ(Scalar("SELECT current_database()"), m_db);
    EXPECT_EQ(Scalar("SELECT count(*) FROM HERE"), "0") << "unquoted names fold to lower case";
    EXPECT_THROW(m_conn.SetDefaultDatabase("x;UID=other"), GXCore::FAILINFO) << "no key smuggled in";
}

TEST_F(Connection, ALostServerReadsAsAClosedConnection)
{
    CADOCONNECTION admin = Connect();
    std::string pid = Scalar("SELECT pg_backend_pid()");
    std::string kill = "SELECT pg_terminate_backend(" + pid + ")";
    Exec(admin, kill.c_str());
    short code = m_conn.Execute("SELECT 1", ADO_KIND_TEXT);
    EXPECT_NE(code, 0);
    EXPECT_EQ(m_retries.waits, 0) << "not retried";
    EXPECT_FALSE(m_conn.IsOpen());
    std::string state = FirstState(m_conn);
    EXPECT_TRUE(state.compare(0, 2, "08") == 0 || state == "57P01") << state;
    TRANSLATED t = Translate(m_conn, code);
    EXPECT_EQ(t.raised, VodexCore::VXERR_SQL);
    EXPECT_FALSE(t.shown.empty());
}

TEST_F(Connection, TheColumnsSchemaIsRestrictedByTheNamesGiven)
{
    Exec("CREATE TABLE f_article (ar_ref varchar(19), ar_prix double precision)");
    Exec("CREATE TABLE f_famille (fa_code varchar(11))");
    CADORECORDSET rs = m_conn.OpenColumnsSchema(nullptr, nullptr, "F_ARTICLE", nullptr);
    std::string seen;
    for (; !rs.IsEOF(); rs.MoveNext()) {
        char name[64];
        short type = 0;
        CADOFIELDS f = rs.GetFields();
        f.GetItemByName("COLUMN_NAME").GetText(name, sizeof name);
        f.GetItemByName("DATA_TYPE").GetShort(&type);
        seen += std::string(name) + ":" + std::to_string(type) + ";";
    }
    EXPECT_EQ(seen, "ar_ref:200;ar_prix:5;") << "only the table named, compared without case";
    rs = m_conn.OpenSchema(20);
    int tables = 0;
    for (; !rs.IsEOF(); rs.MoveNext()) ++tables;
    EXPECT_EQ(tables, 2);
    EXPECT_THROW(m_conn.OpenSchema(99), GXCore::FAILINFO);
}

TEST_F(Connection, TheCommandTimeOutEndsAStatementAsTheServerOneDoes)
{
    m_conn.SetCommandTimeout(1);
    m_conn.SetRetryCancelDelay(0);
    m_retries.cancel = 1;
    EXPECT_EQ(m_conn.Execute("SELECT pg_sleep(4)", ADO_KIND_TEXT),
              static_cast<short>(ADO_E_TIMEOUT & 0xFFFF));
    m_conn.SetCommandTimeout(0);
    EXPECT_EQ(Scalar("SELECT 5"), "5");
}

TEST_F(Connection, AStatementWithoutRowsGivesAClosedRecordsetAndClosingEndsATransaction)
{
    Exec("CREATE TABLE t (id integer)");
    CADORECORDSET rows;
    ASSERT_EQ(m_conn.Execute("INSERT INTO t VALUES (1)", ADO_KIND_TEXT, &rows), 0);
    EXPECT_EQ(rows.IsOpenFlag(), 0);
    EXPECT_TRUE(rows.IsEOF());

    ASSERT_EQ(m_conn.BeginTrans(), 1);
    Exec("INSERT INTO t VALUES (2)");
    m_conn.SetDefaultDatabase(m_db.c_str());
    EXPECT_EQ(m_conn.GetTransLevel(), 0);
    EXPECT_EQ(Scalar("SELECT count(*) FROM t"), "1") << "the open transaction ended rolled back";
    ASSERT_EQ(m_conn.BeginTrans(), 1);
    Exec("INSERT INTO t VALUES (3)");
    m_conn.Close();
    EXPECT_FALSE(m_conn.IsOpen());
    CADOCONNECTION again = Connect();
    EXPECT_EQ(Scalar(again, "SELECT count(*) FROM t"), "1");
}

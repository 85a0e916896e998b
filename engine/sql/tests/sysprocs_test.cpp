// The system procedures on the cluster, between several connections of one
// database: session numbers, the purge of dead sessions, the single-user
// refusal, notifications and messages, the server-side locks and the
// description's server messages.
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "gxcore/boundary.h"
#include "pgtest.h"
#include "sqlsets.h"
#include "vodex/core/vodexerr.h"
#include "vodex/sql/sqlschema.h"
#include "vodex/sql/sqlsysprocs.h"
#include "vodex/sql/sqlsystables.h"

using namespace sqltest;
using namespace SqlSets;

namespace {

class SysProcs : public PgTest {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(VX_Init(nullptr, 100, "Tests SQL", VX_INTF_VERSION), 0); }
    static void TearDownTestSuite() { VX_End(); }

    void SetUp() override
    {
        PgTest::SetUp();
        ASSERT_EQ(GXCore::Boundary([&] {
                      CreateSystemTables(m_conn, sink);
                      InsertSysTableRow(m_conn, 0x60000, 0x10000, 0x4353514C, 0x53514C54, 0x30001, 0, sink);
                  }),
                  0);
        Exec("CREATE TABLE F_CLIENT (CL_Num varchar(16), vxMarq integer)");
        Exec("CREATE TABLE P_SOCIETE (SO_Raison varchar(35), vxMarq integer)");
        ASSERT_EQ(GXCore::Boundary([&] { InstallSystemProcedures(m_conn, sink); }), 0);
    }

    // The session number given to c, or the engine code of the refusal.
    short Register(CADOCONNECTION& c, const char* user = nullptr)
    {
        short session = 0;
        const short rc =
            GXCore::Boundary([&] { session = ConnectSession(c, "SQLT", user, "Tests SQL", sink); });
        return rc ? rc : session;
    }

    int Count(const char* sql) { return std::stoi(Scalar(sql)); }

    SQLERRORSINK sink = [](const char* text) { ADD_FAILURE() << text; };
};

TEST_F(SysProcs, InstalledOnceAndRemovedWithoutTheKeyFunctions)
{
    const char* count = "SELECT count(*) FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace "
                        "WHERE n.nspname = current_schema()";
    const int installed = Count(count);
    EXPECT_EQ(installed, 44);
    ASSERT_EQ(GXCore::Boundary([&] { InstallSystemProcedures(m_conn, sink); }), 0);
    EXPECT_EQ(Count(count), installed);

    // What tables are made with stays.
    Exec("CREATE TABLE T (a varchar(8), vxa bytea GENERATED ALWAYS AS (VX_FntStr(a)) STORED)");
    ASSERT_EQ(GXCore::Boundary([&] { RemoveSystemProcedures(m_conn, sink); }), 0);
    EXPECT_EQ(Scalar("SELECT string_agg(proname, ',' ORDER BY proname) FROM pg_proc p JOIN pg_namespace n "
                     "ON n.oid = p.pronamespace WHERE n.nspname = current_schema()"),
              "vx_fntcptstr,vx_fntnumstr,vx_fntstr,vx_tgassigned,vx_tglocks");
    ASSERT_EQ(GXCore::Boundary([&] { InstallSystemProcedures(m_conn, sink); }), 0);
    EXPECT_EQ(Count(count), installed);
}

TEST_F(SysProcs, SessionsTakeTheLowestFreeNumberAndDeadOnesArePurgedByTheNextConnect)
{
    CADOCONNECTION a = Connect(), b = Connect(), c = Connect();
    EXPECT_EQ(Register(a, "jean"), 1);
    EXPECT_EQ(Register(b), 2);
    EXPECT_EQ(Scalar(a, "SELECT vxUserName FROM vxUserSession WHERE vxSession = vx_session()"), "jean");
    Exec(a, "SELECT VX_Disconnect()");
    EXPECT_EQ(Scalar(a, "SELECT coalesce(vx_session(), 0)"), "0");
    EXPECT_EQ(Register(c), 1);

    // b dies holding a lock and registered for messages: the server frees
    // the lock at once, its rows wait for the next connect.
    Exec(b, "SELECT VX_LockFile('F_CLIENT', 3::smallint)");
    Exec(b, "SELECT VX_RegisterMessage()");
    const std::string pid = Scalar(b, "SELECT pg_backend_pid()");
    Exec(("SELECT pg_terminate_backend(" + pid + ", 5000)").c_str());
    EXPECT_EQ(Native(c, "SELECT VX_LockFile('F_CLIENT', 3::smallint)"), 0);
    EXPECT_EQ(Count("SELECT count(*) FROM vxUserSession"), 2);
    EXPECT_EQ(Count("SELECT count(*) FROM vxRegMessage"), 1);
    EXPECT_EQ(Register(a), 2);
    EXPECT_EQ(Scalar("SELECT string_agg(vxSession::text, ',' ORDER BY vxSession) FROM vxUserSession"), "1,2");
    EXPECT_EQ(Count("SELECT count(*) FROM vxRegMessage"), 0);
}

// Seven stations connect ten sessions each at the same time.
TEST_F(SysProcs, SeventySessionsGetDistinctNumbers)
{
    std::vector<CADOCONNECTION> connections(70);
    for (CADOCONNECTION& c : connections) c = Connect();
    std::vector<short> numbers(70);
    std::vector<std::thread> stations;
    for (size_t s = 0; s < 7; ++s)
        stations.emplace_back([&, s] {
            for (size_t i = s * 10; i < s * 10 + 10; ++i) numbers[i] = Register(connections[i]);
        });
    for (std::thread& t : stations) t.join();
    const std::set<short> distinct(numbers.begin(), numbers.end());
    EXPECT_EQ(distinct.size(), 70u);
    EXPECT_EQ(*distinct.begin(), 1);
    EXPECT_EQ(*distinct.rbegin(), 70);
    for (CADOCONNECTION& c : connections) c.Close();
}

TEST_F(SysProcs, ASingleUserBaseInUseRefusesAnotherSession)
{
    CADOCONNECTION a = Connect(), b = Connect();
    ASSERT_EQ(Register(a), 1);
    Exec("UPDATE vxSysTable SET VX_Mono = 1");
    EXPECT_EQ(Register(b), GXCore::ErrCodes::VXERR_FILEINUSE);
    EXPECT_EQ(Count("SELECT count(*) FROM vxUserSession"), 1);
    EXPECT_EQ(Scalar(b, "SELECT coalesce(vx_session(), 0)"), "0");
    // Its own session reconnects.
    EXPECT_EQ(Register(a), 1);
    Exec(a, "SELECT VX_Disconnect()");
    EXPECT_EQ(Register(b), 1);
}

TEST_F(SysProcs, TheSingleUserModeIsRefusedWhileAnotherSessionIsConnected)
{
    CADOCONNECTION a = Connect(), b = Connect();
    ASSERT_EQ(Register(a), 1);
    ASSERT_EQ(Register(b), 2);
    auto write = [&](CADOCONNECTION& c, short mode) {
        return GXCore::Boundary([&] { WriteSingleUserMode(c, "SQLT", mode, true, sink); });
    };
    EXPECT_EQ(write(a, 1), GXCore::ErrCodes::VXERR_FILEINUSE);
    EXPECT_EQ(a.GetTransLevel(), 0);
    EXPECT_EQ(Scalar("SELECT VX_Mono FROM vxSysTable"), "0");
    Exec(b, "SELECT VX_Disconnect()");
    EXPECT_EQ(write(a, 2), 0);
    EXPECT_EQ(Scalar("SELECT VX_Mono FROM vxSysTable"), "1");
    CADOCONNECTION c = Connect();
    EXPECT_EQ(Register(c), GXCore::ErrCodes::VXERR_FILEINUSE);
    EXPECT_EQ(write(a, 0), 0);
    EXPECT_EQ(Scalar("SELECT VX_Mono FROM vxSysTable"), "0");
    EXPECT_EQ(Register(c), 2);
}

TEST(SysProcDetails, AVracsNotificationsCarryItsRecordLength)
{
    ASSERT_EQ(VX_Init(nullptr, 100, "Tests SQL", VX_INTF_VERSION), 0);
    short detail = 0;
    EXPECT_EQ(GXCore::Boundary([&] { detail = VracNotifyDetail(Self(), kSet, kVersion, 0); }), 0);
    EXPECT_EQ(detail, 38); // P_SOCIETE: a text of 36 and a short
    EXPECT_EQ(GXCore::Boundary([&] { VracNotifyDetail(Self(), kSet, kVersion, 9); }), -2376);
    VX_End();
}

TEST_F(SysProcs, NotificationsAndMessagesReachOnlyTheirSessions)
{
    CADOCONNECTION a = Connect(), b = Connect(), c = Connect(), outsider = Connect();
    ASSERT_EQ(Register(a), 1);
    ASSERT_EQ(Register(b), 2);
    Exec(a, "SELECT VX_RegisterUser()");
    ASSERT_EQ(Register(c), 3);
    Exec(b, "SELECT VX_RegisterFile('F_CLIENT')");

    Exec(outsider, "SELECT VX_Notify('F_CLIENT', 7::smallint, 0::smallint, 0)");
    EXPECT_EQ(Count("SELECT count(*) FROM vxNotification"), 1); // c's arrival, for a
    Exec("DELETE FROM vxNotification");

    struct CASE {
        const char* call;
        const char* rows; // session:kind of the notifications made
    } cases[] = {
        {"SELECT VX_Notify('F_CLIENT', 4::smallint, 1::smallint, 17)", "2:4"},
        {"SELECT VX_Notify('F_LIGNE', 5::smallint, 1::smallint, 17)", ""},
        {"SELECT VX_Notify('P_SOCIETE', 8::smallint, 3::smallint, 0)", "2:8,3:8"},
        {"SELECT VX_SendMessage(2::smallint, 'Bonjour')", ""},
    };
    for (const CASE& k : cases) {
        Exec(a, k.call);
        EXPECT_EQ(Scalar("SELECT coalesce(string_agg(vxSession || ':' || vxType, ',' ORDER BY vxModif), '') "
                         "FROM vxNotification"),
                  k.rows)
            << k.call;
        Exec("DELETE FROM vxNotification");
    }
    EXPECT_EQ(Count("SELECT count(*) FROM vxMessage"), 0);

    Exec(b, "SELECT VX_RegisterMessage()");
    Exec(a, "SELECT VX_SendMessage(2::smallint, 'Bonjour')");
    EXPECT_EQ(Scalar("SELECT vxSession || ':' || vxUser || ':' || vxMessage FROM vxMessage"), "2:1:Bonjour");
    EXPECT_EQ(Scalar("SELECT vxSession || ':' || vxType || ':' || vxUser FROM vxNotification"), "2:14:1");
    Exec(b, "SELECT VX_UnRegisterMessage()");
    EXPECT_EQ(Count("SELECT count(*) FROM vxMessage") + Count("SELECT count(*) FROM vxNotification"), 0);

    Exec(b, "SELECT VX_Disconnect()");
    EXPECT_EQ(Scalar("SELECT vxSession || ':' || vxType || ':' || vxUser FROM vxNotification"), "1:13:2");
}

TEST_F(SysProcs, LocksOfOneSessionRefuseTheOtherAsTheMatrixSays)
{
    CADOCONNECTION a = Connect(), b = Connect();
    ASSERT_EQ(Register(a), 1);
    ASSERT_EQ(Register(b), 2);
    struct CASE {
        const char* held;
        const char* tried;
        int32_t refused;  // native number of the try, 0 when granted
        const char* test; // the other session's test, answering 1
    } cases[] = {
        {"VX_LockFile('F_CLIENT', 3::smallint)", "VX_LockFile('F_CLIENT', 3::smallint)", 80004,
         "VX_FntIsFileLock('F_CLIENT', 3::smallint)"},
        {"VX_LockFile('F_CLIENT', 2::smallint)", "VX_LockFile('F_CLIENT', 2::smallint)", 0,
         "VX_FntIsFileLock('F_CLIENT', 2::smallint)"},
        {"VX_LockFile('F_CLIENT', 3::smallint)", "VX_LockFile('F_CLIENT', 2::smallint)", 0,
         "VX_FntIsFileLock('F_CLIENT', 3::smallint)"},
        {"VX_LockFile('F_CLIENT', 0::smallint)", "VX_LockFile('F_CLIENT', 1::smallint)", 80004,
         "VX_FntIsFileLock('F_CLIENT', 0::smallint)"},
        {"VX_LockFile('F_CLIENT', 1::smallint)", "VX_LockFile('F_CLIENT', 0::smallint)", 80004,
         "VX_FntIsFileLock('F_CLIENT', 1::smallint)"},
        {"VX_LockFile('F_CLIENT', 0::smallint)", "VX_LockFile('F_CLIENT', 0::smallint)", 0,
         "VX_FntIsFileLock('F_CLIENT', 0::smallint)"},
        {"VX_LockRecord('F_CLIENT', 3::smallint, 17)", "VX_LockRecord('F_CLIENT', 4::smallint, 17)", 80003,
         "VX_FntIsRecordLock('F_CLIENT', 17)"},
        {"VX_LockRecord('F_CLIENT', 4::smallint, 17)", "VX_LockRecord('F_CLIENT', 3::smallint, 17)", 80003,
         "VX_FntIsRecordLock('F_CLIENT', 17)"},
        {"VX_LockRecord('F_CLIENT', 4::smallint, 17)", "VX_LockRecord('F_CLIENT', 4::smallint, 17)", 0,
         "VX_FntIsRecordLock('F_CLIENT', 17)"},
        {"VX_LockRecord('F_CLIENT', 3::smallint, 17)", "VX_LockRecord('F_CLIENT', 3::smallint, 18)", 0,
         "VX_FntIsRecordLock('F_CLIENT', 17)"},
        {"VX_LockVrac('P_SOCIETE')", "VX_LockVrac('P_SOCIETE')", 80001, "VX_FntIsVracLock('P_SOCIETE')"},
    };
    for (const CASE& k : cases) {
        const std::string held = std::string("SELECT ") + k.held;
        ASSERT_EQ(Native(a, held.c_str()), 0) << k.held;
        EXPECT_EQ(Scalar(b, (std::string("SELECT ") + k.test).c_str()), "1") << k.held;
        EXPECT_EQ(Scalar(a, (std::string("SELECT ") + k.test).c_str()), "0") << "own lock: " << k.held;
        EXPECT_EQ(Native(b, (std::string("SELECT ") + k.tried).c_str()), k.refused)
            << k.held << " / " << k.tried;
        Exec(a, "SELECT pg_advisory_unlock_all()");
        Exec(b, "SELECT pg_advisory_unlock_all()");
        EXPECT_EQ(Scalar(b, (std::string("SELECT ") + k.test).c_str()), "0") << "released: " << k.held;
    }
    // A release of what the session does not hold.
    EXPECT_EQ(Native(a, "SELECT VX_UnLockFile('F_CLIENT', 3::smallint)"), 80000);
    EXPECT_EQ(Native(a, "SELECT VX_UnLockRecord('F_CLIENT', 4::smallint, 17)"), 80000);
    // The output parameter of the procedure forms.
    Exec(a, "SELECT VX_LockVrac('P_SOCIETE')");
    EXPECT_EQ(Scalar(b, "SELECT lRes FROM VX_IsVracLock('P_SOCIETE')"), "1");
    Exec(a, "SELECT VX_UnLockVrac('P_SOCIETE')");
    EXPECT_EQ(Scalar(b, "SELECT lRes FROM VX_IsVracLock('P_SOCIETE')"), "0");
}

TEST_F(SysProcs, BaseExistenceByTypeCreatorAndVersion)
{
    struct CASE {
        const char* call;
        const char* answer;
    } cases[] = {
        {"VX_ExisteBase('SQLT')", "1"},
        {"VX_ExisteBase('CPTA')", "0"},
        {"VX_ExisteBase('SQLT', 'CSQL')", "1"},
        {"VX_ExisteBase('SQLT', 'XXXX')", "0"},
        {"VX_ExisteBase('SQLT', NULL, 65536)", "1"},
        {"VX_ExisteBase('SQLT', NULL, 65537)", "0"},
        {"VX_FntExisteBase('SQLT', NULL, 0)", "1"},
        {"VX_FntExisteBase('SQLT', 'CSQL', 65537)", "0"},
    };
    for (const CASE& k : cases)
        EXPECT_EQ(Scalar((std::string("SELECT ") + k.call).c_str()), k.answer) << k.call;
    // The index maintenance runs over every table, inside a transaction too.
    EXPECT_EQ(Native(m_conn, "SELECT VX_MaintenanceIndex()"), 0);
}

// A writer of another client encoding computes the same key bytes: the
// base's own (é and € in WIN1252), not the client's.
TEST_F(SysProcs, KeyFunctionsGiveTheBasesBytesWhateverTheClientEncoding)
{
    CADOCONNECTION utf8 = Connect();
    Exec(utf8, "SET client_encoding TO 'UTF8'");
    struct CASE {
        const char* sql;
        const char* hex;
    } cases[] = {
        {"SELECT encode(VX_FntStr(chr(233) || chr(128)), 'hex')", "e980"},
        {"SELECT encode(VX_FntCptStr(chr(233)), 'hex')", "e97a"},
        {"SELECT encode(VX_FntNumStr(chr(128), 3), 'hex')", "2080"},
    };
    for (const CASE& k : cases) {
        EXPECT_EQ(Scalar(utf8, k.sql), k.hex) << k.sql;
        EXPECT_EQ(Scalar(k.sql), k.hex) << k.sql;
    }
}

TEST_F(SysProcs, TheDescriptionsMessagesAreRaisedWithTheirNumberAndText)
{
    EXPECT_EQ(Native(m_conn, "SELECT VX_RaiseMessage(2026)"), 82026) << "before any registration";
    ASSERT_EQ(GXCore::Boundary([&] { RegisterServerMessages(m_conn, Self(), kSet, sink); }), 0);
    ASSERT_EQ(GXCore::Boundary([&] { RegisterServerMessages(m_conn, Self(), kSet, sink); }), 0);
    EXPECT_EQ(Scalar("SELECT string_agg(vxNumber::text, ',' ORDER BY vxNumber) FROM vxSysMessage"),
              "82026,82027");
    EXPECT_EQ(Native(m_conn, "SELECT VX_RaiseMessage(2026)"), 82026);
    char text[512] = {};
    m_conn.GetErrors().GetItem(0).GetDescription(text, sizeof text, 511);
    EXPECT_NE(std::string(text).find("Le client est utilis\xE9 !"), std::string::npos) << text;
    ASSERT_EQ(GXCore::Boundary([&] { UnregisterServerMessages(m_conn, Self(), kSet, sink); }), 0);
    EXPECT_EQ(Count("SELECT count(*) FROM vxSysMessage"), 0);
}

TEST_F(SysProcs, BaseTypeStatementsTakeTheTypeAsAParameter)
{
    CADOCONNECTION a = Connect();
    ASSERT_EQ(Register(a), 1);
    // A type with a quote would end a quoted literal: bound, it is only a
    // type that matches no row.
    struct CASE {
        const char* type;
        const char* count;
    } cases[] = {{"SQLT", "1"}, {"x' OR 'a'='a", "0"}};
    for (const CASE& k : cases) {
        CADOCOMMAND cmd;
        cmd.Create();
        cmd.SetActiveConnection(m_conn);
        char statement[SQL_STATEMENT_SIZE];
        FormatStatement(statement, 3151);
        cmd.SetText(statement);
        CADOPARAMETER p;
        cmd.CreateTextParameter(k.type, p, nullptr);
        cmd.GetParameters().Append(p);
        CADORECORDSET rows;
        ASSERT_EQ(cmd.Execute(ADO_KIND_TEXT, &rows), 0);
        char text[32] = {};
        rows.GetFields().GetItem(0).GetText(text, sizeof text);
        EXPECT_STREQ(text, k.count) << k.type;
    }
}

} // namespace

// Stations sharing a base: notices between a station of this process and a
// station run by a second process, messages, registrations and the list and
// names of the connected users.
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "peerfiles.h"
#include "sqlbasetest.h"
#include "sqlsets.h"
#include "station.h"
#include "vodex/core/vodexerr.h"
#include "vodex/intf/vodexintf.h"
#include "vodex/sql/sqlcommand.h"
#include "vodex/sql/sqlimpl.h"

using namespace sqltest;
using namespace VodexCore;

namespace {

constexpr short kFile = 1;

class SqlStations : public SqlBaseTest {
protected:
    void SetUp() override
    {
        SqlBaseTest::SetUp();
        SQLBASE made;
        ASSERT_EQ(made.Create(m_path, 0), 0);
    }
    std::string Count(const char* table)
    {
        return Scalar((std::string("SELECT count(*) FROM ") + table).c_str());
    }
};

short SessionOf(SQLBASE& b)
{
    CADORECORDSET rows;
    b.vx->Connection().Execute("SELECT vx_session()", ADO_KIND_TEXT, &rows);
    return short(FirstLong(rows));
}

// A poll and what it delivered: "1", or "0 kind number detail mark".
std::string PollText(SQLBASE& b)
{
    b.notif.msgs.clear();
    short r = 0;
    const short code = b.Code([&] { r = b.vx->Poll(); });
    if (code) return "error " + std::to_string(code);
    if (r != 0 || b.notif.msgs.empty()) return std::to_string(r);
    const auto& m = b.notif.msgs.back();
    return "0 " + std::to_string(m.message) + " " + std::to_string(m.file) + " " + std::to_string(m.wParam) +
           " " + std::to_string(m.lParam);
}

} // namespace

// The station of another process: each command runs one operation of its
// base and answers its code and outputs. "open" opens the base (of the test
// set, or of the set and type given), "close" closes it, and it may open
// again.
TEST(SqlStationPeer, AnswersTheTestsCommands)
{
    char path[MAX_PATH] = {};
    if (!GetEnvironmentVariableA(kStationVar, path, sizeof path)) GTEST_SKIP() << "run by the station tests";
    ASSERT_EQ(VX_Init(nullptr, 100, "Tests SQL", VX_INTF_VERSION), 0);
    VodexImplSQL::VODEXIMPLMANAGER::GetInstance()->Init(VX_INTF_VERSION, VodexCore::VX_IMPL_INTF_VERSION,
                                                        "Tests SQL", 100);
    {
        std::unique_ptr<SQLBASE> base;
        for (int n = 1;; ++n) {
            std::istringstream in(ReadWhenThere(std::string(path) + ".c" + std::to_string(n)));
            std::string command, rest;
            short arg = 0;
            in >> command;
            std::string answer;
            if (command == "quit" || command == "timeout") {
                Put(std::string(path) + ".a" + std::to_string(n), "bye");
                break;
            }
            if (command == "open") {
                short set = SqlSets::kSet;
                std::string type;
                if (!(in >> set)) set = SqlSets::kSet;
                in >> type;
                base.reset(new SQLBASE(9));
                base->set = set;
                if (type.size() == 4) std::memcpy(&base->type, type.data(), 4);
                answer = std::to_string(base->Open(path, 0));
                Put(std::string(path) + ".a" + std::to_string(n), answer);
                continue;
            }
            if (!base) {
                Put(std::string(path) + ".a" + std::to_string(n), "closed");
                continue;
            }
            SQLBASE& b = *base;
            if (command == "close") {
                answer = std::to_string(b.Ferme());
                base.reset();
            } else if (command == "session") {
                answer = std::to_string(SessionOf(b));
            } else if (command == "poll") {
                answer = PollText(b);
            } else if (command == "regfile") {
                in >> arg;
                answer = std::to_string(b.Code([&] { b.vx->RegisterFile(arg); }));
            } else if (command == "regmsg") {
                answer = std::to_string(b.Code([&] { b.vx->RegisterMessage(); }));
            } else if (command == "send") {
                in >> arg;
                std::getline(in >> std::ws, rest);
                answer = std::to_string(b.Code([&] { b.vx->SendMessage(arg, rest.c_str()); }));
            } else if (command == "recv") {
                short sender = -1;
                char text[256] = "none";
                short r = 0;
                const short code = b.Code([&] { r = b.vx->ReceiveMessage(&sender, text); });
                answer = std::to_string(code ? code : r) + " " + std::to_string(sender) + " " + text;
            } else if (command == "mode") {
                answer = std::to_string(b.vx->GetMode());
            } else if (command == "auxfields") {
                // The base's free-field count, then the file's fields as
                // name:type:length.
                in >> arg;
                answer = std::to_string(b.vx->GetNbAuxField());
                const short count = b.vx->GetAuxFileNbField(arg);
                std::vector<tagDEFAUXFIELD> fields(size_t(count > 0 ? count : 1));
                if (count > 0) b.vx->GetDefAuxField(arg, fields.data());
                for (short i = 0; i < count; ++i)
                    answer += std::string(" ") + fields[size_t(i)].szName + ":" +
                              std::to_string(fields[size_t(i)].nType) + ":" +
                              std::to_string(fields[size_t(i)].nLen);
            } else {
                answer = "unknown " + command;
            }
            Put(std::string(path) + ".a" + std::to_string(n), answer);
        }
        if (base) {
            EXPECT_EQ(base->Ferme(), 0);
        }
    }
    VodexImplSQL::VODEXIMPLMANAGER::GetInstance()->End();
    VX_End();
}

// A notice tells this station (bit 0 of the scope) and the others (bit 1);
// every scope ends the call. The other station hears it at its poll, one
// notice a poll.
TEST_F(SqlStations, ANoticeReachesTheStationsItsScopeNames)
{
    SQLBASE a;
    ASSERT_EQ(a.Open(m_path, 0), 0);
    EXPECT_EQ(a.vx->GetModif(), 1u) << "no notice yet";
    STATION other(m_path);
    ASSERT_TRUE(other.Started());
    ASSERT_EQ(other.Ask("open"), "0");
    ASSERT_EQ(other.Ask("regfile 1"), "0");

    const struct {
        short scope;
        bool here, there;
    } cases[] = {{1, true, false}, {2, false, true}, {3, true, true}, {0, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE("scope " + std::to_string(c.scope));
        a.notif.msgs.clear();
        ASSERT_EQ(a.Code([&] { a.vx->BaseRestore(); }), 0);
        ASSERT_EQ(a.Code([&] { a.vx->Notify(kFile, 5, 2, c.scope, 40 + c.scope); }), 0);
        EXPECT_EQ(a.vx->GetUseCount(), 0) << "the call ended";
        ASSERT_EQ(a.notif.msgs.size(), c.here ? 1u : 0u);
        if (c.here) {
            EXPECT_EQ(a.notif.msgs[0].cancel, 0) << "origin 0";
            EXPECT_EQ(a.notif.msgs[0].message, 5);
            EXPECT_EQ(a.notif.msgs[0].file, kFile);
            EXPECT_EQ(a.notif.msgs[0].lParam, 40 + c.scope);
        }
        EXPECT_EQ(other.Ask("poll"), c.there ? "0 5 1 2 " + std::to_string(40 + c.scope) : "1");
    }

    // Two notices wait: one a poll, in the order they came, then none.
    for (int32_t mark : {100, 101}) {
        ASSERT_EQ(a.Code([&] { a.vx->BaseRestore(); }), 0);
        ASSERT_EQ(a.Code([&] { a.vx->Notify(kFile, 4, 0, 2, mark); }), 0);
    }
    EXPECT_GT(a.vx->GetModif(), 1u) << "every session's notices count";
    EXPECT_EQ(other.Ask("poll"), "0 4 1 0 100");
    EXPECT_EQ(other.Ask("poll"), "0 4 1 0 101");
    EXPECT_EQ(other.Ask("poll"), "1");

    // A vrac out of range is refused before anything is sent.
    a.Watch();
    EXPECT_EQ(a.Code([&] { a.vx->Notify(a.vx->GetVracNb(), 8, 0, 3, 0); }), VXERR_BADVRACNUM);
    EXPECT_EQ(a.Code([&] { a.vx->Notify(9, 4, 0, 3, 0); }), VXERR_NOSUCHFILE);
    EXPECT_EQ(a.Sent("VX_Notify"), 0u);
    EXPECT_EQ(other.Ask("poll"), "1");
    EXPECT_EQ(a.Ferme(), 0);
}

// A message reaches a station registered for messages only, announced by a
// notice of kind 14; reading with nothing waiting leaves the outputs.
TEST_F(SqlStations, MessagesReachOnlyARegisteredReceiver)
{
    SQLBASE a;
    ASSERT_EQ(a.Open(m_path, 0), 0);
    const short here = SessionOf(a);
    STATION other(m_path);
    ASSERT_TRUE(other.Started());
    ASSERT_EQ(other.Ask("open"), "0");
    const std::string there = other.Ask("session");
    ASSERT_EQ(other.Ask("regmsg"), "0");

    ASSERT_EQ(a.Code([&] { a.vx->SendMessage(short(std::stoi(there)), "Stock recompte"); }), 0);
    EXPECT_EQ(other.Ask("poll"), "0 14 0 0 0") << "the message's notice";
    EXPECT_EQ(other.Ask("recv"), "0 " + std::to_string(here) + " Stock recompte");
    EXPECT_EQ(other.Ask("recv"), "1 -1 none") << "nothing waiting, outputs kept";

    // This station has not registered: the other's message goes nowhere.
    EXPECT_EQ(other.Ask("send " + std::to_string(here) + " perdu"), "0");
    short sender = -7;
    char text[256] = "kept";
    short r = 0;
    ASSERT_EQ(a.Code([&] { r = a.vx->ReceiveMessage(&sender, text); }), 0);
    EXPECT_EQ(r, 1);
    EXPECT_EQ(sender, -7);
    EXPECT_STREQ(text, "kept");
    ASSERT_EQ(a.Code([&] { a.vx->RegisterMessage(); }), 0);
    EXPECT_EQ(other.Ask("send " + std::to_string(here) + " recu"), "0");
    ASSERT_EQ(a.Code([&] { r = a.vx->ReceiveMessage(&sender, text); }), 0);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(std::to_string(sender), there);
    EXPECT_STREQ(text, "recu");
    EXPECT_EQ(a.Ferme(), 0);
}

// A poll outside the base's life or inside another call of the base reads
// nothing; a notice naming nothing of the base is dropped.
TEST_F(SqlStations, APollOnlyReadsBetweenTheBasesCalls)
{
    SQLBASE a;
    ASSERT_EQ(a.Open(m_path, 0), 0);
    const std::string session = std::to_string(SessionOf(a));
    const std::string insert =
        "INSERT INTO vxNotification (vxSession,vxFile,vxType,vxUser,vxIndMod,vxMarq) VALUES (" + session +
        ",'";
    Exec((insert + a.vx->SqlDesc().GetSqlTableName(0) + "',5,9,0,33)").c_str());

    SQLBASE closed;
    EXPECT_EQ(PollText(closed), "1") << "never opened";
    ASSERT_EQ(a.Code([&] { a.vx->BaseRestore(); }), 0);
    EXPECT_EQ(PollText(a), "1") << "inside a call of the base";
    a.vx->BaseFin();
    EXPECT_EQ(Count("vxNotification"), "1");
    EXPECT_EQ(PollText(a), "0 5 0 0 33");
    ASSERT_FALSE(a.notif.msgs.empty());
    EXPECT_EQ(a.notif.msgs.back().cancel, 1) << "origin 1";

    Exec((insert + "inconnue',4,9,0,34)").c_str());
    EXPECT_EQ(PollText(a), "1");
    EXPECT_EQ(Count("vxNotification"), "0") << "dropped, not delivered";
    EXPECT_EQ(a.vx->GetModif(), 1u);
    EXPECT_EQ(a.Ferme(), 0);
}

// Registrations are counted: files by their number of calls, messages and
// the user list once.
TEST_F(SqlStations, RegistrationsReachTheServerOnceAndLeaveWithTheirCount)
{
    SQLBASE a;
    ASSERT_EQ(a.Open(m_path, 0), 0);
    for (int i = 0; i < 2; ++i) ASSERT_EQ(a.Code([&] { a.vx->RegisterFile(kFile); }), 0);
    ASSERT_EQ(a.Code([&] { a.vx->UnRegisterFile(kFile); }), 0);
    EXPECT_EQ(Count("vxRegFile"), "1") << "still registered once";
    ASSERT_EQ(a.Code([&] { a.vx->UnRegisterFile(kFile); }), 0);
    EXPECT_EQ(Count("vxRegFile"), "0");
    EXPECT_EQ(a.Code([&] { a.vx->UnRegisterFile(kFile); }), 0) << "nothing left to remove";

    const struct {
        const char* table;
        void (CVXSQL::*reg)();
        void (CVXSQL::*unreg)();
    } once[] = {{"vxRegMessage", &CVXSQL::RegisterMessage, &CVXSQL::UnRegisterMessage},
                {"vxRegUser", &CVXSQL::RegisterUser, &CVXSQL::UnRegisterUser}};
    for (const auto& c : once) {
        SCOPED_TRACE(c.table);
        for (int i = 0; i < 2; ++i) ASSERT_EQ(a.Code([&] { (a.vx.get()->*c.reg)(); }), 0);
        EXPECT_EQ(Count(c.table), "1");
        ASSERT_EQ(a.Code([&] { (a.vx.get()->*c.unreg)(); }), 0);
        EXPECT_EQ(Count(c.table), "0") << "the first unregistration ends it";
    }
    EXPECT_EQ(a.Ferme(), 0);
}

// The users of the base: at most 64, of its type; the names the stations
// gave at connect.
TEST_F(SqlStations, TheUsersAreTheBasesLiveSessionsOfItsType)
{
    SQLBASE a;
    ASSERT_EQ(a.Open(m_path, 0), 0);
    ASSERT_EQ(SessionOf(a), 1);
    // 69 more sessions on this connection's live process, and one of another
    // base type.
    Exec("INSERT INTO vxUserSession (vxSession,VX_Type,vxPid,vxStart,vxUserName,vxProgram) "
         "SELECT n, u.VX_Type, u.vxPid, u.vxStart, 'user' || n, 'Programme de gestion commerciale en test' "
         "FROM vxUserSession u, generate_series(2, 70) n WHERE u.vxSession = 1");
    Exec("INSERT INTO vxUserSession (vxSession,VX_Type,vxPid,vxStart) "
         "SELECT 0, 'AUTR', vxPid, vxStart FROM vxUserSession WHERE vxSession = 1");
    short count = 0;
    short users[64] = {};
    ASSERT_EQ(a.Code([&] { a.vx->GetUserConnected(&count, users); }), 0);
    ASSERT_EQ(count, 64);
    for (short i = 0; i < 64; ++i) EXPECT_EQ(users[i], i + 1);

    char own[256] = "x", byNumber[256] = "x", other[256] = "x", none[256] = "x";
    ASSERT_EQ(a.Code([&] { a.vx->GetUserName(own); }), 0);
    ASSERT_EQ(a.Code([&] { a.vx->GetUserIDName(1, byNumber); }), 0);
    ASSERT_EQ(a.Code([&] { a.vx->GetUserIDName(7, other); }), 0);
    ASSERT_EQ(a.Code([&] { a.vx->GetUserIDName(999, none); }), 0);
    EXPECT_STRNE(own, "");
    EXPECT_STREQ(own, byNumber);
    EXPECT_STREQ(other, "user7");
    EXPECT_STREQ(none, "");

    tagUSERDESC desc;
    std::memset(&desc, 0x55, sizeof desc);
    ASSERT_EQ(a.Code([&] { a.vx->GetUserDesc(7, &desc); }), 0);
    EXPECT_EQ(std::string(desc.szName),
              std::string("Programme de gestion commerciale en test").substr(0, 33));
    EXPECT_EQ(desc.nState, 0);
    std::memset(&desc, 0x55, sizeof desc);
    ASSERT_EQ(a.Code([&] { a.vx->GetUserDesc(999, &desc); }), 0);
    EXPECT_STREQ(desc.szName, "");
    EXPECT_EQ(desc.nState, 0);

    char server[255] = {};
    ASSERT_EQ(a.Code([&] { a.vx->GetServeurDesc(server); }), 0);
    EXPECT_EQ(std::string(server).rfind("PostgreSQL", 0), 0u) << server;
    EXPECT_EQ(a.Ferme(), 0);
}

// A user is a live session of this database registered with the base's
// type: a session of another type, or one whose process serves another
// database, is not counted, wherever its row is.
TEST_F(SqlStations, SessionsOfAnotherDatabaseOrTypeAreNotCounted)
{
    SQLBASE a;
    ASSERT_EQ(a.Open(m_path, 0), 0);
    ASSERT_EQ(SessionOf(a), 1);
    CADOCONNECTION elsewhere;
    elsewhere.Create();
    ASSERT_EQ(elsewhere.Open(ConnectionText().c_str()), 0);
    ASSERT_NE(Scalar(elsewhere, "SELECT current_database()"), m_db);
    const std::string away = Scalar(elsewhere, "SELECT pg_backend_pid()");
    const std::string here = Scalar("SELECT pg_backend_pid()");
    const struct {
        short session;
        const char* type;
        const std::string& pid;
    } rows[] = {{2, "SQLT", away}, {3, "AUTR", here}, {4, "SQLT", here}};
    for (const auto& r : rows)
        Exec(("INSERT INTO vxUserSession (vxSession,VX_Type,vxPid,vxStart) SELECT " +
              std::to_string(r.session) + ", '" + r.type +
              "', pid, backend_start FROM pg_stat_activity WHERE pid = " + r.pid)
                 .c_str());
    ASSERT_EQ(Count("vxUserSession"), "4");

    short count = 0;
    short users[64] = {};
    ASSERT_EQ(a.Code([&] { a.vx->GetUserConnected(&count, users); }), 0);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(users[0], 1);
    EXPECT_EQ(users[1], 4);
    // The count follows the other database's session's life only there.
    elsewhere.Close();
    ASSERT_EQ(a.Code([&] { a.vx->GetUserConnected(&count, users); }), 0);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(a.Ferme(), 0);
}

// A poll on a base whose server connection was lost ends the caller's
// polling loop: the statement that finds the loss fails, and from then on
// the message procedure hears -2704 and the poll fails with 1, never
// touching the notices.
TEST_F(SqlStations, APollAfterTheConnectionIsLostEndsThePolling)
{
    SQLBASE a;
    ASSERT_EQ(a.Open(m_path, 0), 0);
    const std::string session = std::to_string(SessionOf(a));
    Exec(("INSERT INTO vxNotification (vxSession,vxFile,vxType,vxUser,vxIndMod,vxMarq) VALUES (" + session +
          ",'" + a.vx->SqlDesc().GetSqlTableName(0) + "',5,9,0,33)")
             .c_str());
    const std::string pid = Scalar(a.vx->Connection(), "SELECT pg_backend_pid()");
    Exec(("SELECT pg_terminate_backend(" + pid + ")").c_str());
    ASSERT_EQ(Scalar(("SELECT count(*) FROM pg_stat_activity WHERE pid = " + pid).c_str()), "0");

    EXPECT_EQ(PollText(a), "error " + std::to_string(VXERR_SQL)) << "the server's texts shown";
    EXPECT_FALSE(a.errors.empty());
    EXPECT_FALSE(a.vx->Connection().IsOpen());
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(PollText(a), "error 1");
        ASSERT_EQ(a.notif.msgs.size(), 1u);
        EXPECT_EQ(a.notif.msgs[0].cancel, 1);
        EXPECT_EQ(a.notif.msgs[0].message, VXERR_DISCONNECTED);
        EXPECT_EQ(a.notif.msgs[0].file, 0);
        EXPECT_EQ(a.notif.msgs[0].wParam, 0);
        EXPECT_EQ(a.notif.msgs[0].lParam, 0);
    }
    EXPECT_EQ(Count("vxNotification"), "1") << "left for a later session";
    a.Ferme();
}

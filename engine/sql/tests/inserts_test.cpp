// Inserts into a base on the server, through its engine object opened as
// the engine interface opens it: an insert chosen as a deadlock's victim
// repeated whole, and two processes inserting into one file with a counter
// index, each record numbered once and found again by its marker.
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "sqlbasetest.h"
#include "vodex/core/vodexerr.h"
#include "vodex/intf/vodexintf.h"
#include "vodex/sql/sqlimpl.h"

using namespace sqltest;
using namespace VodexCore;

namespace {

constexpr short F_CLIENT = 0, ICL_NUM = 0;
constexpr const char* kPeerVar = "VXSQL_INSERTPEER";
constexpr int kInserts = 500;

class SqlInserts : public SqlBaseTest {
protected:
    void SetUp() override
    {
        SqlBaseTest::SetUp();
        SQLBASE made;
        ASSERT_EQ(made.Create(m_path, 0), 0);
    }
};

uint16_t OffsetOf(const CVXSQL& vx, const char* name)
{
    for (const tagSQLCOLUMN& c : vx.SqlDesc().Files()[F_CLIENT].columns)
        if (!c.bCompanion && lstrcmpiA(c.szName, name) == 0) return c.nOffset;
    return 0xFFFF;
}

// A client record of that number and name (the set keeps names unique),
// its counter left to the base.
std::vector<uint8_t> Client(const CVXSQL& vx, const std::string& num)
{
    std::vector<uint8_t> r(size_t(vx.SqlDesc().Files()[F_CLIENT].nRecLen) + 64, 0);
    std::memcpy(r.data() + OffsetOf(vx, "CL_Num"), num.data(), num.size());
    std::memcpy(r.data() + OffsetOf(vx, "CL_Intitule"), num.data(), num.size());
    return r;
}

// Inserts the records prefix-1 to prefix-n, then reads each back by its
// marker: "" when every one is its own, else the first that is not.
std::string InsertAndCheck(SQLBASE& b, const std::string& prefix, int n)
{
    std::vector<uint32_t> marks;
    for (int i = 1; i <= n; ++i) {
        std::vector<uint8_t> r = Client(*b.vx, prefix + std::to_string(i));
        tagTMARQUEUR m{};
        b.vx->InitProc(2, F_CLIENT);
        const short code = b.Code([&] {
            b.vx->BaseRestore();
            b.vx->WriteRecord(F_CLIENT, r.data(), &m, nullptr, 0);
        });
        b.vx->BaseFin();
        if (code)
            return "insert " + std::to_string(i) + ": " + std::to_string(code) + " " +
                   (b.errors.empty() ? std::string() : b.errors.back());
        marks.push_back(m.nRec);
    }
    const uint16_t at = OffsetOf(*b.vx, "CL_Num");
    for (int i = 1; i <= n; ++i) {
        std::vector<uint8_t> r = Client(*b.vx, "");
        tagTMARQUEUR m{};
        if (b.Code([&] { b.vx->SetRecordPos(ICL_NUM, marks[size_t(i - 1)], r.data(), &m); }))
            return "read " + std::to_string(i);
        if (prefix + std::to_string(i) != reinterpret_cast<const char*>(r.data() + at))
            return "mark of " + std::to_string(i);
    }
    return "";
}

std::string ReadWhenThere(const std::string& path, DWORD timeout = 120000)
{
    const DWORD start = GetTickCount();
    for (;;) {
        std::ifstream in(path);
        std::stringstream text;
        if (in && (text << in.rdbuf()) && text.str().find('\n') != std::string::npos) return text.str();
        if (GetTickCount() - start > timeout) return "timeout";
        Sleep(50);
    }
}

HANDLE StartPeer(const std::string& path)
{
    char exe[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, exe, sizeof exe);
    std::string command = std::string("\"") + exe + "\" --gtest_filter=SqlInsertPeer.*";
    SetEnvironmentVariableA(kPeerVar, path.c_str());
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    BOOL ok = CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi);
    SetEnvironmentVariableA(kPeerVar, nullptr);
    if (!ok) return nullptr;
    CloseHandle(pi.hThread);
    return pi.hProcess;
}

// Whether a session waits for an advisory lock, as another sees it.
bool WaitsForAdvisoryLock(CADOCONNECTION& c)
{
    CADORECORDSET rows;
    if (c.Execute("SELECT count(*) FROM pg_locks WHERE locktype = 'advisory' AND NOT granted", ADO_KIND_TEXT,
                  &rows) != 0 ||
        rows.IsEOF())
        return false;
    int32_t n = 0;
    rows.GetFields().GetItem(0).GetNumericLong(&n);
    return n > 0;
}

} // namespace

// The insert waits in a trigger for a lock of another session, which then
// asks for the table's counter lock that the insert holds: the insert is
// the victim, and its whole attempt runs again, counter numbered again.
TEST_F(SqlInserts, InsertDeadlockedIsRepeatedWholeAndLandsOnce)
{
    SQLBASE b;
    ASSERT_EQ(b.Open(m_path, 0), 0);
    Exec("CREATE FUNCTION tg_wait() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
         "PERFORM pg_advisory_xact_lock(42); RETURN NEW; END $$");
    Exec("CREATE TRIGGER tg_wait BEFORE INSERT ON F_CLIENT FOR EACH ROW EXECUTE FUNCTION tg_wait()");
    CADOCONNECTION other = Connect();
    Exec(other, "BEGIN");
    Exec(other, "SELECT pg_advisory_xact_lock(42)");
    HANDLE thread = CreateThread(
        nullptr, 0,
        [](void* p) -> DWORD {
            auto* c = static_cast<CADOCONNECTION*>(p);
            // Once the write waits for this session's lock.
            for (int i = 0; i < 200 && !WaitsForAdvisoryLock(*c); ++i) Sleep(50);
            c->Execute("SELECT pg_advisory_xact_lock(VX_LockTableKey('F_CLIENT'), -5)", ADO_KIND_TEXT);
            Sleep(200);
            c->Execute("COMMIT", ADO_KIND_TEXT);
            return 0;
        },
        &other, 0, nullptr);
    ASSERT_TRUE(thread);
    b.Watch();
    const std::string result = InsertAndCheck(b, "A", 1);
    WaitForSingleObject(thread, 30000);
    CloseHandle(thread);
    EXPECT_EQ(result, "");
    EXPECT_EQ(b.Sent("INSERT INTO F_CLIENT"), 2u);
    EXPECT_EQ(Scalar("SELECT count(*) || '/' || max(CL_Rang) FROM F_CLIENT"), "1/1");
    EXPECT_EQ(b.Ferme(), 0);
}

// Two processes insert 500 records each into one file: every marker names
// its own record, and the 1000 counters are distinct.
TEST_F(SqlInserts, TwoProcessesInsertingNumberEveryRecordOnce)
{
    SQLBASE b;
    ASSERT_EQ(b.Open(m_path, 0), 0);
    HANDLE peer = StartPeer(m_path);
    ASSERT_NE(peer, nullptr);
    EXPECT_EQ(InsertAndCheck(b, "A", kInserts), "");
    EXPECT_EQ(ReadWhenThere(m_path + ".done"), "ok\n");
    EXPECT_EQ(WaitForSingleObject(peer, 120000), WAIT_OBJECT_0);
    DWORD exit = 1;
    GetExitCodeProcess(peer, &exit);
    CloseHandle(peer);
    EXPECT_EQ(exit, 0u);
    EXPECT_EQ(
        Scalar("SELECT count(*) || '/' || count(DISTINCT CL_Rang) || '/' || max(CL_Rang) FROM F_CLIENT"),
        "1000/1000/1000");
    EXPECT_EQ(b.Ferme(), 0);
    DeleteFileA((m_path + ".done").c_str());
}

// The peer of the test above, run only in the process it starts.
TEST(SqlInsertPeer, InsertsItsRecords)
{
    char path[MAX_PATH] = {};
    if (!GetEnvironmentVariableA(kPeerVar, path, sizeof path)) GTEST_SKIP() << "run by the two-process test";
    ASSERT_EQ(VX_Init(nullptr, 100, "Tests SQL", VX_INTF_VERSION), 0);
    VodexImplSQL::VODEXIMPLMANAGER::GetInstance()->Init(VX_INTF_VERSION, VodexCore::VX_IMPL_INTF_VERSION,
                                                        "Tests SQL", 100);
    {
        SQLBASE b(9);
        ASSERT_EQ(b.Open(path, 0), 0);
        const std::string result = InsertAndCheck(b, "B", kInserts);
        std::ofstream(std::string(path) + ".tmp") << (result.empty() ? "ok" : result) << "\n";
        MoveFileA((std::string(path) + ".tmp").c_str(), (std::string(path) + ".done").c_str());
        EXPECT_EQ(b.Ferme(), 0);
    }
    VodexImplSQL::VODEXIMPLMANAGER::GetInstance()->End();
    VX_End();
}

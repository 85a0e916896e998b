// A write whose replication-log statement is refused a lock (a deadlock, or
// a lock not granted in time inside the write's transaction) repeats its
// whole attempt, as when the write's own statement is the victim: the record
// is written once, its counters numbered again, its log entry written once.
#include <cstring>
#include <string>
#include <vector>

#include "sqlbasetest.h"

using namespace sqltest;
using namespace VodexCore;

namespace {

enum : short { F_CLIENT = 0, F_LIGNE = 1 };

// Lets the other session's lock go when the write starts its second attempt,
// before that attempt's statement runs (the statement hook runs on the
// writer's thread just before each statement): the first attempt has met
// the lock, the second finds it gone.
struct RELEASE {
    CADOCONNECTION* other = nullptr;
    const char* attempt = nullptr; // a statement each attempt sends once
    const char* then = nullptr;    // run by the other session once its lock is gone
    int seen = 0;

    static void Hook(void* context, const char* sql)
    {
        auto* self = static_cast<RELEASE*>(context);
        if (!std::strstr(sql, self->attempt) || ++self->seen != 2) return;
        self->other->Execute("COMMIT", ADO_KIND_TEXT);
        if (self->then) self->other->Execute(self->then, ADO_KIND_TEXT);
    }
};

class LogDeadlock : public SqlBaseTest {
protected:
    void SetUp() override
    {
        SqlBaseTest::SetUp();
        SQLBASE made;
        ASSERT_EQ(made.Create(m_path, 0), 0);
        ASSERT_EQ(b.Open(m_path, 0), 0);
        GUID peer{};
        peer.Data1 = 0x7171;
        ASSERT_EQ(b.Code([&] {
            b.vx->SetSite(peer, "PEER");
            b.vx->CVODEX::SynchroBeginIntegration(peer);
            b.vx->SynchroFileBegin(F_CLIENT);
            b.vx->SynchroFileBegin(F_LIGNE);
        }),
                  0);
    }
    void TearDown() override
    {
        EXPECT_EQ(b.Code([&] { b.vx->CVODEX::SynchroEndIntegration(); }), 0);
        EXPECT_EQ(b.Ferme(), 0);
        SqlBaseTest::TearDown();
    }
    uint16_t Offset(short file, const char* column) const
    {
        for (const tagSQLCOLUMN& c : b.vx->SqlDesc().Files().at(size_t(file)).columns)
            if (!c.bCompanion && std::strcmp(c.szName, column) == 0) return c.nOffset;
        ADD_FAILURE() << column;
        return 0;
    }
    std::vector<uint8_t> Image(short file, const char* column, const char* text)
    {
        std::vector<uint8_t> image(size_t(b.vx->GetRecLen(file)) + 16, 0);
        std::strcpy(reinterpret_cast<char*>(image.data() + Offset(file, column)), text);
        return image;
    }
    std::string Log()
    {
        return Scalar("SELECT coalesce(string_agg(VX_Operation || ':' || vxFile || ':' || vxMarq, ';' "
                      "ORDER BY vxLogMarq), '') FROM vxSysLogRecord");
    }

    SQLBASE b;
    const uint32_t creator = 0x41424344;
};

} // namespace

TEST_F(LogDeadlock, AWriteWhoseLogStatementIsRefusedALockIsRepeatedWhole)
{
    enum Write { W_INSERT, W_UPDATE, W_DELETE };
    const struct {
        const char* what;
        Write write;
        short file;
        const char* attempt; // a statement each attempt sends once
        const char* then;    // the other session's write between the attempts
        const char* log;     // the log afterwards ("%d" the record's mark)
    } cases[] = {
        // The log row written by the update trigger when the record is
        // marked; the other session's insert takes counter 1 meanwhile.
        {"insert with a counter", W_INSERT, F_CLIENT, "pg_advisory_xact_lock(VX_LockTableKey",
         "INSERT INTO F_CLIENT (CL_Num) VALUES ('AUTRE')", "1:F_CLIENT:%d"},
        // The log row the writer inserts under the record's identifier.
        {"insert", W_INSERT, F_LIGNE, "INSERT INTO F_LIGNE", nullptr, "1:F_LIGNE:%d"},
        // The log row the writer re-stamps.
        {"rewrite", W_UPDATE, F_LIGNE, "UPDATE F_LIGNE SET LI_Qte", nullptr, "2:F_LIGNE:%d"},
        {"delete", W_DELETE, F_LIGNE, "DELETE FROM F_LIGNE", nullptr, "3:F_LIGNE:%d"},
    };
    for (const auto& c : cases) {
        Exec("DELETE FROM F_LIGNE");
        Exec("DELETE FROM F_CLIENT");
        Exec("DELETE FROM vxSysLogRecord");
        const char* key = c.file == F_CLIENT ? "CL_Num" : "LI_Client";
        std::vector<uint8_t> image = Image(c.file, key, "C1");
        tagTMARQUEUR marq{};
        if (c.write != W_INSERT) {
            ASSERT_EQ(b.Code([&] { b.vx->WriteRecord(c.file, image.data(), &marq, nullptr, creator); }), 0)
                << c.what;
        }

        // Another session keeps every writer out of the log until it ends.
        CADOCONNECTION other = Connect();
        Exec(other, "BEGIN");
        Exec(other, "LOCK TABLE vxSysLogRecord IN SHARE MODE");
        RELEASE release{&other, c.attempt, c.then};
        b.vx->SetStatementHook(&RELEASE::Hook, &release);
        const int32_t before = int32_t(marq.nRec);
        if (c.write == W_UPDATE) {
            const double quantity = 4.5;
            std::memcpy(image.data() + Offset(F_LIGNE, "LI_Qte"), &quantity, sizeof quantity);
        }
        const short code = b.Code([&] {
            if (c.write == W_INSERT) b.vx->WriteRecord(c.file, image.data(), &marq, nullptr, creator);
            if (c.write == W_UPDATE) b.vx->UpdateRecord(c.file, image.data(), &marq, creator);
            if (c.write == W_DELETE) b.vx->DeleteRecord(c.file, &marq, creator);
        });
        b.vx->SetStatementHook(nullptr, nullptr);
        Exec(other, "ROLLBACK");
        ASSERT_EQ(code, 0) << c.what;
        EXPECT_GE(release.seen, 2) << c.what << ": the attempt was not repeated";

        const int32_t mark = c.write == W_INSERT ? int32_t(marq.nRec) : before;
        const std::string table = c.file == F_CLIENT ? "F_CLIENT" : "F_LIGNE";
        const std::string mine = "SELECT count(*) FROM " + table + " WHERE vxMarq = " + std::to_string(mark);
        EXPECT_EQ(Scalar(mine.c_str()), c.write == W_DELETE ? "0" : "1") << c.what;
        char log[64];
        std::snprintf(log, sizeof log, c.log, int(mark));
        EXPECT_EQ(Log(), log) << c.what;
        if (c.file == F_CLIENT) {
            // Numbered again after the other session took the first number;
            // the caller's image holds the number the record got.
            EXPECT_EQ(Scalar(("SELECT CL_Rang FROM F_CLIENT WHERE vxMarq = " + std::to_string(mark)).c_str()),
                      "2");
            int32_t rank = 0;
            std::memcpy(&rank, image.data() + Offset(F_CLIENT, "CL_Rang"), 4);
            EXPECT_EQ(rank, 2);
        }
        if (c.write == W_UPDATE) {
            const std::string quantity =
                "SELECT (LI_Qte * 10)::int FROM F_LIGNE WHERE vxMarq = " + std::to_string(mark);
            EXPECT_EQ(Scalar(quantity.c_str()), "45");
        }
    }
}

namespace {

// The other session of a deadlock: once the writer waits for the log the
// other session keeps, it asks for the file the writer is inserting into.
struct CROSSING {
    CADOCONNECTION* other;
    std::string writer; // the writer's server process
    bool crossed = false;

    static DWORD WINAPI Run(void* context)
    {
        auto* self = static_cast<CROSSING*>(context);
        const std::string waits = "SELECT count(*) FROM pg_locks WHERE NOT granted AND pid = " + self->writer;
        for (int i = 0; i < 1000 && !self->crossed; ++i) {
            CADORECORDSET rows;
            int32_t n = 0;
            if (self->other->Execute(waits.c_str(), ADO_KIND_TEXT, &rows) == 0 && !rows.IsEOF())
                rows.GetFields().GetItem(0).GetNumericLong(&n);
            self->crossed = n > 0;
            if (!self->crossed) Sleep(10);
        }
        self->other->Execute("LOCK TABLE F_LIGNE IN SHARE MODE", ADO_KIND_TEXT);
        self->other->Execute("COMMIT", ADO_KIND_TEXT);
        return 0;
    }
};

} // namespace

// A true deadlock: the writer's log statement waits for the other session,
// which then waits for the writer. The writer, checking first, is the
// victim; its whole insert runs again once the other session has ended.
TEST_F(LogDeadlock, ADeadlockBetweenTheLogAndAnotherSessionIsAbsorbed)
{
    CADOCONNECTION& mine = b.vx->Connection();
    Exec(mine, "SET lock_timeout = 0");
    Exec(mine, "SET deadlock_timeout = 2000");
    CADOCONNECTION other = Connect();
    Exec(other, "SET deadlock_timeout = 60000");
    Exec(other, "BEGIN");
    Exec(other, "LOCK TABLE vxSysLogRecord IN SHARE MODE");
    CROSSING crossing{&other, Scalar(mine, "SELECT pg_backend_pid()")};
    HANDLE thread = CreateThread(nullptr, 0, &CROSSING::Run, &crossing, 0, nullptr);
    ASSERT_TRUE(thread);

    b.Watch();
    std::vector<uint8_t> image = Image(F_LIGNE, "LI_Client", "C9");
    tagTMARQUEUR marq{};
    const short code = b.Code([&] { b.vx->WriteRecord(F_LIGNE, image.data(), &marq, nullptr, creator); });
    WaitForSingleObject(thread, 60000);
    CloseHandle(thread);
    ASSERT_EQ(code, 0);
    EXPECT_TRUE(crossing.crossed);
    EXPECT_GE(b.Sent("INSERT INTO F_LIGNE"), 2u) << "the insert was repeated";
    EXPECT_EQ(Scalar("SELECT count(*) FROM F_LIGNE"), "1");
    EXPECT_EQ(Log(), "1:F_LIGNE:" + std::to_string(marq.nRec));
}

// The write bookkeeping of a base on the server: counters numbered before
// an insert, and the base-mode bracket of the replication operations.
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "sqlbasetest.h"
#include "vodex/core/vodexerr.h"

using namespace sqltest;
using namespace VodexCore;

namespace {

class SqlBook : public SqlBaseTest {
protected:
    void SetUp() override
    {
        SqlBaseTest::SetUp();
        SQLBASE made;
        ASSERT_EQ(made.Create(m_path, 0), 0);
    }
    std::string Mono() { return Scalar("SELECT VX_Mono FROM vxSysTable WHERE VX_Type = 'SQLT'"); }
};

// The column of a file's table by name.
short ColumnOf(const CVXSQL& vx, short file, const char* name)
{
    const tagSQLTABLE& t = vx.SqlDesc().Files()[file];
    for (size_t i = 0; i < t.columns.size(); ++i)
        if (lstrcmpiA(t.columns[i].szName, name) == 0) return short(i);
    return -1;
}

} // namespace

TEST_F(SqlBook, CountersNumberedFromTheTablesLargestOnlyWhenZero)
{
    SQLBASE b;
    ASSERT_EQ(b.Open(m_path, 0), 0);
    const short column = ColumnOf(*b.vx, 0, "CL_Rang");
    ASSERT_GE(column, 0);
    const tagSQLTABLE& t = b.vx->SqlDesc().Files()[0];
    const uint16_t offset = t.columns[size_t(column)].nOffset;
    std::vector<uint8_t> image(size_t(t.nRecLen) + 64, 0);
    auto counter = [&] {
        int32_t v = 0;
        std::memcpy(&v, image.data() + offset, 4);
        return v;
    };
    struct {
        const char* rows; // run before, if any
        int32_t preset, expected;
        size_t statements;
    } cases[] = {
        {nullptr, 0, 1, 2},
        {nullptr, 5, 5, 0},
        {"INSERT INTO F_CLIENT (CL_Num, CL_Rang) VALUES ('A', 7), ('B', 3)", 0, 8, 2},
    };
    for (const auto& c : cases) {
        if (c.rows) Exec(c.rows);
        std::fill(image.begin(), image.end(), 0);
        std::memcpy(image.data() + offset, &c.preset, 4);
        std::vector<bool> changed(t.columns.size(), false);
        b.Watch();
        ASSERT_EQ(b.Code([&] { b.vx->NumberCounters(0, image.data(), &changed); }), 0) << c.preset;
        EXPECT_EQ(counter(), c.expected) << c.preset;
        EXPECT_EQ(b.statements.size(), c.statements) << c.preset;
        for (size_t i = 0; i < changed.size(); ++i)
            EXPECT_EQ(changed[i], c.preset == 0 && i == size_t(column)) << "column " << i;
    }
    EXPECT_EQ(b.Ferme(), 0);
}

// Another station holds the counters' lock past the base's lock time-out:
// the server ends the numbering's transaction, and the numbering says so
// instead of handing out a number read outside it.
TEST_F(SqlBook, ANumberingWhoseTransactionTheServerEndedAnswersADeadlock)
{
    SQLBASE b;
    ASSERT_EQ(b.Open(m_path, 0), 0);
    EXPECT_EQ(Scalar(b.vx->Connection(), "SHOW lock_timeout"), "1s");
    const tagSQLTABLE& t = b.vx->SqlDesc().Files()[0];
    const uint16_t offset = t.columns[size_t(ColumnOf(*b.vx, 0, "CL_Rang"))].nOffset;
    std::vector<uint8_t> image(size_t(t.nRecLen) + 64, 0);
    int32_t counter = -1;
    CADOCONNECTION other = Connect();
    for (const bool inTransaction : {true, false}) {
        Exec(other, "BEGIN");
        Exec(other, "SELECT pg_advisory_xact_lock(VX_LockTableKey('F_CLIENT'), -5)");
        std::thread release([&] {
            Sleep(2500);
            other.Execute("COMMIT", ADO_KIND_TEXT);
        });
        if (inTransaction) b.vx->Connection().BeginTrans();
        short answer = -1;
        const short code = b.Code([&] { answer = b.vx->NumberCounters(0, image.data(), nullptr); });
        release.join();
        std::memcpy(&counter, image.data() + offset, 4);
        EXPECT_EQ(code, 0) << inTransaction;
        EXPECT_EQ(answer, inTransaction ? 1205 : 0);
        EXPECT_EQ(counter, inTransaction ? 0 : 1);
        EXPECT_EQ(b.vx->Connection().GetTransLevel(), 0);
    }
    EXPECT_EQ(b.Ferme(), 0);
}

TEST_F(SqlBook, ASingleUserBaseRunsTheBracketSharedAndGoesBackToItsModes)
{
    SQLBASE b;
    ASSERT_EQ(b.Open(m_path, 1), 0);
    ASSERT_EQ(Mono(), "1");
    ASSERT_EQ(b.Code([&] { b.vx->EnterSyncMode(); }), 0);
    EXPECT_EQ(Mono(), "0");
    EXPECT_EQ(b.vx->IsMulti(), 1);
    ASSERT_EQ(b.Code([&] { b.vx->LeaveSyncMode(); }), 0);
    EXPECT_EQ(Mono(), "1");
    EXPECT_EQ(b.vx->GetMode(), 1);
    EXPECT_EQ(b.vx->GetCreatMode(), 0) << "still the session that set it";

    // On a failure of the operation too.
    EXPECT_EQ(b.Code([&] {
        CVXSQL::CSYNCMODE bracket(*b.vx);
        EXPECT_EQ(Mono(), "0");
        GXCore::ThrowFail(VXERR_SQL);
    }),
              VXERR_SQL);
    EXPECT_EQ(Mono(), "1");
    EXPECT_EQ(b.Ferme(), 0);
    EXPECT_EQ(Mono(), "0") << "reset at Ferme as before the bracket";
}

TEST_F(SqlBook, ASharedBaseIsLeftAloneWhileAnotherStationIsConnected)
{
    SQLBASE b, other(8);
    ASSERT_EQ(b.Open(m_path, 0), 0);
    ASSERT_EQ(other.Open(m_path, 0), 0);
    b.Watch();
    EXPECT_EQ(b.Code([&] {
        CVXSQL::CSYNCMODE bracket(*b.vx);
        b.vx->KeepSyncMode();
        b.vx->RestoreSyncMode();
    }),
              0);
    EXPECT_TRUE(b.statements.empty());
    EXPECT_EQ(b.vx->GetMode(), 0);
    EXPECT_EQ(b.vx->IsMulti(), 1);
    EXPECT_EQ(Mono(), "0");
    EXPECT_EQ(other.Ferme(), 0);
    EXPECT_EQ(b.Ferme(), 0);
}

// A rewrite that changes a counter is refused before any update is sent;
// one that changes nothing sends none and answers no index.
TEST_F(SqlBook, ARewriteOfACounterIsRefusedAndAnUnchangedOneChangesNothing)
{
    SQLBASE b;
    ASSERT_EQ(b.Open(m_path, 0), 0);
    const tagSQLTABLE& t = b.vx->SqlDesc().Files()[0];
    const uint16_t offset = t.columns[size_t(ColumnOf(*b.vx, 0, "CL_Rang"))].nOffset;
    std::vector<uint8_t> image(size_t(t.nRecLen) + 64, 0);
    std::memcpy(image.data() + t.columns[size_t(ColumnOf(*b.vx, 0, "CL_Num"))].nOffset, "A", 2);
    tagTMARQUEUR marq{};
    ASSERT_EQ(b.Code([&] { b.vx->WriteRecord(0, image.data(), &marq, nullptr, 0); }), 0);
    int32_t counter = 0;
    std::memcpy(&counter, image.data() + offset, 4);
    ASSERT_EQ(counter, 1);
    struct {
        int32_t counter;
        short code;
        uint16_t mask;
    } cases[] = {{1, 0, 0}, {5, VXERR_INDEXMODIFIED, 0xFFFF}};
    for (const auto& c : cases) {
        std::memcpy(image.data() + offset, &c.counter, 4);
        uint16_t mask = 0xFFFF;
        b.Watch();
        EXPECT_EQ(b.Code([&] { mask = b.vx->UpdateRecord(0, image.data(), &marq, 0); }), c.code) << c.counter;
        EXPECT_EQ(mask, c.mask) << c.counter;
        EXPECT_EQ(b.Sent("UPDATE F_CLIENT"), 0u) << c.counter;
    }
    EXPECT_EQ(Scalar("SELECT CL_Rang FROM F_CLIENT"), "1");
    EXPECT_EQ(b.Ferme(), 0);
}

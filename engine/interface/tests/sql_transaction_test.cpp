// Transaction handles: the last handle of an uncommitted transaction rolls
// it back; copies share it without rolling it back early.
#include <memory>

#include <gtest/gtest.h>

#include "sqltest/sqlfake.h"
#include "vodex/intf/sql.h"

using namespace VodexSQL;
using sqltest::CodeOf;

namespace {

class SqlTransaction : public ::testing::Test {
protected:
    void SetUp() override { SqlBindConnection(conn, &factory, nullptr); }
    void TearDown() override
    {
        conn = CVXCONNECTION();
        EXPECT_EQ(log.live, 0);
    }

    sqltest::LOG log;
    sqltest::CFAKEFACTORY factory{&log, std::make_shared<sqltest::TABLE>()};
    CVXCONNECTION conn;
};

} // namespace

TEST_F(SqlTransaction, UncommittedIsRolledBackWhenItsHandleGoes)
{
    {
        CVXTRANSACTION t = conn.CreateTransaction();
        EXPECT_EQ(log.begins, 1);
    }
    EXPECT_EQ(log.rollbacks, 1);
    EXPECT_EQ(log.commits, 0);
}

TEST_F(SqlTransaction, CommittedIsNotRolledBack)
{
    {
        CVXTRANSACTION t = conn.CreateTransaction();
        t.Commit();
        t.Rollback(); // nothing left to roll back
    }
    EXPECT_EQ(log.commits, 1);
    EXPECT_EQ(log.rollbacks, 0);
}

TEST_F(SqlTransaction, ReleasingOneCopyLeavesTheTransactionToTheOthers)
{
    auto first = std::make_unique<CVXTRANSACTION>(conn.CreateTransaction());
    CVXTRANSACTION second = *first;
    first.reset();
    EXPECT_EQ(log.rollbacks, 0);
    second.Commit(); // still active: the commit happens
    EXPECT_EQ(log.commits, 1);

    // Without a commit, the last copy rolls back, once.
    {
        CVXTRANSACTION a = conn.CreateTransaction();
        CVXTRANSACTION b(a);
        CVXTRANSACTION c;
        c = b;
        a = CVXTRANSACTION();
        b = CVXTRANSACTION();
        EXPECT_EQ(log.rollbacks, 0);
    }
    EXPECT_EQ(log.rollbacks, 1);
}

TEST_F(SqlTransaction, ReassigningRollsTheOldOneBackFirst)
{
    CVXTRANSACTION t = conn.CreateTransaction();
    CVXTRANSACTION other = conn.CreateTransaction();
    t = other;
    EXPECT_EQ(log.rollbacks, 1);
    t.Commit(); // commits the second one
    EXPECT_EQ(log.commits, 1);
    t = t; // self-assignment: nothing
    EXPECT_EQ(log.rollbacks, 1);
}

TEST_F(SqlTransaction, FailingRollback)
{
    // An assignment keeps the old transaction when its rollback fails.
    CVXTRANSACTION t = conn.CreateTransaction();
    sqltest::CFAKETRANSACTION* first = factory.made->last;
    CVXTRANSACTION other = conn.CreateTransaction();
    log.failRollback = true;
    t = other;
    EXPECT_TRUE(first->active);
    log.failRollback = false;
    t.Commit();
    EXPECT_FALSE(first->active);
    EXPECT_EQ(log.commits, 1);

    // A destructor lets it go all the same (TearDown checks nothing leaks).
    log.failRollback = true;
    {
        CVXTRANSACTION u = conn.CreateTransaction();
    }
    log.failRollback = false;
}

TEST_F(SqlTransaction, UnboundAndFailingCommit)
{
    CVXTRANSACTION none;
    none.Rollback();
    EXPECT_EQ(CodeOf([&] { none.Commit(); }), -2013);

    CVXTRANSACTION t = conn.CreateTransaction();
    log.failCommit = true;
    EXPECT_EQ(CodeOf([&] { t.Commit(); }), -2713);
    log.failCommit = false;
    t.Rollback();
    EXPECT_EQ(log.rollbacks, 1);
}

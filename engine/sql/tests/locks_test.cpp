// Locks of a base on the server: what each lock operation sends, the counts
// of the connection, and a record lock between two processes on one base.
#include <cstring>
#include <string>

#include "peerfiles.h"
#include "sqlbasetest.h"
#include "vodex/core/vodexerr.h"
#include "vodex/files/vxfile.h"
#include "vodex/intf/vodexintf.h"
#include "vodex/sql/sqlimpl.h"

using namespace sqltest;
using namespace VodexCore;

namespace {

constexpr short kFile = 0;
constexpr uint32_t kMarq = 17;
// The peer process of the two-process test reads the base file's path here.
constexpr const char* kPeerVar = "VXSQL_LOCKPEER";

class SqlLocks : public SqlBaseTest {
protected:
    void SetUp() override
    {
        SqlBaseTest::SetUp();
        SQLBASE made;
        ASSERT_EQ(made.Create(m_path, 0), 0);
    }
};

} // namespace

TEST_F(SqlLocks, WhatEachFileLockSends)
{
    SQLBASE b;
    ASSERT_EQ(b.Open(m_path, 0), 0);
    b.Watch();
    // Shared and exclusive locks are the connection's counts alone.
    for (short mode : {0, 1}) {
        ASSERT_EQ(b.Code([&] { b.vx->LockFile(kFile, mode); }), 0);
        ASSERT_EQ(b.Code([&] { b.vx->LockFile(kFile, mode); }), 0);
        EXPECT_EQ(b.vx->GetFileLockCount(kFile, mode), 2);
        ASSERT_EQ(b.Code([&] { b.vx->UnLockFile(kFile, mode); }), 0);
        ASSERT_EQ(b.Code([&] { b.vx->UnLockFile(kFile, mode); }), 0);
    }
    EXPECT_TRUE(b.statements.empty()) << b.statements[0];
    EXPECT_EQ(b.Code([&] { b.vx->UnLockFile(kFile, 0); }), VXERR_NOTLOCKED);
    EXPECT_EQ(b.Code([&] { b.vx->UnLockFile(kFile, 2); }), VXERR_NOTLOCKED) << "a delete lock never taken";
    EXPECT_EQ(b.Code([&] { b.vx->LockFile(kFile, 4); }), VXERR_BADFUNCTION);
    EXPECT_TRUE(b.statements.empty());

    // A modify lock reaches the server on its first lock and last release.
    ASSERT_EQ(b.Code([&] { b.vx->LockFile(kFile, 3); }), 0);
    ASSERT_EQ(b.Code([&] { b.vx->LockFile(kFile, 3); }), 0);
    EXPECT_EQ(b.Sent("VX_LockFile"), 1u);
    ASSERT_EQ(b.Code([&] { b.vx->UnLockFile(kFile, 3); }), 0);
    EXPECT_EQ(b.Sent("VX_UnLockFile"), 0u);
    ASSERT_EQ(b.Code([&] { b.vx->UnLockFile(kFile, 3); }), 0);
    EXPECT_EQ(b.Sent("VX_UnLockFile"), 1u);

    // Closing releases a lock still held.
    ASSERT_EQ(b.Code([&] { b.vx->LockFile(kFile, 3); }), 0);
    b.statements.clear();
    EXPECT_EQ(b.Ferme(), 0);
    EXPECT_EQ(b.Sent("VX_UnLockFile"), 1u);
}

TEST_F(SqlLocks, RecordLocksOfBothModesKeepOneEntryAndTemporaryFilesTakeNone)
{
    SQLBASE b;
    ASSERT_EQ(b.Open(m_path, 0), 0);
    b.Watch();
    ASSERT_EQ(b.Code([&] { b.vx->LockRecord(kFile, 3, kMarq); }), 0);
    ASSERT_EQ(b.Code([&] { b.vx->LockRecord(kFile, 4, kMarq); }), 0);
    EXPECT_EQ(b.Sent("VX_LockRecord"), 2u);
    const tagSQLRECLOCK* e = b.vx->FindRecordLock(int32_t(kMarq), kFile);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->nModify, 1);
    EXPECT_EQ(e->nRead, 1);
    ASSERT_EQ(b.Code([&] { b.vx->UnLockRecord(kFile, 3, kMarq); }), 0);
    ASSERT_EQ(b.Code([&] { b.vx->UnLockRecord(kFile, 4, kMarq); }), 0);
    EXPECT_EQ(b.vx->FindRecordLock(int32_t(kMarq), kFile), nullptr);
    EXPECT_EQ(b.Sent("VX_UnLockRecord"), 2u);
    EXPECT_EQ(b.Code([&] { b.vx->UnLockRecord(kFile, 3, kMarq); }), VXERR_NOTLOCKED);
    EXPECT_EQ(b.Code([&] { b.vx->LockRecord(kFile, 2, kMarq); }), VXERR_BADFUNCTION);

    b.statements.clear();
    EXPECT_EQ(b.Code([&] { b.vx->LockRecord(short(0x8000), 3, kMarq); }), 0);
    EXPECT_EQ(b.Code([&] { b.vx->LockFile(short(0x8000), 3); }), 0);
    EXPECT_TRUE(b.statements.empty()) << "a temporary file takes no lock";
    EXPECT_EQ(b.Ferme(), 0);
}

// Two processes on one base: a record and a file locked for modification by
// this one are refused to the peer (-2512, -2513), leaving the peer's counts
// at 0, and granted to it once released here.
TEST_F(SqlLocks, ARecordLockedByOneProcessIsRefusedToTheOtherUntilReleased)
{
    SQLBASE b;
    ASSERT_EQ(b.Open(m_path, 0), 0);
    ASSERT_EQ(b.Code([&] { b.vx->LockRecord(kFile, 3, kMarq); }), 0);
    ASSERT_EQ(b.Code([&] { b.vx->LockFile(kFile, 3); }), 0);
    HANDLE peer = StartPeer("SqlLockPeer.*", kPeerVar, m_path);
    ASSERT_NE(peer, nullptr);
    const std::string first = ReadWhenThere(m_path + ".r1");
    EXPECT_EQ(first, std::to_string(VXERR_INUSE2) + " 0 " + std::to_string(VXERR_INUSESQL) + " 0\n")
        << "refused, and not counted";
    ASSERT_EQ(b.Code([&] { b.vx->UnLockRecord(kFile, 3, kMarq); }), 0);
    ASSERT_EQ(b.Code([&] { b.vx->UnLockFile(kFile, 3); }), 0);
    Put(m_path + ".go", "go");
    EXPECT_EQ(ReadWhenThere(m_path + ".r2"), "0 1 0 1\n") << "granted once released";
    EXPECT_EQ(EndPeer(peer), 0u);
    EXPECT_EQ(b.Ferme(), 0);
    for (const char* ext : {".r1", ".r2", ".go"}) DeleteFileA((m_path + ext).c_str());
}

// The peer of the test above, run only in the process it starts.
TEST(SqlLockPeer, TriesTheRecordThenWaitsAndTriesAgain)
{
    char path[MAX_PATH] = {};
    if (!GetEnvironmentVariableA(kPeerVar, path, sizeof path)) GTEST_SKIP() << "run by the two-process test";
    ASSERT_EQ(VX_Init(nullptr, 100, "Tests SQL", VX_INTF_VERSION), 0);
    VodexImplSQL::VODEXIMPLMANAGER::GetInstance()->Init(VX_INTF_VERSION, VodexCore::VX_IMPL_INTF_VERSION,
                                                        "Tests SQL", 100);
    {
        SQLBASE b(9);
        ASSERT_EQ(b.Open(path, 0), 0);
        // The record, then the file in modify mode: each answer and count.
        auto tryLock = [&] {
            const short r = b.Code([&] { b.vx->LockRecord(kFile, 3, kMarq); });
            const tagSQLRECLOCK* e = b.vx->FindRecordLock(int32_t(kMarq), kFile);
            const short f = b.Code([&] { b.vx->LockFile(kFile, 3); });
            return std::to_string(r) + " " + std::to_string(e ? e->nModify : 0) + " " + std::to_string(f) +
                   " " + std::to_string(b.vx->GetFileLockCount(kFile, 3));
        };
        Put(std::string(path) + ".r1", tryLock());
        ReadWhenThere(std::string(path) + ".go");
        Put(std::string(path) + ".r2", tryLock());
        EXPECT_EQ(b.Ferme(), 0);
    }
    VodexImplSQL::VODEXIMPLMANAGER::GetInstance()->End();
    VX_End();
}

// A server whose lock procedures answer that the lock must wait: the lock
// is refused and never counted as held.
TEST_F(SqlLocks, ALockAnsweredWithTheWaitingResultIsRefusedAndNotCounted)
{
    const char* wait = " LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION 'wait' USING ERRCODE = 'V0008'; END $$";
    Exec((std::string(
              "CREATE OR REPLACE FUNCTION VX_LockRecord(vxFile varchar, vxType smallint, vxMarq integer) "
              "RETURNS void") +
          wait)
             .c_str());
    Exec(
        (std::string("CREATE OR REPLACE FUNCTION VX_LockFile(vxFile varchar, vxType smallint) RETURNS void") +
         wait)
            .c_str());
    Exec((std::string("CREATE OR REPLACE FUNCTION VX_LockVrac(vxFile varchar) RETURNS void") + wait).c_str());
    SQLBASE b;
    ASSERT_EQ(b.Open(m_path, 0), 0);
    EXPECT_EQ(b.Code([&] { b.vx->LockRecord(kFile, 3, kMarq); }), VXERR_INUSE2);
    EXPECT_EQ(b.vx->FindRecordLock(int32_t(kMarq), kFile), nullptr);
    EXPECT_EQ(b.Code([&] { b.vx->LockFile(kFile, 2); }), VXERR_DELETEREFUSED);
    EXPECT_EQ(b.vx->GetFileLockCount(kFile, 2), 0);
    EXPECT_EQ(b.Code([&] { b.vx->LockFile(kFile, 3); }), VXERR_INUSESQL);
    EXPECT_EQ(b.vx->GetFileLockCount(kFile, 3), 0);
    EXPECT_EQ(b.vx->GetFileLockCount(kFile, 0), 0) << "the shared lock around the request is released";
    EXPECT_EQ(b.Code([&] { b.vx->LockVrac(0, 3); }), VXERR_INUSE);
    EXPECT_EQ(b.vx->GetVracLockCount(0), 0);
    b.Watch();
    EXPECT_EQ(b.Ferme(), 0);
    EXPECT_EQ(b.Sent("UnLock"), 0u) << "nothing to release";
}

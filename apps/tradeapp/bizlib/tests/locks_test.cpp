// File-group locks on a shared base of the engine's recording stand-in
// back-end: the order of the locks and releases, and what a refusal leaves.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "cialrules/cialdatabase.h"
#include "recordtest.h"
#include "standin.h"
#include "tradebiz/locks.h"
#include "vodex/intf/vodexintf.h"

extern "C" __declspec(dllimport) void WINAPI VodexIntfSetImplementationFolder(const char* folder);

namespace {

using vxmodeltest::StandInJournal;

class Locks : public vxmodeltest::EngineTest {
protected:
    Locks() : EngineTest("Tests des verrous") {}
    CCIALDATABASEAPPL db;
    short base = 0;

    void SetUp() override
    {
        VodexIntfSetImplementationFolder(vxmodeltest::StandInFolder().c_str());
        EngineTest::SetUp();
        const std::string path = vxmodeltest::WorkPath("tradebiz_work", "locks.pip");
        DeleteFileA(path.c_str());
        tagPATHREF p = vxmodeltest::PathOf(path);
        ASSERT_EQ(vxmodeltest::RaisedBy([&] {
                      db.Create(vxmodeltest::ResourceModule(), 2000, &p, 0, 0x4349414C, 0x56414B4F,
                                1024 * 1024);
                      db.Open(vxmodeltest::ResourceModule(), 2000, &p, 0, nullptr);
                  }),
                  vxmodeltest::RAISED());
        ASSERT_NE(vxmodeltest::RecordingStandIn(), nullptr) << "the base is not on the stand-in";
        base = db.GetRef();
        vxmodeltest::StandInExport<void(__cdecl*)()>("TestImplReset")();
    }
    void TearDown() override
    {
        if (db.IsOpen()) db.Close();
        EngineTest::TearDown();
        VodexIntfSetImplementationFolder(nullptr);
    }
    void Refuse(const char* call, short file, short code)
    {
        vxmodeltest::StandInExport<void(__cdecl*)(const char*, short, short)>("TestImplRefuseLock")(
            call, file, code);
    }
};

TEST_F(Locks, AGroupIsLockedInOrderAndReleasedLastFirst)
{
    EXPECT_EQ(LockFiles(base, VXLOCK_EX, 36, 37, 11, -1), 0);
    EXPECT_EQ(UnlockFiles(base, VXLOCK_EX, 36, 37, 11, -1), 0);
    EXPECT_EQ(StandInJournal(), "LockFile 36 1;LockFile 37 1;LockFile 11 1;"
                                "UnLockFile 11 1;UnLockFile 37 1;UnLockFile 36 1;");
}

TEST_F(Locks, AnEmptyListLocksNothing)
{
    EXPECT_EQ(LockFiles(base, VXLOCK_EX, -1), 0);
    EXPECT_EQ(UnlockFiles(base, VXLOCK_EX, -1), 0);
    EXPECT_EQ(StandInJournal(), "");
}

TEST_F(Locks, ARefusalReleasesTheSecondThenTheFirstAndLeavesTheRest)
{
    Refuse("LockFile", 11, -2800);
    EXPECT_EQ(LockFiles(base, VXLOCK_EX, 36, 37, 11, 41, 42, -1), -2800);
    EXPECT_EQ(StandInJournal(), "LockFile 36 1;LockFile 37 1;LockFile 11 1;UnLockFile 37 1;UnLockFile 36 1;");
}

TEST_F(Locks, AFailedReleaseStillReleasesTheOthers)
{
    Refuse("UnLockFile", 37, -2801);
    EXPECT_EQ(UnlockFiles(base, VXLOCK_SH, 36, 37, 11, -1), -2801);
    EXPECT_EQ(StandInJournal(), "UnLockFile 11 0;UnLockFile 37 0;UnLockFile 36 0;");
}

TEST_F(Locks, ARecordIsHeldForModifyOrForRead)
{
    EXPECT_EQ(LockRecordAt(base, 36, 1, 7), 0);
    EXPECT_EQ(UnlockRecordAt(base, 36, 1, 7), 0);
    EXPECT_EQ(LockRecordAt(base, 36, 0, 9), 0);
    EXPECT_EQ(UnlockRecordAt(base, 36, 0, 9), 0);
    EXPECT_EQ(StandInJournal(),
              "LockRecord 36 3 7;UnLockRecord 36 3 7;LockRecord 36 4 9;UnLockRecord 36 4 9;");
}

TEST_F(Locks, AScopedLockIsReleasedWhenAFailureLeavesItsScope)
{
    try {
        ScopedFileLock hold(db.GetFile(36));
        Fail(-1, -1);
    } catch (const GXCore::FAILINFO&) {
    }
    EXPECT_EQ(StandInJournal(), "LockFile 36 0;UnLockFile 36 0;");
}

} // namespace

// Lock objects on a shared base of the recording stand-in back-end: a lock
// unlocks when its last reference goes, a record lock keeps the position
// it locked, attached locks go at the end of a write.
#include <memory>

#include "obj_test_util.h"

using namespace objtest;

namespace {

class ObjLock : public COBJBASE {
protected:
    bool WithStandIns() const override { return true; }
    std::string Name() const override { return "objlock.pip"; }
    short Mode() const override { return 0; }
    std::string Journal() { return intftest::Journal(); }
    void SetUp() override
    {
        COBJBASE::SetUp();
        Open();
        intftest::ResetJournal();
    }
};

TEST_F(ObjLock, AFileLockIsReleasedWithItsLastReference)
{
    CVXLOCK* lock = db.GetFile(F_ARTICLE).CreateLock(2, 1);
    EXPECT_TRUE(lock->IsHeld());
    EXPECT_EQ(Journal(), "LockFile 0 2;");
    lock->AddRef();
    lock->Release();
    EXPECT_EQ(Journal(), "LockFile 0 2;");
    lock->Release();
    EXPECT_EQ(Journal(), "LockFile 0 2;UnLockFile 0 2;");
    EXPECT_EQ(OBJ_CODE(db.GetFile(F_ARTICLE).CreateLock(4, 0)), -2430);
}

TEST_F(ObjLock, ParameterRecordLocksAndTheirKinds)
{
    CVXVRAC& v = db.GetVrac(P_DOSSIER);
    EXPECT_EQ(OBJ_CODE(v.CreateLock(1, 0)), -2430);
    CVXLOCK* lock = v.CreateLock(3, 0);
    EXPECT_FALSE(lock->IsHeld());
    EXPECT_EQ(Journal(), "");
    lock->Lock();
    lock->Lock();
    EXPECT_EQ(Journal(), "LockVrac 0 3;");
    v.AddLock(lock);
    lock->Release();
    v.ReleaseLock();
    EXPECT_EQ(Journal(), "LockVrac 0 3;UnLockVrac 0 3;");
}

TEST_F(ObjLock, AttachedLocksGoAtTheEndOfAWrite)
{
    CFARTICLE a(&db);
    a.Set("A");
    CVXLOCK* lock = db.GetFile(F_ARTICLE).CreateLock(3, 1);
    a.AddLock(lock);
    lock->Release();
    intftest::ResetJournal();
    ASSERT_EQ(OBJ_CODE(a.Write()), 0);
    EXPECT_EQ(Journal(), "LockFile 0 1;UnLockFile 0 1;UnLockFile 0 3;");
}

TEST_F(ObjLock, ARecordLockUnlocksThePositionItLocked)
{
    ASSERT_EQ(OBJ_CODE(Insert({"A", "B"})), 0);
    CFARTICLE a(&db);
    a.First(db.GetIndex(IAR_REF));
    const long first = a.GetPos();
    intftest::ResetJournal();
    CVXLOCK* lock = a.CreateLock(3, 1);
    a.Next(db.GetIndex(IAR_REF));
    ASSERT_NE(a.GetPos(), first);
    lock->Release();
    const std::string p = std::to_string(first);
    EXPECT_EQ(Journal(), "LockRecord 0 3 " + p + ";UnLockRecord 0 3 " + p + ";");
    EXPECT_TRUE(a.IsLockMo());
}

class ObjLockExclusive : public ObjLock {
protected:
    short Mode() const override { return 1; }
};

TEST_F(ObjLockExclusive, OnABaseThatIsNotSharedLocksDoNothing)
{
    CVXFILE& f = db.GetFile(F_ARTICLE);
    CVXLOCK* lock = f.CreateLock(1, 1);
    lock->Release();
    EXPECT_FALSE(f.IsLockDl());
    EXPECT_FALSE(f.IsLockMo());
    EXPECT_FALSE(f.IsLockRecordMo(1));
    db.GetVrac(P_DOSSIER).Lock(3);
    EXPECT_EQ(Journal(), "");
}

} // namespace

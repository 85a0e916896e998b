// The replication and removal logs as objects: empty walks, a walk over an
// entry written by a file synchronised during an integration, the made-up entry of a record that
// has none stored.
#include <memory>

#include "obj_test_util.h"

using namespace objtest;

namespace {

class ObjLog : public COBJBASE {
protected:
    CVXINDEX& ByRef() { return db.GetIndex(IAR_REF); }
};

TEST_F(ObjLog, EmptyLogsAreAtTheirEndAtOnce)
{
    Open();
    for (bool removed : {false, true}) {
        std::unique_ptr<CVXLOGITERATOR> it;
        ASSERT_EQ(OBJ_CODE(it.reset(removed ? db.CreateRmvLogIterator() : db.CreateLogIterator())), 0);
        EXPECT_TRUE(it->GetFI());
        EXPECT_EQ(OBJ_CODE(it->GetCurrent()), -2411);
        EXPECT_EQ(OBJ_CODE(it->Next()), -2411);
        it->First();
        EXPECT_TRUE(it->GetFI());
    }
    db.Close();
    EXPECT_EQ(OBJ_CODE(db.CreateLogIterator()), -2013);
}

TEST_F(ObjLog, ARecordWithoutAStoredEntryMakesUpADefaultOne)
{
    Open();
    ASSERT_EQ(OBJ_CODE(Insert({"A"})), 0);
    CFARTICLE a(&db);
    a.First(ByRef());
    const CVXLOG& entry = a.GetLog();
    EXPECT_TRUE(entry.IsDefault());
    EXPECT_EQ(entry.GetPos(), a.GetPos());
    EXPECT_EQ(&entry.GetFile(), &db.GetFile(F_ARTICLE));
    const GUID first = entry.GetExternalIdentifiant();
    a.First(ByRef()); // a read drops the entry: the next one is made anew
    const GUID second = a.GetLog().GetExternalIdentifiant();
    EXPECT_NE(std::memcmp(&first, &second, sizeof first), 0);

    CFARTICLE loose(&db);
    EXPECT_EQ(OBJ_CODE(loose.GetLog()), -2411);
}

TEST_F(ObjLog, WritesOfASynchronisedFileAreWalkedAndRemovalsGoToTheRemovalLog)
{
    Open();
    CVXFILE& file = db.GetFile(F_ARTICLE);
    const GUID site = {0x5173, 0x1, 0x2, {3, 4, 5, 6, 7, 8, 9, 10}};
    ASSERT_EQ(OBJ_CODE(db.SynchroBeginIntegration(site)), 0);
    EXPECT_TRUE(db.IsInSynchroIntegration());
    file.SynchroBegin();
    EXPECT_TRUE(file.IsInSynchro());
    CFARTICLE a(&db);
    a.Set("A");
    ASSERT_EQ(OBJ_CODE(a.Write()), 0);
    const GUID ident = a.GetExternalIdentifiant();

    std::unique_ptr<CVXLOGITERATOR> log(db.CreateLogIterator());
    ASSERT_FALSE(log->GetFI());
    const CVXLOG& entry = log->GetCurrent();
    EXPECT_FALSE(entry.IsDefault());
    EXPECT_EQ(entry.GetFile().GetFileNum(), F_ARTICLE);
    EXPECT_EQ(entry.GetPos(), a.GetPos());
    const GUID logged = entry.GetExternalIdentifiant();
    EXPECT_EQ(std::memcmp(&logged, &ident, sizeof ident), 0);
    log->Next();
    EXPECT_TRUE(log->GetFI());
    log->First();
    EXPECT_FALSE(log->GetFI());

    std::unique_ptr<CVXLOGITERATOR> removed(db.CreateRmvLogIterator());
    EXPECT_TRUE(removed->GetFI());
    log.reset();

    a.Delete();
    removed->First();
    ASSERT_FALSE(removed->GetFI());
    const GUID gone = removed->GetCurrent().GetExternalIdentifiant();
    EXPECT_EQ(std::memcmp(&gone, &ident, sizeof ident), 0);
    removed->Next();
    EXPECT_TRUE(removed->GetFI());
    file.SynchroEnd();
    db.SynchroEndIntegration();
}

} // namespace

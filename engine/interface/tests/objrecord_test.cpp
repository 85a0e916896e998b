// Records of the object API: hooks in order around insert, rewrite and
// delete, the undone insert of a failing after-hook, the old value inside
// BeforeUpdate, separate positions of two records, keyed reads.
#include <cstring>
#include <memory>
#include <vector>

#include "obj_test_util.h"

using namespace objtest;

namespace {

class ObjRecord : public COBJBASE {
protected:
    CVXINDEX& ByRef() { return db.GetIndex(IAR_REF); }
    unsigned long Count() { return db.GetFile(F_ARTICLE).GetNbElem(); }
};

TEST_F(ObjRecord, WriteUpdateAndDeleteRunTheHooksInOrder)
{
    Open();
    CFARTICLE a(&db);
    a.Set("A", 1);
    ASSERT_EQ(OBJ_CODE(a.Write()), 0);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"ValidFields", "BeforeWrite", "AfterWrite"}));
    EXPECT_NE(a.GetPos(), 0);
    EXPECT_EQ(Count(), 1u);

    Journal().clear();
    a.m.prix = 5;
    a.Update();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"ValidFields", "BeforeUpdate", "AfterUpdate"}));

    Journal().clear();
    a.Delete();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"BeforeDelete", "AfterDelete"}));
    EXPECT_EQ(Count(), 0u);
}

TEST_F(ObjRecord, AFailingAfterWriteUndoesTheInsertAndReleasesTheLocks)
{
    Open();
    CFARTICLE a(&db);
    a.Set("A", 1);
    CVXLOCK* lock = db.GetFile(F_ARTICLE).CreateLock(3, 0);
    a.AddLock(lock);
    FailIn() = "AfterWrite";
    const short code = OBJ_CODE(a.Write());
    EXPECT_EQ(code, HOOKFAIL);
    EXPECT_EQ(lock->GetUseCount(), 1);
    lock->Release();
    EXPECT_EQ(Count(), 0u);
    CFARTICLE b(&db);
    b.Set("A");
    EXPECT_EQ(OBJ_CODE(b.ReadEqual(ByRef())), -2607);
    // The failed record can be written again.
    a.Write();
    EXPECT_EQ(Count(), 1u);
}

TEST_F(ObjRecord, BeforeUpdateSeesTheStoredRecordAndItsFailureChangesNothing)
{
    Open();
    ASSERT_EQ(OBJ_CODE(Insert({"A", "B"})), 0);
    CFARTICLE a(&db), other(&db);
    a.Set("A");
    a.ReadEqual(ByRef());
    a.m.prix = 9;
    double old = 0;
    std::string otherRef;
    OnHook() = [&](const std::string& name) {
        if (name != "BeforeUpdate") return;
        old = a.Old().m.prix;
        other.Last(ByRef()); // a hook's read leaves the caller's position alone
        otherRef = other.Ref();
    };
    a.Update();
    EXPECT_EQ(old, 1);
    EXPECT_EQ(otherRef, "B");

    a.m.prix = 20;
    FailIn() = "BeforeUpdate";
    EXPECT_EQ(OBJ_CODE(a.Update()), HOOKFAIL);
    CFARTICLE check(&db);
    check.Set("A");
    check.ReadEqual(ByRef());
    EXPECT_EQ(check.m.prix, 9);
}

TEST_F(ObjRecord, RewriteAndDeleteNeedACurrentRecordBeforeAnyHook)
{
    Open();
    CFARTICLE a(&db);
    EXPECT_EQ(OBJ_CODE(a.Update()), -2411);
    EXPECT_EQ(OBJ_CODE(a.Delete()), -2411);
    EXPECT_TRUE(Journal().empty());
    CFARTICLE loose;
    EXPECT_EQ(OBJ_CODE(loose.Write()), -2013);
    EXPECT_EQ(OBJ_CODE(loose.GetFile()), -2013);
}

TEST_F(ObjRecord, TwoRecordsWalkingOneIndexKeepTheirOwnPositions)
{
    Open();
    ASSERT_EQ(OBJ_CODE(Insert({"C", "A", "D", "B"})), 0);
    CFARTICLE r1(&db), r2(&db);
    r1.First(ByRef());
    r2.First(ByRef());
    r1.Next(ByRef());
    r1.Next(ByRef());
    EXPECT_EQ(r1.Ref(), "C");
    r2.Next(ByRef());
    EXPECT_EQ(r2.Ref(), "B");
    // The index's own step continues from the file's current position,
    // where r2 read last.
    ByRef().Next(&r1);
    EXPECT_EQ(r1.Ref(), "C");
    // An invalidated position is found again from its record.
    r2.InvalPos();
    r2.Next(ByRef());
    EXPECT_EQ(r2.Ref(), "C");
    r2.Next(ByRef());
    r2.Next(ByRef());
    EXPECT_TRUE(ByRef().GetFI());
}

TEST_F(ObjRecord, KeyedReadsKeepTheImageWhenNothingIsFound)
{
    Open();
    ASSERT_EQ(OBJ_CODE(Insert({"B", "D"})), 0);
    CFARTICLE r(&db);
    r.Set("C");
    EXPECT_EQ(OBJ_CODE(r.ReadEqual(ByRef())), -2607);
    EXPECT_EQ(r.Ref(), "C");
    EXPECT_EQ(r.ReadEqGreater(ByRef()), 1);
    EXPECT_EQ(r.Ref(), "D");
    r.Set("Z");
    EXPECT_EQ(r.ReadGreater(ByRef()), 1);
    EXPECT_EQ(r.Ref(), "Z");
    EXPECT_TRUE(ByRef().GetFI());
    r.Set("B");
    EXPECT_EQ(r.ReadEqLesser(ByRef()), 0);
    EXPECT_EQ(r.m.prix, 1);
    EXPECT_EQ(r.ReadLesser(ByRef()), 1);
    EXPECT_TRUE(ByRef().Exist(r));
    r.Set("Q");
    EXPECT_FALSE(ByRef().Exist(r));
}

// Each ranged read from a key beyond either end of the index, by a record
// holding an item from the middle: off its own end the read answers 1 with
// the end indicator and leaves the image as it was, and the record has no
// current record, so a rewrite cannot reach the item at that end.
TEST_F(ObjRecord, RangedReadsOffAnEndLeaveTheRecordAsItWas)
{
    Open();
    ASSERT_EQ(OBJ_CODE(Insert({"B", "C", "D"})), 0); // prices 1, 2, 3
    using READ = int (CVXINDEX::*)(CVXRECORD&) const;
    const struct CASE {
        const char* name;
        READ read;
        const char* key;
        const char* found; // null: off the end
        int result;
    } cases[] = {
        {"ReadEqGreater above", &CVXINDEX::ReadEqGreater, "Z", nullptr, 1},
        {"ReadGreater above", &CVXINDEX::ReadGreater, "D", nullptr, 1},
        {"ReadEqLesser below", &CVXINDEX::ReadEqLesser, "A", nullptr, 1},
        {"ReadLesser below", &CVXINDEX::ReadLesser, "B", nullptr, 1},
        {"ReadEqGreater below", &CVXINDEX::ReadEqGreater, "A", "B", 1},
        {"ReadGreater below", &CVXINDEX::ReadGreater, "A", "B", 0},
        {"ReadEqLesser above", &CVXINDEX::ReadEqLesser, "Z", "D", 1},
        {"ReadLesser above", &CVXINDEX::ReadLesser, "Z", "D", 0},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        CFARTICLE r(&db);
        r.Set("C");
        r.ReadEqual(ByRef());
        std::strncpy(r.m.ref, c.key, sizeof r.m.ref - 1);
        const ARTICLE held = r.m;
        EXPECT_EQ((ByRef().*c.read)(r), c.result);
        if (c.found) {
            EXPECT_FALSE(ByRef().GetFI());
            EXPECT_EQ(r.Ref(), c.found);
            continue;
        }
        EXPECT_TRUE(ByRef().GetFI());
        EXPECT_EQ(std::memcmp(&r.m, &held, sizeof held), 0) << "read " << r.Ref();
        r.m.prix = 99;
        EXPECT_EQ(OBJ_CODE(r.Update()), -2410) << "a rewrite without a read";
    }
    std::vector<double> prices;
    CFARTICLE walk(&db);
    for (walk.First(ByRef()); !ByRef().GetFI(); walk.Next(ByRef())) prices.push_back(walk.m.prix);
    EXPECT_EQ(prices, (std::vector<double>{1, 2, 3}));
}

TEST_F(ObjRecord, ACopyHasThePositionButNeitherLocksNorImageByAssignment)
{
    Open();
    ASSERT_EQ(OBJ_CODE(Insert({"A", "B"})), 0);
    CFARTICLE a(&db);
    a.First(ByRef());
    CVXLOCK* lock = db.GetFile(F_ARTICLE).CreateLock(0, 0);
    a.AddLock(lock);
    {
        CFARTICLE copy(a);
        EXPECT_EQ(copy.GetPos(), a.GetPos());
        copy.Next(ByRef());
        EXPECT_EQ(copy.Ref(), "B");
        EXPECT_EQ(lock->GetUseCount(), 2);
        a = copy;
        EXPECT_EQ(a.Ref(), "B");
        EXPECT_NE(a.GetPos(), copy.GetPos());
    }
    a.ReleaseLock();
    EXPECT_EQ(lock->GetUseCount(), 1);
    lock->Release();
}

TEST_F(ObjRecord, TheGuidIdentifierAsTextAndParts)
{
    Open();
    ASSERT_EQ(OBJ_CODE(Insert({"A"})), 0);
    CFARTICLE a(&db);
    a.First(ByRef());
    EXPECT_FALSE(a.GetFile().HasExternalIdentifiant());
    EXPECT_EQ(a.GetExternalIdentifiantNbPart(), 1);
    // No log entry and no extraction: no identifier.
    EXPECT_EQ(OBJ_CODE(a.GetExternalIdentifiant()), -2627);

    const GUID g = {0x01234567, 0x89AB, 0xCDEF, {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}};
    unsigned char ident[32] = {};
    std::memcpy(ident, &g, sizeof g);
    char text[256] = "x";
    a.GetExternalIdentifiantPart(ident, 0, text);
    EXPECT_STREQ(text, "{01234567-89AB-CDEF-0123-456789ABCDEF}");
    a.GetExternalIdentifiantPart(ident, 1, text);
    EXPECT_STREQ(text, "");
    unsigned char bytes[16] = {0xEE};
    a.GetExternalIdentifiantPart(ident, 1, static_cast<void*>(bytes));
    EXPECT_EQ(bytes[0], 0xEE);

    unsigned char back[32] = {};
    a.SetExternalIdentifiantPart(back, 0, "{01234567-89AB-CDEF-0123-456789ABCDEF}");
    EXPECT_EQ(std::memcmp(back, &g, sizeof g), 0);
    unsigned char untouched[32] = {};
    a.SetExternalIdentifiantPart(untouched, 0, "pas un guid");
    EXPECT_EQ(untouched[0], 0);

    // A GUID set on the record is what it gives back.
    a.SetExternalIdentifiant(g);
    const GUID got = a.GetExternalIdentifiant();
    EXPECT_EQ(std::memcmp(&got, &g, sizeof g), 0);
}

} // namespace

// Indexes and iterators of the object API: counts and ranks, the file form
// against the record form, iterators over an empty and a filled index.
#include <memory>

#include "obj_test_util.h"

using namespace objtest;

namespace {

class ObjIndex : public COBJBASE {
protected:
    CVXINDEX& ByRef() { return db.GetIndex(IAR_REF); }
    long PosOf(const char* ref)
    {
        CFARTICLE r(&db);
        r.Set(ref);
        r.ReadEqual(ByRef());
        return r.GetPos();
    }
};

TEST_F(ObjIndex, CountAndAbsolutePosition)
{
    Open();
    ASSERT_EQ(OBJ_CODE(Insert({"C", "A", "D", "B"})), 0);
    const long a = PosOf("A"), c = PosOf("C"), d = PosOf("D");
    EXPECT_EQ(ByRef().GetNbElem(), 4u);
    EXPECT_EQ(ByRef().Count(a, c), 2u);
    EXPECT_EQ(ByRef().Count(a, a), 0u);
    EXPECT_FALSE(ByRef().GetFI());
    EXPECT_EQ(ByRef().Count(c, a), 1u); // backwards: absorbed, end indicator set
    EXPECT_TRUE(ByRef().GetFI());

    ByRef().SetPos(c, nullptr);
    EXPECT_EQ(ByRef().GetAbsolutePosition(a), 0u);
    EXPECT_EQ(ByRef().GetAbsolutePosition(d), 3u);
    EXPECT_EQ(ByRef().GetPos(), c); // the file's position is as it was
    EXPECT_EQ(ByRef().LastFirst(a), 1);
    EXPECT_EQ(ByRef().LastFirst(d), 2);
    EXPECT_EQ(ByRef().LastFirst(c), 0);

    CFARTICLE r(&db);
    EXPECT_EQ(ByRef().ReadAbsolute(3, &r), 0); // ranks count from 1
    EXPECT_EQ(r.Ref(), "C");
    EXPECT_EQ(ByRef().ReadAbsolute(9, nullptr), 1);
}

TEST_F(ObjIndex, FileFormAndRecordFormMoveTheSameWay)
{
    Open();
    ASSERT_EQ(OBJ_CODE(Insert({"A", "B", "C", "D", "E"})), 0);
    ByRef().First(nullptr);
    unsigned long movedFile = 0;
    EXPECT_EQ(ByRef().ReadRelative(3, nullptr, &movedFile), 0);
    EXPECT_EQ(ByRef().GetPos(), PosOf("D"));

    ByRef().First(nullptr);
    CFARTICLE r(&db);
    unsigned long movedRecord = 0;
    EXPECT_EQ(ByRef().ReadRelative(3, &r, &movedRecord), 0);
    EXPECT_EQ(r.Ref(), "D");
    EXPECT_EQ(movedRecord, movedFile);

    EXPECT_EQ(ByRef().ReadRelative(5, &r, &movedRecord), 1);
    EXPECT_TRUE(ByRef().GetFI());
}

TEST_F(ObjIndex, IteratorsOverAnEmptyIndex)
{
    Open();
    std::unique_ptr<CVXINDEXDYNITERATOR<CVXRECORD>> forward(ByRef().CreateForwardIterator());
    EXPECT_FALSE(forward->GetFI());
    ASSERT_EQ(OBJ_CODE(forward->First()), 0);
    EXPECT_TRUE(forward->GetFI());

    std::unique_ptr<CVXLISTINDEXDYNITERATOR<CVXRECORD>> list(ByRef().CreateListIterator());
    list->Last();
    EXPECT_TRUE(list->GetFI());
    EXPECT_EQ(list->GetNbElem(), 0u);

    CVXLISTINDEXITERATOR<CFARTICLE> typed(ByRef());
    typed.First();
    EXPECT_TRUE(typed.GetFI());
}

TEST_F(ObjIndex, IteratorsWalkInKeyOrderFromTheirOwnPosition)
{
    Open();
    ASSERT_EQ(OBJ_CODE(Insert({"C", "A", "B"})), 0);
    std::unique_ptr<CVXINDEXDYNITERATOR<CVXRECORD>> it(ByRef().CreateForwardIterator());
    std::string seen;
    CFARTICLE elsewhere(&db);
    for (it->First(); !it->GetFI(); it->Next()) {
        seen += static_cast<CFARTICLE&>(it->GetCurrent()).Ref();
        elsewhere.Last(ByRef()); // other reads of the file do not move it
    }
    EXPECT_EQ(seen, "ABC");

    CVXLISTINDEXITERATOR<CFARTICLE> list(ByRef());
    EXPECT_EQ(list.GetNbElem(), 3u);
    seen.clear();
    for (list.Last(); !list.GetFI(); list.Previous()) {
        seen += list.GetCurrent().Ref();
        if (list.GetCurrent().Ref() == "B") {
            EXPECT_EQ(list.GetAbsolutePosition(), 1u);
        }
    }
    EXPECT_EQ(seen, "CBA");
}

TEST_F(ObjIndex, DescriptionAndRefusals)
{
    Open();
    tagDEFSSINDEX parts[16] = {};
    EXPECT_EQ(db.GetIndex(IFA_CODE).GetDescription(parts), 1);
    EXPECT_EQ(parts[1].nOffset, 12);
    EXPECT_EQ(db.GetIndex(IFA_CODE).GetLen(), 14);
    EXPECT_EQ(db.GetIndex(IFA_CODE).GetIndice(), 0);
    EXPECT_EQ(db.GetIndex(IAR_NO).GetIndice(), 1);
    EXPECT_FALSE(ByRef().IsTemporary());
    char name[64];
    EXPECT_EQ(OBJ_CODE(ByRef().GetSqlName(name)), -2430);
    CFARTICLE a(&db), b(&db);
    a.Set("A");
    b.Set("B");
    EXPECT_LT(ByRef().Cmp(a, b), 0);
    EXPECT_GT(b.Cmp(ByRef(), a), 0);
    EXPECT_EQ(ByRef().Cmp(a, a), 0);
    // On a base that is not shared the index's locks do nothing.
    EXPECT_NO_THROW(ByRef().Unlock(1, 3));
    EXPECT_FALSE(ByRef().IsLockMo(1));
}

} // namespace

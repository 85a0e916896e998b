// File objects: free-field options and look-ups, and temporary files made
// through the database, whose notices stay in the program and whose object
// owns the file.
#include <memory>

#include "obj_test_util.h"

using namespace objtest;

namespace {

class ObjFile : public COBJBASE {
protected:
    CVXFILE* NewTemporary()
    {
        tagDEFFILEINDEX index = {};
        index.nPartNb = 0;
        index.parts[0].nOffset = 0;
        index.parts[0].nLen = 4;
        index.parts[0].nType = 2;
        return db.CreateFileA(8, 1, &index);
    }
};

TEST_F(ObjFile, FreeFieldOptionsAndLookups)
{
    Open();
    CVXFILE& f = db.GetFile(F_ARTICLE);
    for (short bad : {4, -1}) EXPECT_EQ(OBJ_CODE(f.SetAuxDataEvalOption(bad)), -2430) << bad;
    f.SetAuxDataEvalOption(3);
    EXPECT_EQ(f.GetAuxDataEvalOption(), 3);
    EXPECT_EQ(f.GetAuxDataNbField(), 0);
    EXPECT_EQ(f.GetAuxFieldInd("Inconnu"), -1);
    EXPECT_EQ(OBJ_CODE(f.GetAuxFieldLen(0)), -2430);
    EXPECT_FALSE(f.IsAuxDataCalculable());
    EXPECT_FALSE(f.IsTemporary());
    EXPECT_EQ(f.GetLen(), static_cast<short>(sizeof(ARTICLE)));
    EXPECT_EQ(f.GetNbIndex(), 2);
    EXPECT_EQ(&f.GetIndex(1), &db.GetIndex(IAR_NO));
    char name[64];
    EXPECT_EQ(OBJ_CODE(f.GetSqlName(name)), -2430);
    EXPECT_EQ(OBJ_CODE(f.CreateLock(7, 0)), -2430);
}

TEST_F(ObjFile, ATemporaryFileKeepsItsNoticesAndGoesWithItsObject)
{
    Open();
    std::unique_ptr<CVXFILE> tmp;
    ASSERT_EQ(OBJ_CODE(tmp.reset(NewTemporary())), 0);
    ASSERT_TRUE(tmp->IsTemporary());
    const short number = tmp->GetFileNum();
    EXPECT_LT(number, 0);
    EXPECT_EQ(tmp->GetNbIndex(), 1);
    EXPECT_TRUE(tmp->GetIndex(0).IsTemporary());
    EXPECT_THROW(tmp->GetIndex(1), std::out_of_range);
    EXPECT_EQ(OBJ_CODE(tmp->GetAuxDataNbField()), -2430);
    EXPECT_EQ(OBJ_CODE(tmp->SetAuxDataEvalOption(1)), -2430);
    EXPECT_FALSE(tmp->IsAuxDataCalculable());
    EXPECT_FALSE(tmp->IsInSynchro());
    EXPECT_EQ(OBJ_CODE(tmp->GetIndex(0).CreateForwardIterator()), -2426);
    tmp->Lock(1); // nothing on a temporary file
    EXPECT_FALSE(tmp->IsLockMo());

    CRECORDER observer;
    tmp->Attach(&observer);
    tmp->FileNotify(2, 4, 55, 0);
    EXPECT_TRUE(observer.seen.empty());
    tmp->FileNotify(1, 4, 55, 0);
    ASSERT_EQ(observer.seen.size(), 1u);
    EXPECT_EQ(observer.seen[0].msg, 4);
    EXPECT_EQ(observer.seen[0].lParam, 55);
    EXPECT_EQ(observer.seen[0].file, number);
    tmp->Detach(&observer);

    tmp.reset();
    unsigned short len = 0;
    EXPECT_NE(VX_GetRecordLen(db.GetRef(), number, &len), 0);
}

} // namespace

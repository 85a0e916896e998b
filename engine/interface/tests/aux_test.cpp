// Free fields through the C API: the descriptions of a file, the data block
// of a record and the single values inside a block.
#include "intf_test_util.h"

using namespace intftest;
using VodexCore::tagDEFAUXFIELD;

namespace {

tagDEFAUXFIELD Field(const char* name, uint16_t type, uint16_t len, uint16_t rank)
{
    tagDEFAUXFIELD f = {};
    f.nLen = len;
    f.nType = type;
    f.nRank = rank;
    std::strncpy(f.szName, name, sizeof f.szName - 1);
    return f;
}

class Aux : public CENGINE {
protected:
    short base = -1;
    void SetUp() override
    {
        CENGINE::SetUp();
        ASSERT_EQ(CreateBase(BasePath("freefields.vdb")), 0);
        ASSERT_EQ(OpenBase(BasePath("freefields.vdb"), 1, &base), 0);
    }
};

} // namespace

TEST_F(Aux, EmptyBase)
{
    short n = -1;
    EXPECT_EQ(VX_GetAuxMaxField(base, &n), 0);
    EXPECT_EQ(n, 16);
    EXPECT_EQ(VX_GetAuxNbField(base, &n), 0);
    EXPECT_EQ(n, 0);
    unsigned short len = 9;
    EXPECT_EQ(VX_GetAuxDataLen(base, F_ARTICLE, &len), 0);
    EXPECT_EQ(len, 0);
    EXPECT_EQ(VX_GetAuxDataNbField(base, F_ARTICLE, &n), 0);
    EXPECT_EQ(n, 0);
    tagDEFAUXFIELD f = Field("keep", 1, 2, 1);
    EXPECT_EQ(VX_GetAuxDataFStruct(base, F_ARTICLE, 0, &f), 1);
    EXPECT_STREQ(f.szName, "keep");
    EXPECT_EQ(VX_GetAuxDataStruct(base, F_ARTICLE, &f), 0);
    EXPECT_STREQ(f.szName, "keep") << "nothing written when the file has none";
    short ind = -1;
    EXPECT_EQ(VX_GetAuxFieldInd(base, F_ARTICLE, "x", &ind), 1);
    char block[8] = {}, value[8] = {};
    EXPECT_EQ(VX_GetAuxDataField(base, F_ARTICLE, 0, block, value), -2430);
    EXPECT_EQ(VX_GetAuxDataNbField(base, 2, &n), -2426);
}

TEST_F(Aux, NamesAreCheckedBeforeAnyChange)
{
    tagDEFAUXFIELD dup[] = {Field("Couleur", 8, 11, 1), Field("COULEUR", 1, 2, 2)};
    EXPECT_EQ(VX_SetAuxDataStruct(base, F_ARTICLE, 2, dup), -2615);
    tagDEFAUXFIELD empty[] = {Field("", 1, 2, 1)};
    EXPECT_EQ(VX_SetAuxDataStruct(base, F_ARTICLE, 1, empty), -2614);
    short n = -1;
    EXPECT_EQ(VX_GetAuxNbField(base, &n), 0);
    EXPECT_EQ(n, 0);
}

TEST_F(Aux, SetReadAndValues)
{
    tagDEFAUXFIELD fields[] = {Field("Couleur", 8, 11, 1), Field("Poids", 7, 8, 2)};
    short r = VX_SetAuxDataStruct(base, F_ARTICLE, 2, fields);
    ASSERT_EQ(r, 0);

    short n = -1;
    EXPECT_EQ(VX_GetAuxDataNbField(base, F_ARTICLE, &n), 0);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(VX_GetAuxNbField(base, &n), 0);
    EXPECT_EQ(n, 2);
    tagDEFAUXFIELD read[2];
    EXPECT_EQ(VX_GetAuxDataStruct(base, F_ARTICLE, read), 0);
    EXPECT_STREQ(read[0].szName, "Couleur");
    EXPECT_EQ(read[1].nRank, 2);
    tagDEFAUXFIELD one;
    EXPECT_EQ(VX_GetAuxDataFStruct(base, F_ARTICLE, 1, &one), 0);
    EXPECT_STREQ(one.szName, "Poids");
    EXPECT_EQ(VX_GetAuxDataFStruct(base, F_ARTICLE, 2, &one), 1);
    EXPECT_EQ(VX_GetAuxDataFStruct(base, F_ARTICLE, -1, &one), 1);
    short ind = -1;
    EXPECT_EQ(VX_GetAuxFieldInd(base, F_ARTICLE, "pOIDS", &ind), 0);
    EXPECT_EQ(ind, 1);

    // Setting the same list again changes nothing.
    EXPECT_EQ(VX_SetAuxDataStruct(base, F_ARTICLE, 2, read), 0);

    unsigned short len = 0;
    EXPECT_EQ(VX_GetAuxDataLen(base, F_ARTICLE, &len), 0);
    EXPECT_EQ(len, 19);
    std::vector<char> block(len, 0);
    double poids = 2.5, back = 0;
    EXPECT_EQ(VX_SetAuxDataField(base, F_ARTICLE, 1, block.data(), &poids), 0);
    EXPECT_EQ(VX_GetAuxDataField(base, F_ARTICLE, 1, block.data(), &back), 0);
    EXPECT_EQ(back, 2.5);
    EXPECT_EQ(VX_SetAuxDataField(base, F_ARTICLE, 2, block.data(), &poids), -2430);
}

TEST_F(Aux, EvaluateNeedsTheObjectInterface)
{
    EXPECT_EQ(VX_AuxDataEvaluate(base, F_ARTICLE, 1), -2430);
}

TEST_F(Aux, RecordDataWithoutABufferOnlyTellsWhetherThereIsSome)
{
    tagDEFAUXFIELD fields[] = {Field("Couleur", 8, 11, 1), Field("Poids", 7, 8, 2)};
    ASSERT_EQ(VX_SetAuxDataStruct(base, F_ARTICLE, 2, fields), 0);
    uint32_t with = 0, without = 0;
    for (const char* ref : {"AVEC", "SANS"}) {
        char rec[32] = {};
        std::strcpy(rec, ref);
        ASSERT_EQ(VX_Acces(base, VXACC_INSERT, F_ARTICLE, rec), 0);
        ASSERT_EQ(VX_GetRecordPos(base, F_ARTICLE, ref[0] == 'A' ? &with : &without), 0);
    }
    std::vector<char> block(19, 0);
    std::strcpy(block.data(), "rouge");
    ASSERT_EQ(VX_SetAuxData(base, F_ARTICLE, with, block.data()), 0);

    EXPECT_EQ(VX_GetAuxData(base, F_ARTICLE, with, nullptr), 0);
    EXPECT_EQ(VX_GetAuxData(base, F_ARTICLE, without, nullptr), 1);
    std::vector<char> back(19, 'x');
    EXPECT_EQ(VX_GetAuxData(base, F_ARTICLE, with, back.data()), 0);
    EXPECT_STREQ(back.data(), "rouge");
    EXPECT_EQ(VX_GetAuxData(base, F_ARTICLE, without, back.data()), 1);
    EXPECT_STREQ(back.data(), "rouge") << "left as it was";
    EXPECT_EQ(VX_GetAuxData(base, 2, with, nullptr), -2426);
}

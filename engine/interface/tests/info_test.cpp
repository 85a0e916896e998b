// Base information, parameter records, descriptions, keys and temporary
// files through the C API.
#include "intf_test_util.h"

using namespace intftest;

namespace {

class Info : public CENGINE {
protected:
    short base = -1;
    void SetUp() override
    {
        CENGINE::SetUp();
        ASSERT_EQ(CreateBase(BasePath("info.vdb")), 0);
        ASSERT_EQ(OpenBase(BasePath("info.vdb"), 1, &base), 0);
    }
};

} // namespace

TEST_F(Info, BaseProperties)
{
    uint32_t v = 0;
    EXPECT_EQ(VX_GetBaseVers(base, &v), 0);
    EXPECT_EQ(v, 0x60000u);
    EXPECT_EQ(VX_GetBaseType(base, &v), 0);
    EXPECT_EQ(v, TYPE);
    EXPECT_EQ(VX_GetBaseCreator(base, &v), 0);
    EXPECT_EQ(v, CREATOR);
    EXPECT_EQ(VX_GetBaseLen(base, &v), 0);
    EXPECT_GE(v, BASESIZE);
    EXPECT_EQ(VX_GetBaseFree(base, &v), 0);
    EXPECT_GT(v, 0u);
    short n = 0;
    EXPECT_EQ(VX_GetVracNb(base, &n), 0);
    EXPECT_EQ(n, 2);
    unsigned short len = 0;
    EXPECT_EQ(VX_GetRecordLen(base, F_ARTICLE, &len), 0);
    EXPECT_EQ(len, 32);
    EXPECT_EQ(VX_GetRecordLen(base, 2, &len), -2426);
    EXPECT_EQ(VX_GetBaseResVers(Self(), SET_ID, &v), 0);
    EXPECT_EQ(v, 0x60000u);
    EXPECT_EQ(VX_GetFileResVers(Self(), SET_ID, &v), 0);
    EXPECT_EQ(v, 0x10000u);
    EXPECT_EQ(VX_GetBaseResVers(Self(), 1234, &v), -2000);
    EXPECT_EQ(VX_SetInterface(base, 3), 0);
    EXPECT_EQ(VX_GetInterface(base), 3);
    EXPECT_EQ(VX_SetInterface(base, 0), 0);
}

TEST_F(Info, VracsAreReadAndWrittenInTheApplicationLayout)
{
#pragma pack(push, 1)
    struct DOSSIER {
        char raison[36];
        int32_t nb;
    };
#pragma pack(pop)
    DOSSIER d = {};
    std::strcpy(d.raison, "Quor SA");
    d.nb = 12345;
    const DOSSIER before = d;
    ASSERT_EQ(VX_EcritVrac(base, P_DOSSIER, sizeof d, &d), 0);
    EXPECT_EQ(std::memcmp(&d, &before, sizeof d), 0) << "the caller's vrac is never written";
    DOSSIER back = {};
    ASSERT_EQ(VX_LitVrac(base, P_DOSSIER, sizeof back, &back), 0);
    EXPECT_STREQ(back.raison, "Quor SA");
    EXPECT_EQ(back.nb, 12345);

    // A shorter read, whether the back-end takes it or not, never writes
    // past its length.
    char part[8];
    std::memset(part, 0x7E, sizeof part);
    if (VX_LitVrac(base, P_DOSSIER, 4, part) == 0) {
        EXPECT_EQ(std::memcmp(part, "Quor", 4), 0);
    }
    EXPECT_EQ(part[4], 0x7E);

    EXPECT_EQ(VX_EcritVrac(base, 2, sizeof d, &d), -2376) << "the vrac count";
    EXPECT_EQ(VX_LitVrac(base, short(0x8000), sizeof d, &d), -2376);
    EXPECT_EQ(VX_LitVrac(base, P_DOSSIER, 0, nullptr), 0);
}

TEST_F(Info, IndexDescriptions)
{
    short n = 0, file = -1, rank = -1, index = -1, last = -1, len = 0;
    EXPECT_EQ(VX_GetIndexNb(base, F_ARTICLE, &n), 0);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(VX_GetIndexRecord(base, IFA_CODE, &file), 0);
    EXPECT_EQ(file, F_FAMILLE);
    EXPECT_EQ(VX_GetIndexInd(base, IAR_NO, &rank), 0);
    EXPECT_EQ(rank, 1);
    EXPECT_EQ(VX_GetIndIndex(base, F_FAMILLE, 0, &index), 0);
    EXPECT_EQ(index, IFA_CODE);
    EXPECT_EQ(VX_GetIndIndex(base, F_FAMILLE, 1, &index), -2374);
    VodexCore::tagDEFSSINDEX parts[16] = {};
    EXPECT_EQ(VX_GetIndexDesc(base, IFA_CODE, parts, &last), 0);
    EXPECT_EQ(last, 1);
    EXPECT_EQ(parts[1].nOffset, 12);
    EXPECT_EQ(VX_GetIndexLen(base, IFA_CODE, &len), 0);
    EXPECT_EQ(len, parts[0].nLen + parts[1].nLen);
    last = 5;
    EXPECT_EQ(VX_GetIndexDesc(base, 3, parts, &last), -2374);
    EXPECT_EQ(last, 0);
}

TEST_F(Info, KeysAreBuiltFromARecordWithoutChangingIt)
{
    char rec[32] = {};
    std::strcpy(rec, "ABC");
    char copy[32];
    std::memcpy(copy, rec, sizeof rec);
    short len = 0;
    ASSERT_EQ(VX_GetIndexLen(base, IAR_REF, &len), 0);
    std::vector<unsigned char> key(size_t(len), 0xEE), key2(size_t(len), 0);
    ASSERT_EQ(VX_GetIndex(base, IAR_REF, key.data(), rec), 0);
    EXPECT_EQ(std::memcmp(rec, copy, sizeof rec), 0);
    short order = 9;
    EXPECT_EQ(VX_CmpIndex(base, IAR_REF, key.data(), key.data(), &order), 0);
    EXPECT_EQ(order, 0);

    char rec2[32] = {};
    std::strcpy(rec2, "ABD");
    ASSERT_EQ(VX_GetIndex(base, IAR_REF, key2.data(), rec2), 0);
    EXPECT_EQ(VX_CmpIndex(base, IAR_REF, key.data(), key2.data(), &order), 0);
    EXPECT_LT(order, 0);

    // Writing the key back into an empty record gives the key field again.
    char out[32] = {};
    ASSERT_EQ(VX_SetIndex(base, IAR_REF, key.data(), out), 0);
    EXPECT_STREQ(out, "ABC");
}

TEST_F(Info, TemporaryFiles)
{
    VodexCore::tagDEFFILEINDEX idx = {};
    idx.nPartNb = 0;
    idx.parts[0].nOffset = 0;
    idx.parts[0].nLen = 4;
    idx.parts[0].nType = 2;
    short file = 0, first = 0;
    EXPECT_EQ(VX_NewFile(base, 8, 0, &idx, &file, &first), -2430);
    EXPECT_EQ(VX_NewFile(base, 8, 17, &idx, &file, &first), -2430);
    short r = VX_NewFile(base, 8, 1, &idx, &file, &first);
    ASSERT_EQ(r, 0);
    EXPECT_NE(file & 0x8000, 0);
    EXPECT_NE(first & 0x8000, 0);
    unsigned short len = 0;
    EXPECT_EQ(VX_GetAuxDataLen(base, file, &len), 0);
    EXPECT_EQ(len, 0);
    short n = 0;
    EXPECT_EQ(VX_GetAuxDataNbField(base, file, &n), -2430);
    EXPECT_EQ(VX_LockFile(base, file, VXLOCK_EX), 0);
    EXPECT_EQ(VX_DisposeIndex(base, IAR_REF), -2374) << "only temporary indexes";
    EXPECT_EQ(VX_DisposeFile(base, file), 0);
    EXPECT_EQ(VX_DisposeFile(base, file), -2426);
}

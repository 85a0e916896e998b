// Free-field descriptions and values in the engine object.
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "vodex/core/byteorder.h"
#include "vodex_fake_test.h"

using namespace vxtest;

namespace {

tagDEFAUXFIELDDESC Desc(uint16_t len, uint16_t type, uint16_t rank, const char* name)
{
    tagDEFAUXFIELDDESC d{};
    d.nLen = len;
    d.nType = type;
    d.nRank = rank;
    std::strncpy(d.szName, name, sizeof d.szName - 1);
    return d;
}

tagDEFAUXFIELD Appl(uint16_t len, uint16_t type, uint16_t rank, const char* name)
{
    tagDEFAUXFIELD f{};
    f.nLen = len;
    f.nType = type;
    f.nRank = rank;
    std::strncpy(f.szName, name, sizeof f.szName - 1);
    return f;
}

// File 1 carries three free fields stored in the rank order 2, 1, 3:
// "Code client" (long, 4 bytes), "Remise" (text 10), "Zone" (short).
class AuxFields : public ::testing::Test {
protected:
    void SetUp() override
    {
        vx.LoadSet(SET_CIAL);
        ASSERT_GT(vx.GetMaxAuxField(), 3);
        CDESCRIPTION& d = vx.Desc();
        d.AuxFiles().assign(static_cast<size_t>(vx.GetFileNb()), tagDEFAUXFILE{});
        d.AuxFields().assign(static_cast<size_t>(vx.GetMaxAuxField()), tagDEFAUXFIELDDESC{});
        d.AuxFiles()[1] = {0, 3};
        for (short f = 2; f < vx.GetFileNb(); ++f) d.AuxFiles()[f] = {3, 0};
        d.AuxFields()[0] = Desc(4, 2, 2, "Code client");
        d.AuxFields()[1] = Desc(10, 8, 1, "Remise");
        d.AuxFields()[2] = Desc(2, 1, 3, "Zone");
        vx.Recount();
    }
    CFAKEVODEX vx;
};

} // namespace

TEST_F(AuxFields, CountsAndLengths)
{
    EXPECT_EQ(vx.GetNbAuxField(), 3);
    EXPECT_EQ(vx.GetAuxFileNbField(1), 3);
    EXPECT_EQ(vx.GetAuxFileNbField(0), 0);
    EXPECT_EQ(vx.GetAuxDataLen(1), 16);
    EXPECT_EQ(vx.GetAuxDataLen(0), 0);
    EXPECT_EQ(vx.GetAuxDataLen(static_cast<short>(0xFFFF)), 0); // temporary file
}

TEST_F(AuxFields, DefinitionsComeInRankOrder)
{
    tagDEFAUXFIELD out[4];
    std::memset(out, 0x7F, sizeof out);
    vx.GetDefAuxField(1, out);
    EXPECT_STREQ(out[0].szName, "Remise");
    EXPECT_EQ(out[0].nRank, 1);
    EXPECT_EQ(out[0].nLen, 10);
    EXPECT_STREQ(out[1].szName, "Code client");
    EXPECT_STREQ(out[2].szName, "Zone");
    EXPECT_EQ(out[3].nLen, 0x7F7F); // beyond the count: untouched

    tagDEFAUXFIELDDESC d{};
    EXPECT_EQ(vx.GetAuxDataFStruct(1, 2, &d), 0);
    EXPECT_STREQ(d.szName, "Zone");
    EXPECT_EQ(vx.GetAuxDataFStruct(1, 3, &d), 1);
    EXPECT_EQ(vx.GetAuxDataFStruct(1, -1, &d), 1);
    EXPECT_EQ(vx.GetAuxDataFStruct(0, 0, &d), 1);
}

TEST_F(AuxFields, ValuesLieInStorageOrder)
{
    unsigned char area[16] = {};
    // Rank 1 ("Remise") follows the value of the rank-2 field stored first.
    EXPECT_EQ(vx.GetAuxDataFieldPtr(1, 0, area), area + 4);
    EXPECT_EQ(vx.GetAuxDataFieldPtr(1, 1, area), area);
    EXPECT_EQ(vx.GetAuxDataFieldPtr(1, 2, area), area + 14);
    EXPECT_EQ(CodeOf([&] { vx.GetAuxDataFieldPtr(1, 3, area); }), -2430);
    EXPECT_EQ(CodeOf([&] { vx.GetAuxDataFieldPtr(0, 0, area); }), -2430);

    const unsigned char zone[2] = {0x12, 0x34};
    vx.SetAuxDataField(1, 2, area, zone);
    unsigned char back[2] = {};
    vx.GetAuxDataField(1, 2, area, back);
    EXPECT_EQ(std::memcmp(back, zone, 2), 0);
    EXPECT_EQ(area[14], 0x12);
}

TEST_F(AuxFields, AreaConvertsFieldByField)
{
    unsigned char area[16];
    StoreBE32(area, 77);
    area[4] = 2;
    area[5] = 'a';
    area[6] = 0x8E;
    std::memset(area + 7, 0x20, 7);
    StoreBE16(area + 14, 5);
    unsigned char stored[16];
    std::memcpy(stored, area, 16);
    vx.CvtGetApplAux(1, area);
    EXPECT_EQ(LoadNE32(area), 77u);
    EXPECT_EQ(area[4], 'a');
    EXPECT_EQ(area[5], 0xE9);
    EXPECT_EQ(area[6], 0);
    EXPECT_EQ(LoadNE16(area + 14), 5);
    vx.CvtSetApplAux(1, area);
    EXPECT_EQ(std::memcmp(area, stored, 16), 0);
}

TEST_F(AuxFields, FindByNormalisedNameIgnoringCase)
{
    short n = -1;
    EXPECT_EQ(vx.GetAuxFieldInd(1, "code_CLIENT", &n), 0);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(vx.GetAuxFieldInd(1, "REMISE", &n), 0);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(vx.GetAuxFieldInd(1, "Absent", &n), 1);
    EXPECT_EQ(vx.GetAuxFieldInd(0, "Remise", &n), 1);

    char out[32];
    vx.GetAuxFieldName("a b  c", out);
    EXPECT_STREQ(out, "a_b__c");
}

TEST_F(AuxFields, ReplacingTheListCallsTheBackEndOnlyForARealChange)
{
    // The stored list, in storage order, with each entry's own rank: no change.
    tagDEFAUXFIELD same[3] = {Appl(4, 2, 1, "Code client"), Appl(10, 8, 2, "Remise"), Appl(2, 1, 3, "Zone")};
    // Stored field 0 has rank 2: its rank differs from its position + 1, so
    // the stored list itself counts as a change.
    vx.SetAuxStruct(1, 3, same);
    EXPECT_EQ(vx.changeDescCalls, 1);

    // Make the stored ranks follow the storage order, then the same list is no change.
    vx.Desc().AuxFields()[0].nRank = 1;
    vx.Desc().AuxFields()[1].nRank = 2;
    vx.SetAuxStruct(1, 3, same);
    EXPECT_EQ(vx.changeDescCalls, 1);

    tagDEFAUXFIELD typeChanged[3] = {Appl(4, 2, 1, "Code client"), Appl(10, 12, 2, "Remise"),
                                     Appl(2, 1, 3, "Zone")};
    vx.SetAuxStruct(1, 3, typeChanged);
    EXPECT_EQ(vx.changeDescCalls, 2);
    ASSERT_EQ(vx.lastChange.size(), 3u);
    EXPECT_EQ(vx.lastChange[1].nType, 12);

    // A base file without free fields gets its first list through the back-end.
    tagDEFAUXFIELD first[1] = {Appl(4, 2, 1, "Nouveau")};
    vx.SetAuxStruct(0, 1, first);
    EXPECT_EQ(vx.changeDescCalls, 3);
}

TEST_F(AuxFields, BadNamesChangeNothing)
{
    tagDEFAUXFIELD dup[2] = {Appl(4, 2, 1, "Code client"), Appl(2, 1, 2, "CODE_client")};
    EXPECT_EQ(CodeOf([&] { vx.SetAuxStruct(1, 2, dup); }), -2615);
    tagDEFAUXFIELD empty[1] = {Appl(4, 2, 1, "")};
    EXPECT_EQ(CodeOf([&] { vx.SetAuxStruct(1, 1, empty); }), -2614);
    EXPECT_EQ(vx.changeDescCalls, 0);
}

TEST_F(AuxFields, CreatorOfAField)
{
    vx.SetAuxCreator(1, 2, 0x41424344);
    tagDEFAUXFIELDDESC d{};
    vx.GetAuxDataFStruct(1, 2, &d);
    EXPECT_EQ(d.nCreator, 0x41424344u);
    EXPECT_EQ(CodeOf([&] { vx.SetAuxCreator(1, 3, 1); }), -2430);
}

TEST(AuxFieldsNone, ABaseWithoutFreeFieldsAnswersEmpty)
{
    CFAKEVODEX vx;
    vx.LoadSet(SET_CIAL);
    EXPECT_EQ(vx.GetNbAuxField(), 0);
    tagDEFAUXFIELD out[1];
    std::memset(out, 0x7F, sizeof out);
    vx.GetDefAuxField(1, out);
    EXPECT_EQ(out[0].nLen, 0x7F7F);
    short n = 0;
    EXPECT_EQ(vx.GetAuxFieldInd(1, "x", &n), 1);
    unsigned char area[4];
    EXPECT_EQ(CodeOf([&] { vx.GetAuxDataField(1, 0, area, area); }), -2430);
}

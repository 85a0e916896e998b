// VX_WalkTree on a local base: the number of keys the walk passed, and the
// record-count table held against it.
#include <cstdio>

#include "intf_test_util.h"
#include "vodex/core/byteorder.h"

using namespace intftest;

namespace {

#pragma pack(push, 1)
struct ARTICLE {
    char ref[20];
    int32_t no;
    double prix;
};
#pragma pack(pop)

class WalkTree : public CENGINE {};

} // namespace

TEST_F(WalkTree, GivesTheKeysWalkedAndRefusesAWrongRecordCount)
{
    const std::string path = BasePath("walktree.vdb");
    ASSERT_EQ(CreateBase(path), 0);
    short base = -1;
    ASSERT_EQ(OpenBase(path, 1, &base), 0);
    for (const char* ref : {"B", "A", "C", "D"}) {
        ARTICLE a = {};
        std::snprintf(a.ref, sizeof a.ref, "%s", ref);
        ASSERT_EQ(VX_Acces(base, VXACC_INSERT, F_ARTICLE, &a), 0) << ref;
    }
    for (short i : {IAR_REF, IAR_NO}) {
        uint32_t keys = 0;
        EXPECT_EQ(VX_WalkTree(base, i, &keys), 0);
        EXPECT_EQ(keys, 4u);
    }
    uint32_t keys = 99;
    EXPECT_EQ(VX_WalkTree(base, IFA_CODE, &keys), 0);
    EXPECT_EQ(keys, 0u);
    ASSERT_EQ(VX_Ferme(base), 0);

    // The table says 5 articles: the walk finds 4 keys and says so.
    FILE* f = std::fopen(path.c_str(), "r+b");
    ASSERT_NE(f, nullptr);
    uint8_t hdr[40];
    ASSERT_EQ(std::fread(hdr, 1, sizeof hdr, f), sizeof hdr);
    const uint8_t five[4] = {0, 0, 0, 5};
    std::fseek(f, long(VodexCore::LoadBE32(hdr + 36) + 4u * F_ARTICLE), SEEK_SET);
    std::fwrite(five, 1, 4, f);
    std::fclose(f);
    ASSERT_EQ(OpenBase(path, 1, &base), 0);
    keys = 99;
    EXPECT_EQ(VX_WalkTree(base, IAR_REF, &keys), -2017);
    EXPECT_EQ(keys, 99u);
    EXPECT_EQ(VX_WalkTree(base, IFA_CODE, &keys), 0);
    EXPECT_EQ(VX_Ferme(base), 0);
}

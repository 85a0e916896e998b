// The business utility functions: tables of cases for the document slots,
// code characters and short lists; the record readers on bases made for
// the test in bizutil_work/.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bizutil/codechars.h"
#include "bizutil/doctypes.h"
#include "bizutil/records.h"
#include "bizutil/shortlist.h"
#include "cial/database.h"
#include "cial/f_article.h"
#include "cial/factory.h"
#include "cpta/database.h"
#include "cpta/f_comptet.h"
#include "cpta/factory.h"
#include "recordtest.h"

namespace {

TEST(DocKinds, EachTypeAndOriginGivesItsSlot)
{
    struct CASE {
        short type, origin, slot;
    };
    const CASE cases[] = {{0, 0, 0},  {5, 2, 5},  {6, 0, 6},  {6, 3, 6},   {6, 1, 7},  {6, 2, 8},  {6, 5, 0},
                          {16, 1, 7}, {16, 4, 0}, {7, 0, 9},  {9, 0, 9},   {17, 0, 9}, {19, 1, 9}, {10, 0, 0},
                          {15, 0, 5}, {20, 0, 0}, {26, 0, 6}, {39, 0, 19}, {40, 0, 0}, {45, 0, 5}};
    for (const CASE& c : cases)
        EXPECT_EQ(GetDocKindIndex(c.type, c.origin), c.slot) << c.type << " " << c.origin;
}

TEST(CodeChars, StoredAndShownFormsConvertBothWays)
{
    char t[16];
    const char stored[] = {'F', 27, 28, 29, 30, 31, 'X', 0};
    const char shown[] = {'F', char(127), char(141), char(129), char(143), char(144), 'X', 0};
    std::memcpy(t, stored, sizeof stored);
    EXPECT_EQ(HasForbiddenChars(t), 1);
    EXPECT_STREQ(StripCtrlChars(t), shown);
    EXPECT_EQ(HasForbiddenChars(t), 0);
    EXPECT_STREQ(ConvertCharsUpper(t), stored);
    EXPECT_EQ(IsForbiddenChar(26), 0);
    EXPECT_EQ(IsForbiddenChar(27), 1);
    EXPECT_EQ(IsForbiddenChar(31), 1);
    EXPECT_EQ(IsForbiddenChar(32), 0);
}

TEST(ShortLists, RepeatsAreFoundAndTheListIsSortedToItsFirstZero)
{
    struct CASE {
        std::vector<short> in;
        short unique;
        std::vector<short> out;
    };
    const CASE cases[] = {
        {{10, 5, 10, 0, 0, 0}, 0, {}},
        {{10, 5, 20, 0, 0, 0}, 1, {5, 10, 20, 0, 0, 0}},
        {{0, 5, 5, 0, 0, 0}, 1, {0, 5, 5, 0, 0, 0}},
        {{31, 30, 29, 28, 27, 26}, 1, {26, 27, 28, 29, 30, 31}},
        {{3, 1, 0, 1, 3, 0}, 1, {1, 3, 0, 1, 3, 0}},
        {{1, 2, 3, 4, 6, 6}, 0, {}},
    };
    for (const CASE& c : cases) {
        std::vector<short> v = c.in;
        EXPECT_EQ(CheckShortListUnique(v.data()), c.unique) << ::testing::PrintToString(c.in);
        if (c.unique) {
            EXPECT_EQ(v, c.out);
        }
    }
}

class Readers : public vxmodeltest::EngineTest {
protected:
    Readers() : EngineTest("Tests utilitaires") {}
    CIAL::CCIALFACTORY cialFactory;
    CPTA::CCPTAFACTORY cptaFactory;
    CIAL::CCIALDATABASE cial{&cialFactory};
    CPTA::CCPTADATABASE cpta{&cptaFactory};
    template <class DB> void Make(DB& db, const char* name, short set, uint32_t type)
    {
        const std::string path = vxmodeltest::WorkPath("bizutil_work", name);
        DeleteFileA(path.c_str());
        tagPATHREF p = vxmodeltest::PathOf(path);
        db.Create(vxmodeltest::ResourceModule(), set, &p, 0, type, 0x51554F52, 1024 * 1024);
        db.Open(vxmodeltest::ResourceModule(), set, &p, 1, nullptr);
    }
    void SetUp() override
    {
        EngineTest::SetUp();
        Make(cial, "readers_cial.vdx", 2000, 0x4349414C);
        Make(cpta, "readers_cpta.vdx", 5000, 0x43505441);
    }
    void TearDown() override
    {
        if (cial.IsOpen()) cial.Close();
        if (cpta.IsOpen()) cpta.Close();
        EngineTest::TearDown();
    }
    static bool Zero(const unsigned char* p, size_t n, size_t from = 0)
    {
        for (size_t i = from; i < n; ++i)
            if (p[i]) return false;
        return true;
    }
};

TEST_F(Readers, AnItemIsReadExactlyOrTheImageIsZeroed)
{
    CIAL::CFARTICLE a(&cial);
    a.SetAR_Ref("B2");
    a.SetAR_Design("Boulon");
    a.Write();
    using A = CIAL::CFARTICLE;
    std::vector<unsigned char> image(A::IMAGE_SIZE, 0xCC);
    EXPECT_EQ(ReadArticleByRef(cial.GetRef(), image.data(), "B2"), 0);
    EXPECT_STREQ(reinterpret_cast<char*>(image.data()) + A::Off::AR_Design, "Boulon");
    // Lower than an existing item: not the next one.
    std::fill(image.begin(), image.end(), 0xCC);
    EXPECT_EQ(ReadArticleByRef(cial.GetRef(), image.data(), "B1"), 1);
    EXPECT_TRUE(Zero(image.data(), image.size()));
    std::fill(image.begin(), image.end(), 0xCC);
    EXPECT_EQ(ReadArticleByRef(cial.GetRef(), image.data(), ""), 1);
    EXPECT_TRUE(Zero(image.data(), image.size()));
}

TEST_F(Readers, AMissingThirdPartyLeavesOnlyItsKeyInTheImage)
{
    CPTA::CFCOMPTET t(&cpta);
    t.SetCT_Num("CLIENT1");
    t.SetCT_Type(0);
    t.SetCT_Intitule("Client un");
    t.Write();
    using T = CPTA::CFCOMPTET;
    std::vector<unsigned char> image(T::IMAGE_SIZE, 0xCC);
    EXPECT_EQ(ReadComptetByNum(cpta.GetRef(), image.data(), "CLIENT1", -1), 0);
    EXPECT_STREQ(reinterpret_cast<char*>(image.data()) + T::Off::CT_Intitule, "Client un");
    EXPECT_EQ(ReadComptetByNum(cpta.GetRef(), image.data(), "CLIENT1", 0), 0);

    std::fill(image.begin(), image.end(), 0xCC);
    EXPECT_EQ(ReadComptetByNum(cpta.GetRef(), image.data(), "CLIENT1", 1), 1);
    EXPECT_STREQ(reinterpret_cast<char*>(image.data()) + T::Off::CT_Num, "CLIENT1");
    short type;
    std::memcpy(&type, image.data() + T::Off::CT_Type, sizeof type);
    EXPECT_EQ(type, 1);
    std::memset(image.data() + T::Off::CT_Num, 0, T::Len::CT_Num);
    std::memset(image.data() + T::Off::CT_Type, 0, sizeof type);
    EXPECT_TRUE(Zero(image.data(), image.size()));

    EXPECT_EQ(ReadComptetByNum(cpta.GetRef(), image.data(), "", -1), 1);
    EXPECT_TRUE(Zero(image.data(), image.size()));
}

} // namespace

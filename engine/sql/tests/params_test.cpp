// Record columns, key parts, marks and creators as command parameters.
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "gxcore/boundary.h"
#include "sqlsets.h"
#include "vodex/sql/sqlparams.h"

using namespace VodexCore::VodexRel;
using namespace SqlSets;

namespace {

enum : short { ICL_COMPTE = 1 };

class Params : public Started {
protected:
    void SetUp() override
    {
        ASSERT_EQ(desc.Build(Self(), kSet, kVersion), 0);
        cmd.Create();
        std::memset(client, 0, sizeof client);
    }

    VARIANT Value(short i)
    {
        VARIANT v;
        VariantInit(&v);
        cmd.GetParameters().GetItem(i).GetValue(&v);
        return v;
    }

    SQLDESCRIPTION desc;
    CADOCOMMAND cmd;
    unsigned char client[498];
};

} // namespace

TEST_F(Params, ALinkCompanionHoldingZeroIsNull)
{
    const tagSQLTABLE& t = desc.Files()[0];
    ASSERT_TRUE(IsLinkCompanion(t, 19));
    EXPECT_FALSE(IsLinkCompanion(t, 1)) << "a computed companion";
    std::vector<bool> companion(t.columns.size());
    companion[19] = true;
    ASSERT_EQ(GXCore::Boundary([&] { BindRecordColumns(t, &companion, client, cmd); }), 0);
    ASSERT_EQ(cmd.GetParameters().Count(), 1);
    EXPECT_EQ(Value(0).vt, VT_NULL);
    int32_t twelve = 12;
    std::memcpy(client + 194, &twelve, 4);
    ASSERT_EQ(GXCore::Boundary([&] { BindRecordColumns(t, &companion, client, cmd); }), 0);
    VARIANT v = Value(1);
    EXPECT_EQ(v.vt, VT_I4);
    EXPECT_EQ(v.lVal, 12);
}

TEST_F(Params, EveryColumnButComputedCompanionsThenCreatorAndMark)
{
    const tagSQLTABLE& t = desc.Files()[0];
    ASSERT_EQ(GXCore::Boundary([&] { BindRecordColumns(t, nullptr, client, cmd); }), 0);
    // 21 columns less the three computed companions.
    EXPECT_EQ(cmd.GetParameters().Count(), 18);

    CADOCOMMAND update;
    update.Create();
    const std::vector<bool> changed = {false, false, true, false, false, true};
    ASSERT_EQ(GXCore::Boundary([&] {
                  BindRecordColumns(desc.Files()[1], &changed, client, update);
                  BindCreator(0x54455354, update); // "TEST"
                  BindMark(57, update);
              }),
              0);
    ASSERT_EQ(update.GetParameters().Count(), 4);
    char text[16] = {};
    update.GetParameters().GetItem(2).GetText(text, sizeof text);
    EXPECT_STREQ(text, "TEST");
    int32_t mark = 0;
    update.GetParameters().GetItem(3).GetLong(&mark);
    EXPECT_EQ(mark, 57);
}

TEST_F(Params, AnEmptyLinkedTextIsNullAnOrdinaryOneEmpty)
{
    tagSQLTABLE t;
    std::strcpy(t.szName, "F_LIEN");
    tagSQLCOLUMN linked, plain;
    std::strcpy(linked.szName, "LI_Lien");
    linked.nType = 8;
    linked.nLen = 9;
    linked.nFieldFlags = 0x2;
    std::strcpy(plain.szName, "LI_Texte");
    plain.nType = 8;
    plain.nLen = 9;
    plain.nOffset = 9;
    t.columns = {linked, plain};
    t.nColumnNb = 2;
    unsigned char record[18] = {};
    ASSERT_EQ(GXCore::Boundary([&] { BindRecordColumns(t, nullptr, record, cmd); }), 0);
    ASSERT_EQ(cmd.GetParameters().Count(), 2);
    EXPECT_EQ(Value(0).vt, VT_NULL);
    VARIANT v = Value(1);
    EXPECT_EQ(v.vt, VT_BSTR);
    VariantClear(&v);
}

TEST_F(Params, AnAccountKeyPartOnItsCompanionIsTheBytesOfTheTextAndZ)
{
    std::strcpy(reinterpret_cast<char*>(client) + 53, "401");
    ASSERT_EQ(GXCore::Boundary([&] { BindKeyParts(desc, ICL_COMPTE, client, cmd); }), 0);
    ASSERT_EQ(cmd.GetParameters().Count(), 2);
    CADOPARAMETER p = cmd.GetParameters().GetItem(0);
    EXPECT_EQ(p.GetType(), ADO_BINARY);
    EXPECT_EQ(p.GetSize(), 4);
    VARIANT v = Value(0);
    ASSERT_EQ(v.vt, VT_ARRAY | VT_UI1);
    void* data = nullptr;
    ASSERT_EQ(SafeArrayAccessData(v.parray, &data), S_OK);
    EXPECT_EQ(std::memcmp(data, "401z", 4), 0);
    SafeArrayUnaccessData(v.parray);
    VariantClear(&v);
    EXPECT_EQ(cmd.GetParameters().GetItem(1).GetType(), ADO_DBDATE);
}

// Free fields through the object API: descriptions, formulas and creators
// decide which fields are calculated, and a record's evaluation writes the
// values its DoEvalAuxData computes.
#include <memory>

#include "obj_test_util.h"

using namespace objtest;

namespace {

// An article whose calculated free fields take its price times 10.
class CCALCARTICLE : public CFARTICLE {
public:
    using CFARTICLE::CFARTICLE;
    int evaluated = 0;
    void DoEvalAuxData(CVXRECORDAUX& aux, short field) override
    {
        ++evaluated;
        const int32_t v = static_cast<int32_t>(m.prix * 10);
        aux.SetField(field, &v);
    }
};

class ObjAux : public COBJBASE {
protected:
    CVXFILE& Articles() { return db.GetFile(F_ARTICLE); }
    // One long free field "Total" on the articles.
    void Describe()
    {
        tagDEFAUXFIELD field = {};
        field.nLen = 4;
        field.nType = 2;
        field.nRank = 1;
        std::strcpy(field.szName, "Total");
        Articles().SetAuxDataStruct(1, &field);
    }
};

TEST_F(ObjAux, FormulasAndCreatorsDecideWhatIsCalculated)
{
    Open();
    ASSERT_EQ(OBJ_CODE(Describe()), 0);
    ASSERT_EQ(Articles().GetAuxDataNbField(), 1);
    EXPECT_EQ(Articles().GetAuxFieldInd("Total"), 0);
    EXPECT_EQ(Articles().GetAuxFieldLen(0), 4);
    EXPECT_EQ(Articles().GetAuxFieldType(0), 2);
    char text[1100] = "x";
    Articles().GetAuxFieldFormule(0, text);
    EXPECT_STREQ(text, "");
    EXPECT_FALSE(Articles().IsAuxDataCalculable());

    std::string formula(1025, 'f');
    EXPECT_EQ(OBJ_CODE(Articles().SetAuxFieldFormule(0, formula.c_str())), -2430);
    formula.resize(1024);
    ASSERT_EQ(OBJ_CODE(Articles().SetAuxFieldFormule(0, formula.c_str())), 0);
    EXPECT_TRUE(Articles().IsAuxFieldCalculable(0));
    EXPECT_TRUE(Articles().IsAuxDataCalculable());
    Articles().GetAuxFieldFormule(0, text);
    EXPECT_EQ(std::string(text), formula);

    Articles().SetAuxFieldCreator(0, 0x51554F52);
    EXPECT_FALSE(Articles().IsAuxDataCalculable());
    db.SetAuxDataCreator(0x51554F52);
    EXPECT_TRUE(Articles().IsAuxDataCalculable());
    EXPECT_EQ(OBJ_CODE(Articles().SetAuxFieldCreator(3, 1)), -2430);
}

TEST_F(ObjAux, AWriteEvaluatesTheCalculatedFieldsWhenAskedTo)
{
    Open();
    ASSERT_EQ(OBJ_CODE(Describe()), 0);
    ASSERT_EQ(OBJ_CODE(Articles().SetAuxFieldFormule(0, "Prix*10")), 0);
    Articles().SetAuxDataEvalOption(1);
    CCALCARTICLE a(&db);
    a.Set("A", 4.5);
    a.Write();
    EXPECT_EQ(a.evaluated, 1);
    std::unique_ptr<CVXRECORDAUX> aux(a.CreateAuxData());
    ASSERT_EQ(aux->Read(), 0);
    int32_t v = 0;
    std::memcpy(&v, aux->GetField(0), sizeof v);
    EXPECT_EQ(v, 45);
    EXPECT_FALSE(aux->IsEmpty());

    // Option 1 evaluates on insert only.
    a.m.prix = 1;
    a.Update();
    EXPECT_EQ(a.evaluated, 1);
    // A value of 0 empties the record's free fields.
    a.m.prix = 0;
    a.EvaluateAuxData();
    std::unique_ptr<CVXRECORDAUX> after(a.CreateAuxData());
    EXPECT_NE(after->Read(), 0);
    EXPECT_TRUE(after->IsEmpty());
}

} // namespace

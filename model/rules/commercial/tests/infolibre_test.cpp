// The free-field evaluator factory and the DoEvalAuxData protocol, with
// test evaluators in place of the formula language's: the evaluator by
// record kind and creator, none without a builder or for another
// program's field, one evaluator built and deleted per evaluation, also
// when it fails.
#include <cstring>
#include <memory>
#include <utility>

#include <gtest/gtest.h>

#include "cial/f_article.h"
#include "cialrules/infolibre.h"
#include "rules_test_util.h"
#include "vodex/intf/objfile.h"

using namespace rulestest;

namespace {

using FACTORY = CINFOLIBREEVALFACTORY;

// What the test evaluators did.
struct COUNTS {
    int built = 0, evaluated = 0, deleted = 0;
    bool fail = false;
};
COUNTS g_counts;

class CTESTEVAL : public CGXLANGINFOLIBREEVAL {
public:
    CTESTEVAL(VodexObjet::CVXRECORDAUX& aux, short field, FACTORY::KIND kind, FACTORY::MAKER maker)
        : aux(aux), field(field), kind(kind), maker(maker)
    {
        ++g_counts.built;
    }
    ~CTESTEVAL() override { ++g_counts.deleted; }
    void Evaluate() override
    {
        ++g_counts.evaluated;
        if (g_counts.fail) FailCoherErr(GXCore::VXERR_COHER, nullptr);
        const int32_t value = 42;
        aux.SetField(field, &value);
    }
    VodexObjet::CVXRECORDAUX& aux;
    short field;
    FACTORY::KIND kind;
    FACTORY::MAKER maker;
};

template <FACTORY::KIND K, FACTORY::MAKER M>
CGXLANGINFOLIBREEVAL* Build(const VodexObjet::CVXRECORD&, VodexObjet::CVXRECORDAUX& aux, short field)
{
    return new CTESTEVAL(aux, field, K, M);
}

template <FACTORY::KIND K> void RegisterKind()
{
    FACTORY::SetBuilder(K, FACTORY::MAKER_GENERIC, &Build<K, FACTORY::MAKER_GENERIC>);
    FACTORY::SetBuilder(K, FACTORY::MAKER_APPLICATION, &Build<K, FACTORY::MAKER_APPLICATION>);
}

// An item whose hook follows the protocol.
class CEVALARTICLE : public CIAL::CFARTICLE {
public:
    using CFARTICLE::CFARTICLE;
    void DoEvalAuxData(VodexObjet::CVXRECORDAUX& aux, short field) override
    {
        EvalAuxData(&FACTORY::CreateArticleEval, *this, aux, field);
    }
};

class FreeFields : public NEWCIALBASE {
protected:
    void SetUp() override
    {
        NEWCIALBASE::SetUp();
        g_counts = COUNTS();
        VodexObjet::tagDEFAUXFIELD field = {};
        field.nLen = 4;
        field.nType = 2;
        field.nRank = 1;
        std::strcpy(field.szName, "Total");
        Articles().SetAuxDataStruct(1, &field);
        Articles().SetAuxFieldFormule(0, "Prix*10");
        Articles().SetAuxDataEvalOption(1);
    }
    void TearDown() override
    {
        for (int k = 0; k < FACTORY::EVAL_KINDS; ++k)
            for (int m = 0; m < FACTORY::MAKERS; ++m)
                FACTORY::SetBuilder(FACTORY::KIND(k), FACTORY::MAKER(m), nullptr);
        NEWCIALBASE::TearDown();
    }
    VodexObjet::CVXFILE& Articles() { return db.GetFile(CIAL::CFARTICLE::FILE_NUMBER); }
    // Writes an item; its free field's value, or -1 when it has none.
    int32_t WriteAndRead(const char* ref)
    {
        CEVALARTICLE a(&db);
        a.SetAR_Ref(ref);
        a.Write();
        std::unique_ptr<VodexObjet::CVXRECORDAUX> aux(a.CreateAuxData());
        if (aux->Read() != 0 || aux->IsEmpty()) return -1;
        int32_t v;
        std::memcpy(&v, aux->GetField(0), sizeof v);
        return v;
    }
};

TEST_F(FreeFields, WithoutAnEvaluatorTheFieldKeepsItsValueAndNothingIsRaised)
{
    EXPECT_EQ(WriteAndRead("A1"), -1);
    EXPECT_EQ(g_counts.built, 0);
}

TEST_F(FreeFields, EachEvaluationBuildsEvaluatesAndDeletesItsOwnEvaluatorOnOneFactory)
{
    RegisterKind<FACTORY::EVAL_ARTICLE>();
    FACTORY* factory = FACTORY::GetInstance();
    EXPECT_EQ(WriteAndRead("A1"), 42);
    EXPECT_EQ(WriteAndRead("A2"), 42);
    EXPECT_EQ(FACTORY::GetInstance(), factory);
    EXPECT_EQ(g_counts.built, 2);
    EXPECT_EQ(g_counts.evaluated, 2);
    EXPECT_EQ(g_counts.deleted, 2);
}

TEST_F(FreeFields, AFieldOfAnotherProgramIsLeftUnevaluated)
{
    RegisterKind<FACTORY::EVAL_ARTICLE>();
    const uint32_t other = 0x58595A54; // "XYZT"
    Articles().SetAuxFieldCreator(0, other);
    db.SetAuxDataCreator(other); // so that the engine asks the hook
    EXPECT_EQ(WriteAndRead("A1"), -1);
    EXPECT_EQ(g_counts.built, 0);
}

TEST_F(FreeFields, AFailingEvaluatorIsDeletedAndItsFailureUndoesTheWrite)
{
    RegisterKind<FACTORY::EVAL_ARTICLE>();
    g_counts.fail = true;
    EXPECT_EQ(RaisedBy([&] { WriteAndRead("A1"); }).code, GXCore::VXERR_COHER);
    EXPECT_EQ(g_counts.built, 1);
    EXPECT_EQ(g_counts.deleted, 1);
    EXPECT_EQ(Articles().GetNbElem(), 0u);
}

TEST_F(FreeFields, TheEvaluatorFollowsTheRecordKindAndTheCreator)
{
    RegisterKind<FACTORY::EVAL_COMPTEG>();
    RegisterKind<FACTORY::EVAL_COMPTEA>();
    RegisterKind<FACTORY::EVAL_COMPTET>();
    RegisterKind<FACTORY::EVAL_ARTICLE>();
    RegisterKind<FACTORY::EVAL_DOCENTETE>();
    RegisterKind<FACTORY::EVAL_DOCLIGNE>();
    RegisterKind<FACTORY::EVAL_ABOENTETE>();
    RegisterKind<FACTORY::EVAL_ABOLIGNE>();
    RegisterKind<FACTORY::EVAL_ECRITUREC>();
    Articles().SetAuxDataEvalOption(0);
    CIAL::CFARTICLE a(&db);
    a.SetAR_Ref("A1");
    a.Write();
    std::unique_ptr<VodexObjet::CVXRECORDAUX> aux(a.CreateAuxData());
    const std::pair<EVALCREATE, FACTORY::KIND> ops[] = {
        {&FACTORY::CreateCompteGEval, FACTORY::EVAL_COMPTEG},
        {&FACTORY::CreateCompteAEval, FACTORY::EVAL_COMPTEA},
        {&FACTORY::CreateCompteTEval, FACTORY::EVAL_COMPTET},
        {&FACTORY::CreateArticleEval, FACTORY::EVAL_ARTICLE},
        {&FACTORY::CreateDocEnteteEval, FACTORY::EVAL_DOCENTETE},
        {&FACTORY::CreateDocLigneEval, FACTORY::EVAL_DOCLIGNE},
        {&FACTORY::CreateAboEnteteEval, FACTORY::EVAL_ABOENTETE},
        {&FACTORY::CreateAboLigneEval, FACTORY::EVAL_ABOLIGNE},
        {&FACTORY::CreateEcritureCEval, FACTORY::EVAL_ECRITUREC}};
    for (const auto& op : ops) {
        for (uint32_t creator : {0u, FACTORY::CREATOR_VAKO, 0x58595A54u}) {
            Articles().SetAuxFieldCreator(0, creator);
            std::unique_ptr<CGXLANGINFOLIBREEVAL> e((FACTORY::GetInstance()->*op.first)(a, *aux, 0));
            auto* t = dynamic_cast<CTESTEVAL*>(e.get());
            if (creator == 0x58595A54u) {
                EXPECT_EQ(t, nullptr) << op.second;
                continue;
            }
            ASSERT_NE(t, nullptr) << op.second << " " << creator;
            EXPECT_EQ(t->kind, op.second);
            // General entries: the generic evaluator for this program's fields too.
            const bool application = creator == FACTORY::CREATOR_VAKO && op.second != FACTORY::EVAL_ECRITUREC;
            EXPECT_EQ(t->maker, application ? FACTORY::MAKER_APPLICATION : FACTORY::MAKER_GENERIC)
                << op.second;
        }
    }
}

} // namespace

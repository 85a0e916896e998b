// Calculated free fields of sections and general entries: the formula
// language's evaluator is asked for each field of a detail section or an
// entry, never for a total section (test evaluators stand in for it).
#include <cstring>
#include <memory>

#include "cialrules/infolibre.h"
#include "cpta/f_compteg.h"
#include "cpta/f_jmouv.h"
#include "cpta/f_journaux.h"
#include "cptarules/f_compteaappl.h"
#include "cptarules/f_ecriturecappl.h"
#include "cptarules_test_util.h"
#include "vodex/intf/objfile.h"

using namespace CPTA;
using namespace cptarulestest;

namespace {

using FACTORY = CINFOLIBREEVALFACTORY;

int g_evaluated = 0;

class CCOUNTEVAL : public CGXLANGINFOLIBREEVAL {
public:
    CCOUNTEVAL(VodexObjet::CVXRECORDAUX& aux, short field) : m_aux(aux), m_field(field) {}
    void Evaluate() override
    {
        ++g_evaluated;
        const int32_t value = 7;
        m_aux.SetField(m_field, &value);
    }

private:
    VodexObjet::CVXRECORDAUX& m_aux;
    short m_field;
};

CGXLANGINFOLIBREEVAL* Build(const VodexObjet::CVXRECORD&, VodexObjet::CVXRECORDAUX& aux, short field)
{
    return new CCOUNTEVAL(aux, field);
}

class FreeFields : public CNEWBASE {
protected:
    std::string Name() const override { return "infolibres.qcx"; }
    void SetUp() override
    {
        CNEWBASE::SetUp();
        g_evaluated = 0;
        for (FACTORY::KIND kind : {FACTORY::EVAL_COMPTEA, FACTORY::EVAL_ECRITUREC})
            for (FACTORY::MAKER maker : {FACTORY::MAKER_GENERIC, FACTORY::MAKER_APPLICATION})
                FACTORY::SetBuilder(kind, maker, &Build);
        for (short file : {CFCOMPTEA::FILE_NUMBER, CFECRITUREC::FILE_NUMBER}) {
            VodexObjet::tagDEFAUXFIELD field = {};
            field.nLen = 4;
            field.nType = 2;
            field.nRank = 1;
            std::strcpy(field.szName, "Calcul");
            db.GetFile(file).SetAuxDataStruct(1, &field);
            db.GetFile(file).SetAuxFieldFormule(0, "1+1");
            db.GetFile(file).SetAuxDataEvalOption(1);
        }
    }
    void TearDown() override
    {
        for (int k = 0; k < FACTORY::EVAL_KINDS; ++k)
            for (int m = 0; m < FACTORY::MAKERS; ++m)
                FACTORY::SetBuilder(FACTORY::KIND(k), FACTORY::MAKER(m), nullptr);
        CNEWBASE::TearDown();
    }
};

TEST_F(FreeFields, ADetailSectionIsEvaluatedATotalSectionIsNot)
{
    CFCOMPTEAAPPL detail(&db);
    detail.Initialize();
    detail.SetCA_Num("SEC1");
    detail.SetCA_Intitule("Atelier");
    detail.Write();
    EXPECT_EQ(g_evaluated, 1);
    CFCOMPTEAAPPL total(&db);
    total.Initialize();
    total.SetCA_Num("TOT1");
    total.SetCA_Intitule("Total");
    total.SetCA_Type(1);
    total.Write();
    EXPECT_EQ(g_evaluated, 1);
}

TEST_F(FreeFields, AGeneralEntryIsEvaluated)
{
    AddJournal("ACH", 0);
    AddPeriod("ACH", Date(2026, 4, 1));
    CFCOMPTEG g(&db);
    g.SetCG_Num("60100000");
    g.SetCG_Intitule("Achats");
    g.Write();
    CFECRITURECAPPL e(&db);
    e.Initialize();
    e.SetEC_No(1);
    e.SetJO_Num("ACH");
    e.SetJM_Date(Date(2026, 4, 1));
    e.SetCG_Num("60100000");
    e.SetEC_Montant(10);
    e.Write();
    EXPECT_EQ(g_evaluated, 1);
    std::unique_ptr<VodexObjet::CVXRECORDAUX> aux(e.CreateAuxData());
    ASSERT_EQ(aux->Read(), 0);
    int32_t value = 0;
    std::memcpy(&value, aux->GetField(0), sizeof value);
    EXPECT_EQ(value, 7);
}

} // namespace

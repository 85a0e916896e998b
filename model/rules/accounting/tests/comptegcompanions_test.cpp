// The records that hang on a general account: they need a detail account,
// keep their account and plan, and a budget goes after its distribution.
#include <functional>

#include "accounts_test_util.h"
#include "cpta/f_comptea.h"
#include "cpta/f_compteg.h"
#include "cpta/f_comptega_indexes.h"
#include "cpta/f_comptegbudget_indexes.h"
#include "cpta/f_comptegbudgeta_indexes.h"
#include "cptarules/f_comptegaappl.h"
#include "cptarules/f_comptegbudgetaappl.h"
#include "cptarules/f_comptegbudgetappl.h"
#include "cptarules/f_comptegnoteappl.h"

using namespace CPTA;
using namespace accountstest;

namespace {

class Companions : public CACCOUNTBASE {
protected:
    std::string Name() const override { return "companions.qcx"; }
    void SetUp() override
    {
        CACCOUNTBASE::SetUp();
        Seed<CFCOMPTEG>(db, [](CFCOMPTEG& a) { a.SetCG_Num("60100000"), a.SetCG_Intitule("Achats"); });
        Seed<CFCOMPTEG>(db,
                        [](CFCOMPTEG& a) { a.SetCG_Num("6"), a.SetCG_Type(1), a.SetCG_Intitule("Total"); });
        for (short plan : {1, 2})
            Seed<CFCOMPTEA>(db, [plan](CFCOMPTEA& s) {
                s.SetN_Analytique(plan), s.SetCA_Num("SEC1"), s.SetCA_Intitule("Section");
            });
    }
};

TEST_F(Companions, ADistributionNeedsADetailAccountAndASectionAndKeepsItsPlan)
{
    struct CASE {
        const char* what;
        const char* account;
        const char* section;
        short kind;
        double value;
        REFUSAL raised;
    };
    const CASE cases[] = {
        {"on a total account", "6", "SEC1", 0, 10,
         Msg(27701, "Le compte général 6 n'existe pas ou n'est pas un compte de détail !")},
        {"on a missing section", "60100000", "SEC9", 0, 10,
         Msg(27702, "La section analytique SEC9 n'existe pas ou n'est pas une section de détail !")},
        {"a line without value with 0.1", "60100000", "SEC1", 1, 0.1, Coher()},
        {"a line without value with 0.000001", "60100000", "SEC1", 1, 0.000001, REFUSAL()},
    };
    for (const CASE& c : cases) {
        const uint32_t before = Count(db, CFCOMPTEGA::FILE_NUMBER);
        CFCOMPTEGAAPPL d(&db);
        d.Initialize();
        EXPECT_EQ(d.GetN_Analytique(), 1);
        d.SetCG_Num(c.account);
        d.SetCA_Num(c.section);
        d.SetCG_ATRepart(c.kind);
        d.SetCG_AVRepart(c.value);
        EXPECT_EQ(RefusalOf([&] { d.Write(); }), c.raised) << c.what;
        EXPECT_EQ(Count(db, CFCOMPTEGA::FILE_NUMBER), before + (c.raised.code ? 0 : 1)) << c.what;
    }
    CFCOMPTEGAAPPL d(&db);
    dynamic_cast<const CICG_ACGNUM&>(db.GetIndex(CICG_ACGNUM::INDEX_NUMBER))
        .ReadEqual(d, "60100000", 1, "SEC1");
    d.CFCOMPTEGA::SetN_Analytique(2);
    EXPECT_EQ(RefusalOf([&] { d.Update(); }), Msg(27750, "Le plan analytique ne peut pas être modifié !"));
}

TEST_F(Companions, ABudgetGoesOnlyAfterItsAnalyticDistribution)
{
    CFCOMPTEGBUDGETAPPL budget(&db);
    budget.SetCG_Num("60100000");
    EXPECT_EQ(RefusalOf([&] { budget.Write(); }), REFUSAL());
    CFCOMPTEGBUDGETAAPPL share(&db);
    share.Initialize();
    share.SetCG_Num("60100000");
    share.SetCA_Num("SEC1");
    for (short i = 0; i < 6; ++i) share.SetCG_BAVRepart(i, 10);
    EXPECT_EQ(RefusalOf([&] { share.Write(); }), REFUSAL());

    EXPECT_EQ(RefusalOf([&] { budget.Delete(); }),
              Msg(27726, "Le budget 60100000 a encore une répartition : il ne peut pas être supprimé !"));
    EXPECT_EQ(Count(db, CFCOMPTEGBUDGET::FILE_NUMBER), 1u);
    EXPECT_EQ(RefusalOf([&] { share.Delete(); }), REFUSAL());
    EXPECT_EQ(RefusalOf([&] { budget.Delete(); }), REFUSAL());
    EXPECT_EQ(Count(db, CFCOMPTEGBUDGET::FILE_NUMBER), 0u);
}

TEST_F(Companions, BudgetColumnsAndNotesAreCheckedAsAWhole)
{
    struct CASE {
        const char* what;
        short kind;
        double amount;
        double quantity;
        REFUSAL raised;
    };
    const CASE cases[] = {
        {"kind 2 without amount", 2, 0, 5, Coher()},
        {"kind 1 with a quantity", 1, 0, 5, Coher()},
        {"kind 0 with an amount", 0, 10, 0, REFUSAL()},
    };
    for (const CASE& c : cases) {
        CFCOMPTEGBUDGETAAPPL share(&db);
        share.Initialize();
        share.SetCG_Num("60100000");
        share.SetCA_Num("SEC1");
        for (short i = 0; i < 6; ++i) share.SetCG_BAVRepart(i, 10);
        share.SetCG_BATRepart(3, c.kind);
        share.SetCG_BAVRepart(3, c.amount);
        share.SetCG_BAVRepartQ(3, c.quantity);
        EXPECT_EQ(RefusalOf([&] { share.ValidFields(); }), c.raised) << c.what;
    }
    CFCOMPTEGNOTEAPPL note(&db);
    note.SetCG_Num("60100000");
    EXPECT_EQ(RefusalOf([&] { note.Write(); }), Coher(-2619));
    EXPECT_EQ(RefusalOf([&] { note.SetCG_Num("X1"); }), Coher(-2621, CFCOMPTEGNOTE::Id::CG_Num));
}

} // namespace

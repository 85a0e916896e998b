// Labels and tax codes: shortcuts shared with the models, the tax account,
// and who still uses a tax code when it is deleted.
#include <functional>

#include "accounts_test_util.h"
#include "cpta/f_compteg.h"
#include "cpta/f_ecriturec.h"
#include "cpta/f_efinancier.h"
#include "cpta/f_etaxe.h"
#include "cpta/f_libelle_indexes.h"
#include "cpta/f_piece.h"
#include "cpta/f_regtaxe.h"
#include "cpta/f_taxe_indexes.h"
#include "cptarules/f_enumstatappl.h"
#include "cptarules/f_etaxeappl.h"
#include "cptarules/f_libelleappl.h"
#include "cptarules/f_taxeappl.h"

using namespace CPTA;
using namespace accountstest;

namespace {

class Taxes : public CACCOUNTBASE {
protected:
    std::string Name() const override { return "taxes.qcx"; }
    void SetUp() override
    {
        CACCOUNTBASE::SetUp();
        Seed<CFCOMPTEG>(db, [](CFCOMPTEG& a) { a.SetCG_Num("44571000"), a.SetCG_Intitule("TVA"); });
    }
    void Fill(CFTAXEAPPL& t, const char* code, long no)
    {
        t.SetTA_Intitule(code);
        t.SetTA_Code(code);
        t.SetTA_No(no);
        t.SetCG_Num("44571000");
    }
};

TEST_F(Taxes, ALabelsShortcutIsNoModelsAndNoOtherLabelsOnRewrite)
{
    Seed<CFPIECE>(db, [](CFPIECE& p) { p.SetPI_Intitule("Modèle"), p.SetPI_Raccourci("MOD"); });
    Seed<CFLIBELLE>(db, [](CFLIBELLE& l) { l.SetLB_Intitule("Loyer"), l.SetLB_Raccourci("LOY"); });
    CFLIBELLEAPPL label(&db);
    label.SetLB_Intitule("Modèle");
    label.SetLB_Raccourci("MOD");
    EXPECT_EQ(RefusalOf([&] { label.Write(); }),
              Msg(27715, "Le raccourci MOD est déjà utilisé par un modèle de saisie !"));
    label.SetLB_Raccourci("ELEC");
    EXPECT_EQ(RefusalOf([&] { label.Write(); }), REFUSAL());
    label.SetLB_Raccourci("LOY");
    EXPECT_EQ(RefusalOf([&] { label.Update(); }),
              Msg(27719, "Le raccourci LOY est déjà utilisé par un libellé !"));
    EXPECT_EQ(RefusalOf([&] { label.SetLB_Raccourci("ABCDEFG"); }), Coher(-2619, 4098));
}

TEST_F(Taxes, ATaxCodeStaysWhileAnyoneUsesIt)
{
    struct CASE {
        const char* code;
        long no;
        std::function<void(VodexObjet::CVXDATABASE&, const char*, long)> seed;
        short message;
        const char* text;
    };
    const CASE cases[] = {
        {"TG", 1,
         [](auto& b, const char* c, long) {
             Seed<CFCOMPTEG>(
                 b, [c](CFCOMPTEG& a) { a.SetCG_Num("60700000"), a.SetCG_Intitule("A"), a.SetTA_Code(c); });
         },
         27797, "Le code taxe TG est utilisé par un compte général !"},
        {"TE", 2,
         [](auto& b, const char* c, long) {
             Seed<CFECRITUREC>(b, [c](CFECRITUREC& e) { e.SetEC_No(1), e.SetTA_Code(c); });
         },
         27798, "Le code taxe TE est utilisé par des écritures !"},
        {"TA", 3,
         [](auto& b, const char*, long no) {
             Seed<CFETAXE>(b, [no](CFETAXE& e) { e.SetTA_No(no), e.SetCG_Num("44571000"); });
         },
         27799, "Le code taxe TA a des comptes généraux rattachés !"},
        {"TF", 4,
         [](auto& b, const char* c, long) {
             Seed<CFEFINANCIER>(b, [c](CFEFINANCIER& e) { e.SetFI_No(1), e.SetEF_No(1), e.SetTA_Code(c); });
         },
         28920, "Le code taxe TF est utilisé par un journal financier !"},
    };
    for (const CASE& c : cases) {
        CFTAXEAPPL tax(&db);
        Fill(tax, c.code, c.no);
        ASSERT_EQ(RefusalOf([&] { tax.Write(); }), REFUSAL()) << c.code;
        c.seed(db, c.code, c.no);
        EXPECT_EQ(RefusalOf([&] { tax.Delete(); }), Msg(c.message, c.text)) << c.code;
    }
    EXPECT_EQ(Count(db, CFTAXE::FILE_NUMBER), 4u);
    CFTAXEAPPL unused(&db);
    Fill(unused, "TX", 9);
    ASSERT_EQ(RefusalOf([&] { unused.Write(); }), REFUSAL());
    EXPECT_EQ(RefusalOf([&] { unused.Delete(); }), REFUSAL());
    EXPECT_EQ(Count(db, CFTAXE::FILE_NUMBER), 4u);
}

TEST_F(Taxes, AnAttachedAccountKeepsItsTaxAndAccount)
{
    CFTAXEAPPL tax(&db);
    Fill(tax, "T1", 1);
    ASSERT_EQ(RefusalOf([&] { tax.Write(); }), REFUSAL());
    Seed<CFCOMPTEG>(db, [](CFCOMPTEG& a) { a.SetCG_Num("44572000"), a.SetCG_Intitule("TVA 2"); });
    CFETAXEAPPL attached(&db);
    attached.SetTA_No(1);
    attached.SetCG_Num("44571000");
    ASSERT_EQ(RefusalOf([&] { attached.Write(); }), REFUSAL());
    attached.SetCG_Num("44572000");
    EXPECT_EQ(RefusalOf([&] { attached.Update(); }),
              Msg(27749, "Le compte général ne peut pas être modifié !"));
}

TEST_F(Taxes, AStatisticsValueKeepsItsField)
{
    CFENUMSTATAPPL value(&db);
    value.Initialize();
    EXPECT_EQ(value.GetN_Statistique(), 1);
    value.SetES_Intitule("Nord");
    ASSERT_EQ(RefusalOf([&] { value.Write(); }), REFUSAL());
    value.SetN_Statistique(2);
    EXPECT_EQ(RefusalOf([&] { value.Update(); }),
              Msg(27713, "Un énuméré statistique ne peut pas changer de champ statistique !"));
    EXPECT_EQ(RefusalOf([&] { value.SetN_Statistique(11); }), Coher(-2621, 1281));
}

TEST_F(Taxes, ATaxCodeNeedsItsAccountAndStaysWhileUsed)
{
    CFTAXEAPPL missing(&db);
    Fill(missing, "T0", 1);
    missing.SetCG_Num("44999000");
    EXPECT_EQ(RefusalOf([&] { missing.Write(); }),
              Msg(27701, "Le compte général 44999000 n'existe pas ou n'est pas un compte de détail !"));

    CFTAXEAPPL tax(&db);
    Fill(tax, "T5", 5);
    ASSERT_EQ(RefusalOf([&] { tax.Write(); }), REFUSAL());
    Seed<CFREGTAXE>(db, [](CFREGTAXE& r) { r.SetEC_No(1), r.SetTA_Code(4, "T5"); });
    EXPECT_EQ(RefusalOf([&] { tax.Delete(); }),
              Msg(28919, "Le code taxe T5 est utilisé par le registre des taxes !"));
    EXPECT_EQ(Count(db, CFTAXE::FILE_NUMBER), 1u);

    CFETAXEAPPL attached(&db);
    attached.SetTA_No(9);
    attached.SetCG_Num("44571000");
    EXPECT_EQ(RefusalOf([&] { attached.Write(); }), Msg(27800, "Ce taux de taxe n'existe pas !"));
    EXPECT_EQ(RefusalOf([&] { tax.SetTA_Assujet(100.000005); }), REFUSAL());
    EXPECT_EQ(RefusalOf([&] { tax.SetTA_Assujet(100.1); }), Coher(-2621, 780));
}

} // namespace

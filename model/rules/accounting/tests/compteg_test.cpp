// General accounts: what a total account may carry, shortcuts shared with
// the models, and who still names a detail account when it is deleted.
#include <functional>

#include "accounts_test_util.h"
#include "bizutil/nearestaccount.h"
#include "cial/f_aboentete.h"
#include "cial/f_artcompta.h"
#include "cial/f_creglement.h"
#include "cial/f_docentete.h"
#include "cial/f_famcompta.h"
#include "cpta/f_compteabudgetg.h"
#include "cpta/f_compteg_indexes.h"
#include "cpta/f_comptega.h"
#include "cpta/f_comptegbudget.h"
#include "cpta/f_comptegnote.h"
#include "cpta/f_comptet.h"
#include "cpta/f_comptetg.h"
#include "cpta/f_ebudget.h"
#include "cpta/f_ecriturec.h"
#include "cpta/f_ecrituref.h"
#include "cpta/f_ecriturer.h"
#include "cpta/f_efinancier.h"
#include "cpta/f_emodeleg.h"
#include "cpta/f_etaxe.h"
#include "cpta/f_journaux.h"
#include "cpta/f_modeleg.h"
#include "cpta/f_piece.h"
#include "cpta/f_regtaxe.h"
#include "cpta/f_taxe.h"
#include "cptarules/f_comptegappl.h"

using namespace CPTA;
using namespace accountstest;

namespace {

class CompteG : public CACCOUNTBASE {
protected:
    std::string Name() const override { return "compteg.qcx"; }

    void Fill(CFCOMPTEGAPPL& a, const char* num, short type = 0)
    {
        a.Initialize();
        a.SetCG_Num(num);
        a.SetCG_Type(type);
        a.SetCG_Intitule("Compte");
    }
    // The account of that number, read as stored.
    std::unique_ptr<CFCOMPTEGAPPL> Stored(const char* num)
    {
        auto a = std::make_unique<CFCOMPTEGAPPL>(&db);
        dynamic_cast<const CICG_NUM&>(db.GetIndex(CICG_NUM::INDEX_NUMBER)).ReadEqual(*a, num);
        return a;
    }
    REFUSAL Delete(const char* num)
    {
        auto a = Stored(num);
        return RefusalOf([&] { a->Delete(); });
    }
    bool Exists(const char* num)
    {
        return dynamic_cast<const CICG_NUM&>(db.GetIndex(CICG_NUM::INDEX_NUMBER)).Exist(num) != 0;
    }
};

TEST_F(CompteG, ATotalAccountCarriesNoOptionAndTheCurrencyNeedsItsOption)
{
    struct CASE {
        const char* what;
        short type;
        std::function<void(CFCOMPTEG&)> set;
        REFUSAL raised;
    };
    const CASE cases[] = {
        {"total with a shortcut", 1, [](CFCOMPTEG& a) { a.SetCG_Raccourci("TOT"); }, Coher()},
        {"total with a reporting account", 1, [](CFCOMPTEG& a) { a.SetCR_Num("R1"); }, Coher()},
        {"total with matching", 1, [](CFCOMPTEG& a) { a.SetCG_Lettrage(1); }, Coher()},
        {"total with skip and sort text", 1,
         [](CFCOMPTEG& a) { a.SetCG_Saut(3), a.SetCG_Classement("CLASSE"); }, REFUSAL()},
        {"currency without its option", 0, [](CFCOMPTEG& a) { a.SetN_Devise(3); }, Coher()},
        {"currency option without currency", 0, [](CFCOMPTEG& a) { a.SetCG_Devise(1); }, REFUSAL()},
        {"no name", 0, [](CFCOMPTEG& a) { a.SetCG_Intitule(""); }, Coher(-2619)},
    };
    short n = 0;
    for (const CASE& c : cases) {
        char num[16];
        wsprintfA(num, "%d", 60100000 + n++);
        const uint32_t before = Count(db, CFCOMPTEG::FILE_NUMBER);
        CFCOMPTEGAPPL a(&db);
        Fill(a, num, c.type);
        c.set(a);
        EXPECT_EQ(RefusalOf([&] { a.Write(); }), c.raised) << c.what;
        EXPECT_EQ(Count(db, CFCOMPTEG::FILE_NUMBER), before + (c.raised.code ? 0 : 1)) << c.what;
    }
}

TEST_F(CompteG, AShortcutIsNoOtherAccountsNorAModelsAndIsTestedOnlyWhenItChanges)
{
    SeedAccount("60100000", 0, "ACH");
    SeedAccount("60200000", 0, "FOU");
    Seed<CFPIECE>(db, [](CFPIECE& p) {
        p.SetPI_Intitule("Modèle");
        p.SetPI_Raccourci("MOD");
    });
    Seed<CFMODELEG>(db, [](CFMODELEG& m) {
        m.SetMG_Intitule("Grille");
        m.SetMG_Raccourci("GRI");
    });
    struct CASE {
        const char* shortcut;
        REFUSAL raised;
    };
    const CASE inserts[] = {
        {"ACH", Msg(27714, "Le raccourci ACH est déjà utilisé par un compte général !")},
        {"MOD", Msg(27715, "Le raccourci MOD est déjà utilisé par un modèle de saisie !")},
        {"GRI", Msg(27716, "Le raccourci GRI est déjà utilisé par un modèle de répartition !")},
        {"NEUF", REFUSAL()},
    };
    for (const CASE& c : inserts) {
        CFCOMPTEGAPPL a(&db);
        Fill(a, "60300000");
        a.SetCG_Raccourci(c.shortcut);
        EXPECT_EQ(RefusalOf([&] { a.Write(); }), c.raised) << c.shortcut;
    }
    EXPECT_TRUE(Exists("60300000"));

    const CASE rewrites[] = {
        {"MOD", Msg(27715, "Le raccourci MOD est déjà utilisé par un modèle de saisie !")},
        {"FOU", Msg(27714, "Le raccourci FOU est déjà utilisé par un compte général !")},
        {"ACH", REFUSAL()}, // its own
    };
    for (const CASE& c : rewrites) {
        auto a = Stored("60100000");
        a->SetCG_Raccourci(c.shortcut);
        EXPECT_EQ(RefusalOf([&] { a->Update(); }), c.raised) << c.shortcut;
        EXPECT_STREQ(Stored("60100000")->GetCG_Raccourci(), "ACH") << c.shortcut;
    }

    // Another account took the shortcut behind the rules' back: a rewrite
    // that keeps it passes.
    SeedAccount("60400000", 0, "ACH");
    auto a = Stored("60100000");
    a->SetCG_Intitule("Achats");
    EXPECT_EQ(RefusalOf([&] { a->Update(); }), REFUSAL());
    EXPECT_STREQ(Stored("60100000")->GetCG_Intitule(), "Achats");
}

TEST_F(CompteG, SettersRefuseWithTheirFieldAndStoreNothing)
{
    struct CASE {
        const char* what;
        std::function<void(CFCOMPTEGAPPL&)> set;
        REFUSAL raised;
    };
    const CASE cases[] = {
        {"number not an account", [](CFCOMPTEGAPPL& a) { a.SetCG_Num("A01"); }, Coher(-2621, 0x0101)},
        {"type 2", [](CFCOMPTEGAPPL& a) { a.SetCG_Type(2); }, Coher(-2621, 0x0102)},
        {"type -1", [](CFCOMPTEGAPPL& a) { a.SetCG_Type(-1); }, Coher(-2621, 0x0102)},
        {"shortcut of 7", [](CFCOMPTEGAPPL& a) { a.SetCG_Raccourci("ABCDEFG"); }, Coher(-2619, 0x0105)},
        {"shortcut in lower case", [](CFCOMPTEGAPPL& a) { a.SetCG_Raccourci("abc"); }, Coher(-2621, 0x0105)},
        {"nature 15", [](CFCOMPTEGAPPL& a) { a.SetN_Nature(15); }, Coher(-2621, 0x010D)},
        {"skip 100", [](CFCOMPTEGAPPL& a) { a.SetCG_Saut(100); }, Coher(-2621, 0x0109)},
        {"no creation date", [](CFCOMPTEGAPPL& a) { a.SetCG_DateCreate(0); }, Coher(-2621, 0x0114)},
        {"currency 33", [](CFCOMPTEGAPPL& a) { a.SetN_Devise(33); }, Coher(-2621, 0x0117)},
        {"tax code with a dot", [](CFCOMPTEGAPPL& a) { a.SetTA_Code("T.1"); }, Coher(-2621, 0x0119)},
    };
    for (const CASE& c : cases) {
        CFCOMPTEGAPPL a(&db);
        Fill(a, "60100000");
        a.SetCG_Saut(1);
        a.SetN_Nature(1);
        EXPECT_EQ(RefusalOf([&] { c.set(a); }), c.raised) << c.what;
        EXPECT_STREQ(a.GetCG_Num(), "60100000") << c.what;
        EXPECT_EQ(a.GetCG_Type(), 0) << c.what;
        EXPECT_EQ(a.GetCG_Saut(), 1) << c.what;
        EXPECT_EQ(a.GetN_Nature(), 1) << c.what;
        EXPECT_STREQ(a.GetCG_Raccourci(), "") << c.what;
    }
}

// One detail account per reference, each named once.
struct REFERENCE {
    const char* num;
    std::function<void(CompteG&, VodexObjet::CVXDATABASE&, const char*)> seed;
    short code;
    const char* text;
};

TEST_F(CompteG, ADetailAccountStillNamedInTheAccountingBaseStays)
{
    const REFERENCE refs[] = {
        {"60110000",
         [](CompteG&, auto& b, const char* n) {
             Seed<CFCOMPTEGNOTE>(b, [n](CFCOMPTEGNOTE& r) { r.SetCG_Num(n), r.SetCG_Note("Note"); });
         },
         27722, "Le compte général 60110000 a un bloc-notes !"},
        {"60120000",
         [](CompteG&, auto& b, const char* n) {
             Seed<CFECRITUREC>(b,
                               [n](CFECRITUREC& r) { r.SetCG_Num(n), r.SetJO_Num("ACH"), r.SetEC_Jour(3); });
         },
         27729, "Le compte général 60120000 est utilisé par des écritures !"},
        {"41100000",
         [](CompteG&, auto& b, const char* n) {
             Seed<CFCOMPTET>(b, [n](CFCOMPTET& r) { r.SetCT_Num("CLI"), r.SetCG_NumPrinc(n); });
         },
         27731, "Le compte général 41100000 est le compte principal d'un compte tiers !"},
        {"60130000",
         [](CompteG&, auto& b, const char* n) {
             Seed<CFEMODELEG>(b, [n](CFEMODELEG& r) { r.SetMG_No(1), r.SetCX_Num(n); });
         },
         27735, "Le compte général 60130000 est utilisé par un modèle de grille !"},
        {"44560000",
         [](CompteG&, auto& b, const char* n) {
             Seed<CFTAXE>(b, [n](CFTAXE& r) { r.SetTA_No(1), r.SetTA_Code("T1"), r.SetCG_Num(n); });
         },
         27727, "Le compte général 44560000 est utilisé par un code taxe !"},
        {"44561000",
         [](CompteG&, auto& b, const char* n) {
             Seed<CFETAXE>(b, [n](CFETAXE& r) { r.SetTA_No(1), r.SetCG_Num(n); });
         },
         27728, "Le compte général 44561000 est rattaché à un code taxe !"},
        {"51210000",
         [](CompteG&, auto& b, const char* n) {
             Seed<CFJOURNAUX>(b, [n](CFJOURNAUX& r) { r.SetJO_Num("BQ1"), r.SetCG_Num(n); });
         },
         27730, "Le compte général 51210000 est utilisé par un journal !"},
        {"60140000",
         [](CompteG&, auto& b, const char* n) {
             Seed<CFEBUDGET>(b, [n](CFEBUDGET& r) { r.SetBD_No(1), r.SetCG_Num(n); });
         },
         27732, "Le compte général 60140000 est utilisé par un poste budgétaire !"},
        {"60150000",
         [](CompteG&, auto& b, const char* n) {
             Seed<CFCOMPTEABUDGETG>(
                 b, [n](CFCOMPTEABUDGETG& r) { r.SetN_Analytique(1), r.SetCA_Num("S1"), r.SetCG_Num(n); });
         },
         27733, "Le compte général 60150000 est utilisé par le budget d'une section analytique !"},
        {"60160000",
         [](CompteG&, auto& b, const char* n) {
             Seed<CFECRITURER>(
                 b, [n](CFECRITURER& r) { r.SetN_Analytique(1), r.SetCA_Num("S1"), r.SetCG_Num(n); });
         },
         27734, "Le compte général 60160000 est utilisé par des écritures analytiques !"},
        {"60170000",
         [](CompteG&, auto& b, const char* n) {
             Seed<CFCOMPTEGBUDGET>(b, [n](CFCOMPTEGBUDGET& r) { r.SetCG_Num(n); });
         },
         27723, "Le compte général 60170000 a un budget !"},
        {"60180000",
         [](CompteG&, auto& b, const char* n) {
             Seed<CFCOMPTETG>(b, [n](CFCOMPTETG& r) { r.SetCT_Num("FOUR"), r.SetCG_Num(n); });
         },
         27724, "Le compte général 60180000 est rattaché à un compte tiers !"},
        {"60190000",
         [](CompteG&, auto& b, const char* n) {
             Seed<CFCOMPTEGA>(
                 b, [n](CFCOMPTEGA& r) { r.SetCG_Num(n), r.SetN_Analytique(1), r.SetCA_Num("S1"); });
         },
         27725, "Le compte général 60190000 a une répartition analytique !"},
        {"60210000",
         [](CompteG&, auto& b, const char* n) {
             Seed<CFECRITUREF>(b, [n](CFECRITUREF& r) { r.SetEF_No(1), r.SetCG_Num(n); });
         },
         27748, "Le compte général 60210000 est utilisé par des écritures de journal financier !"},
        {"60220000",
         [](CompteG&, auto& b, const char* n) {
             Seed<CFEFINANCIER>(b, [n](CFEFINANCIER& r) { r.SetFI_No(1), r.SetEF_No(2), r.SetCG_Num(n); });
         },
         28916, "Le compte général 60220000 est utilisé par un journal financier !"},
        {"44570000",
         [](CompteG&, auto& b, const char* n) {
             Seed<CFREGTAXE>(b, [n](CFREGTAXE& r) { r.SetEC_No(7), r.SetCG_Num(1, n); });
         },
         27736, "Le compte général 44570000 est utilisé par le registre des taxes !"},
    };
    for (const REFERENCE& r : refs) {
        SeedAccount(r.num);
        r.seed(*this, db, r.num);
        EXPECT_EQ(Delete(r.num), Msg(r.code, r.text)) << r.num;
        EXPECT_TRUE(Exists(r.num)) << r.num;
    }
    // A total account goes whatever names it.
    SeedAccount("6", 1);
    Seed<CFECRITUREC>(db, [](CFECRITUREC& r) { r.SetCG_Num("6"), r.SetJO_Num("ACH"), r.SetEC_Jour(4); });
    EXPECT_EQ(Delete("6"), REFUSAL());
    EXPECT_FALSE(Exists("6"));
}

const REFERENCE kCommercial[] = {
    {"70610000",
     [](CompteG& t, auto&, const char* n) {
         Seed<CIAL::CFDOCENTETE>(t.Cial(),
                                 [n](CIAL::CFDOCENTETE& r) { r.SetDO_Piece("FA1"), r.SetCG_Num(n); });
     },
     27737, "Le compte général 70610000 est utilisé par un document commercial !"},
    {"51200000",
     [](CompteG& t, auto&, const char* n) {
         Seed<CIAL::CFCREGLEMENT>(t.Cial(),
                                  [n](CIAL::CFCREGLEMENT& r) { r.SetRG_No(1), r.SetCG_NumCont(n); });
     },
     27738, "Le compte général 51200000 est utilisé par un règlement commercial !"},
    {"70620000",
     [](CompteG& t, auto&, const char* n) {
         Seed<CIAL::CFABOENTETE>(t.Cial(), [n](CIAL::CFABOENTETE& r) { r.SetAB_No(1), r.SetCG_Num(n); });
     },
     27739, "Le compte général 70620000 est utilisé par un document d'abonnement !"},
    {"70630000",
     [](CompteG& t, auto&, const char* n) {
         Seed<CIAL::CFFAMCOMPTA>(
             t.Cial(), [n](CIAL::CFFAMCOMPTA& r) { r.SetFA_CodeFamille("FAM"), r.SetCPT_CompteG(n); });
     },
     27740, "Le compte général 70630000 est utilisé par la comptabilité d'une famille !"},
    {"70640000",
     [](CompteG& t, auto&, const char* n) {
         Seed<CIAL::CFARTCOMPTA>(t.Cial(),
                                 [n](CIAL::CFARTCOMPTA& r) { r.SetAR_Ref("ART"), r.SetCPT_CompteG(n); });
     },
     27741, "Le compte général 70640000 est utilisé par la comptabilité d'un article !"},
};

TEST_F(CompteG, TheCommercialBaseIsSearchedOnlyWhileItIsLinked)
{
    LinkCial();
    for (const REFERENCE& r : kCommercial) {
        SeedAccount(r.num);
        r.seed(*this, db, r.num);
        EXPECT_EQ(Delete(r.num), Msg(r.code, r.text)) << r.num;
        EXPECT_TRUE(Exists(r.num)) << r.num;
    }
    db.DetachCialBase();
    for (const REFERENCE& r : kCommercial) {
        EXPECT_EQ(Delete(r.num), REFUSAL()) << r.num;
        EXPECT_FALSE(Exists(r.num)) << r.num;
    }
}

TEST_F(CompteG, AnAccountMadeFromItsNumberIsCompletedOnlyWhenAsked)
{
    CFCOMPTEGAPPL a(&db);
    a.InitFromNumber("401", 1);
    EXPECT_STREQ(a.GetCG_Num(), "40100000");
    EXPECT_EQ(a.GetCG_Type(), 0);
    EXPECT_EQ(a.GetCG_Saut(), 1);
    EXPECT_STRNE(a.GetCG_Intitule(), "");
    a.InitFromNumber("401", 0);
    EXPECT_STREQ(a.GetCG_Num(), "401");
}

TEST_F(CompteG, ThePrefixSearchAnswersUnderBothNames)
{
    SeedAccount("60100000");
    SeedAccount("70100000");
    CFCOMPTEG byPrefix(&db);
    CFCOMPTEG nearest(&db);
    EXPECT_EQ(db.FindCompteGByPrefix("6011", byPrefix), 0);
    EXPECT_EQ(FindNearestCompteG(db.GetRef(), "6011", nearest.GetImage()), 0);
    EXPECT_STREQ(byPrefix.GetCG_Num(), "60100000");
    EXPECT_STREQ(nearest.GetCG_Num(), "60100000");
    EXPECT_EQ(FindNearestCompteG(db.GetRef(), "8", nearest.GetImage()), 1);
    EXPECT_STREQ(nearest.GetCG_Num(), "");
}

} // namespace

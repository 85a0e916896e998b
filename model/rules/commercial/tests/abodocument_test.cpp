// A subscription's header, lines and payment terms: each needs its
// subscription (lines and terms its header too), what it names exists
// (accounting data only while an accounting base is linked), a model's or a
// supplier's header names no payer or delivery place, a line keeps its item.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "cial/f_aboentete_indexes.h"
#include "cial/f_aboligne_indexes.h"
#include "cial/f_abonnement.h"
#include "cial/f_aboreglement.h"
#include "cial/f_article_indexes.h"
#include "cial/f_glossaire.h"
#include "cial/f_represent.h"
#include "cial/p_parametrecial.h"
#include "cialrules/f_aboenteteappl.h"
#include "cialrules/f_aboligneappl.h"
#include "cialrules/f_aboreglementappl.h"
#include "cpta/f_comptea.h"
#include "cpta/f_compteg.h"
#include "cpta/f_comptet.h"
#include "cpta/f_livraison_indexes.h"
#include "cpta/p_dossier.h"
#include "itemsub_test_util.h"

using namespace rulestest;

namespace {

// Subscriptions seeded without rules: a customer model, a customer's and a
// supplier's; a depot, a salesperson and a representative who is not one.
class AboDocuments : public ITEMSUBBASE {
protected:
    long model = 0, customer = 0, supplier = 0, depot = 0, seller = 0, other = 0;
    void SetUp() override
    {
        ITEMSUBBASE::SetUp();
        model = AddSubscription(0, 3, "", "MENS");
        customer = AddSubscription(0, 0, "CLI1", "MENS");
        supplier = AddSubscription(1, 0, "FOU1", "");
        depot = AddDepot("Principal");
        seller = AddRepresent("Vendeur", 1);
        other = AddRepresent("Acheteur", 0);
    }
    long AddSubscription(short tiers, short type, const char* account, const char* modele)
    {
        CIAL::CFABONNEMENT a(&db);
        a.SetAB_TypeTiers(tiers);
        a.SetAB_Type(type);
        a.SetCT_Num(account);
        a.SetAB_Modele(modele);
        a.Write();
        return a.GetAB_No();
    }
    long AddGlossary(short domain, short docLine)
    {
        CIAL::CFGLOSSAIRE g(&db);
        g.SetGL_Domaine(domain);
        g.SetGL_DocLigne(docLine);
        g.SetGL_Intitule(("T" + std::to_string(domain) + std::to_string(docLine)).c_str());
        g.Write();
        return g.GetGL_No();
    }
    void AddHeader(long abNo)
    {
        CIAL::CFABOENTETE h(&db);
        h.SetAB_No(abNo);
        h.Write();
    }
    RAISED WriteHeader(long abNo, const std::function<void(CFABOENTETEAPPL&)>& set)
    {
        CFABOENTETEAPPL h(&db);
        h.SetAB_No(abNo);
        set(h);
        return RaisedBy([&] { h.Write(); });
    }
};

TEST_F(AboDocuments, AHeaderFitsItsSubscription)
{
    using H = CFABOENTETEAPPL;
    struct CASE {
        const char* what;
        long abNo;
        std::function<void(H&)> set;
        REFUSAL expected;
    };
    const CASE cases[] = {
        {"no subscription", supplier + 10, [](H&) {}, RuleRefusal(2425, "Cet abonnement n'existe pas !")},
        {"no currency but a rate", customer, [](H& h) { h.SetAE_Cours(1.5); }, FieldRefusal(H::Id::AE_Cours)},
        {"a model's payer", model, [](H& h) { h.SetCT_NumPayeur("PAYEUR"); },
         FieldRefusal(H::Id::CT_NumPayeur)},
        {"a model's delivery place", model, [](H& h) { h.SetLI_No(4); }, FieldRefusal(H::Id::LI_No)},
        {"a model's account", model, [](H& h) { h.SetCG_Num("4110000"); }, FieldRefusal(H::Id::CG_Num)},
        {"a supplier's delivery place", supplier, [](H& h) { h.SetLI_No(4); }, FieldRefusal(H::Id::LI_No)},
        {"a supplier's representative", supplier, [&](H& h) { h.SetRE_No(seller); },
         FieldRefusal(H::Id::RE_No)},
        {"no depot", customer, [&](H& h) { h.SetDE_No(depot + 1); },
         RuleRefusal(2852, "Ce dépôt n'existe pas !")},
        {"not a salesperson", customer, [&](H& h) { h.SetRE_No(other); },
         RuleRefusal(2427, "Ce représentant n'existe pas ou n'a pas la fonction demandée !")},
    };
    for (const CASE& c : cases) EXPECT_TRUE(Shows(WriteHeader(c.abNo, c.set), c.expected)) << c.what;
    EXPECT_EQ(Count(H::FILE_NUMBER), 0u);
    // Without an accounting base the delivery place and accounts go unchecked.
    EXPECT_EQ(WriteHeader(customer,
                          [&](H& h) {
                              h.SetLI_No(99);
                              h.SetCG_Num("9990000");
                              h.SetCT_NumPayeur("NULLEPART");
                              h.SetDE_No(depot);
                              h.SetRE_No(seller);
                              h.SetAE_Devise(2);
                              h.SetAE_Cours(1.5);
                          })
                  .code,
              0);
    EXPECT_EQ(WriteHeader(model, [](H&) {}).code, 0);
    EXPECT_EQ(Count(H::FILE_NUMBER), 2u);
}

TEST_F(AboDocuments, AHeaderIsDeletedAfterTheLinesAndPaymentTerms)
{
    AddHeader(customer);
    const REFUSAL left =
        RuleRefusal(2430, "L'entête d'abonnement du tiers CLI1 a encore des lignes ou des échéances !");
    CIAL::CFABOLIGNE line(&db);
    line.SetAB_No(customer);
    line.Write();
    CFABOENTETEAPPL h(&db);
    auto& byNo = dynamic_cast<CIAL::CIAE_NO&>(db.GetIndex(CIAL::CIAE_NO::INDEX_NUMBER));
    byNo.ReadEqual(h, customer);
    EXPECT_TRUE(Shows(RaisedBy([&] { h.Delete(); }), left));
    line.Delete();
    CIAL::CFABOREGLEMENT term(&db);
    term.SetAB_No(customer);
    term.SetRA_NbJour(30);
    term.Write();
    EXPECT_TRUE(Shows(RaisedBy([&] { h.Delete(); }), left));
    EXPECT_EQ(Count(CFABOENTETEAPPL::FILE_NUMBER), 1u);
    term.Delete();
    h.Delete();
    EXPECT_EQ(Count(CFABOENTETEAPPL::FILE_NUMBER), 0u);
}

// With an accounting base linked: third parties CLI1 (customer), FOU1
// (supplier) and PAYEUR (customer), account 4110000, section ANA1 of the
// documents' plan and IFRS1 of the IFRS plan, and delivery places: one of
// CLI1 after a removed number, one of another customer.
class AboDocumentsLinked : public WITHCPTA<AboDocuments> {
protected:
    long removedPlace = 0, cliPlace = 0, otherPlace = 0;
    void SetUp() override
    {
        AboDocuments::SetUp();
        CreateCpta();
        AddThirdParty("CLI1", 0);
        AddThirdParty("FOU1", 1);
        AddThirdParty("PAYEUR", 0);
        CPTA::CFCOMPTEG g(&cpta);
        g.SetCG_Num("4110000");
        g.Write();
        const short docPlan = Vrac<CIAL::CPPARAMETRECIAL>().GetP_ChpAnalDoc();
        const short ifrsPlan =
            dynamic_cast<CPTA::CPDOSSIER&>(cpta.GetVrac(CPTA::CPDOSSIER::VRAC_NUMBER)).GetN_AnalytiqueIFRS();
        for (auto [num, plan] : {std::pair<const char*, short>{"ANA1", docPlan}, {"IFRS1", ifrsPlan}}) {
            CPTA::CFCOMPTEA a(&cpta);
            a.SetN_Analytique(plan);
            a.SetCA_Num(num);
            a.Write();
        }
        removedPlace = AddPlace("AUTRE");
        cliPlace = AddPlace("CLI1");
        otherPlace = AddPlace("AUTRE");
        CPTA::CFLIVRAISON gone(&cpta);
        dynamic_cast<CPTA::CILI_NO&>(cpta.GetIndex(CPTA::CILI_NO::INDEX_NUMBER))
            .ReadEqual(gone, removedPlace);
        gone.Delete();
        db.AttachCptaBase(&cpta);
    }
    long AddPlace(const char* account)
    {
        CPTA::CFLIVRAISON l(&cpta);
        l.SetCT_Num(account);
        l.Write();
        return l.GetLI_No();
    }
};

TEST_F(AboDocumentsLinked, AHeadersAccountingDataExistInTheLinkedBase)
{
    using H = CFABOENTETEAPPL;
    const REFUSAL place = RuleRefusal(2426, "Ce lieu de livraison n'existe pas pour le tiers CLI1 !");
    struct CASE {
        const char* what;
        std::function<void(H&)> set;
        REFUSAL expected;
    };
    const CASE cases[] = {
        {"a place of another customer", [&](H& h) { h.SetLI_No(otherPlace); }, place},
        {"a removed place before one of its own", [&](H& h) { h.SetLI_No(removedPlace); }, place},
        {"no such account", [](H& h) { h.SetCG_Num("4120000"); },
         RuleRefusal(2814, "Le compte général 4120000 n'existe pas !")},
        {"a supplier as payer", [](H& h) { h.SetCT_NumPayeur("FOU1"); },
         RuleRefusal(2811, "Le compte tiers FOU1 n'existe pas !")},
        {"no such section", [](H& h) { h.SetCA_Num("ANA2"); },
         RuleRefusal(2815, "La section analytique ANA2 n'existe pas !")},
        {"no such IFRS section", [](H& h) { h.SetCA_NumIFRS("IFRS2"); },
         RuleRefusal(2815, "La section analytique IFRS2 n'existe pas !")},
    };
    for (const CASE& c : cases) EXPECT_TRUE(Shows(WriteHeader(customer, c.set), c.expected)) << c.what;
    EXPECT_EQ(Count(H::FILE_NUMBER), 0u);
    EXPECT_EQ(WriteHeader(customer,
                          [&](H& h) {
                              h.SetLI_No(cliPlace);
                              h.SetCG_Num("4110000");
                              h.SetCT_NumPayeur("PAYEUR");
                              h.SetCA_Num("ANA1");
                              h.SetCA_NumIFRS("IFRS1");
                          })
                  .code,
              0);

    // The place removed since: a rewrite that keeps it does not test it.
    CPTA::CFLIVRAISON l(&cpta);
    dynamic_cast<CPTA::CILI_NO&>(cpta.GetIndex(CPTA::CILI_NO::INDEX_NUMBER)).ReadEqual(l, cliPlace);
    l.Delete();
    H h(&db);
    dynamic_cast<CIAL::CIAE_NO&>(db.GetIndex(CIAL::CIAE_NO::INDEX_NUMBER)).ReadEqual(h, customer);
    h.SetAE_NbFacture(2);
    EXPECT_EQ(RaisedBy([&] { h.Update(); }).code, 0);
    h.SetCT_NumPayeur("CLI2");
    EXPECT_TRUE(
        Shows(RaisedBy([&] { h.Update(); }), RuleRefusal(2811, "Le compte tiers CLI2 n'existe pas !")));
}

class AboLines : public AboDocuments {
protected:
    long s = 0, red = 0;
    void SetUp() override
    {
        AboDocuments::SetUp();
        AddHeader(customer);
        AddHeader(supplier);
        AddItem("UNE", 1);
        AddItem("DEUX", 1, 2);
        AddItem("SIMPLE");
        s = AddRangeElement("DEUX", 0, "S");
        red = AddRangeElement("DEUX", 1, "ROUGE");
        AddRangeElement("UNE", 0, "S");
    }
    RAISED WriteLine(long abNo, const char* item, long ag1, long ag2,
                     const std::function<void(CFABOLIGNEAPPL&)>& set = {})
    {
        CFABOLIGNEAPPL l(&db);
        l.SetAB_No(abNo);
        l.SetAR_Ref(item);
        l.SetAG_No1(ag1);
        l.SetAG_No2(ag2);
        if (set) set(l);
        return RaisedBy([&] { l.Write(); });
    }
};

TEST_F(AboLines, ALineNeedsTheHeaderAndAnItemWhoseRangesItFits)
{
    using L = CFABOLIGNEAPPL;
    const long text = AddGlossary(2, 1);
    const long itemText = AddGlossary(0, 1);
    const long plainText = AddGlossary(2, 0);
    const REFUSAL deux = RuleRefusal(2447, "Les énumérés de gamme ne correspondent pas à l'article DEUX !");
    const REFUSAL noText = RuleRefusal(2818, "Ce texte complémentaire n'existe pas !");
    struct CASE {
        const char* what;
        long abNo;
        const char* item;
        long ag1, ag2;
        std::function<void(L&)> set;
        REFUSAL expected;
    };
    const CASE cases[] = {
        {"no subscription", supplier + 10, "", 0, 0, {}, RuleRefusal(2425, "Cet abonnement n'existe pas !")},
        {"no header", model, "", 0, 0, {}, RuleRefusal(2428, "Cet abonnement n'a pas d'entête !")},
        {"no item", customer, "AUCUN", 0, 0, {}, RuleRefusal(2853, "L'article AUCUN n'existe pas !")},
        {"elements without item", customer, "", s, 0, {}, FieldRefusal(L::Id::AG_No1)},
        {"a first range, no element",
         customer,
         "UNE",
         0,
         0,
         {},
         RuleRefusal(2447, "Les énumérés de gamme ne correspondent pas à l'article UNE !")},
        {"a second range, no element", customer, "DEUX", s, 0, {}, deux},
        {"swapped elements", customer, "DEUX", red, s, {}, deux},
        {"a supplier's representative", supplier, "", 0, 0, [&](L& l) { l.SetRE_No(seller); },
         FieldRefusal(L::Id::RE_No)},
        {"not a salesperson", customer, "", 0, 0, [&](L& l) { l.SetRE_No(other); },
         RuleRefusal(2427, "Ce représentant n'existe pas ou n'a pas la fonction demandée !")},
        {"no depot", customer, "", 0, 0, [&](L& l) { l.SetDE_No(depot + 1); },
         RuleRefusal(2852, "Ce dépôt n'existe pas !")},
        {"an item text", customer, "", 0, 0, [&](L& l) { l.SetGL_No(itemText); }, noText},
        {"a text not for lines", customer, "", 0, 0, [&](L& l) { l.SetGL_No(plainText); }, noText},
        {"no text", customer, "", 0, 0, [&](L& l) { l.SetGL_No(text + 10); }, noText},
        {"30 February", customer, "", 0, 0, [&](L& l) { l.CIAL::CFABOLIGNE::SetAL_Fin(Date(2026, 2, 30)); },
         FieldRefusal(L::Id::AL_Fin)},
    };
    for (const CASE& c : cases)
        EXPECT_TRUE(Shows(WriteLine(c.abNo, c.item, c.ag1, c.ag2, c.set), c.expected)) << c.what;
    EXPECT_EQ(Count(L::FILE_NUMBER), 0u);
    EXPECT_EQ(WriteLine(customer, "", 0, 0).code, 0) << "a line without item";
    EXPECT_EQ(WriteLine(customer, "SIMPLE", 0, 0).code, 0);
    EXPECT_EQ(WriteLine(customer, "DEUX", s, red,
                        [&](L& l) {
                            l.SetGL_No(text);
                            l.SetDE_No(depot);
                            l.SetRE_No(seller);
                            l.SetAL_Debut(Date(2026, 1, 1));
                        })
                  .code,
              0);
    EXPECT_EQ(Count(L::FILE_NUMBER), 3u);
}

TEST_F(AboLines, ALineKeepsItsSubscriptionItemAndElements)
{
    ASSERT_EQ(WriteLine(customer, "DEUX", s, red).code, 0);
    // The item gone since: a new quantity does not read it again.
    CIAL::CFARTICLE deux(&db);
    dynamic_cast<CIAL::CIAR_REF&>(db.GetIndex(CIAL::CIAR_REF::INDEX_NUMBER)).ReadEqual(deux, "DEUX");
    deux.Delete();
    CFABOLIGNEAPPL l(&db);
    l.First(db.GetIndex(CIAL::CIAL_LIGNE::INDEX_NUMBER));
    l.SetAL_Qte(3);
    EXPECT_EQ(RaisedBy([&] { l.Update(); }).code, 0);
    using L = CFABOLIGNEAPPL;
    struct CASE {
        const char* what;
        std::function<void(L&)> change;
        unsigned short field;
    };
    const CASE cases[] = {
        {"subscription", [&](L& x) { x.SetAB_No(supplier); }, L::Id::AB_No},
        {"item", [](L& x) { x.SetAR_Ref("SIMPLE"); }, L::Id::AR_Ref},
        {"first element", [](L& x) { x.SetAG_No1(0); }, L::Id::AG_No1},
        {"second element", [](L& x) { x.SetAG_No2(0); }, L::Id::AG_No2},
    };
    for (const CASE& c : cases) {
        L line(&db);
        line.First(db.GetIndex(CIAL::CIAL_LIGNE::INDEX_NUMBER));
        c.change(line);
        line.SetAL_Qte(9);
        EXPECT_TRUE(Shows(RaisedBy([&] { line.Update(); }), FieldRefusal(c.field))) << c.what;
    }
    CIAL::CFABOLIGNE stored(&db);
    stored.First(db.GetIndex(CIAL::CIAL_LIGNE::INDEX_NUMBER));
    EXPECT_EQ(stored.GetAL_Qte(), 3);
    l.Delete();
    EXPECT_EQ(Count(L::FILE_NUMBER), 0u);
}

TEST_F(AboLines, APaymentTermNeedsTheHeaderAndARepartitionThatFitsItsKind)
{
    using R = CFABOREGLEMENTAPPL;
    struct CASE {
        const char* what;
        long abNo;
        short kind;
        double value;
        REFUSAL expected;
    };
    const CASE cases[] = {
        {"the balance with an amount", customer, 1, 5, FieldRefusal(R::Id::RA_VRepart)},
        {"a percentage of nothing", customer, 0, 0, FieldRefusal(R::Id::RA_VRepart)},
        {"an amount of nothing", customer, 2, 0.000001, FieldRefusal(R::Id::RA_VRepart)},
        {"no header", model, 1, 0, RuleRefusal(2428, "Cet abonnement n'a pas d'entête !")},
        {"no subscription", supplier + 10, 1, 0, RuleRefusal(2425, "Cet abonnement n'existe pas !")},
    };
    short day = 0;
    for (const CASE& c : cases) {
        R r(&db);
        r.SetAB_No(c.abNo);
        r.SetRA_NbJour(++day);
        r.SetRA_TRepart(c.kind);
        r.SetRA_VRepart(c.value);
        EXPECT_TRUE(Shows(RaisedBy([&] { r.Write(); }), c.expected)) << c.what;
    }
    EXPECT_EQ(Count(R::FILE_NUMBER), 0u);
    R balance(&db);
    balance.SetAB_No(customer);
    balance.SetRA_NbJour(30);
    balance.SetRA_TRepart(1);
    balance.SetRA_VRepart(0.000001);
    balance.Write();
    balance.SetRA_NbJour(45);
    balance.Update();
    balance.Delete();
    EXPECT_EQ(Count(R::FILE_NUMBER), 0u);
}

TEST_F(AboDocuments, SettersRefuseWithTheTableTextAndKeepTheValue)
{
    CFABOENTETEAPPL h(&db);
    CFABOLIGNEAPPL l(&db);
    CFABOREGLEMENTAPPL r(&db);
    const short C = GXCore::VXERR_COHER;
    struct CASE {
        const char* what;
        std::function<void()> set;
        short code;
        unsigned short field;
    };
    const CASE cases[] = {
        {"period 0", [&] { h.SetAE_Period(0); }, C, CFABOENTETEAPPL::Id::AE_Period},
        {"currency 33", [&] { h.SetAE_Devise(33); }, C, CFABOENTETEAPPL::Id::AE_Devise},
        {"payer lower case", [&] { h.SetCT_NumPayeur("cli"); }, C, CFABOENTETEAPPL::Id::CT_NumPayeur},
        {"tariff 0", [&] { h.SetAE_Tarif(0); }, C, CFABOENTETEAPPL::Id::AE_Tarif},
        {"category 11", [&] { h.SetN_CatCompta(11); }, C, CFABOENTETEAPPL::Id::N_CatCompta},
        {"account form", [&] { h.SetCG_Num("41X"); }, C, CFABOENTETEAPPL::Id::CG_Num},
        {"account of 14", [&] { h.SetCG_Num("41100000000000"); }, C, CFABOENTETEAPPL::Id::CG_Num},
        {"IFRS section", [&] { h.SetCA_NumIFRS("a"); }, C, CFABOENTETEAPPL::Id::CA_NumIFRS},
        {"line item of 19", [&] { l.SetAR_Ref("ABCDEFGHIJKLMNOPQRS"); }, C, CFABOLIGNEAPPL::Id::AR_Ref},
        {"line tax kind 5", [&] { l.SetAL_TypeTaxe2(5); }, C, CFABOLIGNEAPPL::Id::AL_TypeTaxe2},
        {"line prorata 5", [&] { l.SetAL_Prorata(5); }, C, CFABOLIGNEAPPL::Id::AL_Prorata},
        {"line start", [&] { l.SetAL_Debut(Date(2026, 2, 30)); }, C, CFABOLIGNEAPPL::Id::AL_Debut},
        {"line section", [&] { l.SetCA_Num("ABCDEFGHIJKLMN"); }, C, CFABOLIGNEAPPL::Id::CA_Num},
        {"payment mode 0", [&] { r.SetN_Reglement(0); }, C, CFABOREGLEMENTAPPL::Id::N_Reglement},
        {"payment day 32", [&] { r.SetRA_JourTb(5, 32); }, C, CFABOREGLEMENTAPPL::Id::RA_JourTb},
        {"payment day 7th", [&] { r.SetRA_JourTb(6, 1); }, GXCore::VXERR_COHERINDEX,
         CFABOREGLEMENTAPPL::Id::RA_JourTb},
        {"repartition 3", [&] { r.SetRA_TRepart(3); }, C, CFABOREGLEMENTAPPL::Id::RA_TRepart},
    };
    for (const CASE& k : cases) {
        RAISED raised = RaisedBy(k.set);
        EXPECT_EQ(raised.code, k.code) << k.what;
        EXPECT_EQ(raised.field, k.field) << k.what;
        if (k.code == C) {
            EXPECT_EQ(raised.text, FieldText()) << k.what;
        }
    }
    EXPECT_EQ(h.GetAE_Period(), 0);
    EXPECT_STREQ(h.GetCG_Num(), "");
    h.SetCG_Num("411AB");
    h.SetAE_Devise(32);
    l.SetAR_Ref("ABCDEFGHIJKLMNOPQR");
    EXPECT_EQ(h.GetAE_Devise(), 32);
}

} // namespace

// Subscriptions and their periods: the shape of each type, the model a
// customer subscription follows, its third party while an accounting base
// is linked, and no delete while children or followers remain.
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "cial/f_aboentete.h"
#include "cial/f_aboligne.h"
#include "cial/f_abonnement_indexes.h"
#include "cial/f_aboperiode_indexes.h"
#include "cial/f_aboreglement.h"
#include "cialrules/f_abonnementappl.h"
#include "cialrules/f_aboperiodeappl.h"
#include "cpta/f_comptet.h"
#include "itemsub_test_util.h"

using namespace rulestest;

namespace {

class Subscriptions : public WITHCPTA<ITEMSUBBASE> {
protected:
    // A customer model MENS, seeded without rules.
    void SetUp() override
    {
        ITEMSUBBASE::SetUp();
        CIAL::CFABONNEMENT m(&db);
        m.SetAB_Type(3);
        m.SetAB_Modele("MENS");
        m.SetAB_Motif(1);
        m.Write();
        model = m.GetAB_No();
    }
    long model = 0;
    // An ordinary customer subscription following MENS.
    static void Ordinary(CFABONNEMENTAPPL& a, const char* account = "CLI1")
    {
        a.SetAB_TypeTiers(0);
        a.SetAB_Type(0);
        a.SetCT_Num(account);
        a.SetAB_Modele("MENS");
        a.SetAB_Debut(Date(2026, 1, 1));
        a.SetAB_Fin(Date(2026, 12, 31));
        a.SetAB_Motif(1);
    }
    long AddOrdinary(const char* account = "CLI1")
    {
        CFABONNEMENTAPPL a(&db);
        Ordinary(a, account);
        a.Write();
        return a.GetAB_No();
    }
    CFABONNEMENTAPPL& Stored(CFABONNEMENTAPPL& a, long abNo)
    {
        dynamic_cast<CIAL::CIAB_NO&>(db.GetIndex(CIAL::CIAB_NO::INDEX_NUMBER)).ReadEqual(a, abNo);
        return a;
    }
    void AddPeriod(long abNo)
    {
        CIAL::CFABOPERIODE p(&db);
        p.SetAB_No(abNo);
        p.SetPE_Debut(Date(2026, 1, 1));
        p.SetPE_Fin(Date(2026, 1, 31));
        p.Write();
    }
};

TEST_F(Subscriptions, EachTypeHasItsShape)
{
    using A = CFABONNEMENTAPPL;
    struct CASE {
        const char* what;
        std::function<void(A&)> change;
        unsigned short field;
    };
    const CASE cases[] = {
        {"supplier with a model code", [](A& a) { a.SetAB_TypeTiers(1); }, A::Id::AB_Modele},
        {"supplier model",
         [](A& a) {
             a.SetAB_TypeTiers(1);
             a.SetAB_Modele("");
             a.SetAB_Type(3);
         },
         A::Id::AB_Type},
        {"supplier generating piece 6",
         [](A& a) {
             a.SetAB_TypeTiers(1);
             a.SetAB_Modele("");
             a.SetAB_PieceGen(6);
         },
         A::Id::AB_PieceGen},
        {"customer without model code", [](A& a) { a.SetAB_Modele(""); }, A::Id::AB_Modele},
        {"model with a third party",
         [](A& a) {
             a.SetAB_Type(3);
             a.SetAB_Debut(0);
             a.SetAB_Fin(0);
         },
         A::Id::CT_Num},
        {"model with a start",
         [](A& a) {
             a.SetAB_Type(3);
             a.SetCT_Num("");
             a.SetAB_Fin(0);
         },
         A::Id::AB_Debut},
        {"no third party", [](A& a) { a.SetCT_Num(""); }, A::Id::CT_Num},
        {"no start", [](A& a) { a.SetAB_Debut(0); }, A::Id::AB_Debut},
        {"no end", [](A& a) { a.SetAB_Fin(0); }, A::Id::AB_Fin},
        {"terminated without date", [](A& a) { a.SetAB_Type(2); }, A::Id::AB_Resiliation},
        {"terminated without end",
         [](A& a) {
             a.SetAB_Type(2);
             a.SetAB_Resiliation(Date(2026, 6, 1));
         },
         A::Id::AB_FinAbo},
        {"termination date on an ordinary one", [](A& a) { a.SetAB_Resiliation(Date(2026, 6, 1)); },
         A::Id::AB_Resiliation},
        {"reason 2 on an ordinary one", [](A& a) { a.SetAB_Motif(2); }, A::Id::AB_Motif},
        {"end of terminated on an ordinary one", [](A& a) { a.SetAB_FinAbo(Date(2026, 6, 30)); },
         A::Id::AB_FinAbo},
    };
    for (const CASE& c : cases) {
        A a(&db);
        Ordinary(a);
        c.change(a);
        EXPECT_TRUE(Shows(RaisedBy([&] { a.Write(); }), FieldRefusal(c.field))) << c.what;
    }
    EXPECT_EQ(Count(A::FILE_NUMBER), 1u);

    A terminated(&db);
    Ordinary(terminated);
    terminated.SetAB_Type(2);
    terminated.SetAB_Resiliation(Date(2026, 6, 1));
    terminated.SetAB_FinAbo(Date(2026, 6, 30));
    terminated.SetAB_Motif(7);
    terminated.Write();
    A supplier(&db);
    Ordinary(supplier, "FOUR1");
    supplier.SetAB_TypeTiers(1);
    supplier.SetAB_Modele("");
    supplier.SetAB_PieceGen(5);
    supplier.Write();
    EXPECT_EQ(Count(A::FILE_NUMBER), 3u);
}

TEST_F(Subscriptions, ACustomerSubscriptionFollowsAnExistingCustomerModelOnEveryWrite)
{
    CFABONNEMENTAPPL a(&db);
    Ordinary(a);
    a.SetAB_Modele("MEN");
    EXPECT_TRUE(
        Shows(RaisedBy([&] { a.Write(); }), RuleRefusal(2429, "Aucun abonnement modèle n'a le code MEN !")));
    EXPECT_EQ(Count(CFABONNEMENTAPPL::FILE_NUMBER), 1u);

    // A customer model needs no model but its own code.
    CFABONNEMENTAPPL other(&db);
    other.SetAB_Type(3);
    other.SetAB_Modele("TRIM");
    other.SetAB_Motif(1);
    other.Write();
    a.SetAB_Modele("TRIM");
    a.Write();

    // The model gone since: the next rewrite is refused, the code unchanged.
    CIAL::CFABONNEMENT trim(&db);
    Stored(a, a.GetAB_No());
    dynamic_cast<CIAL::CIAB_NO&>(db.GetIndex(CIAL::CIAB_NO::INDEX_NUMBER)).ReadEqual(trim, other.GetAB_No());
    trim.Delete();
    a.SetAB_Intitule("Nouveau");
    EXPECT_TRUE(Shows(RaisedBy([&] { a.Update(); }),
                      RuleRefusal(2429, "Aucun abonnement modèle n'a le code TRIM !")));
}

TEST_F(Subscriptions, TheThirdPartyIsOfTheSubscriptionsTypeWhileAnAccountingBaseIsLinked)
{
    EXPECT_NE(AddOrdinary("NULLEPART"), 0) << "no accounting base linked";
    CreateCpta();
    AddThirdParty("CLI1", 0);
    db.AttachCptaBase(&cpta);
    CFABONNEMENTAPPL supplier(&db);
    Ordinary(supplier, "CLI1");
    supplier.SetAB_TypeTiers(1);
    supplier.SetAB_Modele("");
    EXPECT_TRUE(
        Shows(RaisedBy([&] { supplier.Write(); }), RuleRefusal(2811, "Le compte tiers CLI1 n'existe pas !")));
    EXPECT_NE(AddOrdinary("CLI1"), 0);
    CFABONNEMENTAPPL a(&db);
    Ordinary(a, "CLI2");
    EXPECT_TRUE(
        Shows(RaisedBy([&] { a.Write(); }), RuleRefusal(2811, "Le compte tiers CLI2 n'existe pas !")));
    EXPECT_EQ(Count(CFABONNEMENTAPPL::FILE_NUMBER), 3u);
}

TEST_F(Subscriptions, ASubscriptionWithPeriodsDoesNotBecomeAModelAndAModelGetsNoPeriod)
{
    const long abNo = AddOrdinary();
    CFABOPERIODEAPPL period(&db);
    period.SetAB_No(model);
    period.SetPE_Debut(Date(2026, 1, 1));
    period.SetPE_Fin(Date(2026, 1, 31));
    period.SetPE_Etat(3);
    EXPECT_TRUE(Shows(RaisedBy([&] { period.Write(); }), FieldRefusal(CFABONNEMENTAPPL::Id::AB_Type)));
    period.SetAB_No(abNo + 100);
    EXPECT_TRUE(Shows(RaisedBy([&] { period.Write(); }), RuleRefusal(2425, "Cet abonnement n'existe pas !")));
    EXPECT_EQ(Count(CFABOPERIODEAPPL::FILE_NUMBER), 0u);
    period.SetAB_No(abNo);
    period.Write();

    CFABONNEMENTAPPL a(&db);
    Stored(a, abNo);
    a.SetAB_Type(3);
    a.SetCT_Num("");
    a.SetAB_Debut(0);
    a.SetAB_Fin(0);
    EXPECT_TRUE(Shows(RaisedBy([&] { a.Update(); }), FieldRefusal(CFABONNEMENTAPPL::Id::AB_Type)));
    CFABONNEMENTAPPL stored(&db);
    EXPECT_EQ(Stored(stored, abNo).GetAB_Type(), 0);
}

TEST_F(Subscriptions, ASubscriptionIsDeletedAfterItsChildrenAndAModelWhenNoCustomerFollowsIt)
{
    const long abNo = AddOrdinary();
    const std::string left =
        "L'abonnement du tiers CLI1 a encore des périodes, un entête, des lignes ou des échéances !";
    struct CASE {
        const char* what;
        std::function<void()> add;
    };
    const CASE cases[] = {
        {"a period", [&] { AddPeriod(abNo); }},
        {"a header",
         [&] {
             CIAL::CFABOENTETE h(&db);
             h.SetAB_No(abNo);
             h.Write();
         }},
        {"a line",
         [&] {
             CIAL::CFABOLIGNE l(&db);
             l.SetAB_No(abNo);
             l.Write();
         }},
        {"a payment term",
         [&] {
             CIAL::CFABOREGLEMENT r(&db);
             r.SetAB_No(abNo);
             r.Write();
         }},
    };
    for (const CASE& c : cases) {
        c.add();
        CFABONNEMENTAPPL a(&db);
        Stored(a, abNo);
        a.SetCT_Num("AUTRE"); // the stored third party shows
        EXPECT_TRUE(Shows(RaisedBy([&] { a.Delete(); }), RuleRefusal(2431, left.c_str()))) << c.what;
        EXPECT_EQ(Count(CFABONNEMENTAPPL::FILE_NUMBER), 2u) << c.what;
        // Take the child away again: a child alone is deleted freely.
        for (short file : {CIAL::CFABOPERIODE::FILE_NUMBER, CIAL::CFABOENTETE::FILE_NUMBER,
                           CIAL::CFABOLIGNE::FILE_NUMBER, CIAL::CFABOREGLEMENT::FILE_NUMBER}) {
            std::unique_ptr<VodexObjet::CVXRECORD> r(db.CreateRecord(file));
            while (db.GetFile(file).GetNbElem() > 0) {
                r->First(r->GetIndex(0));
                r->Delete();
            }
        }
    }

    CFABONNEMENTAPPL m(&db);
    Stored(m, model);
    EXPECT_TRUE(
        Shows(RaisedBy([&] { m.Delete(); }),
              RuleRefusal(2432, "L'abonnement modèle MENS est utilisé par l'abonnement du tiers CLI1 !")));
    CFABONNEMENTAPPL a(&db);
    Stored(a, abNo).Delete();
    Stored(m, model).Delete();
    EXPECT_EQ(Count(CFABONNEMENTAPPL::FILE_NUMBER), 0u);
}

TEST_F(Subscriptions, APeriodHasItsDatesAndIsDeletedEvenWithoutItsSubscription)
{
    const long abNo = AddOrdinary();
    using P = CFABOPERIODEAPPL;
    struct CASE {
        const char* what;
        short state;
        PACKEDDATE generation, delivery;
        unsigned short field;
    };
    const CASE cases[] = {
        {"generated without generation date", 0, 0, Date(2026, 1, 5), P::Id::PE_Generation},
        {"generated without delivery date", 1, Date(2026, 1, 2), 0, P::Id::PE_Livraison},
        {"state 3 with a generation date", 3, Date(2026, 1, 2), 0, P::Id::PE_Generation},
        {"state 3, any delivery", 3, 0, Date(2026, 1, 5), 0},
        {"state 2 dated", 2, Date(2026, 1, 2), Date(2026, 1, 5), 0},
    };
    for (const CASE& c : cases) {
        P p(&db);
        p.SetAB_No(abNo);
        p.SetPE_Debut(Date(2026, 1, 1));
        p.SetPE_Fin(Date(2026, 1, 31));
        p.SetPE_Etat(c.state);
        p.SetPE_Generation(c.generation);
        p.SetPE_Livraison(c.delivery);
        RAISED r = RaisedBy([&] { p.Write(); });
        if (c.field)
            EXPECT_TRUE(Shows(r, FieldRefusal(c.field))) << c.what;
        else
            EXPECT_EQ(r.code, 0) << c.what;
    }
    EXPECT_EQ(Count(P::FILE_NUMBER), 2u);
    // The subscription goes without its rules.
    CIAL::CFABONNEMENT gone(&db);
    dynamic_cast<CIAL::CIAB_NO&>(db.GetIndex(CIAL::CIAB_NO::INDEX_NUMBER)).ReadEqual(gone, abNo);
    gone.Delete();
    P p(&db);
    p.First(db.GetIndex(CIAL::CIAP_DEBUT::INDEX_NUMBER));
    p.SetPE_Livraison(Date(2026, 1, 6));
    EXPECT_TRUE(Shows(RaisedBy([&] { p.Update(); }), RuleRefusal(2425, "Cet abonnement n'existe pas !")));
    p.Delete();
    EXPECT_EQ(Count(P::FILE_NUMBER), 1u);
}

TEST_F(Subscriptions, SettersRefuseWithTheTableTextAndKeepTheValue)
{
    CFABONNEMENTAPPL a(&db);
    CFABOPERIODEAPPL p(&db);
    using A = CFABONNEMENTAPPL;
    struct CASE {
        const char* what;
        std::function<void()> set;
        short code;
        unsigned short field;
    };
    const short C = GXCore::VXERR_COHER;
    const CASE cases[] = {
        {"third-party type 2", [&] { a.SetAB_TypeTiers(2); }, C, A::Id::AB_TypeTiers},
        {"type 4", [&] { a.SetAB_Type(4); }, C, A::Id::AB_Type},
        {"account lower case", [&] { a.SetCT_Num("cli"); }, C, A::Id::CT_Num},
        {"account of 18", [&] { a.SetCT_Num("ABCDEFGHIJKLMNOPQR"); }, C, A::Id::CT_Num},
        {"model of 11", [&] { a.SetAB_Modele("ABCDEFGHIJK"); }, C, A::Id::AB_Modele},
        {"periodicity 0", [&] { a.SetAB_Periodicite(0); }, C, A::Id::AB_Periodicite},
        {"duration 1000", [&] { a.SetAB_Duree(1000); }, C, A::Id::AB_Duree},
        {"start 30 February", [&] { a.SetAB_Debut(Date(2026, 2, 30)); }, C, A::Id::AB_Debut},
        {"reason 31", [&] { a.SetAB_Motif(31); }, C, A::Id::AB_Motif},
        {"piece 7", [&] { a.SetAB_PieceGen(7); }, C, A::Id::AB_PieceGen},
        {"days -100", [&] { a.SetAB_NbJoursGen(-100); }, C, A::Id::AB_NbJoursGen},
        {"generation day 32", [&] { a.SetAB_JourTbGen(2, 32); }, C, A::Id::AB_JourTbGen},
        {"generation day 7th", [&] { a.SetAB_JourTbGen(6, 1); }, GXCore::VXERR_COHERINDEX,
         A::Id::AB_JourTbGen},
        {"delivery day 32", [&] { a.SetAB_JourTbLivr(0, 32); }, C, A::Id::AB_JourTbLivr},
        {"deposit flag 2", [&] { a.SetAB_Depot(2); }, C, A::Id::AB_Depot},
        {"period start 0", [&] { p.SetPE_Debut(0); }, C, CFABOPERIODEAPPL::Id::PE_Debut},
        {"period state 4", [&] { p.SetPE_Etat(4); }, C, CFABOPERIODEAPPL::Id::PE_Etat},
    };
    for (const CASE& k : cases) {
        RAISED r = RaisedBy(k.set);
        EXPECT_EQ(r.code, k.code) << k.what;
        EXPECT_EQ(r.field, k.field) << k.what;
        if (k.code == C) {
            EXPECT_EQ(r.text, FieldText()) << k.what;
        }
    }
    EXPECT_EQ(a.GetAB_Type(), 0);
    EXPECT_EQ(a.GetAB_JourTbGen(2), 0);
    a.SetAB_NbJoursGen(-99);
    a.SetAB_Modele("ABCDEFGHIJ");
    a.SetCT_Num("ABCDEFGHIJKLMNOPQ");
    EXPECT_EQ(a.GetAB_NbJoursGen(), -99);
}

} // namespace

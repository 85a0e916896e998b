// Agenda entries, counter-mark links, planned communications and depot
// contacts: what each refuses, on which field or with which message and
// text, what an update does not test again, and that a refusal leaves the
// files as they were.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "cial/f_agenda_indexes.h"
#include "cial/f_agendadet.h"
#include "cial/f_article.h"
#include "cial/f_cmlien_indexes.h"
#include "cial/f_commplanifie_indexes.h"
#include "cial/f_depot.h"
#include "cial/f_depotcontact_indexes.h"
#include "cial/f_docligne.h"
#include "cial/f_represent.h"
#include "cialrules/f_agendaappl.h"
#include "cialrules/f_agendadetappl.h"
#include "cialrules/f_cmlienappl.h"
#include "cialrules/f_commplanifieappl.h"
#include "cialrules/f_depotcontactappl.h"
#include "cialrules/p_agendasappl.h"
#include "cpta/f_comptet.h"
#include "refusal_check.h"
#include "rules_test_util.h"

using namespace rulestest;

namespace {

using A = CFAGENDAAPPL;

// Agenda fields 1 to 5 hold the domains 0 to 4, each with the event "RDV".
class Agenda : public NEWCIALBASE {
protected:
    long depot = 0, seller = 0, cashier = 0;
    void SetUp() override
    {
        NEWCIALBASE::SetUp();
        auto& agendas = Vrac<CPAGENDASAPPL>();
        const char* names[] = {"Depots", "Clients", "Fournisseurs", "Vendeurs", "Articles"};
        for (short i = 0; i < 5; ++i) {
            agendas.SetA_Intitule(i, names[i]);
            agendas.SetA_Fichier(i, i);
            CIAL::CFAGENDADET e(&db);
            e.SetAD_Champ(static_cast<short>(i + 1));
            e.SetAD_Evenem("RDV");
            RAISED r = RaisedBy([&] { e.Write(); });
            ASSERT_EQ(r.code, 0) << "event " << i << " " << r.field;
        }
        RAISED r = RaisedBy([&] { agendas.Write(); });
        ASSERT_EQ(r.code, 0) << "agendas " << r.field << " " << r.text;
        depot = AddDepot("Magasin");
        seller = AddRepresent("VENDEUR", 1);
        cashier = AddRepresent("CAISSIER", 0);
        CIAL::CFARTICLE a(&db);
        a.SetAR_Ref("CAFE");
        a.Write();
    }
    void Fill(A& a, short domain, const std::string& interes, const char* event = "RDV")
    {
        a.SetAD_Champ(static_cast<short>(domain + 1));
        a.SetAG_Domaine(domain);
        a.SetAG_Interes(interes.c_str());
        a.SetAD_Evenem(event);
    }
    RAISED WriteEntry(short domain, const std::string& interes, const char* event = "RDV")
    {
        A a(&db);
        Fill(a, domain, interes, event);
        return RaisedBy([&] { a.Write(); });
    }
    FILESNAPSHOT Snapshot() { return FILESNAPSHOT(db, {CIAL::CIAG_INTERES::INDEX_NUMBER}); }
};

TEST_F(Agenda, WhatAnEntryNamesMustExistInItsDomain)
{
    struct CASE {
        const char* what;
        short domain;
        std::string interes;
        short code;
        const char* argument;
    } const cases[] = {
        {"missing depot", 0, std::to_string(depot + 1) + "A", 2852, nullptr},
        {"no leading digit: depot 0", 0, "A" + std::to_string(depot), 2852, nullptr},
        {"missing salesperson", 3, std::to_string(seller + 10), 2427, nullptr},
        {"representative who is no salesperson", 3, std::to_string(cashier), 2427, nullptr},
        {"missing item", 4, "THE", 2853, "THE"},
    };
    FILESNAPSHOT files = Snapshot();
    for (const CASE& c : cases) {
        RAISED raised = WriteEntry(c.domain, c.interes);
        EXPECT_EQ(raised.code, c.code) << c.what;
        EXPECT_FALSE(raised.text.empty()) << c.what;
        if (c.argument) {
            EXPECT_TRUE(Has(raised.text, c.argument)) << raised.text;
        }
    }
    files.ExpectUnchanged("entries naming nothing");
    EXPECT_EQ(WriteEntry(0, std::to_string(depot) + " Magasin").code, 0) << "the leading digits";
    EXPECT_EQ(WriteEntry(3, std::to_string(seller)).code, 0);
    EXPECT_EQ(WriteEntry(4, "CAFE").code, 0);
    EXPECT_EQ(WriteEntry(1, "CLIENT9").code, 0) << "no accounting base: no account test";
    EXPECT_EQ(WriteEntry(2, "FOURN9").code, 0);
}

TEST_F(Agenda, AnEntryTakesItsFieldsDomainAndAnEventOfThatField)
{
    FILESNAPSHOT files = Snapshot();
    A other(&db);
    Fill(other, 4, "CAFE");
    other.SetAD_Champ(1); // the depots' field
    EXPECT_TRUE(RefusedOn(RaisedBy([&] { other.Write(); }), A::Id::AG_Domaine));
    RAISED event = WriteEntry(4, "CAFE", "VISITE");
    EXPECT_EQ(event.code, 2434);
    EXPECT_TRUE(Has(event.text, "VISITE")) << event.text;
    EXPECT_EQ(WriteEntry(1, "CLIENT9", "VISITE").code, 2434) << "domain and event without accounting base";
    A none(&db);
    Fill(none, 0, std::to_string(depot));
    static_cast<char*>(none.GetImage())[A::Off::AD_Champ] = 0; // no agenda field
    EXPECT_EQ(RaisedBy([&] { none.Write(); }).code, GXCore::VXERR_COHERINDEX);
    files.ExpectUnchanged("entries of the wrong field");
}

TEST_F(Agenda, AnUpdateTestsAgainOnlyWhatChanged)
{
    ASSERT_EQ(WriteEntry(0, std::to_string(depot)).code, 0);
    CIAL::CFDEPOT gone(&db);
    ASSERT_TRUE(db.ReadDepot(depot, &gone));
    gone.Delete();
    CIAL::CFAGENDADET e(&db);
    e.SetAD_Champ(1);
    e.SetAD_Evenem("VISITE");
    e.Write();

    A a(&db);
    dynamic_cast<CIAL::CIAG_INTERES&>(db.GetIndex(CIAL::CIAG_INTERES::INDEX_NUMBER))
        .ReadEqGreater(a, 0, "", 0, 0);
    a.SetAG_Comment("Rappeler");
    a.SetAD_Evenem("VISITE");
    EXPECT_EQ(RaisedBy([&] { a.Update(); }).code, 0) << "the depot since removed is not looked up";
    FILESNAPSHOT files = Snapshot();
    a.SetAD_Evenem("REUNION");
    EXPECT_EQ(RaisedBy([&] { a.Update(); }).code, 2434);
    a.SetAD_Evenem("VISITE");
    a.SetAG_Domaine(4);
    EXPECT_TRUE(RefusedOn(RaisedBy([&] { a.Update(); }), A::Id::AG_Domaine));
    a.SetAG_Domaine(0);
    a.SetAG_Interes(std::to_string(depot + 5).c_str());
    EXPECT_EQ(RaisedBy([&] { a.Update(); }).code, 2852);
    files.ExpectUnchanged("rewritten entries");
}

class AgendaLinked : public WITHCPTA<Agenda> {
protected:
    void SetUp() override
    {
        Agenda::SetUp();
        CreateCpta();
        AddThirdParty("CLIENT1", 0);
        AddThirdParty("FOURN1", 1);
        db.AttachCptaBase(&cpta);
    }
};

TEST_F(AgendaLinked, CustomersAndSuppliersAreAccountsOfTheirType)
{
    struct CASE {
        short domain;
        const char* account;
        short code;
    } const cases[] = {
        {1, "CLIENT9", 2811}, {1, "FOURN1", 2811}, {2, "CLIENT1", 2811}, {1, "CLIENT1", 0}, {2, "FOURN1", 0},
    };
    for (const CASE& c : cases) {
        RAISED raised = WriteEntry(c.domain, c.account);
        EXPECT_EQ(raised.code, c.code) << c.domain << " " << c.account;
        if (c.code) {
            EXPECT_TRUE(Has(raised.text, c.account)) << raised.text;
        }
    }
    EXPECT_EQ(db.GetFile(A::FILE_NUMBER).GetNbElem(), 2u);
}

TEST_F(Agenda, SettersRefuseWithoutText)
{
    A a(&db);
    CFAGENDADETAPPL e(&db);
    struct CASE {
        std::function<void()> set;
        unsigned short field;
    } const cases[] = {
        {[&] { a.SetAD_Champ(51); }, A::Id::AD_Champ},
        {[&] { a.SetAD_Champ(-1); }, A::Id::AD_Champ},
        {[&] { a.SetAD_Evenem(""); }, A::Id::AD_Evenem},
        {[&] { a.SetAG_Domaine(5); }, A::Id::AG_Domaine},
        {[&] { a.SetAG_Interes(""); }, A::Id::AG_Interes},
        {[&] { a.SetAG_Veille(2); }, A::Id::AG_Veille},
        {[&] { e.SetAD_Champ(51); }, CFAGENDADETAPPL::Id::AD_Champ},
        {[&] { e.SetAD_Evenem(""); }, CFAGENDADETAPPL::Id::AD_Evenem},
    };
    for (const CASE& c : cases) {
        RAISED raised = RaisedBy(c.set);
        EXPECT_TRUE(RefusedOn(raised, c.field)) << c.field;
        EXPECT_EQ(raised.text, "") << c.field;
    }
    a.SetAD_Champ(50);
    a.SetAG_Domaine(4);
}

class CounterMarks : public NEWCIALBASE {
protected:
    long AddLine(short doType, const char* item, double qty)
    {
        CIAL::CFDOCLIGNE l(&db);
        l.SetDO_Type(doType);
        l.SetAR_Ref(item);
        l.SetDL_Qte(qty);
        l.Write();
        return l.GetDL_No();
    }
    RAISED WriteLink(long out, long in, double qty)
    {
        CFCMLIENAPPL l(&db);
        l.SetDL_NoOut(out);
        l.SetDL_NoIn(in);
        l.SetCM_Qte(qty);
        return RaisedBy([&] { l.Write(); });
    }
};

TEST_F(CounterMarks, ALinkJoinsASalesLineToAnIncomingLineOfTheSameItemAndEnoughQuantity)
{
    const long sale = AddLine(1, "CAFE", 5);
    const long purchase = AddLine(12, "CAFE", 5);
    const long production = AddLine(26, "CAFE", 8);
    const long quote = AddLine(0, "CAFE", 5);
    const long purchase17 = AddLine(17, "CAFE", 5);
    const long tea = AddLine(12, "THE", 5);
    const long smallSale = AddLine(6, "CAFE", 2);
    const long smallPurchase = AddLine(16, "CAFE", 2);
    struct CASE {
        const char* what;
        long out, in;
        short code;
        unsigned short field;
    } const cases[] = {
        {"missing sales line", tea + 100, purchase, 2487, 0},
        {"missing incoming line", sale, tea + 100, 2487, 0},
        {"another item", sale, tea, GXCore::VXERR_COHER, CIAL::CFDOCLIGNE::Id::AR_Ref},
        {"a quote", quote, purchase, GXCore::VXERR_COHER, CFCMLIENAPPL::Id::DL_NoOut},
        {"a sale too small", smallSale, purchase, GXCore::VXERR_COHER, CFCMLIENAPPL::Id::DL_NoOut},
        {"a purchase of type 17", sale, purchase17, GXCore::VXERR_COHER, CFCMLIENAPPL::Id::DL_NoIn},
        {"a sale as incoming line", sale, smallSale, GXCore::VXERR_COHER, CFCMLIENAPPL::Id::DL_NoIn},
        {"a purchase too small", sale, smallPurchase, GXCore::VXERR_COHER, CFCMLIENAPPL::Id::DL_NoIn},
    };
    FILESNAPSHOT files(db, {CIAL::CICM_NOOUT::INDEX_NUMBER});
    for (const CASE& c : cases) {
        RAISED raised = WriteLink(c.out, c.in, 4);
        EXPECT_EQ(raised.code, c.code) << c.what;
        EXPECT_EQ(raised.field, c.field) << c.what;
        if (c.code == 2487) {
            EXPECT_FALSE(raised.text.empty());
        }
    }
    files.ExpectUnchanged("refused links");
    EXPECT_EQ(WriteLink(sale, purchase, 5).code, 0) << "exactly the quantity of both";
    EXPECT_EQ(WriteLink(sale, production, 5).code, 0);

    CFCMLIENAPPL l(&db);
    dynamic_cast<CIAL::CICM_NOOUT&>(db.GetIndex(CIAL::CICM_NOOUT::INDEX_NUMBER)).ReadEqual(l, sale, purchase);
    l.SetCM_Qte(50);
    EXPECT_EQ(RaisedBy([&] { l.Update(); }).code, 0) << "the quantity alone is not tested again";
    l.SetCM_Qte(4);
    l.SetDL_NoIn(smallPurchase);
    EXPECT_TRUE(RefusedOn(RaisedBy([&] { l.Update(); }), CFCMLIENAPPL::Id::DL_NoIn));
}

class Communications : public NEWCIALBASE {
protected:
    RAISED WritePlan(const char* title, short type)
    {
        CFCOMMPLANIFIEAPPL p(&db);
        p.SetCP_Intitule(title);
        p.SetCP_Type(type);
        return RaisedBy([&] { p.Write(); });
    }
};

TEST_F(Communications, ATitleIsUniqueWhateverTheType)
{
    ASSERT_EQ(WritePlan("Envoi du soir", 0).code, 0);
    FILESNAPSHOT files(db, {CIAL::CICP_NO::INDEX_NUMBER});
    for (short type : {0, 1}) {
        RAISED raised = WritePlan("Envoi du soir", type);
        EXPECT_EQ(raised.code, 2851) << type;
        EXPECT_TRUE(Has(raised.text, "Envoi du soir")) << raised.text;
    }
    CFCOMMPLANIFIEAPPL untitled(&db);
    RAISED none = RaisedBy([&] { untitled.Write(); });
    EXPECT_TRUE(RefusedOn(none, CFCOMMPLANIFIEAPPL::Id::CP_Intitule));
    EXPECT_EQ(none.text, "");
    files.ExpectUnchanged("duplicate titles");
    EXPECT_EQ(WritePlan("Envoi du", 1).code, 0) << "a title the other only begins with";

    CFCOMMPLANIFIEAPPL p(&db);
    dynamic_cast<CIAL::CICP_INTITULE&>(db.GetIndex(CIAL::CICP_INTITULE::INDEX_NUMBER))
        .ReadEqual(p, "Envoi du soir", 0);
    p.SetCP_Frequence(2);
    EXPECT_EQ(RaisedBy([&] { p.Update(); }).code, 0) << "its own title";
    p.SetCP_Intitule("Envoi du");
    EXPECT_EQ(RaisedBy([&] { p.Update(); }).code, 2851);
}

TEST_F(Communications, SettersRefuseWithoutText)
{
    using P = CFCOMMPLANIFIEAPPL;
    P p(&db);
    struct CASE {
        std::function<void()> set;
        unsigned short field;
    } const cases[] = {
        {[&] { p.SetCP_Type(2); }, P::Id::CP_Type},
        {[&] { p.SetCP_Moyen(2); }, P::Id::CP_Moyen},
        {[&] { p.SetCP_Intitule(""); }, P::Id::CP_Intitule},
        {[&] { p.SetCP_Frequence(4); }, P::Id::CP_Frequence},
        {[&] { p.SetCP_Jour(-1); }, P::Id::CP_Jour},
        {[&] { p.SetCP_Demarrage(2); }, P::Id::CP_Demarrage},
        {[&] { p.SetCP_ValideRglt(2); }, P::Id::CP_ValideRglt},
        {[&] { p.SetCP_TypeArt(4); }, P::Id::CP_TypeArt},
        {[&] { p.SetCP_TypeInven(3); }, P::Id::CP_TypeInven},
        {[&] { p.SetCP_SuppRecept(2); }, P::Id::CP_SuppRecept},
        {[&] { p.SetCP_TypeRglt(-1); }, P::Id::CP_TypeRglt},
        {[&] { p.SetCP_EtatRglt(3); }, P::Id::CP_EtatRglt},
        {[&] { p.SetCP_CptaRglt(2); }, P::Id::CP_CptaRglt},
        {[&] { p.SetCP_EtatStockInven(2); }, P::Id::CP_EtatStockInven},
        {[&] { p.SetCP_TypeTransmissionInven(3); }, P::Id::CP_TypeTransmissionInven},
    };
    for (const CASE& c : cases) {
        RAISED raised = RaisedBy(c.set);
        EXPECT_TRUE(RefusedOn(raised, c.field)) << c.field;
        EXPECT_EQ(raised.text, "") << c.field;
    }
    p.SetCP_Jour(31);
    p.SetCP_TypeArt(3);
    p.SetCP_TypeTransmissionInven(2);
}

class DepotContacts : public NEWCIALBASE {
protected:
};

TEST_F(DepotContacts, AContactIsWrittenForAnExistingDepotAndStaysWithIt)
{
    const long north = AddDepot("Nord");
    const long south = AddDepot("Sud");
    using D = CFDEPOTCONTACTAPPL;
    FILESNAPSHOT files(db, {CIAL::CIDC_NOM::INDEX_NUMBER});
    struct CASE {
        long depot;
        const char* name;
        short code;
        unsigned short field;
    } const cases[] = {
        {0, "Durand", GXCore::VXERR_COHER, D::Id::DE_No},
        {north, "", GXCore::VXERR_COHER, D::Id::DC_Nom},
        {south + 10, "Durand", 2852, 0},
    };
    for (const CASE& c : cases) {
        D d(&db);
        d.SetDE_No(c.depot);
        d.SetDC_Nom(c.name);
        RAISED raised = RaisedBy([&] { d.Write(); });
        EXPECT_EQ(raised.code, c.code) << c.depot << " " << c.name;
        EXPECT_EQ(raised.field, c.field) << c.depot << " " << c.name;
    }
    files.ExpectUnchanged("contacts without depot");

    D d(&db);
    d.SetDE_No(north);
    d.SetDC_Nom("Durand");
    d.Write();
    d.SetDE_No(south);
    EXPECT_TRUE(RefusedOn(RaisedBy([&] { d.Update(); }), D::Id::DE_No));
    d.SetDE_No(north);
    CIAL::CFDEPOT gone(&db);
    ASSERT_TRUE(db.ReadDepot(north, &gone));
    gone.Delete();
    d.SetDC_Prenom("Paul");
    EXPECT_EQ(RaisedBy([&] { d.Update(); }).code, 0) << "its depot since removed";
    D again(&db);
    again.SetDE_No(north);
    again.SetDC_Nom("Martin");
    EXPECT_EQ(RaisedBy([&] { again.Write(); }).code, 2852);
    d.Delete();
    EXPECT_EQ(db.GetFile(D::FILE_NUMBER).GetNbElem(), 0u);

    for (short service : {0, 31}) {
        RAISED raised = RaisedBy([&] { d.SetN_Service(service); });
        EXPECT_TRUE(RefusedOn(raised, D::Id::N_Service)) << service;
        EXPECT_EQ(raised.text, FieldText());
    }
    d.SetN_Service(30);
}

} // namespace

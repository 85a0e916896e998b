// Depots: unique names and codes, one principal, the searches that keep a
// depot in use, and that every refusal leaves the file and the locks as
// they were.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "cial/f_aboentete.h"
#include "cial/f_aboligne.h"
#include "cial/f_agenda.h"
#include "cial/f_artstock.h"
#include "cial/f_caisse.h"
#include "cial/f_depotcontact.h"
#include "cial/f_docentete.h"
#include "cial/f_docligne.h"
#include "cial/f_lotfifo.h"
#include "cial/f_lotserie.h"
#include "cial/f_nomenclat.h"
#include "cialrules/f_depotappl.h"
#include "cialrules/p_communicationappl.h"
#include "cialrules/p_preferencesappl.h"
#include "cpta/f_comptet.h"
#include "itembase_test_util.h"

using namespace rulestest;

namespace {

using D = CFDEPOTAPPL;

class Depots : public ITEMBASE {
protected:
    RAISED WriteDepot(const char* name, const char* code, short principal)
    {
        D d(&db);
        d.Initialize();
        d.SetDE_Intitule(name);
        d.SetDE_Code(code);
        d.SetDE_Principal(principal);
        return RaisedBy([&] { d.Write(); });
    }
    // A record of the file that names the depot, nothing else set.
    template <class RECORD> std::function<void(long)> Naming()
    {
        return [this](long no) {
            RECORD r(&db);
            r.SetDE_No(no);
            r.Write();
        };
    }
    RAISED DeleteDepot(long no)
    {
        D d(&db);
        if (!db.ReadDepot(no, &d)) return RAISED{-1, 0, 0, "missing"};
        return RaisedBy([&] { d.Delete(); });
    }
    void AddDocument(short domain, const char* piece, long deNo, const char* tiers)
    {
        CIAL::CFDOCENTETE h(&db);
        h.SetDO_Domaine(domain);
        h.SetDO_Piece(piece);
        h.SetDE_No(deNo);
        h.SetDO_Tiers(tiers);
        h.Write();
    }
};

TEST_F(Depots, NamesAndCodesAreUniqueAndOneDepotIsPrincipal)
{
    AddDepot("Central", "C1", 1);
    struct CASE {
        const char* what;
        const char* name;
        const char* code;
        short principal;
        short code_;
        const char* text;
        unsigned short field;
    };
    const CASE cases[] = {
        {"name taken", "Central", "", 0, 2819, "Un dépôt a déjà l'intitulé ou le code Central !", 0},
        {"code taken", "Annexe", "C1", 0, 2819, "Un dépôt a déjà l'intitulé ou le code C1 !", 0},
        {"second principal", "Annexe", "C2", 1, GXCore::VXERR_COHER, "", D::Id::DE_Principal},
        {"no name", "", "C2", 0, GXCore::VXERR_COHER, "", D::Id::DE_Intitule},
    };
    for (const CASE& c : cases) {
        RAISED r = WriteDepot(c.name, c.code, c.principal);
        ExpectRule(r, c.code_, c.text, c.what);
        EXPECT_EQ(r.field, c.field) << c.what;
        EXPECT_EQ(Count(D::FILE_NUMBER), 1u) << c.what;
        ExpectLocksReleased(c.what);
    }
    EXPECT_EQ(WriteDepot("Annexe", "", 0).code, 0);
    EXPECT_EQ(WriteDepot("Quai", "", 0).code, 0); // two depots without a code
}

TEST_F(Depots, AnUpdateTestsOnlyWhatChanged)
{
    const long central = AddDepot("Central", "C1", 1);
    const long annexe = AddDepot("Annexe", "A1");
    D d(&db);
    ASSERT_EQ(db.ReadDepot(annexe, &d), 1);
    d.SetDE_Ville("Lyon");
    d.Update(); // its own name and code
    d.SetDE_Intitule("Central");
    ExpectRule(RaisedBy([&] { d.Update(); }), 2819, "Un dépôt a déjà l'intitulé ou le code Central !");
    d.SetDE_Intitule("Annexe");
    d.SetDE_Principal(1);
    EXPECT_TRUE(RefusedOn(RaisedBy([&] { d.Update(); }), D::Id::DE_Principal));
    ExpectLocksReleased("update");

    // The principal moves once the old one is cleared.
    D c(&db);
    ASSERT_EQ(db.ReadDepot(central, &c), 1);
    c.SetDE_Principal(0);
    c.Update();
    d.Update();
    ASSERT_EQ(db.ReadDepot(annexe, &d), 1);
    EXPECT_EQ(d.GetDE_Principal(), 1);
}

TEST_F(Depots, EachReferenceKeepsTheDepot)
{
    AddDepot("Principal", "", 1);
    const long other = AddDepot("Autre");
    AddArticle("ART1");
    struct CASE {
        const char* name;
        std::function<void(long)> seed;
        short code;
        const char* text; // %s: the depot's number
        unsigned short field;
    };
    const CASE cases[] = {
        {"Stock",
         [this](long no) {
             CIAL::CFARTSTOCK s(&db);
             s.SetAR_Ref("ART1");
             s.SetDE_No(no);
             s.Write();
         },
         2468, "Le dépôt Stock contient du stock de l'article ART1 !", 0},
        {"Contact",
         [this](long no) {
             CIAL::CFDEPOTCONTACT c(&db);
             c.SetDE_No(no);
             c.SetDC_Nom("Martin");
             c.Write();
         },
         2469, "Le dépôt Contact est encore utilisé (contacts, lots ou nomenclatures) !", 0},
        {"Documents", [this](long no) { AddDocument(0, "BL0001", no, "CLIENT1"); }, 2470,
         "Le dépôt Documents est utilisé par le document BL0001 !", 0},
        {"Transfert", [this, other](long no) { AddDocument(2, "MT0001", other, std::to_string(no).c_str()); },
         2470, "Le dépôt Transfert est utilisé par le document MT0001 !", 0},
        {"Lignes",
         [this](long no) {
             CIAL::CFDOCLIGNE l(&db);
             l.SetDE_No(no);
             l.SetDO_Piece("FA0002");
             l.Write();
         },
         2470, "Le dépôt Lignes est utilisé par le document FA0002 !", 0},
        {"Series", Naming<CIAL::CFLOTSERIE>(), 2469,
         "Le dépôt Series est encore utilisé (contacts, lots ou nomenclatures) !", 0},
        {"Fifo", Naming<CIAL::CFLOTFIFO>(), 2469,
         "Le dépôt Fifo est encore utilisé (contacts, lots ou nomenclatures) !", 0},
        {"Abonnements", Naming<CIAL::CFABOENTETE>(), 2471,
         "Le dépôt Abonnements est utilisé par des abonnements !", 0},
        {"Lignes abo", Naming<CIAL::CFABOLIGNE>(), 2471,
         "Le dépôt Lignes abo est utilisé par des abonnements !", 0},
        {"Caisse",
         [this](long no) {
             CIAL::CFCAISSE c(&db);
             c.SetCA_Intitule("Caisse 1");
             c.SetDE_No(no);
             c.Write();
         },
         2472, "Le dépôt Caisse est le dépôt de la caisse Caisse 1 !", 0},
        {"Emetteur",
         [this](long no) {
             auto& prefs = Vrac<CPPREFERENCESAPPL>();
             prefs.SetDE_No(no);
             prefs.Write();
         },
         2473, "Le dépôt Emetteur est le dépôt émetteur des préférences !", 0},
        {"Web",
         [this](long no) {
             auto& web = Vrac<CPCOMMUNICATIONAPPL>();
             web.SetDE_No(no);
             web.Write();
         },
         GXCore::VXERR_COHER, "", D::Id::DE_No},
        {"Agenda",
         [this](long no) {
             CIAL::CFAGENDA e(&db);
             e.SetAG_Domaine(0);
             e.SetAG_Interes(std::to_string(no).c_str());
             e.SetAD_Champ(1);
             e.Write();
         },
         2474, "Le dépôt Agenda est utilisé par l'agenda !", 0},
        {"Sortie",
         [this](long no) {
             CIAL::CFNOMENCLAT n(&db);
             n.SetAR_Ref("ART1");
             n.SetNO_RefDet("ART1");
             n.SetDE_No(no);
             n.Write();
         },
         2469, "Le dépôt Sortie est encore utilisé (contacts, lots ou nomenclatures) !", 0},
    };
    for (const CASE& c : cases) {
        const long no = AddDepot(c.name);
        c.seed(no);
        const unsigned long depots = Count(D::FILE_NUMBER);
        RAISED r = DeleteDepot(no);
        ExpectRule(r, c.code, c.text, c.name);
        EXPECT_EQ(r.field, c.field) << c.name;
        EXPECT_EQ(Count(D::FILE_NUMBER), depots) << c.name;
        ExpectLocksReleased(c.name);
    }
}

TEST_F(Depots, ThePrincipalDepotGoesOnlyAsTheLastOne)
{
    const long principal = AddDepot("Principal", "", 1);
    const long other = AddDepot("Autre");
    ExpectRule(DeleteDepot(principal), 2467,
               "Le dépôt principal ne peut être supprimé tant que d'autres dépôts existent !");
    ExpectLocksReleased("principal");
    EXPECT_EQ(DeleteDepot(other).code, 0);
    EXPECT_EQ(DeleteDepot(principal).code, 0);
    EXPECT_EQ(Count(D::FILE_NUMBER), 0u);
}

TEST_F(Depots, OnlyAStockDocumentNamesTheOtherDepotInItsThirdParty)
{
    const long kept = AddDepot("Central");
    const long gone = AddDepot("Annexe");
    const std::string text = std::to_string(gone);
    AddDocument(0, "BL0001", kept, text.c_str()); // a customer account of that name
    AddDocument(1, "BC0001", kept, text.c_str());
    AddDocument(2, "MT0001", kept, (text + "0").c_str());
    EXPECT_EQ(DeleteDepot(gone).code, 0);
}

TEST_F(Depots, SettersAndTheDefaultCategory)
{
    D d(&db);
    d.Initialize();
    EXPECT_EQ(d.GetDE_CatCompta(), 1);
    EXPECT_TRUE(RefusedOn(RaisedBy([&] { d.SetDE_CatCompta(0); }), D::Id::DE_CatCompta));
    EXPECT_TRUE(RefusedOn(RaisedBy([&] { d.SetDE_CatCompta(11); }), D::Id::DE_CatCompta));
    EXPECT_TRUE(RefusedOn(RaisedBy([&] { d.SetDE_Principal(2); }), D::Id::DE_Principal));
    EXPECT_EQ(d.GetDE_CatCompta(), 1);
    d.SetDE_CatCompta(10);
    EXPECT_EQ(d.GetDE_CatCompta(), 10);
}

class DepotsLinked : public WITHCPTA<Depots> {
protected:
    void SetUp() override
    {
        Depots::SetUp();
        if (HasFatalFailure()) return;
        CreateCpta();
    }
};

TEST_F(DepotsLinked, AThirdPartysDepotIsKeptOnlyWhileTheAccountingBaseIsLinked)
{
    const long no = AddDepot("Livraison");
    CPTA::CFCOMPTET t(&cpta);
    t.SetCT_Num("CLIENT1");
    t.SetDE_No(no);
    t.Write();
    db.AttachCptaBase(&cpta);
    ExpectRule(DeleteDepot(no), 2805, "Le dépôt Livraison est le dépôt du compte tiers CLIENT1 !");
    ExpectLocksReleased("third party");
    db.DetachCptaBase();
    EXPECT_EQ(DeleteDepot(no).code, 0);
}

} // namespace

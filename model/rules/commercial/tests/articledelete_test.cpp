// Deleting an item: each kind of reference that keeps it, with its code and
// text, the look-alikes that do not, and the stored reference as the one
// searched for.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "cial/f_aboligne.h"
#include "cial/f_agenda.h"
#include "cial/f_artcompo.h"
#include "cial/f_artfourniss.h"
#include "cial/f_artgamme.h"
#include "cial/f_articlemedia.h"
#include "cial/f_cdeattligne.h"
#include "cial/f_clavier.h"
#include "cial/f_docligne.h"
#include "cial/f_lignearchive.h"
#include "cial/f_lotserie.h"
#include "cial/f_nomenclat.h"
#include "cial/f_tarif.h"
#include "cial/f_tarifqte.h"
#include "cial/f_tarifselect.h"
#include "cialrules/f_articleappl.h"
#include "cialrules/p_communicationappl.h"
#include "cialrules/p_preferencesappl.h"
#include "itembase_test_util.h"

using namespace rulestest;

namespace {

class ItemDeletion : public ITEMBASE {
protected:
    void SetUp() override
    {
        ITEMBASE::SetUp();
        if (HasFatalFailure()) return;
        AddFamille("FAM");
    }
    long AddTarif(const char* name, const char* ref = "")
    {
        CIAL::CFTARIF t(&db);
        t.SetTF_Intitule(name);
        t.SetAR_Ref(ref);
        t.Write();
        return t.GetTF_No();
    }
    void AddScope(long tfNo, short kind, const char* ref)
    {
        CIAL::CFTARIFSELECT s(&db);
        s.SetTF_No(tfNo);
        s.SetTS_Interes(kind);
        s.SetTS_Ref(ref);
        s.Write();
    }
    void AddAgenda(short domain, const char* interes)
    {
        CIAL::CFAGENDA e(&db);
        e.SetAG_Domaine(domain);
        e.SetAG_Interes(interes);
        e.SetAD_Champ(1);
        e.Write();
    }
    // A record of the file that names the item, nothing else set.
    template <class RECORD> std::function<void(const char*)> Naming()
    {
        return [this](const char* ref) {
            RECORD r(&db);
            r.SetAR_Ref(ref);
            r.Write();
        };
    }
    RAISED DeleteItem(const char* ref)
    {
        CFARTICLEAPPL a(&db);
        if (!db.ReadArticle(ref, &a)) return RAISED{-1, 0, 0, "missing"};
        return RaisedBy([&] { a.Delete(); });
    }
};

TEST_F(ItemDeletion, EachReferenceKeepsTheItemWithItsCode)
{
    struct CASE {
        const char* ref;
        std::function<void(const char*)> seed;
        short code;
        const char* text;
    };
    const CASE cases[] = {
        {"ELEM",
         [this](const char* ref) {
             CIAL::CFARTGAMME g(&db);
             g.SetAR_Ref(ref);
             g.SetEG_Enumere("Rouge");
             g.Write();
         },
         2448,
         "L'article ELEM est encore utilisé (gammes, tarifs, stocks, nomenclatures, lots ou fichiers liés) "
         "!"},
        {"COMPO",
         [this](const char* ref) {
             AddArticle("KIT");
             CIAL::CFNOMENCLAT n(&db);
             n.SetAR_Ref("KIT");
             n.SetNO_RefDet(ref);
             n.Write();
         },
         2448,
         "L'article COMPO est encore utilisé (gammes, tarifs, stocks, nomenclatures, lots ou fichiers liés) "
         "!"},
        {"FOURN", Naming<CIAL::CFARTFOURNISS>(), 2448,
         "L'article FOURN est encore utilisé (gammes, tarifs, stocks, nomenclatures, lots ou fichiers liés) "
         "!"},
        {"QTE", Naming<CIAL::CFTARIFQTE>(), 2448,
         "L'article QTE est encore utilisé (gammes, tarifs, stocks, nomenclatures, lots ou fichiers liés) !"},
        {"LOT", Naming<CIAL::CFLOTSERIE>(), 2448,
         "L'article LOT est encore utilisé (gammes, tarifs, stocks, nomenclatures, lots ou fichiers liés) !"},
        {"MEDIA", Naming<CIAL::CFARTICLEMEDIA>(), 2448,
         "L'article MEDIA est encore utilisé (gammes, tarifs, stocks, nomenclatures, lots ou fichiers liés) "
         "!"},
        {"OPERE", Naming<CIAL::CFARTCOMPO>(), 2448,
         "L'article OPERE est encore utilisé (gammes, tarifs, stocks, nomenclatures, lots ou fichiers liés) "
         "!"},
        {"ABONNE", Naming<CIAL::CFABOLIGNE>(), 2451,
         "L'article ABONNE est utilisé par des lignes d'abonnement !"},
        {"TICKET", Naming<CIAL::CFLIGNEARCHIVE>(), 2452,
         "L'article TICKET est utilisé par des tickets archivés !"},
        {"TOUCHE", Naming<CIAL::CFCLAVIER>(), 2453, "L'article TOUCHE est appelé par un raccourci clavier !"},
        {"DIRECT", [this](const char* ref) { AddTarif("Remises", ref); }, 2449,
         "Le barème Remises concerne l'article DIRECT !"},
        {"SCOPE", [this](const char* ref) { AddScope(AddTarif("Grossistes"), 1, ref); }, 2449,
         "Le barème Grossistes concerne l'article SCOPE !"},
        {"LIGNE",
         [this](const char* ref) {
             CIAL::CFDOCLIGNE l(&db);
             l.SetAR_Ref(ref);
             l.SetDO_Piece("FA0001");
             l.Write();
         },
         2450, "L'article LIGNE est utilisé par des lignes de documents !"},
        {"ATTENTE",
         [this](const char* ref) {
             CIAL::CFCDEATTLIGNE l(&db);
             l.SetAR_Ref(ref);
             l.SetCE_Piece("WEB42");
             l.Write();
         },
         2454, "L'article ATTENTE est utilisé par la commande en attente WEB42 !"},
        {"REMPLACE",
         [this](const char*) {
             AddArticle("NOUVEAU", [](CIAL::CFARTICLE& a) { a.SetAR_Substitut("REMPLACE"); });
         },
         2455, "L'article REMPLACE est l'article de substitution de l'article NOUVEAU !"},
        {"PORT",
         [this](const char* ref) {
             auto& web = Vrac<CPCOMMUNICATIONAPPL>();
             web.SetAR_RefExonere(ref);
             web.Write();
         },
         2457, "L'article PORT est l'article de port exonéré des paramètres de communication !"},
        {"ATTENTEWEB",
         [this](const char* ref) {
             auto& web = Vrac<CPCOMMUNICATIONAPPL>();
             web.SetAR_RefAttente(ref);
             web.Write();
         },
         2456, "L'article ATTENTEWEB est l'article d'attente des paramètres de communication !"},
        {"PORTTVA",
         [this](const char* ref) {
             auto& web = Vrac<CPCOMMUNICATIONAPPL>();
             web.SetAR_RefTVA(ref);
             web.Write();
         },
         2458, "L'article PORTTVA est l'article de port soumis à TVA des paramètres de communication !"},
        {"TAXENP",
         [this](const char* ref) {
             auto& prefs = Vrac<CPPREFERENCESAPPL>();
             prefs.SetPR_RefTaxeNP(ref);
             prefs.Write();
         },
         2460, "L'article TAXENP est l'article de taxe non perçue des préférences !"},
        {"ESCOMPTE",
         [this](const char* ref) {
             auto& prefs = Vrac<CPPREFERENCESAPPL>();
             prefs.SetPR_RefEsc(ref);
             prefs.Write();
         },
         2459, "L'article ESCOMPTE est l'article d'escompte des préférences !"},
        {"AGENDA", [this](const char* ref) { AddAgenda(4, ref); }, 2461,
         "L'article AGENDA est utilisé par l'agenda !"},
    };
    for (const CASE& c : cases) {
        AddArticle(c.ref);
        c.seed(c.ref);
        const unsigned long items = Count(CFARTICLEAPPL::FILE_NUMBER);
        ExpectRule(DeleteItem(c.ref), c.code, c.text, c.ref);
        EXPECT_EQ(Count(CFARTICLEAPPL::FILE_NUMBER), items) << c.ref;
        ExpectLocksReleased(c.ref);
    }
}

TEST_F(ItemDeletion, LookAlikesOfOtherKindsOrDomainsDoNotKeepTheItem)
{
    AddArticle("LIBRE");
    AddScope(AddTarif("Clients"), 2, "LIBRE"); // a customer account of that name
    AddAgenda(0, "LIBRE");                     // a depot's entry
    AddArticle("LIBREX");                      // sorts after: not the item
    CIAL::CFARTGAMME g(&db);
    g.SetAR_Ref("LIBREX");
    g.SetEG_Enumere("Bleu");
    g.Write();
    EXPECT_EQ(DeleteItem("LIBRE").code, 0);
    EXPECT_EQ(db.ReadArticle("LIBRE"), 0);
    ExpectLocksReleased("deleted");
}

TEST_F(ItemDeletion, TheStoredReferenceIsSearchedAndDeleted)
{
    AddArticle("USED");
    AddArticle("FREE");
    AddAgenda(4, "USED");
    CFARTICLEAPPL a(&db);
    ASSERT_EQ(db.ReadArticle("USED", &a), 1);
    a.SetAR_Ref("FREE");
    ExpectRule(RaisedBy([&] { a.Delete(); }), 2461, "L'article USED est utilisé par l'agenda !");
    ASSERT_EQ(db.ReadArticle("FREE", &a), 1);
    a.SetAR_Ref("USED");
    a.Delete();
    EXPECT_EQ(db.ReadArticle("FREE"), 0);
    EXPECT_EQ(db.ReadArticle("USED"), 1);
}

} // namespace

// Range elements and their combinations: an element belongs to a range its
// item has and stays there, what keeps an element, and the combinations'
// elements, references and bar codes.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "cial/f_aboligne.h"
#include "cial/f_artenumref.h"
#include "cial/f_artenumref_indexes.h"
#include "cial/f_artgamme.h"
#include "cial/f_artgamme_indexes.h"
#include "cial/f_artprix.h"
#include "cial/f_cdeattligne.h"
#include "cial/f_condition.h"
#include "cial/f_docligne.h"
#include "cial/f_gamstock.h"
#include "cial/f_lignearchive.h"
#include "cial/f_nomenclat.h"
#include "cialrules/f_artenumrefappl.h"
#include "cialrules/f_artgammeappl.h"
#include "cialrules/p_gammeappl.h"
#include "itembase_test_util.h"

using namespace rulestest;

namespace {

using G = CFARTGAMMEAPPL;
using E = CFARTENUMREFAPPL;

class Ranges : public ITEMBASE {
protected:
    void SetUp() override
    {
        ITEMBASE::SetUp();
        if (HasFatalFailure()) return;
        AddFamille("FAM");
        auto& gammes = Vrac<CPGAMMEAPPL>();
        gammes.SetG_Intitule(0, "Couleur");
        gammes.SetG_Type(0, 0);
        gammes.SetG_Intitule(1, "Taille");
        gammes.SetG_Type(1, 0);
        gammes.Write();
        AddArticle("SANS");
        AddArticle("UNE", [](CIAL::CFARTICLE& a) { a.SetAR_Gamme1(1); });
        AddArticle("DEUX", [](CIAL::CFARTICLE& a) {
            a.SetAR_Gamme1(1);
            a.SetAR_Gamme2(2);
        });
    }
    // An element stored without rules; its number.
    long AddElement(const char* ref, short type, const char* text)
    {
        CIAL::CFARTGAMME g(&db);
        g.SetAR_Ref(ref);
        g.SetAG_Type(type);
        g.SetEG_Enumere(text);
        g.Write();
        return g.GetAG_No();
    }
    RAISED WriteElement(const char* ref, short type, const char* text)
    {
        G g(&db);
        g.SetAR_Ref(ref);
        g.SetAG_Type(type);
        g.SetEG_Enumere(text);
        return RaisedBy([&] { g.Write(); });
    }
    RAISED DeleteElement(long agNo)
    {
        G g(&db);
        if (!db.ReadArtGamme(agNo, nullptr, 0, &g)) return RAISED{-1, 0, 0, "missing"};
        return RaisedBy([&] { g.Delete(); });
    }
    RAISED WriteCombination(const char* ref, long no1, long no2, const char* aeRef = "",
                            const char* barCode = "")
    {
        E e(&db);
        e.SetAR_Ref(ref);
        e.SetAG_No1(no1);
        e.SetAG_No2(no2);
        e.SetAE_Ref(aeRef);
        e.SetAE_CodeBarre(barCode);
        return RaisedBy([&] { e.Write(); });
    }
};

TEST_F(Ranges, AnElementBelongsToARangeOfItsItemAndStaysThere)
{
    struct CASE {
        const char* what;
        const char* ref;
        short type;
        const char* text;
        short code;
        unsigned short field;
    };
    const CASE cases[] = {
        {"no text", "UNE", 0, "", GXCore::VXERR_COHER, G::Id::EG_Enumere},
        {"no item", "NOITEM", 0, "Rouge", 2853, 0},
        {"item without ranges", "SANS", 0, "Rouge", GXCore::VXERR_COHER, G::Id::AG_Type},
        {"no second range", "UNE", 1, "XL", GXCore::VXERR_COHER, G::Id::AG_Type},
    };
    for (const CASE& c : cases) {
        RAISED r = WriteElement(c.ref, c.type, c.text);
        EXPECT_EQ(r.code, c.code) << c.what << ": " << r.text;
        EXPECT_EQ(r.field, c.field) << c.what;
        ExpectLocksReleased(c.what);
    }
    EXPECT_EQ(Count(G::FILE_NUMBER), 0u);
    ASSERT_EQ(WriteElement("DEUX", 1, "XL").code, 0);
    G g(&db);
    dynamic_cast<CIAL::CIAG_ENUMERE&>(db.GetIndex(CIAL::CIAG_ENUMERE::INDEX_NUMBER))
        .ReadEqual(g, "DEUX", static_cast<short>(1), "XL");
    g.SetAG_Type(0);
    EXPECT_TRUE(RefusedOn(RaisedBy([&] { g.Update(); }), G::Id::AG_Type));
    g.SetAG_Type(1);
    AddArticle("TROIS", [](CIAL::CFARTICLE& a) {
        a.SetAR_Gamme1(1);
        a.SetAR_Gamme2(2);
    });
    g.SetAR_Ref("TROIS");
    EXPECT_TRUE(RefusedOn(RaisedBy([&] { g.Update(); }), G::Id::AR_Ref));
    g.SetAR_Ref("DEUX");
    g.SetEG_Enumere("XXL");
    g.Update();
    ExpectLocksReleased("update");
}

TEST_F(Ranges, EachUseKeepsAnElement)
{
    struct CASE {
        const char* text;
        short type;
        std::function<void(long)> seed;
        short code;
        const char* message;
        unsigned short field;
    };
    const CASE cases[] = {
        {"Rouge", 0,
         [this](long no) {
             CIAL::CFARTENUMREF e(&db);
             e.SetAR_Ref("DEUX");
             e.SetAG_No1(no);
             e.Write();
         },
         GXCore::VXERR_COHER, "", G::Id::EG_Enumere},
        {"XL", 1,
         [this](long no) {
             CIAL::CFGAMSTOCK s(&db);
             s.SetAR_Ref("DEUX");
             s.SetAG_No2(no);
             s.Write();
         },
         GXCore::VXERR_COHER, "", G::Id::EG_Enumere},
        {"Vert", 0,
         [this](long no) {
             CIAL::CFNOMENCLAT n(&db);
             n.SetAR_Ref("SANS");
             n.SetNO_RefDet("DEUX");
             n.SetAG_No1(no);
             n.Write();
         },
         2442, "L'énuméré Vert est utilisé dans la nomenclature de l'article SANS !", 0},
        {"Bleu", 0,
         [this](long no) {
             CIAL::CFARTPRIX p(&db);
             p.SetAR_Ref("DEUX");
             p.SetAG_No1(no);
             p.Write();
         },
         GXCore::VXERR_COHER, "", G::Id::EG_Enumere},
        {"M", 1,
         [this](long no) {
             CIAL::CFDOCLIGNE l(&db);
             l.SetAR_Ref("DEUX");
             l.SetAG_No2(no);
             l.SetDO_Piece("FA0007");
             l.Write();
         },
         2443, "L'énuméré M est utilisé par le document FA0007 !", 0},
        {"Noir", 0,
         [this](long no) {
             CIAL::CFABOLIGNE l(&db);
             l.SetAR_Ref("DEUX");
             l.SetAG_No1(no);
             l.Write();
         },
         2444, "L'énuméré Noir est utilisé par une ligne d'abonnement !", 0},
        {"S", 1,
         [this](long no) {
             CIAL::CFLIGNEARCHIVE l(&db);
             l.SetAR_Ref("DEUX");
             l.SetAG_No2(no);
             l.Write();
         },
         2445, "L'énuméré S est utilisé par un ticket archivé !", 0},
        {"Blanc", 0,
         [this](long no) {
             CIAL::CFCDEATTLIGNE l(&db);
             l.SetAR_Ref("DEUX");
             l.SetAG_No1(no);
             l.Write();
         },
         2446, "L'énuméré Blanc est utilisé par une commande en attente !", 0},
    };
    for (const CASE& c : cases) {
        const long no = AddElement("DEUX", c.type, c.text);
        c.seed(no);
        RAISED r = DeleteElement(no);
        EXPECT_EQ(r.code, c.code) << c.text << ": " << r.text;
        EXPECT_EQ(r.field, c.field) << c.text;
        if (c.code != GXCore::VXERR_COHER) {
            EXPECT_EQ(r.text, Ansi(c.message)) << c.text;
        }
        EXPECT_EQ(db.ReadArtGamme(no, nullptr, 0), 1) << c.text;
        ExpectLocksReleased(c.text);
    }
    // The last purchase prices go by the first range only.
    const long second = AddElement("DEUX", 1, "XS");
    CIAL::CFARTPRIX p(&db);
    p.SetAR_Ref("DEUX");
    p.SetAG_No1(second);
    p.Write();
    EXPECT_EQ(DeleteElement(second).code, 0);
}

TEST_F(Ranges, ACombinationFitsItsItemsRangesWithUniqueReferencesAndBarCodes)
{
    const long rouge = AddElement("DEUX", 0, "Rouge");
    const long xl = AddElement("DEUX", 1, "XL");
    const long vert = AddElement("UNE", 0, "Vert");
    AddArticle("CODE", [](CIAL::CFARTICLE& a) { a.SetAR_CodeBarre("555"); });
    CIAL::CFCONDITION packaging(&db);
    packaging.SetAR_Ref("CODE");
    packaging.SetCO_Ref("CARTON");
    packaging.Write();
    ASSERT_EQ(WriteCombination("UNE", vert, 0, "UNE-VERT", "777").code, 0);
    struct CASE {
        const char* what;
        const char* ref;
        long no1;
        long no2;
        const char* aeRef;
        const char* barCode;
        short code;
        const char* text;
    };
    const CASE cases[] = {
        {"no item", "NOITEM", rouge, 0, "", "", 2853, "L'article NOITEM n'existe pas !"},
        {"two ranges, one element", "DEUX", rouge, 0, "", "", 2447,
         "Les énumérés de gamme ne correspondent pas à l'article DEUX !"},
        {"element of another item", "DEUX", vert, xl, "", "", 2447,
         "Les énumérés de gamme ne correspondent pas à l'article DEUX !"},
        {"elements swapped", "DEUX", xl, rouge, "", "", 2447,
         "Les énumérés de gamme ne correspondent pas à l'article DEUX !"},
        {"a packaging's reference", "DEUX", rouge, xl, "CARTON", "", 2438,
         "La référence CARTON est déjà utilisée par l'article CODE !"},
        {"a combination's reference", "DEUX", rouge, xl, "UNE-VERT", "", 2438,
         "La référence UNE-VERT est déjà utilisée par l'article UNE !"},
        {"an item's bar code", "DEUX", rouge, xl, "", "555", 2439,
         "Le code barre 555 est déjà utilisé par l'article CODE !"},
        {"a combination's bar code", "DEUX", rouge, xl, "", "777", 2439,
         "Le code barre 777 est déjà utilisé par l'article UNE !"},
    };
    for (const CASE& c : cases) {
        ResetJournal();
        ExpectRule(WriteCombination(c.ref, c.no1, c.no2, c.aeRef, c.barCode), c.code, c.text, c.what);
        EXPECT_EQ(Count(E::FILE_NUMBER), 1u) << c.what;
        // The item is held for modification while its combination is checked.
        const std::string itemLock = "LockRecord " + std::to_string(CIAL::CFARTICLE::FILE_NUMBER) + " 3 ";
        EXPECT_EQ(Journal().find(itemLock) != std::string::npos, c.code != 2853) << c.what;
        ExpectLocksReleased(c.what);
    }
    ASSERT_EQ(WriteCombination("DEUX", rouge, xl, "DEUX-R-XL", "888").code, 0);
    // Unchanged reference and bar code are not searched again.
    E e(&db);
    dynamic_cast<CIAL::CIAE_REF&>(db.GetIndex(CIAL::CIAE_REF::INDEX_NUMBER)).ReadEqual(e, "DEUX-R-XL");
    e.SetAE_PrixAch(4);
    e.Update();
    e.Delete();
    EXPECT_EQ(Count(E::FILE_NUMBER), 1u);
}

TEST_F(Ranges, SettersRefuseOnTheField)
{
    G g(&db);
    EXPECT_TRUE(RefusedOn(RaisedBy([&] { g.SetAG_Type(2); }), G::Id::AG_Type));
    EXPECT_TRUE(RefusedOn(RaisedBy([&] { g.SetAR_Ref(""); }), G::Id::AR_Ref));
    E e(&db);
    EXPECT_TRUE(RefusedOn(RaisedBy([&] { e.SetAG_No1(0); }), E::Id::AG_No1));
    EXPECT_TRUE(RefusedOn(RaisedBy([&] { e.SetAE_Ref("a b"); }), E::Id::AE_Ref));
    EXPECT_TRUE(RefusedOn(RaisedBy([&] { e.SetAE_CodeBarre("ABCDEFGHIJKLMNOPQRS"); }), E::Id::AE_CodeBarre));
    e.SetAG_No1(7);
    EXPECT_EQ(e.GetAG_No1(), 7);
}

} // namespace

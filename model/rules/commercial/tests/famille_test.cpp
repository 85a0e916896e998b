// Item families: neutral grouping families, the centralising family, and
// the references that keep a family, each refused with its message.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "cial/f_article.h"
#include "cial/f_famclient.h"
#include "cial/f_famcompta.h"
#include "cial/f_famfourniss.h"
#include "cial/f_famille_indexes.h"
#include "cial/f_fammodele.h"
#include "cial/f_famtarif.h"
#include "cial/f_famtarifqte.h"
#include "cial/f_tarif.h"
#include "cial/f_tarifselect.h"
#include "cialrules/f_familleappl.h"
#include "rules_test_util.h"
#include "vodex/intf/objfile.h"

using namespace rulestest;

namespace {

class Families : public NEWCIALBASE {
protected:
    void AddFamily(const char* code, short type, const char* central = "")
    {
        CIAL::CFFAMILLE f(&db);
        f.SetFA_CodeFamille(code);
        f.SetFA_Type(type);
        f.SetFA_Intitule(code);
        f.SetFA_Central(central);
        f.SetFA_UniteVen(1);
        f.SetFA_CatProduit(1);
        f.Write();
    }
    RAISED DeleteFamily(const char* code, short type)
    {
        CFFAMILLEAPPL f(&db);
        dynamic_cast<CIAL::CIFA_CODE&>(db.GetIndex(CIAL::CIFA_CODE::INDEX_NUMBER)).ReadEqual(f, code, type);
        f.SetFA_Intitule("edited"); // the stored family is what counts
        return RaisedBy([&] { f.Delete(); });
    }
};

TEST_F(Families, AGroupingFamilyKeepsItsItemSettingsNeutral)
{
    using F = CIAL::CFFAMILLE;
    struct CASE {
        const char* what;
        std::function<void(F&)> set;
        unsigned short field;
    };
    const CASE cases[] = {
        {"sales unit", [](F& f) { f.SetFA_UniteVen(2); }, F::Id::FA_UniteVen},
        {"category", [](F& f) { f.SetFA_CatProduit(3); }, F::Id::FA_CatProduit},
        {"coefficient", [](F& f) { f.SetFA_Coef(1.5); }, F::Id::FA_Coef},
        {"tracking", [](F& f) { f.SetFA_SuiviStock(2); }, F::Id::FA_SuiviStock},
        {"warranty", [](F& f) { f.SetFA_Garantie(12); }, F::Id::FA_Garantie},
        {"central", [](F& f) { f.SetFA_Central("CENT"); }, F::Id::FA_Central},
        {"country", [](F& f) { f.SetFA_Pays("France"); }, F::Id::FA_Pays},
        {"tax code", [](F& f) { f.SetFA_CodeFiscal("X1"); }, F::Id::FA_CodeFiscal},
        {"last statistic", [](F& f) { f.SetFA_Stat(4, "Bleu"); }, F::Id::FA_Stat},
        {"discount", [](F& f) { f.SetFA_Escompte(1); }, F::Id::FA_Escompte},
        {"delay", [](F& f) { f.SetFA_Delai(5); }, F::Id::FA_Delai},
        {"counter-mark", [](F& f) { f.SetFA_Contremarque(1); }, F::Id::FA_Contremarque},
        {"published", [](F& f) { f.SetFA_Publie(1); }, F::Id::FA_Publie},
    };
    for (short type : {1, 2})
        for (const CASE& c : cases) {
            CFFAMILLEAPPL f(&db);
            f.Initialize();
            f.SetFA_CodeFamille("GRP");
            f.SetFA_Intitule("Regroupement");
            f.SetFA_Type(type);
            c.set(f);
            RAISED raised = RaisedBy([&] { f.Write(); });
            EXPECT_TRUE(RefusedOn(raised, c.field))
                << c.what << " " << type << ": " << raised.code << " " << raised.field;
            EXPECT_EQ(raised.text, "") << c.what;
        }
    EXPECT_EQ(Count(CFFAMILLEAPPL::FILE_NUMBER), 0u);

    // The defaults of a new family are the neutral values; a detail family
    // takes any settings.
    CFFAMILLEAPPL grouping(&db);
    grouping.Initialize();
    EXPECT_EQ(grouping.GetFA_UnitePoids(), 2); // the preferences' weight unit
    grouping.SetFA_CodeFamille("GRP");
    grouping.SetFA_Intitule("Regroupement");
    grouping.SetFA_Type(1);
    grouping.Write();
    CFFAMILLEAPPL detail(&db);
    detail.Initialize();
    detail.SetFA_CodeFamille("DET");
    detail.SetFA_Intitule("Détail");
    detail.SetFA_UniteVen(2);
    detail.Write();
    EXPECT_EQ(Count(CFFAMILLEAPPL::FILE_NUMBER), 2u);
}

TEST_F(Families, TheCentralisingFamilyMustBeOneOfKindTwo)
{
    AddFamily("DET", 0);
    AddFamily("CENT", 2);
    CFFAMILLEAPPL f(&db);
    f.Initialize();
    f.SetFA_CodeFamille("NEW");
    f.SetFA_Intitule("Nouvelle");
    f.SetFA_Central("DET");
    RAISED raised = RaisedBy([&] { f.Write(); });
    EXPECT_EQ(raised.code, 2478);
    EXPECT_NE(raised.text.find("DET"), std::string::npos) << raised.text;
    EXPECT_EQ(Count(CFFAMILLEAPPL::FILE_NUMBER), 2u);
    f.SetFA_Central("CENT");
    f.Write();
    f.SetFA_Central("CEN"); // a shorter code is not that family
    EXPECT_EQ(RaisedBy([&] { f.Update(); }).code, 2478);
}

TEST_F(Families, AFamilyStaysWhileAnythingNamesIt)
{
    struct CASE {
        const char* code;
        std::function<void(const char*)> seed;
        short message;
        const char* inText;
    };
    CIAL::CFTARIF list(&db);
    list.SetTF_Intitule("Tarif hiver");
    list.Write();
    const long listNo = list.GetTF_No();
    const CASE cases[] = {
        {"F1",
         [&](const char* c) {
             CIAL::CFFAMFOURNISS r(&db);
             r.SetFA_CodeFamille(c);
             r.SetCT_Num("FOUR1");
             r.Write();
         },
         2479, "F1"},
        {"F2",
         [&](const char* c) {
             CIAL::CFFAMTARIF r(&db);
             r.SetFA_CodeFamille(c);
             r.SetFT_Categorie(3);
             r.Write();
         },
         2479, "F2"},
        {"F3",
         [&](const char* c) {
             CIAL::CFFAMCLIENT r(&db);
             r.SetFA_CodeFamille(c);
             r.SetCT_Num("CLI1");
             r.Write();
         },
         2479, "F3"},
        {"F4",
         [&](const char* c) {
             CIAL::CFFAMTARIFQTE r(&db);
             r.SetFA_CodeFamille(c);
             r.SetFQ_RefCF("FOUR1");
             r.SetFQ_BorneSup(10);
             r.Write();
         },
         2479, "F4"},
        {"F5",
         [&](const char* c) {
             CIAL::CFFAMCOMPTA r(&db);
             r.SetFA_CodeFamille(c);
             r.SetFCP_Type(1);
             r.SetFCP_Champ(2);
             r.SetCPT_Taxe1("T1");
             r.Write();
         },
         2479, "F5"},
        {"F6",
         [&](const char* c) {
             CIAL::CFFAMMODELE r(&db);
             r.SetFA_CodeFamille(c);
             r.SetMO_No(1);
             r.SetFM_Domaine(2);
             r.Write();
         },
         2479, "F6"},
        {"F7",
         [&](const char* c) {
             CIAL::CFARTICLE r(&db);
             r.SetAR_Ref("ART7");
             r.SetFA_CodeFamille(c);
             r.Write();
         },
         2480, "ART7"},
        {"F8",
         [&](const char* c) {
             CIAL::CFTARIFSELECT r(&db);
             r.SetTF_No(listNo);
             r.SetTS_Interes(0);
             r.SetTS_Ref(c);
             r.Write();
         },
         2481, "Tarif hiver"},
    };
    for (const CASE& c : cases) {
        AddFamily(c.code, 0);
        c.seed(c.code);
        RAISED raised = DeleteFamily(c.code, 0);
        EXPECT_EQ(raised.code, c.message) << c.code;
        EXPECT_NE(raised.text.find(c.code), std::string::npos) << raised.text;
        EXPECT_NE(raised.text.find(c.inText), std::string::npos) << raised.text;
        EXPECT_EQ(raised.field, 0) << c.code;
    }
    EXPECT_EQ(Count(CFFAMILLEAPPL::FILE_NUMBER), 8u);

    // Records of families whose codes only begin with this one, and a
    // price-list scope of another kind, do not keep it.
    AddFamily("F", 0);
    CIAL::CFTARIFSELECT item(&db);
    item.SetTF_No(listNo);
    item.SetTS_Interes(1);
    item.SetTS_Ref("F");
    item.Write();
    EXPECT_EQ(DeleteFamily("F", 0).code, 0);
    EXPECT_EQ(Count(CFFAMILLEAPPL::FILE_NUMBER), 8u);
}

TEST_F(Families, ACentralisingFamilyStaysWhileADetailFamilyNamesIt)
{
    AddFamily("CENT", 2);
    AddFamily("GRP", 1, "CENT");
    EXPECT_EQ(DeleteFamily("CENT", 2).code, 0);
    AddFamily("CENT", 2);
    AddFamily("DET", 0, "CENT");
    RAISED raised = DeleteFamily("CENT", 2);
    EXPECT_EQ(raised.code, 2482);
    EXPECT_NE(raised.text.find("CENT"), std::string::npos) << raised.text;
    EXPECT_NE(raised.text.find("DET"), std::string::npos) << raised.text;
    EXPECT_EQ(Count(CFFAMILLEAPPL::FILE_NUMBER), 3u);
    // A grouping family of kind 1 is deleted without a search.
    CIAL::CFARTICLE item(&db);
    item.SetAR_Ref("ART1");
    item.SetFA_CodeFamille("GRP");
    item.Write();
    EXPECT_EQ(DeleteFamily("GRP", 1).code, 0);
}

TEST_F(Families, SettersRefuseWithTheTableTextAndKeepTheValue)
{
    using F = CFFAMILLEAPPL;
    struct CASE {
        const char* what;
        std::function<void(F&)> set;
        unsigned short field;
    };
    const CASE cases[] = {
        {"lower case code", [](F& f) { f.SetFA_CodeFamille("fam"); }, F::Id::FA_CodeFamille},
        {"long code", [](F& f) { f.SetFA_CodeFamille("ABCDEFGHIJK"); }, F::Id::FA_CodeFamille},
        {"empty code", [](F& f) { f.SetFA_CodeFamille(""); }, F::Id::FA_CodeFamille},
        {"type 3", [](F& f) { f.SetFA_Type(3); }, F::Id::FA_Type},
        {"no title", [](F& f) { f.SetFA_Intitule(""); }, F::Id::FA_Intitule},
        {"unit 0", [](F& f) { f.SetFA_UniteVen(0); }, F::Id::FA_UniteVen},
        {"category 11", [](F& f) { f.SetFA_CatProduit(11); }, F::Id::FA_CatProduit},
        {"warranty -1", [](F& f) { f.SetFA_Garantie(-1); }, F::Id::FA_Garantie},
        {"central a-b", [](F& f) { f.SetFA_Central("A-B"); }, F::Id::FA_Central},
        {"delay 1000", [](F& f) { f.SetFA_Delai(1000); }, F::Id::FA_Delai},
        {"weight unit 5", [](F& f) { f.SetFA_UnitePoids(5); }, F::Id::FA_UnitePoids},
        {"flag 2", [](F& f) { f.SetFA_FactForfait(2); }, F::Id::FA_FactForfait},
    };
    F f(&db);
    f.SetFA_CodeFamille("FAM1");
    f.SetFA_UniteVen(30);
    for (const CASE& c : cases) {
        RAISED raised = RaisedBy([&] { c.set(f); });
        EXPECT_TRUE(RefusedOn(raised, c.field)) << c.what;
        EXPECT_FALSE(raised.text.empty()) << c.what;
    }
    EXPECT_STREQ(f.GetFA_CodeFamille(), "FAM1");
    EXPECT_EQ(f.GetFA_UniteVen(), 30);
    f.SetFA_Garantie(9999);
    f.SetFA_Central("");
    EXPECT_EQ(f.GetFA_Garantie(), 9999);
}

} // namespace

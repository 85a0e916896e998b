// An item's accounting codes, glossary texts, linked files, document models
// and last prices: the item and what each names must exist, accounting
// codes only while an accounting base is linked; deletes are never refused.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "cial/f_article_indexes.h"
#include "cial/f_artprix_indexes.h"
#include "cial/f_glossaire.h"
#include "cial/f_modele.h"
#include "cial/p_parametrecial.h"
#include "cialrules/f_artcomptaappl.h"
#include "cialrules/f_artglossappl.h"
#include "cialrules/f_articlemediaappl.h"
#include "cialrules/f_artmodeleappl.h"
#include "cialrules/f_artprixappl.h"
#include "cpta/f_comptea.h"
#include "cpta/f_compteg.h"
#include "cpta/f_taxe.h"
#include "itemsub_test_util.h"

using namespace rulestest;

namespace {

class ItemLinks : public ITEMSUBBASE {
protected:
    long AddGlossary(short domain, short docLine)
    {
        CIAL::CFGLOSSAIRE g(&db);
        g.SetGL_Domaine(domain);
        g.SetGL_DocLigne(docLine);
        g.SetGL_Intitule(("TEXTE" + std::to_string(domain) + std::to_string(docLine)).c_str());
        g.Write();
        return g.GetGL_No();
    }
    long AddModel(const char* name)
    {
        CIAL::CFMODELE m(&db);
        m.SetMO_Intitule(name);
        m.Write();
        return m.GetMO_No();
    }
    RAISED WriteCompta(const char* item, const char* g, const char* a, const char* t1, const char* t2 = "",
                       const char* t3 = "")
    {
        CFARTCOMPTAAPPL c(&db);
        c.SetAR_Ref(item);
        c.SetCPT_CompteG(g);
        c.SetCPT_CompteA(a);
        c.SetCPT_Taxe1(t1);
        c.SetCPT_Taxe2(t2);
        c.SetCPT_Taxe3(t3);
        return RaisedBy([&] { c.Write(); });
    }
};

// With an accounting base linked that holds general account 7010000 (type
// 0), 7000000 (a total, type 1), section VENTE of the items' plan and tax
// codes C1 and C2.
class ItemLinksLinked : public WITHCPTA<ItemLinks> {
protected:
    void SetUp() override
    {
        ItemLinks::SetUp();
        CreateCpta();
        for (auto [num, type] : {std::pair<const char*, short>{"7010000", 0}, {"7000000", 1}}) {
            CPTA::CFCOMPTEG g(&cpta);
            g.SetCG_Num(num);
            g.SetCG_Type(type);
            g.Write();
        }
        CPTA::CFCOMPTEA section(&cpta);
        section.SetN_Analytique(Vrac<CIAL::CPPARAMETRECIAL>().GetP_ChpAnal());
        section.SetCA_Num("VENTE");
        section.Write();
        for (const char* code : {"C1", "C2"}) {
            CPTA::CFTAXE t(&cpta);
            t.SetTA_Code(code);
            t.Write();
        }
        db.AttachCptaBase(&cpta);
    }
};

TEST_F(ItemLinks, AccountingCodesNeedOneCodeAndTheItemButNoAccountWithoutAnAccountingBase)
{
    RAISED none = WriteCompta("ART1", "", "", "");
    EXPECT_EQ(none.code, GXCore::VXERR_COHER);
    EXPECT_EQ(none.field, 0);
    EXPECT_TRUE(
        Shows(WriteCompta("ART1", "7010000", "", ""), RuleRefusal(2853, "L'article ART1 n'existe pas !")));
    EXPECT_EQ(Count(CFARTCOMPTAAPPL::FILE_NUMBER), 0u);
    AddItem("ART1");
    EXPECT_EQ(WriteCompta("ART1", "9990000", "NULLE", "ZZ", "YY", "XX").code, 0);
    EXPECT_EQ(Count(CFARTCOMPTAAPPL::FILE_NUMBER), 1u);
}

TEST_F(ItemLinksLinked, AccountingCodesNameADetailAccountASectionOfTheItemsPlanAndTaxesInOrder)
{
    AddItem("ART1");
    struct CASE {
        const char *g, *a, *t1, *t2, *t3;
        REFUSAL expected;
    };
    const CASE cases[] = {
        {"7020000", "", "", "", "", RuleRefusal(2814, "Le compte général 7020000 n'existe pas !")},
        {"7000000", "", "", "", "", RuleRefusal(2814, "Le compte général 7000000 n'existe pas !")},
        {"", "ACHAT", "", "", "", RuleRefusal(2815, "La section analytique ACHAT n'existe pas !")},
        {"", "", "C1", "C9", "C8", RuleRefusal(2816, "Le code taxe C9 n'existe pas !")},
        {"", "", "", "", "C7", RuleRefusal(2816, "Le code taxe C7 n'existe pas !")},
    };
    for (const CASE& c : cases)
        EXPECT_TRUE(Shows(WriteCompta("ART1", c.g, c.a, c.t1, c.t2, c.t3), c.expected)) << c.g << c.a << c.t2;
    EXPECT_EQ(Count(CFARTCOMPTAAPPL::FILE_NUMBER), 0u);
    EXPECT_EQ(WriteCompta("ART1", "7010000", "VENTE", "C1", "", "C2").code, 0);
}

TEST_F(ItemLinks, AnItemIsLinkedOnlyToItemTextsOfDomainZero)
{
    AddItem("ART1");
    const long item = AddGlossary(0, 0);
    const long otherDomain = AddGlossary(1, 0);
    const long lineText = AddGlossary(0, 1);
    const REFUSAL refused = RuleRefusal(2818, "Ce texte complémentaire n'existe pas !");
    for (long glNo : {otherDomain, lineText, item + 100}) {
        CFARTGLOSSAPPL link(&db);
        link.SetAR_Ref("ART1");
        link.SetGL_No(glNo);
        EXPECT_TRUE(Shows(RaisedBy([&] { link.Write(); }), refused)) << glNo;
    }
    EXPECT_EQ(Count(CFARTGLOSSAPPL::FILE_NUMBER), 0u);
    CFARTGLOSSAPPL link(&db);
    link.SetAR_Ref("ART1");
    link.SetGL_No(item);
    link.Write();
    EXPECT_EQ(Count(CFARTGLOSSAPPL::FILE_NUMBER), 1u);
}

TEST_F(ItemLinks, ADocumentModelAndAMediaNeedTheirItemAndTheModel)
{
    CFARTICLEMEDIAAPPL media(&db);
    media.SetAR_Ref("ART1");
    EXPECT_TRUE(Shows(RaisedBy([&] { media.Write(); }), RuleRefusal(2853, "L'article ART1 n'existe pas !")));
    AddItem("ART1");
    media.Write();

    const long model = AddModel("Facture");
    CFARTMODELEAPPL m(&db);
    m.SetAR_Ref("ART1");
    m.SetMO_No(model + 1);
    EXPECT_TRUE(
        Shows(RaisedBy([&] { m.Write(); }), RuleRefusal(2462, "Ce modèle de document n'existe pas !")));
    EXPECT_EQ(Count(CFARTMODELEAPPL::FILE_NUMBER), 0u);
    m.SetMO_No(model);
    m.Write();
    EXPECT_EQ(Count(CFARTMODELEAPPL::FILE_NUMBER), 1u);
}

TEST_F(ItemLinks, ALastPriceFitsTheItemsRangesOnWriteAndOnUpdate)
{
    AddItem("DEUX", 1, 2);
    AddItem("AUTRE", 1);
    const long s = AddRangeElement("DEUX", 0, "S");
    const long red = AddRangeElement("DEUX", 1, "ROUGE");
    const long other = AddRangeElement("AUTRE", 0, "S");
    const REFUSAL refused =
        RuleRefusal(2447, "Les énumérés de gamme ne correspondent pas à l'article DEUX !");
    struct CASE {
        long ag1, ag2;
    };
    for (const CASE& c : {CASE{s, 0}, CASE{other, red}, CASE{s, s}, CASE{red, red}}) {
        CFARTPRIXAPPL p(&db);
        p.SetAR_Ref("DEUX");
        p.SetAG_No1(c.ag1);
        p.SetAG_No2(c.ag2);
        EXPECT_TRUE(Shows(RaisedBy([&] { p.Write(); }), refused)) << c.ag1 << " " << c.ag2;
    }
    EXPECT_EQ(Count(CFARTPRIXAPPL::FILE_NUMBER), 0u);
    CFARTPRIXAPPL p(&db);
    p.SetAR_Ref("DEUX");
    p.SetAG_No1(s);
    p.SetAG_No2(red);
    p.SetAR_PUNet(12);
    p.Write();
    p.SetAG_No2(0);
    p.SetAR_PUNet(15);
    EXPECT_TRUE(Shows(RaisedBy([&] { p.Update(); }), refused));
    CIAL::CFARTPRIX stored(&db);
    stored.First(db.GetIndex(CIAL::CIAP_PRIX::INDEX_NUMBER));
    EXPECT_EQ(stored.GetAG_No2(), red);
    EXPECT_EQ(stored.GetAR_PUNet(), 12);
}

TEST_F(ItemLinks, DeletesSucceedEvenWhenTheItemIsGone)
{
    AddItem("ART1");
    const long text = AddGlossary(0, 0);
    const long model = AddModel("Devis");
    const long s = AddRangeElement("ART1", 0, "S");
    CFARTCOMPTAAPPL compta(&db);
    compta.SetAR_Ref("ART1");
    compta.SetCPT_Taxe1("C1");
    compta.Write();
    CFARTGLOSSAPPL gloss(&db);
    gloss.SetAR_Ref("ART1");
    gloss.SetGL_No(text);
    gloss.Write();
    CFARTICLEMEDIAAPPL media(&db);
    media.SetAR_Ref("ART1");
    media.Write();
    CFARTMODELEAPPL modele(&db);
    modele.SetAR_Ref("ART1");
    modele.SetMO_No(model);
    modele.Write();
    CFARTPRIXAPPL prix(&db);
    prix.SetAR_Ref("ART1");
    prix.SetAG_No1(s);
    prix.Write();

    CIAL::CFARTICLE item(&db);
    item.First(db.GetIndex(CIAL::CIAR_REF::INDEX_NUMBER));
    item.Delete();
    for (VodexObjet::CVXRECORD* r :
         std::initializer_list<VodexObjet::CVXRECORD*>{&compta, &gloss, &media, &modele, &prix}) {
        const short file = r->GetFileNum();
        EXPECT_EQ(RaisedBy([&] { r->Delete(); }).code, 0) << file;
        EXPECT_EQ(Count(file), 0u) << file;
    }
}

TEST_F(ItemLinks, SettersRefuseOnTheirFieldAndKeepTheValue)
{
    struct CASE {
        const char* what;
        std::function<void()> set;
        unsigned short field;
    };
    CFARTCOMPTAAPPL c(&db);
    CFARTGLOSSAPPL g(&db);
    CFARTICLEMEDIAAPPL me(&db);
    CFARTMODELEAPPL mo(&db);
    CFARTPRIXAPPL p(&db);
    using C = CFARTCOMPTAAPPL;
    const CASE cases[] = {
        {"empty item", [&] { c.SetAR_Ref(""); }, C::Id::AR_Ref},
        {"lower-case item", [&] { c.SetAR_Ref("art"); }, C::Id::AR_Ref},
        {"19 characters", [&] { c.SetAR_Ref("ABCDEFGHIJKLMNOPQRS"); }, C::Id::AR_Ref},
        {"type 3", [&] { c.SetACP_Type(3); }, C::Id::ACP_Type},
        {"category 0", [&] { c.SetACP_Champ(0); }, C::Id::ACP_Champ},
        {"category 11", [&] { c.SetACP_Champ(11); }, C::Id::ACP_Champ},
        {"account form", [&] { c.SetCPT_CompteG("41A"); }, C::Id::CPT_CompteG},
        {"section", [&] { c.SetCPT_CompteA("ventes"); }, C::Id::CPT_CompteA},
        {"tax 1", [&] { c.SetCPT_Taxe1("c-1"); }, C::Id::CPT_Taxe1},
        {"tax 2", [&] { c.SetCPT_Taxe2("é"); }, C::Id::CPT_Taxe2},
        {"tax 3", [&] { c.SetCPT_Taxe3("a"); }, C::Id::CPT_Taxe3},
        {"invoice kind", [&] { c.SetACP_TypeFacture(-1); }, C::Id::ACP_TypeFacture},
        {"glossary item", [&] { g.SetAR_Ref(""); }, CFARTGLOSSAPPL::Id::AR_Ref},
        {"media item", [&] { me.SetAR_Ref("A B"); }, CFARTICLEMEDIAAPPL::Id::AR_Ref},
        {"model item", [&] { mo.SetAR_Ref("A*"); }, CFARTMODELEAPPL::Id::AR_Ref},
        {"model domain", [&] { mo.SetAM_Domaine(6); }, CFARTMODELEAPPL::Id::AM_Domaine},
        {"price item", [&] { p.SetAR_Ref(""); }, CFARTPRIXAPPL::Id::AR_Ref},
    };
    for (const CASE& k : cases) EXPECT_TRUE(Shows(RaisedBy(k.set), FieldRefusal(k.field))) << k.what;
    EXPECT_STREQ(c.GetAR_Ref(), "");
    EXPECT_EQ(c.GetACP_Champ(), 0);
    c.SetACP_Champ(10);
    c.SetCPT_CompteG("411AB");
    c.SetAR_Ref("A-1/B.2_%$+");
    EXPECT_TRUE(Shows(RaisedBy([&] { c.SetACP_Champ(0); }), FieldRefusal(C::Id::ACP_Champ)));
    EXPECT_EQ(c.GetACP_Champ(), 10);
    mo.SetAM_Domaine(5);
    EXPECT_EQ(mo.GetAM_Domaine(), 5);
}

} // namespace

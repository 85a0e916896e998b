// Prices by range combination, quantity and packaging: the holder has
// conditions on the item already, combinations and packagings are the
// item's, supplier references and bar codes are unique, keys never change.
#include <functional>

#include <gtest/gtest.h>

#include "cial/f_artclient.h"
#include "cial/f_artfourniss.h"
#include "cial/f_article_indexes.h"
#include "cial/f_condition.h"
#include "cial/f_tarifcond_indexes.h"
#include "cial/f_tarifgam_indexes.h"
#include "cial/f_tarifqte_indexes.h"
#include "cialrules/f_tarifcondappl.h"
#include "cialrules/f_tarifgamappl.h"
#include "cialrules/f_tarifqteappl.h"
#include "itemsub_test_util.h"

using namespace rulestest;

namespace {

// Item DEUX with two ranges (S, M; ROUGE), conditions for category 3, for
// customer CLI (not by quantity) and supplier FOU (by quantity); item UNE
// without ranges, and a packaging of each.
class ItemPrices : public ITEMSUBBASE {
protected:
    long s = 0, m = 0, red = 0, deuxPack = 0, unePack = 0;
    void SetUp() override
    {
        ITEMSUBBASE::SetUp();
        AddItem("DEUX", 1, 2);
        AddItem("UNE");
        s = AddRangeElement("DEUX", 0, "S");
        m = AddRangeElement("DEUX", 0, "M");
        red = AddRangeElement("DEUX", 1, "ROUGE");
        for (const char* item : {"DEUX", "UNE"}) {
            AddCustomer(item, 3, "", 0);
            AddCustomer(item, 0, "CLI", 0);
            AddSupplier(item, "FOU", 1);
        }
        deuxPack = AddPackaging("DEUX");
        unePack = AddPackaging("UNE");
    }
    void AddCustomer(const char* item, short category, const char* account, short egChamp)
    {
        CIAL::CFARTCLIENT c(&db);
        c.SetAR_Ref(item);
        c.SetAC_Categorie(category);
        c.SetCT_Num(account);
        c.SetEG_Champ(egChamp);
        c.Write();
    }
    void AddSupplier(const char* item, const char* account, short egChamp)
    {
        CIAL::CFARTFOURNISS f(&db);
        f.SetAR_Ref(item);
        f.SetCT_Num(account);
        f.SetEG_Champ(egChamp);
        f.Write();
    }
    long AddPackaging(const char* item)
    {
        CIAL::CFCONDITION c(&db);
        c.SetAR_Ref(item);
        c.SetEC_Enumere("Carton");
        c.Write();
        return c.GetCO_No();
    }
    RAISED WriteRangePrice(const char* holder, long ag1, long ag2, const char* ref = "", const char* bar = "")
    {
        CFTARIFGAMAPPL t(&db);
        t.SetAR_Ref("DEUX");
        t.SetTG_RefCF(holder);
        t.SetAG_No1(ag1);
        t.SetAG_No2(ag2);
        t.SetTG_Ref(ref);
        t.SetTG_CodeBarre(bar);
        return RaisedBy([&] { t.Write(); });
    }
};

TEST_F(ItemPrices, ARangePriceNeedsAHolderWithConditionsAndAFittingCombination)
{
    const REFUSAL holder = FieldRefusal(CFTARIFGAMAPPL::Id::TG_RefCF);
    const REFUSAL ranges = RuleRefusal(2447, "Les énumérés de gamme ne correspondent pas à l'article DEUX !");
    struct CASE {
        const char* holder;
        long ag1, ag2;
        REFUSAL expected;
    };
    const CASE cases[] = {
        {"a4", s, red, holder},                          // a category without conditions
        {"CL", s, red, holder},                          // an account that only begins like one
        {"AUTRE", s, red, holder}, {"a3", s, 0, ranges}, // the item has a second range
        {"a3", red, red, ranges},                        // a second-range element as the first
    };
    for (const CASE& c : cases)
        EXPECT_TRUE(Shows(WriteRangePrice(c.holder, c.ag1, c.ag2), c.expected)) << c.holder;
    EXPECT_EQ(Count(CFTARIFGAMAPPL::FILE_NUMBER), 0u);
    EXPECT_EQ(WriteRangePrice("a3", s, red).code, 0);
    EXPECT_EQ(WriteRangePrice("a03", m, red).code, 0) << "a03 is category 3";
    EXPECT_EQ(WriteRangePrice("CLI", s, red).code, 0);
    EXPECT_EQ(WriteRangePrice("FOU", s, red).code, 0);
    EXPECT_EQ(Count(CFTARIFGAMAPPL::FILE_NUMBER), 4u);
}

TEST_F(ItemPrices, ReferencesAndBarCodesOfRangePrices)
{
    ASSERT_EQ(WriteRangePrice("FOU", s, red, "F-S-R", "300001").code, 0);
    struct CASE {
        const char* holder;
        long ag1;
        const char *ref, *bar;
        REFUSAL expected;
    };
    const CASE cases[] = {
        {"a3", m, "REF", "", FieldRefusal(CFTARIFGAMAPPL::Id::TG_Ref)},           // a category has none
        {"a3", m, "", "300002", FieldRefusal(CFTARIFGAMAPPL::Id::TG_CodeBarre)},  // in ValidFields
        {"CLI", m, "", "300002", FieldRefusal(CFTARIFGAMAPPL::Id::TG_CodeBarre)}, // a customer's
        {"FOU", m, "F-S-R", "", FieldRefusal(CFTARIFGAMAPPL::Id::TG_Ref)},
        {"FOU", m, "", "300001",
         RuleRefusal(2807, "Le code barre 300001 est déjà utilisé par le tarif de l'article DEUX !")},
    };
    for (const CASE& c : cases)
        EXPECT_TRUE(Shows(WriteRangePrice(c.holder, c.ag1, red, c.ref, c.bar), c.expected))
            << c.holder << c.ref;
    EXPECT_EQ(Count(CFTARIFGAMAPPL::FILE_NUMBER), 1u);
    EXPECT_EQ(WriteRangePrice("FOU", m, red, "F-M-R", "300002").code, 0);
    EXPECT_EQ(WriteRangePrice("CLI", m, red, "C-M-R", "").code, 0);
}

TEST_F(ItemPrices, TheKeyOfAPriceNeverChanges)
{
    ASSERT_EQ(WriteRangePrice("FOU", s, red, "F-S-R").code, 0);
    CFTARIFGAMAPPL gam(&db);
    ReadStored<CFTARIFGAMAPPL, CIAL::CITG_CLFO>(gam, "DEUX", "FOU", s, red);
    gam.SetTG_Prix(10);
    EXPECT_EQ(RaisedBy([&] { gam.Update(); }).code, 0) << "its own reference is no duplicate";
    gam.SetTG_RefCF("CLI");
    EXPECT_TRUE(Shows(RaisedBy([&] { gam.Update(); }), FieldRefusal(CFTARIFGAMAPPL::Id::TG_RefCF)));
    gam.SetTG_RefCF("FOU");
    gam.SetAR_Ref("UNE");
    EXPECT_TRUE(Shows(RaisedBy([&] { gam.Update(); }), FieldRefusal(CFTARIFGAMAPPL::Id::AR_Ref)));
    gam.SetAR_Ref("DEUX");
    gam.SetAG_No2(0);
    EXPECT_TRUE(Shows(RaisedBy([&] { gam.Update(); }),
                      RuleRefusal(2447, "Les énumérés de gamme ne correspondent pas à l'article DEUX !")));

    CFTARIFQTEAPPL qte(&db);
    qte.SetAR_Ref("DEUX");
    qte.SetTQ_RefCF("FOU");
    qte.SetTQ_BorneSup(10);
    qte.Write();
    qte.SetTQ_RefCF("a3");
    EXPECT_TRUE(Shows(RaisedBy([&] { qte.Update(); }), FieldRefusal(CFTARIFQTEAPPL::Id::TQ_RefCF)));

    CFTARIFCONDAPPL cond(&db);
    cond.SetAR_Ref("DEUX");
    cond.SetTC_RefCF("CLI");
    cond.SetCO_No(deuxPack);
    cond.Write();
    cond.SetCO_No(unePack);
    EXPECT_TRUE(Shows(RaisedBy([&] { cond.Update(); }), FieldRefusal(CFTARIFCONDAPPL::Id::CO_No)));

    CIAL::CFTARIFGAM stored(&db);
    ReadStored<CIAL::CFTARIFGAM, CIAL::CITG_CLFO>(stored, "DEUX", "FOU", s, red);
    EXPECT_EQ(stored.GetTG_Prix(), 10);
    EXPECT_EQ(stored.GetAG_No2(), red);
}

TEST_F(ItemPrices, AQuantityPriceNeedsConditionsByQuantityFromAnyOfItsHolders)
{
    AddCustomer("DEUX", 0, "FOU", 0); // the supplier is a customer too, not by quantity
    const REFUSAL holder = FieldRefusal(CFTARIFQTEAPPL::Id::TQ_RefCF);
    struct CASE {
        const char* holder;
        bool accepted;
    };
    for (const CASE& c : {CASE{"CLI", false}, CASE{"a3", false}, CASE{"FOU", true}, CASE{"AUTRE", false}}) {
        CFTARIFQTEAPPL q(&db);
        q.SetAR_Ref("DEUX");
        q.SetTQ_RefCF(c.holder);
        q.SetTQ_BorneSup(5);
        RAISED r = RaisedBy([&] { q.Write(); });
        if (c.accepted)
            EXPECT_EQ(r.code, 0) << c.holder;
        else
            EXPECT_TRUE(Shows(r, holder)) << c.holder;
    }
    EXPECT_EQ(Count(CFTARIFQTEAPPL::FILE_NUMBER), 1u);
}

TEST_F(ItemPrices, APackagingPriceIsForACustomerOrCategoryAndAPackagingOfTheItem)
{
    struct CASE {
        const char* holder;
        long coNo;
        REFUSAL expected;
    };
    const CASE cases[] = {
        {"FOU", deuxPack, FieldRefusal(CFTARIFCONDAPPL::Id::TC_RefCF)},
        {"a5", deuxPack, FieldRefusal(CFTARIFCONDAPPL::Id::TC_RefCF)},
        {"CLI", unePack, FieldRefusal(CFTARIFCONDAPPL::Id::CO_No)},
        {"CLI", unePack + 10, FieldRefusal(CFTARIFCONDAPPL::Id::CO_No)},
    };
    for (const CASE& c : cases) {
        CFTARIFCONDAPPL t(&db);
        t.SetAR_Ref("DEUX");
        t.SetTC_RefCF(c.holder);
        t.SetCO_No(c.coNo);
        EXPECT_TRUE(Shows(RaisedBy([&] { t.Write(); }), c.expected)) << c.holder << " " << c.coNo;
    }
    EXPECT_EQ(Count(CFTARIFCONDAPPL::FILE_NUMBER), 0u);
    for (const char* holder : {"CLI", "a3"}) {
        CFTARIFCONDAPPL t(&db);
        t.SetAR_Ref("DEUX");
        t.SetTC_RefCF(holder);
        t.SetCO_No(deuxPack);
        t.Write();
    }
    EXPECT_EQ(Count(CFTARIFCONDAPPL::FILE_NUMBER), 2u);
}

TEST_F(ItemPrices, SettersRefuseOnTheirFieldAndKeepTheValue)
{
    CFTARIFGAMAPPL g(&db);
    CFTARIFQTEAPPL q(&db);
    CFTARIFCONDAPPL c(&db);
    struct CASE {
        const char* what;
        std::function<void()> set;
        short code;
        unsigned short field;
    };
    const CASE cases[] = {
        {"range item", [&] { g.SetAR_Ref(""); }, GXCore::VXERR_COHER, CFTARIFGAMAPPL::Id::AR_Ref},
        {"range ref", [&] { g.SetTG_Ref("ref"); }, GXCore::VXERR_COHER, CFTARIFGAMAPPL::Id::TG_Ref},
        {"bar code", [&] { g.SetTG_CodeBarre("1234567890123456789"); }, GXCore::VXERR_COHER,
         CFTARIFGAMAPPL::Id::TG_CodeBarre},
        {"quantity item", [&] { q.SetAR_Ref("A B"); }, GXCore::VXERR_COHER, CFTARIFQTEAPPL::Id::AR_Ref},
        {"discount kind 3", [&] { q.SetREM_Type(1, 3); }, GXCore::VXERR_COHER, CFTARIFQTEAPPL::Id::REM_Type},
        {"discount 4", [&] { q.SetREM_Type(3, 1); }, GXCore::VXERR_COHERINDEX, CFTARIFQTEAPPL::Id::REM_Type},
        {"packaging item", [&] { c.SetAR_Ref(""); }, GXCore::VXERR_COHER, CFTARIFCONDAPPL::Id::AR_Ref},
    };
    q.SetREM_Type(1, 2);
    for (const CASE& k : cases) {
        RAISED r = RaisedBy(k.set);
        EXPECT_EQ(r.code, k.code) << k.what;
        EXPECT_EQ(r.field, k.field) << k.what;
    }
    EXPECT_EQ(q.GetREM_Type(1), 2);
}

TEST_F(ItemPrices, DeletesAreNeverRefused)
{
    ASSERT_EQ(WriteRangePrice("a3", s, red).code, 0);
    CIAL::CFARTICLE deux(&db);
    dynamic_cast<CIAL::CIAR_REF&>(db.GetIndex(CIAL::CIAR_REF::INDEX_NUMBER)).ReadEqual(deux, "DEUX");
    deux.Delete();
    CFTARIFGAMAPPL gam(&db);
    ReadStored<CFTARIFGAMAPPL, CIAL::CITG_CLFO>(gam, "DEUX", "a3", s, red);
    gam.SetTG_RefCF("ZZZ"); // the stored key is deleted
    gam.Delete();
    EXPECT_EQ(Count(CFTARIFGAMAPPL::FILE_NUMBER), 0u);
}

} // namespace

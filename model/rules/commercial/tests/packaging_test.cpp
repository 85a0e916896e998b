// Packagings and bills of materials: unique packaging references, lines
// only for items with a bill, fitting range elements and output depots.
#include <functional>

#include <gtest/gtest.h>

#include "cial/f_artenumref.h"
#include "cial/f_article_indexes.h"
#include "cial/f_condition_indexes.h"
#include "cial/f_depot_indexes.h"
#include "cial/f_nomenclat_indexes.h"
#include "cialrules/f_conditionappl.h"
#include "cialrules/f_nomenclatappl.h"
#include "itemsub_test_util.h"

using namespace rulestest;

namespace {

class Packaging : public ITEMSUBBASE {
protected:
    RAISED WritePackaging(const char* item, const char* ref, const char* text = "Carton")
    {
        CFCONDITIONAPPL c(&db);
        c.SetAR_Ref(item);
        c.SetEC_Enumere(text);
        c.SetCO_Ref(ref);
        return RaisedBy([&] { c.Write(); });
    }
    void AddCombinationRef(const char* item, const char* ref)
    {
        CIAL::CFARTENUMREF e(&db);
        e.SetAR_Ref(item);
        e.SetAE_Ref(ref);
        e.Write();
    }
};

TEST_F(Packaging, APackagingReferenceIsUsedByNoOtherPackagingNorAnyCombination)
{
    EXPECT_TRUE(Shows(WritePackaging("ART1", ""), RuleRefusal(2853, "L'article ART1 n'existe pas !")));
    AddItem("ART1");
    AddItem("ART2");
    ASSERT_EQ(WritePackaging("ART1", "CART12", "Carton").code, 0);
    AddCombinationRef("ART2", "ART2-S");
    struct CASE {
        const char* ref;
        REFUSAL expected;
    };
    const CASE cases[] = {
        {"CART12", RuleRefusal(2438, "La référence CART12 est déjà utilisée par l'article ART1 !")},
        {"ART2-S", RuleRefusal(2438, "La référence ART2-S est déjà utilisée par l'article ART2 !")},
    };
    for (const CASE& c : cases)
        EXPECT_TRUE(Shows(WritePackaging("ART1", c.ref, "Palette"), c.expected)) << c.ref;
    EXPECT_EQ(Count(CFCONDITIONAPPL::FILE_NUMBER), 1u);
    // A reference that only begins like a used one, and no reference at all.
    EXPECT_EQ(WritePackaging("ART1", "CART1", "Palette").code, 0);
    EXPECT_EQ(WritePackaging("ART1", "", "Sac").code, 0);
    EXPECT_EQ(WritePackaging("ART1", "", "Boite").code, 0);
}

TEST_F(Packaging, AnUpdateTestsTheReferenceOnlyWhenItChanged)
{
    AddItem("ART1");
    ASSERT_EQ(WritePackaging("ART1", "CART12", "Carton").code, 0);
    ASSERT_EQ(WritePackaging("ART1", "PAL", "Palette").code, 0);
    CFCONDITIONAPPL c(&db);
    ReadStored<CFCONDITIONAPPL, CIAL::CICO_REF>(c, "PAL");
    c.SetEC_Quantite(12);
    EXPECT_EQ(RaisedBy([&] { c.Update(); }).code, 0);
    c.SetCO_Ref("CART12");
    EXPECT_TRUE(Shows(RaisedBy([&] { c.Update(); }),
                      RuleRefusal(2438, "La référence CART12 est déjà utilisée par l'article ART1 !")));
    CIAL::CFCONDITION stored(&db);
    ReadStored<CIAL::CFCONDITION, CIAL::CICO_REF>(stored, "PAL");
    EXPECT_EQ(stored.GetEC_Quantite(), 12);
}

class Nomenclature : public ITEMSUBBASE {
protected:
    long depot = 0;
    void SetUp() override
    {
        ITEMSUBBASE::SetUp();
        depot = AddDepot("Atelier");
        AddItem("COMPO");
    }
    RAISED WriteLine(const char* item, long ag1, long ag2, long deNo)
    {
        CFNOMENCLATAPPL n(&db);
        n.SetAR_Ref(item);
        n.SetNO_RefDet("COMPO");
        n.SetNO_Qte(2);
        n.SetAG_No1(ag1);
        n.SetAG_No2(ag2);
        n.SetDE_No(deNo);
        return RaisedBy([&] { n.Write(); });
    }
};

TEST_F(Nomenclature, ALineFitsTheComposedItem)
{
    AddItem("SANS");         // no bill of materials
    AddItem("KIT", 0, 0, 2); // a bill of kind 2: no output depot
    AddItem("FAB", 1, 0, 1); // kind 1 with a first range
    const long s = AddRangeElement("FAB", 0, "S");
    const long kitElement = AddRangeElement("KIT", 0, "S");
    const REFUSAL fab = RuleRefusal(2447, "Les énumérés de gamme ne correspondent pas à l'article FAB !");
    struct CASE {
        const char* item;
        long ag1, ag2, deNo;
        REFUSAL expected;
    };
    const CASE cases[] = {
        {"AUCUN", 0, 0, 0, RuleRefusal(2853, "L'article AUCUN n'existe pas !")},
        {"SANS", 0, 0, 0, FieldRefusal(CFNOMENCLATAPPL::Id::AR_Ref)},
        {"KIT", 0, 0, depot, FieldRefusal(CFNOMENCLATAPPL::Id::DE_No)},
        {"KIT", s, 0, 0, RuleRefusal(2447, "Les énumérés de gamme ne correspondent pas à l'article KIT !")},
        {"FAB", 0, 0, 0, fab},          // a first range and no element
        {"FAB", s, s, 0, fab},          // no second range
        {"FAB", kitElement, 0, 0, fab}, // another item's element
        {"FAB", s, 0, depot + 1, RuleRefusal(2852, "Ce dépôt n'existe pas !")},
    };
    for (const CASE& c : cases)
        EXPECT_TRUE(Shows(WriteLine(c.item, c.ag1, c.ag2, c.deNo), c.expected)) << c.item << " " << c.ag1;
    EXPECT_EQ(Count(CFNOMENCLATAPPL::FILE_NUMBER), 0u);
    EXPECT_EQ(WriteLine("FAB", s, 0, depot).code, 0);
    EXPECT_EQ(WriteLine("KIT", 0, 0, 0).code, 0);
    EXPECT_EQ(Count(CFNOMENCLATAPPL::FILE_NUMBER), 2u);
}

TEST_F(Nomenclature, AnUpdateChecksTheBillAndDepotKindAlwaysTheReferencesWhenChanged)
{
    AddItem("FAB", 1, 0, 1);
    const long s = AddRangeElement("FAB", 0, "S");
    const long m = AddRangeElement("FAB", 0, "M");
    const long other = AddDepot("Magasin");
    ASSERT_EQ(WriteLine("FAB", s, 0, depot).code, 0);
    CFNOMENCLATAPPL n(&db);
    ReadStored<CFNOMENCLATAPPL, CIAL::CINO_ORDRE>(n, "FAB", short(0));
    // The depot and element are gone since: unchanged, they are not tested.
    CIAL::CFDEPOT d(&db);
    ReadStored<CIAL::CFDEPOT, CIAL::CIDE_NO>(d, depot);
    d.Delete();
    n.SetNO_Qte(3);
    EXPECT_EQ(RaisedBy([&] { n.Update(); }).code, 0);
    n.SetAG_No1(m);
    n.SetDE_No(other);
    EXPECT_EQ(RaisedBy([&] { n.Update(); }).code, 0);
    n.SetDE_No(other + 5);
    EXPECT_TRUE(Shows(RaisedBy([&] { n.Update(); }), RuleRefusal(2852, "Ce dépôt n'existe pas !")));

    // The item's bill removed: every update is refused on the item.
    CIAL::CFARTICLE fab(&db);
    ReadStored<CIAL::CFARTICLE, CIAL::CIAR_REF>(fab, "FAB");
    fab.SetAR_Nomencl(0);
    fab.Update();
    n.SetDE_No(other);
    n.SetNO_Qte(4);
    EXPECT_TRUE(Shows(RaisedBy([&] { n.Update(); }), FieldRefusal(CFNOMENCLATAPPL::Id::AR_Ref)));
    CIAL::CFNOMENCLAT stored(&db);
    ReadStored<CIAL::CFNOMENCLAT, CIAL::CINO_ORDRE>(stored, "FAB", short(0));
    EXPECT_EQ(stored.GetNO_Qte(), 3);
    EXPECT_EQ(stored.GetDE_No(), other);
}

TEST_F(Nomenclature, DeletesAreNeverRefused)
{
    AddItem("FAB", 0, 0, 1);
    ASSERT_EQ(WriteLine("FAB", 0, 0, 0).code, 0);
    CIAL::CFARTICLE fab(&db);
    ReadStored<CIAL::CFARTICLE, CIAL::CIAR_REF>(fab, "FAB");
    fab.Delete();
    CFNOMENCLATAPPL n(&db);
    ReadStored<CFNOMENCLATAPPL, CIAL::CINO_ORDRE>(n, "FAB", short(0));
    n.Delete();
    EXPECT_EQ(Count(CFNOMENCLATAPPL::FILE_NUMBER), 0u);
}

TEST_F(Nomenclature, SettersRefuseOnTheirFieldAndKeepTheValue)
{
    CFNOMENCLATAPPL n(&db);
    CFCONDITIONAPPL c(&db);
    using N = CFNOMENCLATAPPL;
    struct CASE {
        const char* what;
        std::function<void()> set;
        short code;
        unsigned short field;
    };
    const CASE cases[] = {
        {"empty item", [&] { n.SetAR_Ref(""); }, GXCore::VXERR_COHER, N::Id::AR_Ref},
        {"empty component", [&] { n.SetNO_RefDet(""); }, GXCore::VXERR_COHER, N::Id::NO_RefDet},
        {"lower-case component", [&] { n.SetNO_RefDet("compo"); }, GXCore::VXERR_COHER, N::Id::NO_RefDet},
        {"quantity 0.000001", [&] { n.SetNO_Qte(0.000001); }, GXCore::VXERR_COHER, N::Id::NO_Qte},
        {"kind 2", [&] { n.SetNO_Type(2); }, GXCore::VXERR_COHER, N::Id::NO_Type},
        {"operation of 11", [&] { n.SetNO_Operation("12345678901"); }, GXCore::VXERR_COHERLENGTH,
         N::Id::NO_Operation},
        {"packaging item", [&] { c.SetAR_Ref(""); }, GXCore::VXERR_COHER, CFCONDITIONAPPL::Id::AR_Ref},
        {"packaging reference", [&] { c.SetCO_Ref("cart"); }, GXCore::VXERR_COHER,
         CFCONDITIONAPPL::Id::CO_Ref},
    };
    n.SetNO_Qte(2);
    n.SetNO_Operation("1234567890");
    for (const CASE& k : cases) {
        RAISED r = RaisedBy(k.set);
        EXPECT_EQ(r.code, k.code) << k.what;
        EXPECT_EQ(r.field, k.field) << k.what;
    }
    EXPECT_EQ(n.GetNO_Qte(), 2);
    EXPECT_STREQ(n.GetNO_Operation(), "1234567890");
    n.SetNO_Qte(-0.5);
    c.SetCO_Ref("");
}

} // namespace

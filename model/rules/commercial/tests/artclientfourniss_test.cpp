// Items' customer, category and supplier conditions: one link per pair,
// the quantity/amount range, one principal supplier, supplier references
// and bar codes per supplier, accounts checked while a base is linked, and
// the prices that keep a link.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "cial/f_artclient_indexes.h"
#include "cial/f_artfourniss_indexes.h"
#include "cial/f_tarifcond.h"
#include "cial/f_tarifgam.h"
#include "cial/f_tarifqte.h"
#include "cialrules/f_artclientappl.h"
#include "cialrules/f_artfournissappl.h"
#include "cialrules/p_gammeappl.h"
#include "cpta/f_comptet.h"
#include "itembase_test_util.h"

using namespace rulestest;

namespace {

using C = CFARTCLIENTAPPL;
using F = CFARTFOURNISSAPPL;

class ItemPartners : public ITEMBASE {
protected:
    void SetUp() override
    {
        ITEMBASE::SetUp();
        if (HasFatalFailure()) return;
        AddFamille("FAM");
        AddArticle("ART1");
        AddArticle("ART2");
        auto& gammes = Vrac<CPGAMMEAPPL>();
        gammes.SetG_Intitule(0, "Couleur");
        gammes.SetG_Type(0, 0);
        gammes.SetG_Intitule(1, "Montants");
        gammes.SetG_Type(1, 2);
        gammes.Write();
    }
    RAISED WriteClient(
        const char* ref, const char* ctNum, short categorie, const std::function<void(C&)>& set = [](C&) {})
    {
        C c(&db);
        c.SetAR_Ref(ref);
        c.SetCT_Num(ctNum);
        c.SetAC_Categorie(categorie);
        set(c);
        return RaisedBy([&] { c.Write(); });
    }
    RAISED WriteFourniss(
        const char* ref, const char* ctNum, const std::function<void(F&)>& set = [](F&) {})
    {
        F f(&db);
        f.SetAR_Ref(ref);
        f.SetCT_Num(ctNum);
        f.SetAF_Unite(1);
        set(f);
        return RaisedBy([&] { f.Write(); });
    }
    template <class LINK, class INDEX, class... KEY> void ReadLink(LINK& link, KEY... key)
    {
        dynamic_cast<INDEX&>(db.GetIndex(INDEX::INDEX_NUMBER)).ReadEqual(link, key...);
    }
};

TEST_F(ItemPartners, ACustomerLinkIsACustomerOrACategoryInOneCurrency)
{
    struct CASE {
        const char* what;
        const char* ctNum;
        short categorie;
        std::function<void(C&)> set;
        unsigned short field;
    };
    const CASE cases[] = {
        {"both", "CLIENT1", 3, [](C&) {}, C::Id::AC_Categorie},
        {"neither", "", 0, [](C&) {}, C::Id::AC_Categorie},
        {"currency price in base currency", "CLIENT1", 0, [](C& c) { c.SetAC_PrixDev(10); },
         C::Id::AC_PrixDev},
        {"base price in a currency", "CLIENT1", 0,
         [](C& c) {
             c.SetAC_Devise(2);
             c.SetAC_PrixVen(10);
         },
         C::Id::AC_PrixVen},
        {"rounding in a currency", "CLIENT1", 0,
         [](C& c) {
             c.SetAC_Devise(2);
             c.SetAC_Arrondi(1);
         },
         C::Id::AC_Arrondi},
    };
    for (const CASE& c : cases) {
        RAISED r = WriteClient("NOITEM", c.ctNum, c.categorie, c.set);
        EXPECT_TRUE(RefusedOn(r, c.field)) << c.what << ": " << r.code << " " << r.field;
    }
    EXPECT_EQ(Count(C::FILE_NUMBER), 0u);
}

TEST_F(ItemPartners, CustomerLinksAreUniqueAndTakeTheKindOfTheirRange)
{
    ASSERT_EQ(WriteClient("ART1", "CLIENT1", 0, [](C& c) { c.SetAC_RefClient("REF-CLI"); }).code, 0);
    ASSERT_EQ(WriteClient("ART1", "", 3).code, 0);
    struct CASE {
        const char* what;
        const char* ref;
        const char* ctNum;
        short categorie;
        std::function<void(C&)> set;
        short code;
        const char* text;
    };
    const CASE cases[] = {
        {"no item", "NOITEM", "CLIENT2", 0, [](C&) {}, 2853, "L'article NOITEM n'existe pas !"},
        {"same customer", "ART1", "CLIENT1", 0, [](C&) {}, 2813,
         "L'article a déjà des conditions pour le client CLIENT1, ou sa référence client est déjà utilisée "
         "!"},
        {"customer's reference taken", "ART2", "CLIENT1", 0, [](C& c) { c.SetAC_RefClient("REF-CLI"); }, 2813,
         "L'article a déjà des conditions pour le client CLIENT1, ou sa référence client est déjà utilisée "
         "!"},
        {"same category", "ART1", "", 3, [](C&) {}, 2812,
         "L'article a déjà des conditions pour la catégorie a03 !"},
        {"range of elements", "ART2", "CLIENT2", 0, [](C& c) { c.SetEG_Champ(1); }, GXCore::VXERR_COHER, ""},
    };
    for (const CASE& c : cases) {
        ExpectRule(WriteClient(c.ref, c.ctNum, c.categorie, c.set), c.code, c.text, c.what);
        EXPECT_EQ(Count(C::FILE_NUMBER), 2u) << c.what;
        ExpectLocksReleased(c.what);
    }
    ASSERT_EQ(WriteClient("ART2", "CLIENT2", 0, [](C& c) { c.SetEG_Champ(2); }).code, 0);
    C link(&db);
    ReadLink<C, CIAL::CIAC_CLI>(link, "ART2", "CLIENT2");
    EXPECT_EQ(link.GetAC_QteMont(), 2);
    // An update keeps its own customer reference.
    ReadLink<C, CIAL::CIAC_CLI>(link, "ART1", "CLIENT1");
    link.SetAC_Remise(5);
    link.Update();
}

TEST_F(ItemPartners, PricesKeepTheirCustomerOrCategoryLinkButSuppliersIgnorePackagingPrices)
{
    ASSERT_EQ(WriteClient("ART1", "CLIENT1", 0).code, 0);
    ASSERT_EQ(WriteClient("ART1", "", 3).code, 0);
    ASSERT_EQ(WriteFourniss("ART1", "FOURN1").code, 0);
    CIAL::CFTARIFCOND packaging(&db);
    packaging.SetAR_Ref("ART1");
    packaging.SetTC_RefCF("CLIENT1");
    packaging.Write();
    CIAL::CFTARIFQTE quantity(&db);
    quantity.SetAR_Ref("ART1");
    quantity.SetTQ_RefCF("a03");
    quantity.Write();
    CIAL::CFTARIFCOND supplierPackaging(&db);
    supplierPackaging.SetAR_Ref("ART1");
    supplierPackaging.SetTC_RefCF("FOURN1");
    supplierPackaging.Write();

    C customer(&db);
    ReadLink<C, CIAL::CIAC_CLI>(customer, "ART1", "CLIENT1");
    ExpectRule(RaisedBy([&] { customer.Delete(); }), 2435,
               "Des tarifs de gamme, de quantité ou de conditionnement du client CLIENT1 existent pour "
               "l'article ART1 !");
    C category(&db);
    ReadLink<C, CIAL::CIAC_REF>(category, "ART1", static_cast<short>(3));
    ExpectRule(
        RaisedBy([&] { category.Delete(); }), 2436,
        "Des tarifs de gamme, de quantité ou de conditionnement de la catégorie a03 existent pour l'article "
        "ART1 !");
    ExpectLocksReleased("prices");
    F supplier(&db);
    ReadLink<F, CIAL::CIAF_REF>(supplier, "ART1", "FOURN1");
    supplier.Delete();
    EXPECT_EQ(Count(F::FILE_NUMBER), 0u);
    EXPECT_EQ(Count(C::FILE_NUMBER), 2u);
}

TEST_F(ItemPartners, SuppliersAreUniquePerItemWithOnePrincipalAndTheirOwnReferences)
{
    ASSERT_EQ(WriteFourniss("ART1", "FOURN1",
                            [](F& f) {
                                f.SetAF_Principal(1);
                                f.SetAF_RefFourniss("F-100");
                                f.SetAF_CodeBarre("999");
                            })
                  .code,
              0);
    struct CASE {
        const char* what;
        const char* ref;
        const char* ctNum;
        std::function<void(F&)> set;
        short code;
        const char* text;
        unsigned short field;
    };
    const CASE cases[] = {
        {"same supplier", "ART1", "FOURN1", [](F&) {}, 2817,
         "L'article a déjà des conditions pour le fournisseur FOURN1 !", 0},
        {"second principal", "ART1", "FOURN2", [](F& f) { f.SetAF_Principal(1); }, GXCore::VXERR_COHER, "",
         F::Id::AF_Principal},
        {"supplier's reference taken", "ART2", "FOURN1", [](F& f) { f.SetAF_RefFourniss("F-100"); }, 2440,
         "La référence fournisseur F-100 est déjà utilisée pour l'article ART1 !", 0},
        {"supplier's bar code taken", "ART2", "FOURN1", [](F& f) { f.SetAF_CodeBarre("999"); }, 2441,
         "Le code barre fournisseur 999 est déjà utilisé pour l'article ART1 !", 0},
        {"minimum below the packing", "ART2", "FOURN2",
         [](F& f) {
             f.SetAF_Colisage(10);
             f.SetAF_QteMini(5);
         },
         GXCore::VXERR_COHER, "", 0},
    };
    for (const CASE& c : cases) {
        RAISED r = WriteFourniss(c.ref, c.ctNum, c.set);
        EXPECT_EQ(r.code, c.code) << c.what << ": " << r.text;
        EXPECT_EQ(r.field, c.field) << c.what;
        if (c.code != GXCore::VXERR_COHER) {
            EXPECT_EQ(r.text, Ansi(c.text)) << c.what;
        }
        EXPECT_EQ(Count(F::FILE_NUMBER), 1u) << c.what;
        ExpectLocksReleased(c.what);
    }
    // The principal itself rewritten: its own position is no clash, and
    // its unchanged reference and bar code are not searched.
    F principal(&db);
    ReadLink<F, CIAL::CIAF_REF>(principal, "ART1", "FOURN1");
    principal.SetAF_PrixAch(12);
    principal.Update();
    ASSERT_EQ(WriteFourniss("ART1", "FOURN2",
                            [](F& f) {
                                f.SetAF_Colisage(10);
                                f.SetAF_QteMini(0);
                            })
                  .code,
              0);
    F second(&db);
    ReadLink<F, CIAL::CIAF_REF>(second, "ART1", "FOURN2");
    second.SetAF_Principal(1);
    EXPECT_TRUE(RefusedOn(RaisedBy([&] { second.Update(); }), F::Id::AF_Principal));
}

class ItemPartnersLinked : public WITHCPTA<ItemPartners> {
protected:
    void SetUp() override
    {
        ItemPartners::SetUp();
        if (HasFatalFailure()) return;
        CreateCpta();
        AddThirdParty("CLIENT1", 0);
        AddThirdParty("FOURN1", 1);
        db.AttachCptaBase(&cpta);
    }
};

TEST_F(ItemPartnersLinked, AccountsOfTheRightTypeWhileLinkedTheSuppliersOnWriteOnly)
{
    ExpectRule(WriteClient("ART1", "FOURN1", 0), 2811, "Le compte tiers FOURN1 n'existe pas !");
    ExpectRule(WriteFourniss("ART1", "CLIENT1"), 2811, "Le compte tiers CLIENT1 n'existe pas !");
    ExpectLocksReleased("accounts");
    EXPECT_EQ(WriteClient("ART1", "CLIENT1", 0).code, 0);
    EXPECT_EQ(WriteFourniss("ART1", "FOURN1").code, 0);
    db.DetachCptaBase();
    EXPECT_EQ(WriteFourniss("ART2", "NOWHERE").code, 0);
    db.AttachCptaBase(&cpta);
    F f(&db);
    ReadLink<F, CIAL::CIAF_REF>(f, "ART2", "NOWHERE");
    f.SetAF_PrixAch(3);
    f.Update(); // the supplier's account is not tested again
}

} // namespace

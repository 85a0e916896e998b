// The accounting codes and the cost price of items, on a company made for
// the test.
#include <cstring>
#include <functional>

#include <gtest/gtest.h>

#include "cial/f_artcompta.h"
#include "cial/f_artfourniss.h"
#include "cial/f_article.h"
#include "cial/f_artstock.h"
#include "cial/f_depot.h"
#include "cial/f_famcompta.h"
#include "companytest.h"
#include "gxtest/boxwatch.h"
#include "tradebiz/itemcosts.h"
#include "tradestate/databases.h"
#include "tradestate/session.h"
#include "vodex/intf/vodexintf.h"

namespace {

class ItemCosts : public tradestatetest::COMPANYTEST {
protected:
    ItemCosts() : COMPANYTEST("tradebiz_work", "itemcosts") {}
    template <class RECORD> void Insert(const std::function<void(RECORD&)>& fill)
    {
        RECORD r(&Cial());
        fill(r);
        ASSERT_EQ(VX_Acces(CommercialDbHandle, VXACC_INSERT, RECORD::FILE_NUMBER, r.GetImage()), 0);
    }
    void Item(const char* reference, short tracked, double lastPrice, double price, const char* family = "")
    {
        Insert<CIAL::CFARTICLE>([&](CIAL::CFARTICLE& a) {
            a.SetAR_Ref(reference);
            a.SetAR_SuiviStock(tracked);
            a.SetAR_PUNet(lastPrice);
            a.SetAR_PrixAch(price);
            a.SetFA_CodeFamille(family);
        });
    }
};

TEST_F(ItemCosts, AnItemsOwnEmptyCodesDoNotFallBackToItsFamily)
{
    Item("VIS", 0, 0, 0, "QUINC");
    Insert<CIAL::CFFAMCOMPTA>([](CIAL::CFFAMCOMPTA& f) {
        f.SetFA_CodeFamille("QUINC");
        f.SetFCP_Type(1);
        f.SetFCP_Champ(3);
        f.SetCPT_CompteG("60100000");
    });
    COMPTACODES codes;
    // A purchase in category 3: the family's record of domain 1, field 3.
    EXPECT_EQ(GetArticleComptaCodes("VIS", 1, 0, 3, &codes), 1);
    EXPECT_STREQ(codes.CPT_CompteG, "60100000");
    EXPECT_EQ(GetArticleComptaCodes("VIS", 0, 0, 3, &codes), 0);
    Insert<CIAL::CFARTCOMPTA>([](CIAL::CFARTCOMPTA& c) {
        c.SetAR_Ref("VIS");
        c.SetACP_Type(1);
        c.SetACP_Champ(3);
    });
    EXPECT_EQ(GetArticleComptaCodes("VIS", 1, 0, 3, &codes), 0);
    EXPECT_STREQ(codes.CPT_CompteG, "");
    EXPECT_EQ(GetArticleComptaCodes("", 1, 0, 3, &codes), 0);
    gxtest::BoxWatcher boxes;
    boxes.Expect("ECROU", IDOK);
    EXPECT_EQ(GetArticleComptaCodes("ECROU", 1, 0, 3, &codes), -1);
}

TEST_F(ItemCosts, TheStocksAverageCostComesFirst)
{
    Item("VIS", 1, 3, 4);
    Insert<CIAL::CFARTSTOCK>([](CIAL::CFARTSTOCK& s) {
        s.SetAR_Ref("VIS");
        s.SetDE_No(0); // no principal depot: depot 0
        s.SetAS_QteSto(10);
        s.SetAS_MontSto(125);
    });
    EXPECT_DOUBLE_EQ(GetArticleCostPrice("VIS", 0, 0, 0), 12.5);
    EXPECT_DOUBLE_EQ(GetArticleCostPrice("VIS", 0, 0, 2), 3); // no stock there: the last purchase price
}

TEST_F(ItemCosts, AMainSuppliersPriceIsPerUnit)
{
    Item("BOITE", 0, 0, 7);
    EXPECT_DOUBLE_EQ(GetArticleCostPrice("BOITE", 0, 0, 0), 7);
    Insert<CIAL::CFARTFOURNISS>([](CIAL::CFARTFOURNISS& f) {
        f.SetAR_Ref("BOITE");
        f.SetCT_Num("FOURN");
        f.SetAF_Principal(1);
        f.SetAF_PrixAch(60);
        f.SetAF_Conversion(6);
        f.SetAF_ConvDiv(1);
    });
    EXPECT_DOUBLE_EQ(GetArticleCostPrice("BOITE", 0, 0, 0), 10);
}

} // namespace

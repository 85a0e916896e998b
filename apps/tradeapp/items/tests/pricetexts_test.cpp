// The coefficient, price and discount texts of an item's customer and
// category rows, on a company made for the test.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "cial/f_artclient.h"
#include "cial/f_tarifgam.h"
#include "cial/f_tarifqte.h"
#include "cial/p_arrondi.h"
#include "companytest.h"
#include "gxtk/text/numformat.h"
#include "tradebiz/amounts.h"
#include "tradeitems/pricetexts.h"
#include "tradestate/cialcache.h"
#include "tradestate/session.h"

namespace {

class PriceTexts : public tradestatetest::COMPANYTEST {
protected:
    PriceTexts() : COMPANYTEST("tradeitems_work", "pricetexts") {}
    void SetUp() override
    {
        COMPANYTEST::SetUp();
        if (HasFatalFailure()) return;
        PriceDecimals = 2;
        // Rounding mode 1: up to the next multiple of 0.5.
        double step = 0.5;
        short type = 2;
        std::memcpy(ArrondiTable + CIAL::CPARRONDI::Off::AR_Valeur, &step, 8);
        std::memcpy(ArrondiTable + CIAL::CPARRONDI::Off::AR_Type, &type, 2);
    }
    static std::string Amount(double v)
    {
        char out[kNumTextSize];
        return FormatAmountDevise(v, out);
    }
    static std::string Number(double v)
    {
        char out[kNumTextSize];
        return NumFormat("", &v, kValueReal, out);
    }
    struct TEXTS {
        std::string coef, price, discount;
    };
    TEXTS Texts(CIAL::CFARTCLIENT& row, const ITEMPRICEBASIS& item)
    {
        char coef[kNumTextSize], price[kNumTextSize], discount[kNumTextSize];
        FormatArticlePriceText(row.GetImage(), item, coef, price, discount);
        return {coef, price, discount};
    }
};

} // namespace

TEST_F(PriceTexts, CategoryRowsByTheirCoefficientPriceAndRounding)
{
    CIAL::CFARTCLIENT row(&Cial());
    row.SetAR_Ref("ART1");
    row.SetAC_Categorie(1);
    row.SetAC_Coef(1.2);
    ITEMPRICEBASIS item = {"ART1", 1.5, 10, 14, false, false};

    TEXTS t = Texts(row, item);
    EXPECT_EQ(t.coef, Number(1.2));
    EXPECT_EQ(t.price, Amount(12) + "HT");
    EXPECT_EQ(t.discount, "");

    row.SetAC_Arrondi(1);
    row.SetAC_Coef(1.23);
    EXPECT_EQ(Texts(row, item).price, Amount(12.5) + "HT") << "12.30 rounded up to a multiple of 0.5";

    item.purchase = 0;
    row.SetAC_PrixTTC(1);
    EXPECT_EQ(Texts(row, item).price, Amount(14) + "TTC")
        << "the item's sale price, rounded by the row's mode";

    row.SetAC_Arrondi(0);
    row.SetAC_Coef(0);
    item.coef = 0;
    item.sale = 0;
    t = Texts(row, item);
    EXPECT_EQ(t.coef, "");
    EXPECT_EQ(t.price, "") << "a price of 0 shows nothing, no suffix";

    row.SetAC_Remise(5);
    EXPECT_EQ(Texts(row, item).discount, Number(5) + "%");
}

TEST_F(PriceTexts, RangePricesAndQuantityBandsShowTheirMarks)
{
    CIAL::CFARTCLIENT row(&Cial());
    row.SetAR_Ref("ART1");
    row.SetCT_Num("CLIENT1");
    row.SetAC_PrixVen(20);
    row.SetAC_Remise(5);
    ITEMPRICEBASIS item = {"ART1", 0, 10, 14, true, false};

    CIAL::CFTARIFGAM zero(&Cial());
    zero.SetAR_Ref("ART1");
    zero.SetTG_RefCF("CLIENT1");
    zero.SetAG_No1(1);
    zero.Write();
    EXPECT_EQ(Texts(row, item).price, Amount(20) + "HT") << "range tariffs all at 0";

    CIAL::CFTARIFGAM priced(&Cial());
    priced.SetAR_Ref("ART1");
    priced.SetTG_RefCF("CLIENT1");
    priced.SetAG_No1(2);
    priced.SetTG_Prix(25);
    priced.Write();
    EXPECT_EQ(Texts(row, item).price, "Variable");

    CIAL::CFTARIFQTE band(&Cial());
    band.SetAR_Ref("ART1");
    band.SetTQ_RefCF("CLIENT1");
    band.SetTQ_BorneSup(10);
    band.Write();
    EXPECT_EQ(Texts(row, item).discount, "Qt\xE9") << "whatever the row's own discount (texts are ANSI)";

    row.SetAC_Devise(2);
    row.SetAC_PrixDev(30);
    row.SetAC_Coef(1.4);
    item.ranges = false;
    const TEXTS t = Texts(row, item);
    EXPECT_EQ(t.coef, "") << "a row in another currency";
    char dev[kNumTextSize];
    EXPECT_EQ(t.price, FormatDoubleDec(30, 2, dev)) << "the currency price, no suffix";
}

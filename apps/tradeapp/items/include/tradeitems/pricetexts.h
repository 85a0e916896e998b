// The three short texts of an item's selling conditions for a customer or a
// tariff category: coefficient, price and discount. The price text marks a
// price that depends on the range or packaging, the discount text a
// discount that depends on the quantity.
#pragma once

// The item's values that the texts fall back on.
struct ITEMPRICEBASIS {
    const char* reference;
    double coef;
    double purchase;
    double sale;
    bool ranges;     // AR_Gamme1 set
    bool packagings; // AR_Condition set
};

// Fills the coefficient, price and discount texts (kNumTextSize bytes
// each) of a customer or category row (F_ARTCLIENT image). Raises a failing
// search.
void FormatArticlePriceText(const void* customerRow, const ITEMPRICEBASIS& item, char* coef, char* price,
                            char* discount);
// 1 when a quantity band of the item exists for the account or category code.
int HasTarifQte(const char* reference, const char* counterpart);
// 1 when a range tariff of the item for the counterpart has a price.
int HasPricedRangeTariff(const char* reference, const char* counterpart);
// A price rounded by rounding mode `mode` (1 to 10) of the company; mode 0
// leaves it.
double RoundByMode(double price, short mode);

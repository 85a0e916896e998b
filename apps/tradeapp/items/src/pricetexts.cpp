// The coefficient, price and discount texts of an item's selling conditions.
#include "tradeitems/pricetexts.h"

#include <cstring>

#include "cial/f_artclient.h"
#include "cial/f_tarifcond.h"
#include "cial/f_tarifgam.h"
#include "cial/f_tarifqte.h"
#include "cial/p_arrondi.h"
#include "gxtk/base/restext.h"
#include "gxtk/text/numformat.h"
#include "gxtk/text/realnum.h"
#include "storeengine.h"
#include "tradebiz/amounts.h"
#include "tradebiz/rounding.h"
#include "tradestate/cialcache.h"
#include "tradestate/session.h"

using namespace ItemStore;

namespace {

constexpr short MODE_EQUAL_OR_GREATER = 12;
constexpr unsigned short LIST_PRICE_MARKS = 4568, LIST_DISCOUNT_MARKS = 4080;
constexpr size_t REF_SIZE = 20, COUNTERPART_SIZE = 18;

bool Same(const unsigned char* row, size_t at, const char* text, size_t width)
{
    return std::strncmp(reinterpret_cast<const char*>(row + at), text, width) == 0;
}

// A search key of an item and counterpart in a zeroed row.
void PutKey(unsigned char* row, const char* reference, size_t counterpartAt, const char* counterpart)
{
    std::memcpy(row, reference, strnlen(reference, REF_SIZE - 1));
    std::memcpy(row + counterpartAt, counterpart, strnlen(counterpart, COUNTERPART_SIZE - 1));
}

char* Mark(unsigned short list, unsigned short index, char* out)
{
    char text[kResTextSize];
    ResGetIndString(nullptr, list, index, text);
    std::strcpy(out, text);
    return out;
}

// The price as an amount followed by its with- or without-taxes suffix;
// empty for 0.
void PriceWithSuffix(double price, short withTaxes, char* out)
{
    out[0] = 0;
    if (RealCompare(price, 0) == 0) return;
    FormatAmountDevise(price, out);
    char suffix[kResTextSize];
    ResGetIndString(nullptr, LIST_PRICE_MARKS, static_cast<unsigned short>(withTaxes + 3), suffix);
    std::strcat(out, suffix);
}

} // namespace

double RoundByMode(double price, short mode)
{
    using R = CIAL::CPARRONDI;
    if (mode <= 0 || mode > 10) return price;
    // Ten rounding modes of one step and one type each.
    const unsigned char* entry = ArrondiTable + (mode - 1) * (R::IMAGE_SIZE / 10);
    return RoundToStep(price, Get<double>(entry, R::Off::AR_Valeur), Get<short>(entry, R::Off::AR_Type));
}

int HasTarifQte(const char* reference, const char* counterpart)
{
    using Q = CIAL::CFTARIFQTE;
    unsigned char row[Q::IMAGE_SIZE] = {};
    PutKey(row, reference, Q::Off::TQ_RefCF, counterpart);
    Check(VX_Acces(Base(), MODE_EQUAL_OR_GREATER, 55, row));
    return VX_GetFI(Base(), Q::FILE_NUMBER) == 0 && Same(row, 0, reference, REF_SIZE) &&
           Same(row, Q::Off::TQ_RefCF, counterpart, Q::Len::TQ_RefCF);
}

int HasPricedRangeTariff(const char* reference, const char* counterpart)
{
    using G = CIAL::CFTARIFGAM;
    unsigned char row[G::IMAGE_SIZE] = {};
    PutKey(row, reference, G::Off::TG_RefCF, counterpart);
    bool priced = false;
    WalkIndex(
        50, G::FILE_NUMBER, row,
        [&] {
            return !priced && Same(row, 0, reference, REF_SIZE) &&
                   Same(row, G::Off::TG_RefCF, counterpart, G::Len::TG_RefCF);
        },
        [&] { priced = RealCompare(Get<double>(row, G::Off::TG_Prix), 0) != 0; });
    return priced;
}

void FormatArticlePriceText(const void* customerRow, const ITEMPRICEBASIS& item, char* coef, char* price,
                            char* discount)
{
    using C = CIAL::CFARTCLIENT;
    const double rowCoef = Get<double>(customerRow, C::Off::AC_Coef);
    const short currency = Get<short>(customerRow, C::Off::AC_Devise);
    const short withTaxes = Get<short>(customerRow, C::Off::AC_PrixTTC);
    const short rounding = Get<short>(customerRow, C::Off::AC_Arrondi);
    char counterpart[C::Len::CT_Num] = {};
    std::memcpy(counterpart, static_cast<const unsigned char*>(customerRow) + C::Off::CT_Num,
                C::Len::CT_Num - 1);

    // A row priced in another currency shows no coefficient.
    coef[0] = 0;
    if (currency == 0) {
        const double k = RealCompare(rowCoef, 0) != 0 ? rowCoef : item.coef;
        if (RealCompare(k, 0) != 0) NumFormat("", &k, kValueReal, coef);
    }

    price[0] = 0;
    if (item.ranges && HasPricedRangeTariff(item.reference, counterpart)) Mark(LIST_PRICE_MARKS, 1, price);
    if (item.packagings) {
        using T = CIAL::CFTARIFCOND;
        unsigned char row[T::IMAGE_SIZE] = {};
        PutKey(row, item.reference, T::Off::TC_RefCF, counterpart);
        Check(VX_Acces(Base(), MODE_EQUAL_OR_GREATER, 72, row));
        if (VX_GetFI(Base(), T::FILE_NUMBER) == 0 && Same(row, 0, item.reference, REF_SIZE) &&
            Same(row, T::Off::TC_RefCF, counterpart, T::Len::TC_RefCF))
            Mark(LIST_PRICE_MARKS, 1, price);
    }
    if (!price[0]) {
        const double rowSale = Get<double>(customerRow, C::Off::AC_PrixVen);
        if (currency != 0) {
            FormatDoubleDec(Get<double>(customerRow, C::Off::AC_PrixDev), currency, price);
        } else if (RealCompare(rowSale, 0) != 0) {
            PriceWithSuffix(rowSale, withTaxes, price);
        } else if (RealCompare(rowCoef, 0) != 0 && RealCompare(item.purchase, 0) != 0) {
            PriceWithSuffix(RoundByMode(RealRound(item.purchase * rowCoef, PriceDecimals), rounding),
                            withTaxes, price);
        } else {
            PriceWithSuffix(RoundByMode(item.sale, rounding), withTaxes, price);
        }
    }

    discount[0] = 0;
    const double rate = Get<double>(customerRow, C::Off::AC_Remise);
    char reference[REF_SIZE] = {};
    std::memcpy(reference, customerRow, REF_SIZE - 1);
    if (HasTarifQte(reference, counterpart)) {
        Mark(LIST_DISCOUNT_MARKS, 4, discount);
    } else if (RealCompare(rate, 0) != 0) {
        NumFormat("", &rate, kValueReal, discount);
        char suffix[kResTextSize];
        std::strcat(discount, ResGetIndString(nullptr, LIST_DISCOUNT_MARKS, 3, suffix));
    }
}

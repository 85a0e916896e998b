// The list cells of the item rows by supplier and customer, the bills of
// materials, the routings, the production resources and the tariff scales.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cial/f_artclient.h"
#include "cial/f_artcompo.h"
#include "cial/f_artfourniss.h"
#include "cial/f_article.h"
#include "cial/f_artprix.h"
#include "cial/f_artprix_indexes.h"
#include "cial/f_nomenclat.h"
#include "cial/f_ressourceprod.h"
#include "cial/f_tarif.h"
#include "gxtk/base/restext.h"
#include "gxtk/db/rights/rights.h"
#include "gxtk/text/numformat.h"
#include "gxtk/text/realnum.h"
#include "listcellkit.h"
#include "tradebiz/amounts.h"
#include "tradebiz/durations.h"
#include "tradebiz/itemcosts.h"
#include "tradebiz/records.h"
#include "tradebiz/remises.h"
#include "tradeitems/pricetexts.h"
#include "tradeitems/ratiotext.h"
#include "tradeshell/shellhooks.h"
#include "vodex/intf/vodexintf.h"

using namespace hookrec;

namespace listcell {

namespace {

constexpr uint16_t kRightPurchasePrices = 12125;
constexpr int16_t kNoRead = 2;
constexpr unsigned short kPriceMarks = 4568, kDiscountMarks = 4080, kPeriods = 9342, kTariffParties = 7597;
constexpr uint16_t kComponentBitmaps = 4882, kResourceBitmaps = 11510, kDormantResource = 9301;
constexpr uint16_t kMainSupplier = 4407;
// The routing description's shown length.
constexpr size_t kDescriptionShown = 240;

using A = CIAL::CFARTICLE;

// An item read by reference into a zeroed image when it is missing.
std::vector<unsigned char> ItemOf(const char* reference)
{
    std::vector<unsigned char> item(A::IMAGE_SIZE + 8, 0);
    ReadArticleByRef(item.data(), reference);
    return item;
}

void PutIndexed(LISTCELL& c, unsigned short list, int16_t item)
{
    if (item >= 1) ResGetIndString(nullptr, list, static_cast<unsigned short>(item), c.text);
}

void PutFormatted(LISTCELL& c, const char* text)
{
    c.right = true;
    Put(c, text);
}

// A number with a standard picture of its kind.
void PutNumber(LISTCELL& c, double value, short kind)
{
    char text[kNumTextSize] = {};
    PutFormatted(c, NumFormat("", &value, kind, text));
}

} // namespace

void ItemSupplier(int16_t col, const void* r, LISTCELL& c)
{
    using F = CIAL::CFARTFOURNISS;
    char text[kNumTextSize] = {};
    switch (col) {
    case 1:
        if (Get<int16_t>(r, F::Off::AF_Principal)) c.bitmap = kMainSupplier;
        break;
    case 2:
        Put(c, Text(r, F::Off::CT_Num));
        break;
    case 3:
        Put(c, Text(r, F::Off::AR_Ref));
        break;
    case 4:
        Put(c, Text(r, F::Off::AF_RefFourniss));
        break;
    case 5: {
        c.right = true;
        if (ProtGetRight(kRightPurchasePrices) == kNoRead) break;
        const std::string ref(Text(r, F::Off::AR_Ref), strnlen(Text(r, F::Off::AR_Ref), F::Len::AR_Ref));
        const std::string supplier(Text(r, F::Off::CT_Num), strnlen(Text(r, F::Off::CT_Num), F::Len::CT_Num));
        const int16_t currency = Get<int16_t>(r, F::Off::AF_Devise);
        if (HasPricedRangeTariff(ref.c_str(), supplier.c_str()))
            PutIndexed(c, kPriceMarks, 1);
        else if (currency)
            Put(c, FormatDoubleDec(Get<double>(r, F::Off::AF_PrixDev), currency, text));
        else
            Put(c, FormatAmountDevise(Get<double>(r, F::Off::AF_PrixAch), text));
        break;
    }
    case 6: {
        c.right = true;
        const double rate = Get<double>(r, F::Off::AF_Remise);
        if (Get<int16_t>(r, F::Off::AF_QteMont)) {
            PutIndexed(c, kDiscountMarks, 4);
        } else if (RealCompare(rate, 0) != 0) {
            char mark[kResTextSize] = {};
            ResGetIndString(nullptr, kDiscountMarks, 3, mark);
            std::snprintf(c.text, sizeof c.text, "%s%s", NumFormat("", &rate, kValueReal, text), mark);
        }
        break;
    }
    case 7: {
        char ratio[2 * kNumTextSize + 2] = {};
        FormatQuantityRatio(r, ratio);
        PutFormatted(c, ratio);
        break;
    }
    }
}

void ItemCustomer(int16_t col, const void* r, LISTCELL& c)
{
    using C = CIAL::CFARTCLIENT;
    if (col == 1) Put(c, Text(r, C::Off::CT_Num));
    if (col == 2) Put(c, Text(r, C::Off::AR_Ref));
    if (col < 3 || col > 5) return;
    const std::string ref(Text(r, C::Off::AR_Ref), strnlen(Text(r, C::Off::AR_Ref), C::Len::AR_Ref));
    const std::vector<unsigned char> item = ItemOf(ref.c_str());
    const ITEMPRICEBASIS basis{ref.c_str(),
                               Get<double>(item.data(), A::Off::AR_Coef),
                               Get<double>(item.data(), A::Off::AR_PrixAch),
                               Get<double>(item.data(), A::Off::AR_PrixVen),
                               Get<int16_t>(item.data(), A::Off::AR_Gamme1) != 0,
                               Get<int16_t>(item.data(), A::Off::AR_Condition) != 0};
    char texts[3][kNumTextSize] = {};
    FormatArticlePriceText(r, basis, texts[0], texts[1], texts[2]);
    PutFormatted(c, texts[col - 3]);
}

namespace {

// A component's unit cost for its ranges and depot.
double ComponentCost(const void* r)
{
    using N = CIAL::CFNOMENCLAT;
    return GetArticleCostPrice(Text(r, N::Off::NO_RefDet), Get<int32_t>(r, N::Off::AG_No1),
                               Get<int32_t>(r, N::Off::AG_No2), Get<int32_t>(r, N::Off::DE_No));
}

// The standard cost of a component: of its range pair when it has ranges,
// else its own, else its unit cost.
double StandardCost(const void* r, const std::vector<unsigned char>& component)
{
    using N = CIAL::CFNOMENCLAT;
    using P = CIAL::CFARTPRIX;
    const int32_t range1 = Get<int32_t>(r, N::Off::AG_No1);
    if (range1) {
        std::vector<unsigned char> prices(P::IMAGE_SIZE + 8, 0);
        PutText(prices.data(), P::Off::AR_Ref, P::Len::AR_Ref, Text(r, N::Off::NO_RefDet));
        hookrec::Put<int32_t>(prices.data(), P::Off::AG_No1, range1);
        hookrec::Put<int32_t>(prices.data(), P::Off::AG_No2, Get<int32_t>(r, N::Off::AG_No2));
        if (ReadRecordByKey(ShellCommercialBase(), CIAL::CIAP_PRIX::INDEX_NUMBER, prices.data(),
                            P::IMAGE_SIZE) == 0) {
            const double cost = Get<double>(prices.data(), P::Off::AR_CoutStd);
            if (RealCompare(cost, 0) != 0) return cost;
        }
    } else {
        const double cost = Get<double>(component.data(), A::Off::AR_CoutStd);
        if (RealCompare(cost, 0) != 0) return cost;
    }
    return ComponentCost(r);
}

} // namespace

void BillOfMaterials(int16_t col, const void* r, LISTCELL& c)
{
    using N = CIAL::CFNOMENCLAT;
    char text[kNumTextSize] = {};
    switch (col) {
    case 1:
        Put(c, Text(r, N::Off::AR_Ref));
        break;
    case 2:
        Put(c, Text(ItemOf(Text(r, N::Off::AR_Ref)).data(), A::Off::AR_Design));
        break;
    case 3:
        Put(c, Text(r, N::Off::NO_RefDet));
        break;
    case 4:
        Put(c, Text(ItemOf(Text(r, N::Off::NO_RefDet)).data(), A::Off::AR_Design));
        break;
    case 5:
        Put(c, Text(r, N::Off::NO_Operation));
        break;
    case 6: {
        c.right = true;
        const double quantity = Get<double>(r, N::Off::NO_Qte);
        if (RealCompare(quantity, 0) != 0) PutNumber(c, quantity, kValueAmount2);
        break;
    }
    case 7:
        PutFormatted(c, FormatAmountDevise(ComponentCost(r), text));
        break;
    case 8:
        c.bitmap = static_cast<uint16_t>(kComponentBitmaps + Get<int16_t>(r, N::Off::NO_Type));
        break;
    case 9:
        PutFormatted(c, FormatAmount(StandardCost(r, ItemOf(Text(r, N::Off::NO_RefDet))), text));
        break;
    case 10:
        PutFormatted(
            c, FormatAmountDevise(Get<double>(ItemOf(Text(r, N::Off::NO_RefDet)).data(), A::Off::AR_PrixVen),
                                  text));
        break;
    }
}

void Routing(int16_t col, const void* r, LISTCELL& c)
{
    using T = CIAL::CFARTCOMPO;
    using R = CIAL::CFRESSOURCEPROD;
    char text[kNumTextSize] = {};
    const TIMEOFDAY time = Get<TIMEOFDAY>(r, T::Off::AT_Temps);
    switch (col) {
    case 1:
        Put(c, Text(r, T::Off::AR_Ref));
        break;
    case 2:
        Put(c, Text(ItemOf(Text(r, T::Off::AR_Ref)).data(), A::Off::AR_Design));
        break;
    case 3:
        Put(c, Text(r, T::Off::AT_Operation));
        break;
    case 4: {
        std::vector<unsigned char> resource(R::IMAGE_SIZE + 8, 0);
        ReadRessourceProdByCode(resource.data(), Text(r, T::Off::RP_Code));
        std::snprintf(c.text, sizeof c.text, "%.*s %s", static_cast<int>(T::Len::RP_Code),
                      Text(r, T::Off::RP_Code), Text(resource.data(), R::Off::RP_Intitule));
        break;
    }
    case 5: {
        const size_t n =
            std::min(strnlen(Text(r, T::Off::AT_Description), T::Len::AT_Description), kDescriptionShown);
        std::string description(Text(r, T::Off::AT_Description), n);
        for (char& ch : description)
            if (ch == '\r' || ch == '\n') ch = ' ';
        Put(c, description.c_str());
        break;
    }
    case 6:
        c.bitmap = static_cast<uint16_t>(kComponentBitmaps + Get<int16_t>(r, T::Off::AT_Type));
        break;
    case 7:
        Put(c, FormatDuration(&time, text));
        break;
    case 8: {
        std::vector<unsigned char> resource(R::IMAGE_SIZE + 8, 0);
        ReadRessourceProdByCode(resource.data(), Text(r, T::Off::RP_Code));
        PutFormatted(
            c, FormatAmount(TimeToHours(&time) * Get<double>(resource.data(), R::Off::RP_CoutStd), text));
        break;
    }
    }
}

void Resource(int16_t col, const void* r, LISTCELL& c)
{
    using R = CIAL::CFRESSOURCEPROD;
    char text[kNumTextSize] = {};
    static constexpr size_t kTexts[] = {
        0, 0, R::Off::RP_Code, R::Off::RP_Intitule, R::Off::RP_Complement, R::Off::RP_Central};
    switch (col) {
    case 1:
        c.bitmap = static_cast<uint16_t>(kResourceBitmaps + Get<int16_t>(r, R::Off::RP_Type));
        break;
    case 2:
    case 3:
    case 4:
    case 5:
        Put(c, Text(r, kTexts[col]));
        break;
    case 6:
        PutDate(c, Get<PACKEDDATE>(r, R::Off::RP_Revision));
        break;
    case 7:
        PutFormatted(c, FormatAmount(Get<double>(r, R::Off::RP_CoutStd), text));
        break;
    case 8: {
        const TIMEOFDAY time = Get<TIMEOFDAY>(r, R::Off::RP_Temps);
        Put(c, NumFormat("", &time, kValueTime, text));
        break;
    }
    case 9:
        if (Get<int16_t>(r, R::Off::RP_Sommeil)) c.bitmap = kDormantResource;
        break;
    case 10: {
        const TIMEOFDAY capacity = Get<TIMEOFDAY>(r, R::Off::RP_Capacite);
        Put(c, FormatDuration(&capacity, text));
        break;
    }
    case 11:
        PutIndexed(c, kPeriods, static_cast<int16_t>(Get<int16_t>(r, R::Off::RP_TypeCapacite) + 1));
        break;
    case 12:
        Put(c, FormatDouble(Get<double>(r, R::Off::RP_NbJours), text));
        break;
    case 13:
        Put(c, Text(r, R::Off::RP_Commentaire));
        break;
    }
}

void Tariff(int16_t col, const void* r, LISTCELL& c)
{
    using T = CIAL::CFTARIF;
    const int16_t type = Get<int16_t>(r, T::Off::TF_Type);
    if (col == 1) return Put(c, Text(r, T::Off::TF_Intitule));
    // The second column is the party of a commission scale, the discounts
    // of a line scale; a document scale has neither.
    if (type != 1) {
        if (col == 2) {
            if (type == 0) {
                const int16_t party = Get<int16_t>(r, T::Off::TF_Interes);
                if (party >= 0) ResGetString(static_cast<unsigned short>(kTariffParties + party), c.text);
            } else {
                const RemiseTriple discounts = Get<RemiseTriple>(r, T::Off::TF_Remise);
                char text[kNumTextSize] = {};
                Put(c, FormatRemises(&discounts, text, 0, 0));
            }
            return;
        }
        --col;
    }
    if (col == 2) PutDate(c, Get<PACKEDDATE>(r, T::Off::TF_Debut));
    if (col == 3) PutDate(c, Get<PACKEDDATE>(r, T::Off::TF_Fin));
}

} // namespace listcell

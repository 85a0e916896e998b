#include "tradebiz/itemcosts.h"

#include <cstring>
#include <vector>

#include "cial/f_artcompta.h"
#include "cial/f_artcompta_indexes.h"
#include "cial/f_artenumref.h"
#include "cial/f_artenumref_indexes.h"
#include "cial/f_artfourniss.h"
#include "cial/f_artfourniss_indexes.h"
#include "cial/f_article.h"
#include "cial/f_artprix.h"
#include "cial/f_artprix_indexes.h"
#include "cial/f_artstock.h"
#include "cial/f_artstock_indexes.h"
#include "cial/f_depot.h"
#include "cial/f_depot_indexes.h"
#include "cial/f_famcompta.h"
#include "cial/f_gamstock.h"
#include "cial/f_gamstock_indexes.h"
#include "cial/f_tarifgam.h"
#include "cial/f_tarifgam_indexes.h"
#include "cialrules/cialdatabase.h"
#include "cialrules/rulesupport.h"
#include "gxcore/failinfo.h"
#include "gxtk/base/message.h"
#include "gxtk/text/realnum.h"
#include "showfail.h"
#include "tradebiz/amounts.h"
#include "tradebiz/records.h"
#include "tradestate/databases.h"
#include "tradestate/session.h"
#include "vodex/intf/vodexintf.h"

using namespace CIAL;
using CialRules::ReadExact;

namespace {

constexpr short MSG_NOARTICLE = 4429;
constexpr short MSGTABLE_ITEMS = 4400;

bool IsZero(double v)
{
    return RealCompare(v, 0.0) == 0;
}

double NonZeroOrOne(double v)
{
    return IsZero(v) ? 1.0 : v;
}

} // namespace

short HasComptaCodes(const COMPTACODES* codes) noexcept
{
    return codes->CPT_Taxe1[0] || codes->CPT_CompteA[0] || codes->CPT_CompteG[0] || codes->CPT_Taxe2[0] ||
                   codes->CPT_Taxe3[0]
               ? 1
               : 0;
}

short GetArticleComptaCodes(const char* reference, short domain, short invoiceKind, short category,
                            COMPTACODES* out)
{
    std::memset(out, 0, sizeof *out);
    if (!*reference) return 0;
    if (domain == 3) domain = 0;
    try {
        CFARTCOMPTA own(&CommercialDatabase());
        if (ReadExact<CIACP_REF>(own, reference, invoiceKind, domain, category)) {
            std::memcpy(out, static_cast<const char*>(own.GetImage()) + CFARTCOMPTA::Off::ACP_Compta,
                        sizeof *out);
            return HasComptaCodes(out);
        }
        std::vector<unsigned char> item(CFARTICLE::IMAGE_SIZE);
        if (ReadArticleByRef(item.data(), reference) != 0) {
            MsgShow(nullptr, MSG_NOARTICLE, MSGTABLE_ITEMS, reference);
            return -1;
        }
        const char* family = reinterpret_cast<const char*>(item.data()) + CFARTICLE::Off::FA_CodeFamille;
        const short index = domain == 0   ? short(category - 1)
                            : domain == 1 ? short(category + 9)
                                          : short(category + 19);
        std::vector<unsigned char> codes(CFFAMCOMPTA::IMAGE_SIZE);
        ReadFamComptaByCategory(index, invoiceKind, family, codes.data());
        std::memcpy(out, codes.data() + CFFAMCOMPTA::Off::FCP_Compta, sizeof *out);
        return HasComptaCodes(out);
    } catch (const GXCore::FAILINFO& f) {
        TradeBiz::ShowFailure(f, TradeBiz::MSGTABLE_SHELL);
        return -1;
    }
}

double GetArticleCostPrice(const char* reference, long range1, long range2, long depot)
{
    auto& db = CommercialDatabase();
    if (depot == 0) {
        CFDEPOT principal(&db);
        if (ReadExact<CIDE_PRINCIPAL>(principal, short(1))) depot = principal.GetDE_No();
    }
    CFARTICLE item(&db);
    ReadArticleByRef(item.GetImage(), reference);
    const bool ranged = range1 != 0;

    double rangePrice = 0;
    if (ranged) {
        CFARTENUMREF e(&db);
        if (ReadExact<CIAE_GAMME1>(e, reference, range1, range2)) rangePrice = e.GetAE_PrixAch();
    }
    CFARTFOURNISS supplier(&db);
    bool hasSupplier = false;
    if (IsZero(rangePrice)) hasSupplier = ReadExact<CIAF_PRINCIPAL>(supplier, reference, short(1));

    if (item.GetAR_SuiviStock()) {
        double value = 0, quantity = 0;
        if (ranged) {
            CFGAMSTOCK s(&db);
            if (ReadExact<CIGS_NODEP>(s, reference, depot, range1, range2)) {
                value = s.GetGS_MontSto();
                quantity = s.GetGS_QteSto();
            }
        } else {
            CFARTSTOCK s(&db);
            if (ReadExact<CIAS_REF>(s, reference, depot)) {
                value = s.GetAS_MontSto();
                quantity = s.GetAS_QteSto();
            }
        }
        if (RealCompare(quantity, 0.0) > 0) {
            const double average = RealRound(value / quantity, PriceDecimals);
            if (!IsZero(average)) return average;
        }
    }
    if (ranged) {
        CFARTPRIX p(&db);
        if (ReadExact<CIAP_PRIX>(p, reference, range1, range2) && !IsZero(p.GetAR_PUNet()))
            return p.GetAR_PUNet();
    }
    if (!IsZero(item.GetAR_PUNet())) return item.GetAR_PUNet();
    if (!IsZero(rangePrice)) return rangePrice;
    if (!hasSupplier) return item.GetAR_PrixAch();

    const short currency = supplier.GetAF_Devise();
    double price = currency ? supplier.GetAF_PrixDev() : supplier.GetAF_PrixAch();
    price = price * NonZeroOrOne(supplier.GetAF_ConvDiv()) / NonZeroOrOne(supplier.GetAF_Conversion());
    CFTARIFGAM band(&db);
    if (ReadExact<CITG_CLFO>(band, reference, supplier.GetCT_Num(), range1, range2) &&
        !IsZero(band.GetTG_Prix()))
        price = band.GetTG_Prix();
    if (currency) price = ConvertAmountToDevise(price, currency, 0, GetDeviseRate(currency, 0));
    return IsZero(price) ? item.GetAR_PrixAch() : price;
}

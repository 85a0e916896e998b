// The criteria testers of the item catalogue: families and their supplier,
// customer and accounting rows, items and their supplier, customer and
// accounting rows, and bill-of-materials rows.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "cial/f_artclient.h"
#include "cial/f_artclient_indexes.h"
#include "cial/f_artcompo.h"
#include "cial/f_artcompo_indexes.h"
#include "cial/f_artcompta.h"
#include "cial/f_artcompta_indexes.h"
#include "cial/f_artenumref.h"
#include "cial/f_artenumref_indexes.h"
#include "cial/f_artfourniss.h"
#include "cial/f_artfourniss_indexes.h"
#include "cial/f_artgamme.h"
#include "cial/f_artgamme_indexes.h"
#include "cial/f_article.h"
#include "cial/f_artmodele.h"
#include "cial/f_artmodele_indexes.h"
#include "cial/f_artprix.h"
#include "cial/f_artprix_indexes.h"
#include "cial/f_condition.h"
#include "cial/f_condition_indexes.h"
#include "cial/f_depot.h"
#include "cial/f_depot_indexes.h"
#include "cial/f_famclient.h"
#include "cial/f_famclient_indexes.h"
#include "cial/f_famcompta.h"
#include "cial/f_famcompta_indexes.h"
#include "cial/f_famfourniss.h"
#include "cial/f_famille.h"
#include "cial/f_fammodele.h"
#include "cial/f_fammodele_indexes.h"
#include "cial/f_famtarif.h"
#include "cial/f_famtarif_indexes.h"
#include "cial/f_modele.h"
#include "cial/f_modele_indexes.h"
#include "cial/f_nomenclat.h"
#include "cial/f_nomenclat_indexes.h"
#include "cial/f_ressourceprod.h"
#include "cial/f_tarifgam.h"
#include "cial/f_tarifgam_indexes.h"
#include "cpta/f_taxe.h"
#include "cpta/f_taxe_indexes.h"
#include "critkinds.h"
#include "gxtk/base/message.h"
#include "gxtk/text/realnum.h"
#include "tradebiz/records.h"
#include "tradebiz/rounding.h"
#include "tradeshell/datahooks.h"
#include "tradeshell/shellhooks.h"
#include "tradestate/cialcache.h"
#include "tradestate/session.h"

using namespace hookrec;

namespace crit {
namespace {

using A = CIAL::CFARTICLE;
using FA = CIAL::CFFAMILLE;
using AF = CIAL::CFARTFOURNISS;
using AC = CIAL::CFARTCLIENT;
using ACP = CIAL::CFARTCOMPTA;
using FF = CIAL::CFFAMFOURNISS;
using FC = CIAL::CFFAMCLIENT;
using FCP = CIAL::CFFAMCOMPTA;
using NO = CIAL::CFNOMENCLAT;

constexpr uint16_t kFreeFirst = 0x8044;
// ComptaCodes of the accounting rows.
constexpr size_t kCompteG = 0, kCompteA = 14, kTaxe1 = 28, kTaxeWidth = 4;
// Fees of families and items: each 52 bytes, its name first.
constexpr size_t kFeeSize = 52;
// EDI codes of an item.
constexpr size_t kEdiCodes[] = {0, 36, 40, 44};
// Nested bills of materials are followed this deep at most: a structure
// that contains itself would otherwise never end.
constexpr int kBomDepth = 32;

constexpr FIELD kFamily[] = {
    {0x501, KIND::TEXT, FA::Off::FA_CodeFamille}, {0x503, KIND::TEXT, FA::Off::FA_Intitule},
    {0x50B, KIND::TEXT, FA::Off::FA_Central},     {0x510, KIND::TEXT, FA::Off::FA_CodeFiscal},
    {0x511, KIND::TEXT, FA::Off::FA_Pays},        {0x502, KIND::SHORT, FA::Off::FA_Type},
    {0x509, KIND::SHORT, FA::Off::FA_SuiviStock}, {0x515, KIND::SHORT, FA::Off::FA_UnitePoids},
    {0x50A, KIND::LONG16, FA::Off::FA_Garantie},  {0x517, KIND::LONG16, FA::Off::FA_Delai},
    {0x508, KIND::REAL, FA::Off::FA_Coef},        {0x516, KIND::YESNO, FA::Off::FA_Escompte},
    {0x518, KIND::YESNO, FA::Off::FA_HorsStat},   {0x519, KIND::YESNO, FA::Off::FA_VteDebit},
    {0x51A, KIND::YESNO, FA::Off::FA_NotImp},     {0x51C, KIND::YESNO, FA::Off::FA_Contremarque},
    {0x51D, KIND::YESNO, FA::Off::FA_FactPoids},  {0x51E, KIND::YESNO, FA::Off::FA_FactForfait},
    {0x51F, KIND::YESNO, FA::Off::FA_Publie},
};

constexpr FIELD kItem[] = {
    {0x601, KIND::TEXT, A::Off::AR_Ref},
    {0x602, KIND::TEXT, A::Off::AR_Design},
    {0x603, KIND::TEXT, A::Off::FA_CodeFamille},
    {0x604, KIND::TEXT, A::Off::AR_Substitut},
    {0x605, KIND::TEXT, A::Off::AR_Raccourci},
    {0x61A, KIND::TEXT, A::Off::AR_Langue1},
    {0x61B, KIND::TEXT, A::Off::AR_Langue2},
    {0x61D, KIND::TEXT, A::Off::AR_CodeBarre},
    {0x61E, KIND::TEXT, A::Off::AR_CodeFiscal},
    {0x61F, KIND::TEXT, A::Off::AR_Pays},
    {0x608, KIND::SHORT, A::Off::AR_UnitePoids},
    {0x60F, KIND::SHORT, A::Off::AR_PrixTTC},
    {0x611, KIND::SHORT, A::Off::AR_SuiviStock},
    {0x612, KIND::SHORT, A::Off::AR_Nomencl},
    {0x621, KIND::SHORT, A::Off::AR_Condition},
    {0x60B, KIND::SHORT_LESS1, A::Off::AR_UniteVen},
    {0x607, KIND::LONG16, A::Off::AR_Garantie},
    {0x615, KIND::LONG16, A::Off::AR_Delai},
    {0x609, KIND::REAL, A::Off::AR_PoidsNet},
    {0x60A, KIND::REAL, A::Off::AR_PoidsBrut},
    {0x60D, KIND::REAL, A::Off::AR_Coef},
    {0x637, KIND::REAL, A::Off::AR_CoefNouv},
    {0x60C, KIND::AMOUNT, A::Off::AR_PrixAch},
    {0x60E, KIND::AMOUNT, A::Off::AR_PrixVen},
    {0x622, KIND::AMOUNT, A::Off::AR_PUNet},
    {0x636, KIND::AMOUNT, A::Off::AR_PrixAchNouv},
    {0x638, KIND::AMOUNT, A::Off::AR_PrixVenNouv},
    {0x63A, KIND::AMOUNT, A::Off::AR_CoutStd},
    {0x627, KIND::DATE, A::Off::AR_DateCreation},
    {0x62B, KIND::DATE, A::Off::AR_DateModif},
    {0x639, KIND::DATE, A::Off::AR_DateApplication},
    {0x614, KIND::YESNO, A::Off::AR_Escompte},
    {0x616, KIND::YESNO, A::Off::AR_HorsStat},
    {0x617, KIND::YESNO, A::Off::AR_VteDebit},
    {0x618, KIND::YESNO, A::Off::AR_NotImp},
    {0x619, KIND::YESNO, A::Off::AR_Sommeil},
    {0x624, KIND::YESNO, A::Off::AR_Contremarque},
    {0x625, KIND::YESNO, A::Off::AR_FactPoids},
    {0x626, KIND::YESNO, A::Off::AR_FactForfait},
    {0x62A, KIND::YESNO, A::Off::AR_Publie},
    {0x610, KIND::PRODUCTRANGE, A::Off::AR_Gamme1},
    {0x623, KIND::PRODUCTRANGE, A::Off::AR_Gamme2},
};

constexpr FIELD kFamilySupplier[] = {
    {0x1202, KIND::TEXT, FF::Off::CT_Num},
    {0x1203, KIND::SHORT, FF::Off::FF_Unite},
    {0x120C, KIND::SHORT, FF::Off::FF_Devise},
    {0x1204, KIND::REAL, FF::Off::FF_Conversion},
    {0x1207, KIND::REAL, FF::Off::FF_Colisage},
    {0x1208, KIND::REAL, FF::Off::FF_QteMini},
    {0x120D, KIND::REAL, FF::Off::FF_Remise},
    {0x120E, KIND::REAL, FF::Off::FF_ConvDiv},
    {0x1205, KIND::LONG16, FF::Off::FF_DelaiAppro},
    {0x1206, KIND::LONG16, FF::Off::FF_Garantie},
    {0x120A, KIND::QUANTITYRANGE, FF::Off::EG_Champ},
    {0x120B, KIND::YESNO, FF::Off::FF_Principal},
    {4875, KIND::YESNO, FF::Off::FF_TypeRem},
};

constexpr FIELD kFamilyCustomer[] = {
    {0x1402, KIND::TEXT, FC::Off::CT_Num},
    {0x1403, KIND::REAL, FC::Off::FC_Remise},
};

constexpr FIELD kItemSupplier[] = {
    {0x801, KIND::TEXT, AF::Off::AR_Ref},
    {0x802, KIND::TEXT, AF::Off::CT_Num},
    {0x803, KIND::TEXT, AF::Off::AF_RefFourniss},
    {0x813, KIND::TEXT, AF::Off::AF_CodeBarre},
    {0x805, KIND::SHORT, AF::Off::AF_Unite},
    {0x80F, KIND::SHORT, AF::Off::AF_Devise},
    {0x806, KIND::REAL, AF::Off::AF_Conversion},
    {0x809, KIND::REAL, AF::Off::AF_Colisage},
    {0x80A, KIND::REAL, AF::Off::AF_QteMini},
    {0x810, KIND::REAL, AF::Off::AF_Remise},
    {0x811, KIND::REAL, AF::Off::AF_ConvDiv},
    {0x807, KIND::LONG16, AF::Off::AF_DelaiAppro},
    {0x808, KIND::LONG16, AF::Off::AF_Garantie},
    {0x80C, KIND::QUANTITYRANGE, AF::Off::EG_Champ},
    {0x80D, KIND::YESNO, AF::Off::AF_Principal},
    {0x812, KIND::YESNO, AF::Off::AF_TypeRem},
    {0x817, KIND::DATE, AF::Off::AF_DateApplication},
};

constexpr FIELD kItemCustomer[] = {
    {0x901, KIND::TEXT, AC::Off::AR_Ref},
    {0x90B, KIND::TEXT, AC::Off::CT_Num},
    {0x90F, KIND::TEXT, AC::Off::AC_RefClient},
    {0x905, KIND::SHORT, AC::Off::AC_PrixTTC},
    {0x906, KIND::SHORT, AC::Off::AC_Arrondi},
    {0x90A, KIND::SHORT, AC::Off::AC_Devise},
    {0x902, KIND::SHORT_LESS1, AC::Off::AC_Categorie},
    {0x90C, KIND::REAL, AC::Off::AC_Remise},
    {0x908, KIND::QUANTITYRANGE, AC::Off::EG_Champ},
    {0x90D, KIND::YESNO, AC::Off::AC_Calcul},
    {0x90E, KIND::YESNO, AC::Off::AC_TypeRem},
    {0x914, KIND::DATE, AC::Off::AC_DateApplication},
};

constexpr FIELD kBomRow[] = {
    {0xE02, KIND::TEXT, NO::Off::NO_RefDet},      {0xE08, KIND::TEXT, NO::Off::NO_Operation},
    {0xE09, KIND::TEXT, NO::Off::NO_Commentaire}, {0xE03, KIND::SHORT, NO::Off::NO_Type},
    {0xE07, KIND::REAL, NO::Off::NO_Repartition},
};

short Base() noexcept
{
    return ShellCommercialBase();
}

bool BothBoundsEmpty(const CRITTEST& c) noexcept
{
    return !c.from[0] && !c.to[0];
}

// The general account of a tax code of the accounting base; an unknown
// code, or no accounting base, reads as an empty account.
short TestTaxAccount(const CRITTEST& c, const char* code)
{
    using T = CPTA::CFTAXE;
    unsigned char tax[T::IMAGE_SIZE + 8] = {};
    const short base = ShellAccountingBase();
    if (base >= 0 && *code) {
        PutText(tax, T::Off::TA_Code, T::Len::TA_Code, code);
        if (Access(base, 12, CPTA::CITA_CODE::INDEX_NUMBER, tax) != 0)
            std::memset(tax, 0, sizeof tax);
        else if (std::strcmp(Text(tax, T::Off::TA_Code), code) != 0)
            std::memset(tax, 0, sizeof tax);
    }
    return CritTestText(&c, Text(tax, T::Off::CG_Num));
}

// Account kinds of the accounting-row identifiers.
int AccountKind(uint16_t id) noexcept
{
    switch (id) {
    case 0x8001:
        return 1;
    case 0x8002:
        return 2;
    case 0x8003:
        return 3;
    case 0x8004:
        return 4;
    case 0x8043:
        return 5;
    case 0x8086:
        return 6;
    case 0x8087:
        return 7;
    case 0x8088:
        return 8;
    default:
        return 0;
    }
}

short TestAccountRow(const CRITTEST& c, int kind, const void* row, size_t codes)
{
    switch (kind) {
    case 1:
        return CritTestText(&c, Text(row, codes + kCompteG));
    case 2:
        return CritTestText(&c, Text(row, codes + kCompteA));
    case 3:
    case 4:
    case 5: {
        char code[kTaxeWidth + 1] = {};
        std::memcpy(code, Text(row, codes + kTaxe1 + static_cast<size_t>(kind - 3) * kTaxeWidth), kTaxeWidth);
        return TestTaxAccount(c, code);
    }
    case 6:
    case 7:
    case 8:
        return CritTestText(&c, Text(row, codes + kTaxe1 + static_cast<size_t>(kind - 6) * kTaxeWidth));
    default:
        return 0;
    }
}

// The accounting rows of an item (when given), then of its family, domain
// by domain; the first satisfying row answers 1.
short TestAccountRows(const CRITTEST& c, int kind, const void* family, const void* item)
{
    if (BothBoundsEmpty(c)) return 1;
    if (kind == 0) return 0;
    unsigned char read[FA::IMAGE_SIZE + 8] = {};
    if (!family && item) {
        ReadFamilleByCode(read, Text(item, A::Off::FA_CodeFamille));
        family = read;
    }
    for (int16_t d = 0; d <= 2; ++d) {
        if (item &&
            WalkRows(Base(), ACP::FILE_NUMBER, CIAL::CIACP_REF::INDEX_NUMBER, ACP::IMAGE_SIZE,
                     ACP::Off::AR_Ref, ACP::Len::AR_Ref, Text(item, A::Off::AR_Ref), [&](const void* row) {
                         return Get<int16_t>(row, ACP::Off::ACP_Type) == d &&
                                TestAccountRow(c, kind, row, ACP::Off::ACP_Compta) == 1;
                     }))
            return 1;
        if (family && *Text(family, FA::Off::FA_CodeFamille) &&
            WalkRows(Base(), FCP::FILE_NUMBER, CIAL::CIFCP_CODE::INDEX_NUMBER, FCP::IMAGE_SIZE,
                     FCP::Off::FA_CodeFamille, FCP::Len::FA_CodeFamille,
                     Text(family, FA::Off::FA_CodeFamille), [&](const void* row) {
                         return Get<int16_t>(row, FCP::Off::FCP_Type) == d &&
                                TestAccountRow(c, kind, row, FCP::Off::FCP_Compta) == 1;
                     }))
            return 1;
    }
    return 0;
}

short TestModels(const CRITTEST& c, const void* owner, bool item);
short TestRangeValue(const CRITTEST& c, const void* item, int16_t type);

// The named tariff categories: the 32 of P_CATTARIF less the unnamed ones
// at the end.
int CategoryCount() noexcept
{
    const unsigned char* cats = CialParameterImage(15);
    int n = 32;
    while (cats && n > 0 && !*Text(cats, static_cast<size_t>(n - 1) * 38)) --n;
    return cats ? n : 0;
}

// A family's tariff categories, each its stored row or one made from the
// family's coefficient; the first satisfying category answers 1.
short TestFamilyCategories(const CRITTEST& c, const void* family)
{
    using T = CIAL::CFFAMTARIF;
    if (Get<int16_t>(family, FA::Off::FA_Type) != 0) return 0;
    const char* code = Text(family, FA::Off::FA_CodeFamille);
    const double coef = Get<double>(family, FA::Off::FA_Coef);
    static constexpr FIELD kCategory[] = {
        {0x1302, KIND::SHORT_LESS1, T::Off::FT_Categorie}, {0x1303, KIND::REAL, T::Off::FT_Coef},
        {0x1304, KIND::SHORT, T::Off::FT_PrixTTC},         {0x1305, KIND::SHORT, T::Off::FT_Arrondi},
        {0x1307, KIND::QUANTITYRANGE, T::Off::EG_Champ},   {0x1308, KIND::SHORT, T::Off::FT_Devise},
        {0x1309, KIND::REAL, T::Off::FT_Remise},           {4874, KIND::YESNO, T::Off::FT_Calcul},
        {4875, KIND::YESNO, T::Off::FT_TypeRem},
    };
    const int n = CategoryCount();
    for (int16_t cat = 1; cat <= n; ++cat) {
        std::vector<unsigned char> row(T::IMAGE_SIZE + 8, 0);
        PutText(row.data(), T::Off::FA_CodeFamille, T::Len::FA_CodeFamille, code);
        hookrec::Put<int16_t>(row.data(), T::Off::FT_Categorie, cat);
        if (Access(Base(), VXACC_EQGREATER, CIAL::CIFT_REF::INDEX_NUMBER, row.data()) != 0) {
            std::fill(row.begin(), row.end(), 0);
            hookrec::Put<int16_t>(row.data(), T::Off::FT_Categorie, cat);
            hookrec::Put<double>(row.data(), T::Off::FT_Coef, coef);
        } else if (Get<int16_t>(row.data(), T::Off::FT_Devise) == 0 &&
                   Get<double>(row.data(), T::Off::FT_Coef) == 0) {
            hookrec::Put<double>(row.data(), T::Off::FT_Coef, coef);
        }
        if (TestTable(kCategory, c, row.data()) == 1) return 1;
    }
    if (c.fieldId != 0x1309) return 0;
    using C = CIAL::CFFAMCLIENT;
    return WalkRows(
               Base(), C::FILE_NUMBER, CIAL::CIFC_FAMCLI::INDEX_NUMBER, C::IMAGE_SIZE, C::Off::FA_CodeFamille,
               C::Len::FA_CodeFamille, code,
               [&](const void* row) { return CritTestReal(&c, Get<double>(row, C::Off::FC_Remise)) == 1; })
               ? 1
               : 0;
}

// A price rounded by a rounding mode of P_ARRONDI (1 to 10; 0 none).
double Rounded(double price, int16_t mode) noexcept
{
    const unsigned char* modes = CialParameterImage(4);
    if (!modes || mode < 1 || mode > 10) return price;
    const unsigned char* m = modes + static_cast<size_t>(mode - 1) * 10;
    return RoundToStep(price, Get<double>(m, 0), Get<int16_t>(m, 8));
}

// The sale price of an item's category row: any of the prices it may
// take satisfies.
bool TestCategoryPrice(const CRITTEST& c, const void* item, const void* row)
{
    const short base = Base();
    if (Get<int16_t>(item, A::Off::AR_Gamme1) != 0) {
        using G = CIAL::CFTARIFGAM;
        if (WalkRows(base, G::FILE_NUMBER, CIAL::CITG_CLFO::INDEX_NUMBER, G::IMAGE_SIZE, G::Off::AR_Ref,
                     G::Len::AR_Ref, Text(item, A::Off::AR_Ref),
                     [&](const void* t) { return CritTestReal(&c, Get<double>(t, G::Off::TG_Prix)) == 1; }))
            return true;
    }
    if (Get<int16_t>(row, AC::Off::AC_Devise) != 0)
        return CritTestReal(&c, Get<double>(row, AC::Off::AC_PrixDev)) == 1;
    const int16_t mode = Get<int16_t>(row, AC::Off::AC_Arrondi);
    const double price = Get<double>(row, AC::Off::AC_PrixVen);
    if (price != 0 && CritTestReal(&c, Rounded(price, mode)) == 1) return true;
    const double coef = Get<double>(row, AC::Off::AC_Coef), purchase = Get<double>(item, A::Off::AR_PrixAch);
    if (coef != 0 && purchase != 0 && CritTestReal(&c, Rounded(coef * purchase, mode)) == 1) return true;
    return CritTestReal(&c, Rounded(Get<double>(item, A::Off::AR_PrixVen), mode)) == 1;
}

// An item's tariff categories, each its stored row or one made from the
// item's own price, coefficient and price type.
short TestItemCategories(const CRITTEST& c, const void* item)
{
    static constexpr FIELD kCategory[] = {
        {0x901, KIND::TEXT, AC::Off::AR_Ref},       {0x902, KIND::SHORT_LESS1, AC::Off::AC_Categorie},
        {0x904, KIND::REAL, AC::Off::AC_Coef},      {0x905, KIND::SHORT, AC::Off::AC_PrixTTC},
        {0x906, KIND::SHORT, AC::Off::AC_Arrondi},  {0x908, KIND::QUANTITYRANGE, AC::Off::EG_Champ},
        {0x90A, KIND::SHORT, AC::Off::AC_Devise},   {0x90C, KIND::REAL, AC::Off::AC_Remise},
        {0x90D, KIND::YESNO, AC::Off::AC_Calcul},   {0x90E, KIND::YESNO, AC::Off::AC_TypeRem},
        {0x90F, KIND::TEXT, AC::Off::AC_RefClient}, {0x914, KIND::DATE, AC::Off::AC_DateApplication},
    };
    const char* ref = Text(item, A::Off::AR_Ref);
    const int n = CategoryCount();
    for (int16_t cat = 1; cat <= n; ++cat) {
        std::vector<unsigned char> row(AC::IMAGE_SIZE + 8, 0);
        PutText(row.data(), AC::Off::AR_Ref, AC::Len::AR_Ref, ref);
        hookrec::Put<int16_t>(row.data(), AC::Off::AC_Categorie, cat);
        if (Access(Base(), VXACC_EQGREATER, CIAL::CIAC_REF::INDEX_NUMBER, row.data()) != 0) {
            std::fill(row.begin(), row.end(), 0);
            PutText(row.data(), AC::Off::AR_Ref, AC::Len::AR_Ref, ref);
            hookrec::Put<int16_t>(row.data(), AC::Off::AC_Categorie, cat);
            hookrec::Put<double>(row.data(), AC::Off::AC_PrixVen, Get<double>(item, A::Off::AR_PrixVen));
            hookrec::Put<double>(row.data(), AC::Off::AC_Coef, Get<double>(item, A::Off::AR_Coef));
            hookrec::Put<int16_t>(row.data(), AC::Off::AC_PrixTTC, Get<int16_t>(item, A::Off::AR_PrixTTC));
        } else if (Get<int16_t>(row.data(), AC::Off::AC_Devise) == 0) {
            double price = Get<double>(row.data(), AC::Off::AC_PrixVen);
            const double coef = Get<double>(row.data(), AC::Off::AC_Coef),
                         purchase = Get<double>(item, A::Off::AR_PrixAch);
            if (price == 0)
                price = coef != 0 && purchase != 0 ? RealRound(coef * purchase, PriceDecimals)
                                                   : Get<double>(item, A::Off::AR_PrixVen);
            hookrec::Put<double>(row.data(), AC::Off::AC_PrixVen,
                                 Rounded(price, Get<int16_t>(row.data(), AC::Off::AC_Arrondi)));
            if (coef == 0)
                hookrec::Put<double>(row.data(), AC::Off::AC_Coef, Get<double>(item, A::Off::AR_Coef));
        }
        const bool satisfied = c.fieldId == 0x903 ? TestCategoryPrice(c, item, row.data())
                                                  : TestTable(kCategory, c, row.data()) == 1;
        if (satisfied) return 1;
    }
    return 0;
}

short TestFamily(const CRITTEST& c, const void* family)
{
    const bool total = Get<int16_t>(family, FA::Off::FA_Type) != 0;
    switch (c.fieldId) {
    case 0x506:
    case 0x507:
        // A total family has neither unit nor product category.
        if (total) return CritTestShort(&c, 0);
        break;
    default:
        break;
    }
    if (c.fieldId == 0x506) return TestValue(c, KIND::SHORT_LESS1, family, FA::Off::FA_UniteVen);
    if (c.fieldId == 0x507) return TestValue(c, KIND::SHORT_LESS1, family, FA::Off::FA_CatProduit);
    if (c.fieldId >= 0x800A && c.fieldId <= 0x800E)
        return CritTestText(&c, Text(family, FA::Off::FA_Stat + (c.fieldId - 0x800Au) * FA::Len::FA_Stat));
    if (c.fieldId >= 0x8039 && c.fieldId <= 0x803B)
        return CritTestText(&c, Text(family, FA::Off::FA_Frais + (c.fieldId - 0x8039u) * kFeeSize));
    if (const int kind = AccountKind(c.fieldId)) return TestAccountRows(c, kind, family, nullptr);
    if (c.fieldId == 0xF802 || c.fieldId == 0xF803) return TestModels(c, family, false);
    if ((c.fieldId >= 0x1302 && c.fieldId <= 0x1309 && c.fieldId != 0x1306) || c.fieldId == 4874 ||
        c.fieldId == 4875)
        return TestFamilyCategories(c, family);
    const short answer = TestTable(kFamily, c, family);
    return answer < 0 ? 0 : answer;
}

// The item's supplier rows: the first that satisfies answers 1.
short TestSuppliers(const CRITTEST& c, const void* item)
{
    const char* ref = Text(item, A::Off::AR_Ref);
    if (c.fieldId == 0x8006) {
        const bool any = WalkRows(Base(), AF::FILE_NUMBER, CIAL::CIAF_REF::INDEX_NUMBER, AF::IMAGE_SIZE,
                                  AF::Off::AR_Ref, AF::Len::AR_Ref, ref, [](const void*) { return true; });
        // A nonzero number asks for the items without a supplier.
        const bool inverted = std::atol(c.from) != 0;
        return (any != inverted) ? 1 : 0;
    }
    const size_t at = c.fieldId == 0x8005   ? AF::Off::CT_Num
                      : c.fieldId == 0x8007 ? AF::Off::AF_RefFourniss
                                            : AF::Off::AF_CodeBarre;
    return WalkRows(Base(), AF::FILE_NUMBER, CIAL::CIAF_REF::INDEX_NUMBER, AF::IMAGE_SIZE, AF::Off::AR_Ref,
                    AF::Len::AR_Ref, ref,
                    [&](const void* row) { return CritTestText(&c, Text(row, at)) == 1; })
               ? 1
               : 0;
}

// The exit depot of a bill-of-materials row: its own, else the principal
// depot.
short TestExitDepot(const CRITTEST& c, const void* row)
{
    using D = CIAL::CFDEPOT;
    unsigned char depot[D::IMAGE_SIZE + 8] = {};
    const int32_t number = Get<int32_t>(row, NO::Off::DE_No);
    short index = CIAL::CIDE_NO::INDEX_NUMBER;
    if (number != 0) {
        Put<int32_t>(depot, D::Off::DE_No, number);
    } else {
        Put<int16_t>(depot, D::Off::DE_Principal, 1);
        index = CIAL::CIDE_PRINCIPAL::INDEX_NUMBER;
    }
    Access(Base(), 12, index, depot);
    if (VX_GetFI(Base(), D::FILE_NUMBER) != 0) return 0;
    if (number != 0 ? Get<int32_t>(depot, D::Off::DE_No) != number
                    : Get<int16_t>(depot, D::Off::DE_Principal) != 1)
        return 0;
    return CritTestText(&c, Text(depot, D::Off::DE_Intitule));
}

// One row of the bill of materials of `owner`, with its component (an
// empty image when missing).
short TestBomRow(const CRITTEST& c, const void* row, const void* owner, const void* component)
{
    switch (c.fieldId) {
    case 0xE04:
        return CritTestRangePos(c, Get<int16_t>(component, A::Off::AR_Gamme1), ProductRangeByPosition);
    case 0xE05:
        return CritTestRangePos(c, Get<int16_t>(component, A::Off::AR_Gamme2), ProductRangeByPosition);
    case 0xE06:
        return CritTestShort(&c, static_cast<int16_t>(Get<int16_t>(owner, A::Off::AR_Nomencl) - 1));
    case 0x808A:
        return TestExitDepot(c, row);
    case 0x808B:
    case 0x808C:
        // The first range value of the component, none for a missing one.
        if (!*Text(component, A::Off::AR_Ref)) return 0;
        return TestRangeValue(c, component, static_cast<int16_t>(c.fieldId - 0x808B));
    default: {
        const short answer = TestTable(kBomRow, c, row);
        return answer < 0 ? 0 : answer;
    }
    }
}

// Walks the components of the item depth first. Returns 1 at the first
// satisfying row, 0 when none; stop is set when a missing component ends
// the walk.
short WalkBom(const CRITTEST& c, const void* item, int depth, bool& stop)
{
    if (depth > kBomDepth) return 0;
    std::vector<std::vector<unsigned char>> rows;
    WalkRows(Base(), NO::FILE_NUMBER, CIAL::CINO_ORDRE::INDEX_NUMBER, NO::IMAGE_SIZE, NO::Off::AR_Ref,
             NO::Len::AR_Ref, Text(item, A::Off::AR_Ref), [&](const void* row) {
                 const auto* p = static_cast<const unsigned char*>(row);
                 rows.emplace_back(p, p + NO::IMAGE_SIZE);
                 return false;
             });
    for (const auto& row : rows) {
        std::vector<unsigned char> component(A::IMAGE_SIZE + 8, 0);
        const bool missing = ReadArticleByRef(component.data(), Text(row.data(), NO::Off::NO_RefDet)) != 0;
        if (TestBomRow(c, row.data(), item, component.data()) == 1) return 1;
        if (missing) {
            stop = true;
            return 0;
        }
        if (Get<int16_t>(component.data(), A::Off::AR_Nomencl) != 0) {
            if (WalkBom(c, component.data(), depth + 1, stop) == 1) return 1;
            if (stop) return 0;
        }
    }
    return 0;
}

short TestBomRows(const CRITTEST& c, const void* item)
{
    SAVEDCONTEXT saved;
    bool stop = false;
    return WalkBom(c, item, 0, stop);
}

// Where used: the bill-of-materials type of the first item that has this
// one as a component; 0 for an item that is no component.
short TestWhereUsedWork(const CRITTEST& c, const void* item);

short TestWhereUsed(const CRITTEST& c, const void* item)
{
    // This test shows its failure before passing it on.
    try {
        return TestWhereUsedWork(c, item);
    } catch (const GXCore::FAILINFO& fail) {
        MsgShow(nullptr, fail.GetMsg(), 2001);
        throw;
    }
}

short TestWhereUsedWork(const CRITTEST& c, const void* item)
{
    SAVEDCONTEXT saved;
    const long wanted = std::atol(c.from);
    const char* ref = Text(item, A::Off::AR_Ref);
    std::vector<unsigned char> row(NO::IMAGE_SIZE + 8, 0);
    PutText(row.data(), NO::Off::NO_RefDet, NO::Len::NO_RefDet, ref);
    Access(Base(), 12, CIAL::CINO_REFDET::INDEX_NUMBER, row.data());
    if (VX_GetFI(Base(), NO::FILE_NUMBER) != 0 || std::strcmp(Text(row.data(), NO::Off::NO_RefDet), ref) != 0)
        return wanted == 0 ? 1 : 0;
    std::vector<unsigned char> owner(A::IMAGE_SIZE + 8, 0);
    ReadArticleByRef(owner.data(), Text(row.data(), NO::Off::AR_Ref));
    return Get<int16_t>(owner.data(), A::Off::AR_Nomencl) == wanted ? 1 : 0;
}

bool IsBomId(uint16_t id) noexcept
{
    return (id >= 0xE02 && id <= 0xE09) || (id >= 0x808A && id <= 0x808C);
}

// The first range value of the item at or after the criterion's lower
// bound, of range 1 (type 0) or 2 (type 1).
short TestRangeValue(const CRITTEST& c, const void* item, int16_t type)
{
    using G = CIAL::CFARTGAMME;
    const char* ref = Text(item, A::Off::AR_Ref);
    std::vector<unsigned char> row(G::IMAGE_SIZE + 8, 0);
    PutText(row.data(), G::Off::AR_Ref, G::Len::AR_Ref, ref);
    hookrec::Put<int16_t>(row.data(), G::Off::AG_Type, type);
    PutText(row.data(), G::Off::EG_Enumere, G::Len::EG_Enumere, c.from);
    Access(Base(), VXACC_EQGREATER, CIAL::CIAG_ENUMERE::INDEX_NUMBER, row.data());
    return VX_GetFI(Base(), G::FILE_NUMBER) == 0 && std::strcmp(Text(row.data(), G::Off::AR_Ref), ref) == 0 &&
                   Get<int16_t>(row.data(), G::Off::AG_Type) == type &&
                   CritTestText(&c, Text(row.data(), G::Off::EG_Enumere)) == 1
               ? 1
               : 0;
}

// The rows of the item's packagings, range tariffs and enumerated
// references (with the last price of each).
short TestItemRows(const CRITTEST& c, const void* item)
{
    const char* ref = Text(item, A::Off::AR_Ref);
    const short base = Base();
    auto walk = [&](short file, short index, size_t size, auto&& test) {
        return WalkRows(base, file, index, size, 0, A::Len::AR_Ref, ref, test) ? 1 : 0;
    };
    switch (c.fieldId) {
    case 0x8009:
    case 0xF06: {
        using P = CIAL::CFCONDITION;
        const size_t at = c.fieldId == 0x8009 ? size_t(P::Off::EC_Enumere) : size_t(P::Off::CO_Ref);
        return walk(P::FILE_NUMBER, CIAL::CICO_ENUMERE::INDEX_NUMBER, P::IMAGE_SIZE,
                    [&](const void* row) { return CritTestText(&c, Text(row, at)) == 1; });
    }
    case 0xA06:
    case 0xA07: {
        using T = CIAL::CFTARIFGAM;
        const size_t at = c.fieldId == 0xA06 ? size_t(T::Off::TG_Ref) : size_t(T::Off::TG_CodeBarre);
        return walk(T::FILE_NUMBER, CIAL::CITG_CLFO::INDEX_NUMBER, T::IMAGE_SIZE,
                    [&](const void* row) { return CritTestText(&c, Text(row, at)) == 1; });
    }
    default: {
        using E = CIAL::CFARTENUMREF;
        using P = CIAL::CFARTPRIX;
        return walk(E::FILE_NUMBER, CIAL::CIAE_GAMME1::INDEX_NUMBER, E::IMAGE_SIZE, [&](const void* row) {
            switch (c.fieldId) {
            case 0x2104:
                return CritTestText(&c, Text(row, E::Off::AE_Ref)) == 1;
            case 0x2105:
                return CritTestAmount(c, Get<double>(row, E::Off::AE_PrixAch)) == 1;
            case 0x2106:
                return CritTestText(&c, Text(row, E::Off::AE_CodeBarre)) == 1;
            case 0x2107:
                return CritTestAmount(c, Get<double>(row, E::Off::AE_PrixAchNouv)) == 1;
            default: {
                std::vector<unsigned char> price(P::IMAGE_SIZE + 8, 0);
                PutText(price.data(), P::Off::AR_Ref, P::Len::AR_Ref, ref);
                hookrec::Put<int32_t>(price.data(), P::Off::AG_No1, Get<int32_t>(row, E::Off::AG_No1));
                hookrec::Put<int32_t>(price.data(), P::Off::AG_No2, Get<int32_t>(row, E::Off::AG_No2));
                if (Access(base, VXACC_EQGREATER, CIAL::CIAP_PRIX::INDEX_NUMBER, price.data()) != 0)
                    std::memset(price.data(), 0, price.size());
                const size_t at = c.fieldId == 0xFA04 ? size_t(P::Off::AR_PUNet) : size_t(P::Off::AR_CoutStd);
                return CritTestAmount(c, Get<double>(price.data(), at)) == 1;
            }
            }
        });
    }
    }
}

// The name of a model by its number; a number without a model ends the
// test with the engine's failure.
std::string ModelName(int32_t number)
{
    using M = CIAL::CFMODELE;
    std::vector<unsigned char> model(M::IMAGE_SIZE + 8, 0);
    hookrec::Put<int32_t>(model.data(), M::Off::MO_No, number);
    const short status = VX_Acces(Base(), VXACC_EQUAL, CIAL::CIMO_NO::INDEX_NUMBER, model.data());
    FailCbErr(status);
    if (status != 0) Fail(status, status);
    return Text(model.data(), M::Off::MO_Intitule);
}

// The models of a family (FM_) or of an item (AM_, where a row of domain 0
// satisfies any criterion on the domain).
short TestModels(const CRITTEST& c, const void* owner, bool item)
{
    if (item) {
        using M = CIAL::CFARTMODELE;
        return WalkRows(Base(), M::FILE_NUMBER, CIAL::CIAM_CODE::INDEX_NUMBER, M::IMAGE_SIZE, M::Off::AR_Ref,
                        M::Len::AR_Ref, Text(owner, A::Off::AR_Ref),
                        [&](const void* row) {
                            if (c.fieldId == 0xF903) {
                                const int16_t domain = Get<int16_t>(row, M::Off::AM_Domaine);
                                return domain == 0 || CritTestShort(&c, domain) == 1;
                            }
                            return CritTestText(&c, ModelName(Get<int32_t>(row, M::Off::MO_No)).c_str()) == 1;
                        })
                   ? 1
                   : 0;
    }
    using M = CIAL::CFFAMMODELE;
    return WalkRows(Base(), M::FILE_NUMBER, CIAL::CIFM_CODE::INDEX_NUMBER, M::IMAGE_SIZE,
                    M::Off::FA_CodeFamille, M::Len::FA_CodeFamille, Text(owner, FA::Off::FA_CodeFamille),
                    [&](const void* row) {
                        if (c.fieldId == 0xF803)
                            return CritTestShort(&c, Get<int16_t>(row, M::Off::FM_Domaine)) == 1;
                        return CritTestText(&c, ModelName(Get<int32_t>(row, M::Off::MO_No)).c_str()) == 1;
                    })
               ? 1
               : 0;
}

constexpr FIELD kRouting[] = {
    {0x6802, KIND::TEXT, CIAL::CFARTCOMPO::Off::AT_Operation},
    {0x6803, KIND::TEXT, CIAL::CFARTCOMPO::Off::RP_Code},
    {0x6804, KIND::TIME, CIAL::CFARTCOMPO::Off::AT_Temps},
    {0x6805, KIND::SHORT, CIAL::CFARTCOMPO::Off::AT_Type},
    {0x6806, KIND::TEXT, CIAL::CFARTCOMPO::Off::AT_Description},
};

short TestRouting(const CRITTEST& c, const void* item)
{
    using O = CIAL::CFARTCOMPO;
    SAVEDCONTEXT saved;
    return WalkRows(Base(), O::FILE_NUMBER, CIAL::CIAT_ORDRE::INDEX_NUMBER, O::IMAGE_SIZE, O::Off::AR_Ref,
                    O::Len::AR_Ref, Text(item, A::Off::AR_Ref),
                    [&](const void* row) { return TestTable(kRouting, c, row) == 1; })
               ? 1
               : 0;
}

short TestItem(const CRITTEST& c, const void* item)
{
    const uint16_t id = c.fieldId;
    if (id >= 0x800A && id <= 0x800E)
        return CritTestText(&c, Text(item, A::Off::AR_Stat + (id - 0x800Au) * A::Len::AR_Stat));
    if (id >= 0x803C && id <= 0x803F)
        return CritTestText(&c, Text(item, A::Off::AR_CodeEdi + kEdiCodes[id - 0x803C]));
    if (const int kind = AccountKind(id)) return TestAccountRows(c, kind, nullptr, item);
    if (id == 0x8005 || id == 0x8006 || id == 0x8007 || id == 0x813) return TestSuppliers(c, item);
    if (IsBomId(id)) return TestBomRows(c, item);
    if (id == 0x8008) return TestWhereUsed(c, item);
    if (id == 0x8040 || id == 0x8041) return TestRangeValue(c, item, static_cast<int16_t>(id - 0x8040));
    if (id == 0x8009 || id == 0xF06 || id == 0xA06 || id == 0xA07 || (id >= 0x2104 && id <= 0x2107) ||
        id == 0xFA04 || id == 0xFA05)
        return TestItemRows(c, item);
    if (id == 0xF902 || id == 0xF903) return TestModels(c, item, true);
    if ((id >= 0x901 && id <= 0x906) || id == 0x908 || id == 0x90A || (id >= 0x90C && id <= 0x90F) ||
        id == 0x914)
        return TestItemCategories(c, item);
    if (id >= 0x6802 && id <= 0x6806) return TestRouting(c, item);
    const short answer = TestTable(kItem, c, item);
    if (answer >= 0) return answer;
    return id >= kFreeFirst ? CritHookFreeField(c, Base(), A::FILE_NUMBER) : 0;
}

// The owner of a sub-file row, read by its key, tested on the criterion;
// 0 when it is missing.
short TestFamilyOf(const CRITTEST& c, const char* code)
{
    std::vector<unsigned char> family(FA::IMAGE_SIZE + 8, 0);
    if (ReadFamilleByCode(family.data(), code) != 0) return 0;
    return TestFamily(c, family.data());
}
short TestItemOf(const CRITTEST& c, const char* reference)
{
    std::vector<unsigned char> item(A::IMAGE_SIZE + 8, 0);
    if (ReadArticleByRef(item.data(), reference) != 0) return 0;
    return TestItem(c, item.data());
}

// Accounting rows of families and items: their codes, tax accounts, types
// and the category number across domains.
short TestAccountingRow(const CRITTEST& c, const void* row, size_t codes, size_t type, size_t field,
                        size_t invoiceKind, uint16_t typeId, uint16_t fieldId, uint16_t invoiceId)
{
    const uint16_t id = c.fieldId;
    switch (AccountKind(id)) {
    case 0:
        break;
    case 1:
    case 2:
    case 6:
    case 7:
    case 8:
    case 3:
    case 4:
    case 5:
        return TestAccountRow(c, AccountKind(id), row, codes);
    }
    if (id == typeId) return CritTestShort(&c, Get<int16_t>(row, type));
    if (id == invoiceId) return CritTestShort(&c, Get<int16_t>(row, invoiceKind));
    if (id == fieldId) {
        static constexpr int16_t kShift[] = {-1, 9, 19};
        const int16_t t = Get<int16_t>(row, type);
        const int16_t shift = t >= 0 && t <= 2 ? kShift[t] : 0;
        return CritTestShort(&c, static_cast<int16_t>(Get<int16_t>(row, field) + shift));
    }
    return -1;
}

constexpr FIELD kResource[] = {
    {0x6701, KIND::TEXT, CIAL::CFRESSOURCEPROD::Off::RP_Code},
    {0x6703, KIND::TEXT, CIAL::CFRESSOURCEPROD::Off::RP_Intitule},
    {0x6704, KIND::TEXT, CIAL::CFRESSOURCEPROD::Off::RP_Complement},
    {0x6705, KIND::TEXT, CIAL::CFRESSOURCEPROD::Off::RP_Central},
    {0x670D, KIND::TEXT, CIAL::CFRESSOURCEPROD::Off::RP_Commentaire},
    {0x6702, KIND::SHORT, CIAL::CFRESSOURCEPROD::Off::RP_Type},
    {0x670B, KIND::SHORT, CIAL::CFRESSOURCEPROD::Off::RP_TypeCapacite},
    {0x6706, KIND::DATE, CIAL::CFRESSOURCEPROD::Off::RP_Revision},
    {0x670E, KIND::DATE, CIAL::CFRESSOURCEPROD::Off::RP_DateCreation},
    {0x6707, KIND::AMOUNT, CIAL::CFRESSOURCEPROD::Off::RP_CoutStd},
    {0x6708, KIND::TIME, CIAL::CFRESSOURCEPROD::Off::RP_Temps},
    {0x670A, KIND::TIME, CIAL::CFRESSOURCEPROD::Off::RP_Capacite},
    {0x6709, KIND::YESNO, CIAL::CFRESSOURCEPROD::Off::RP_Sommeil},
    {0x670C, KIND::REAL, CIAL::CFRESSOURCEPROD::Off::RP_NbJours},
};

// A routing line: its own fields, and of its item (a missing item reads
// as empty) the reference, designation and family.
short TestRoutingLine(const CRITTEST& c, const void* line)
{
    switch (c.fieldId) {
    case 0x601:
    case 0x602:
    case 0x603: {
        std::vector<unsigned char> item(A::IMAGE_SIZE + 8, 0);
        ReadArticleByRef(item.data(), Text(line, CIAL::CFARTCOMPO::Off::AR_Ref));
        const size_t at = c.fieldId == 0x601   ? size_t(A::Off::AR_Ref)
                          : c.fieldId == 0x602 ? size_t(A::Off::AR_Design)
                                               : size_t(A::Off::FA_CodeFamille);
        return CritTestText(&c, Text(item.data(), at));
    }
    case 0x6802:
        return 0; // the operation number is not offered on the lines themselves
    default: {
        const short answer = TestTable(kRouting, c, line);
        return answer < 0 ? 0 : answer;
    }
    }
}

} // namespace

short TestCommercial(const CRITTEST& c, short file, const void* record)
{
    switch (file) {
    case FA::FILE_NUMBER:
        return TestFamily(c, record);
    case FF::FILE_NUMBER: {
        const short answer = TestTable(kFamilySupplier, c, record);
        return answer >= 0 ? answer : TestFamilyOf(c, Text(record, FF::Off::FA_CodeFamille));
    }
    case FC::FILE_NUMBER: {
        const short answer = TestTable(kFamilyCustomer, c, record);
        return answer >= 0 ? answer : TestFamilyOf(c, Text(record, FC::Off::FA_CodeFamille));
    }
    case FCP::FILE_NUMBER: {
        if (c.fieldId == 0x501) return CritTestText(&c, Text(record, FCP::Off::FA_CodeFamille));
        const short answer =
            TestAccountingRow(c, record, FCP::Off::FCP_Compta, FCP::Off::FCP_Type, FCP::Off::FCP_Champ,
                              FCP::Off::FCP_TypeFacture, 0xF702, 0xF703, 0xF705);
        return answer >= 0 ? answer : TestFamilyOf(c, Text(record, FCP::Off::FA_CodeFamille));
    }
    case A::FILE_NUMBER:
        return TestItem(c, record);
    case AF::FILE_NUMBER: {
        const short answer = TestTable(kItemSupplier, c, record);
        return answer >= 0 ? answer : TestItemOf(c, Text(record, AF::Off::AR_Ref));
    }
    case AC::FILE_NUMBER: {
        const short answer = TestTable(kItemCustomer, c, record);
        return answer >= 0 ? answer : TestItemOf(c, Text(record, AC::Off::AR_Ref));
    }
    case ACP::FILE_NUMBER: {
        if (c.fieldId == 0x601) return CritTestText(&c, Text(record, ACP::Off::AR_Ref));
        const short answer =
            TestAccountingRow(c, record, ACP::Off::ACP_Compta, ACP::Off::ACP_Type, ACP::Off::ACP_Champ,
                              ACP::Off::ACP_TypeFacture, 0x2002, 0x2003, 0x2005);
        return answer >= 0 ? answer : TestItemOf(c, Text(record, ACP::Off::AR_Ref));
    }
    case NO::FILE_NUMBER: {
        std::vector<unsigned char> item(A::IMAGE_SIZE + 8, 0);
        ReadArticleByRef(item.data(), Text(record, NO::Off::AR_Ref));
        switch (c.fieldId) {
        case 0x601:
            return CritTestText(&c, Text(item.data(), A::Off::AR_Ref));
        case 0x602:
            return CritTestText(&c, Text(item.data(), A::Off::AR_Design));
        case 0x603:
            return CritTestText(&c, Text(item.data(), A::Off::FA_CodeFamille));
        case 0xE06:
            return CritTestShort(&c, static_cast<int16_t>(Get<int16_t>(item.data(), A::Off::AR_Nomencl) - 1));
        case 0x808A:
            return TestExitDepot(c, record);
        default: {
            const short answer = TestTable(kBomRow, c, record);
            return answer < 0 ? 0 : answer;
        }
        }
    }
    case CIAL::CFRESSOURCEPROD::FILE_NUMBER: {
        const short answer = TestTable(kResource, c, record);
        return answer < 0 ? 0 : answer;
    }
    case CIAL::CFARTCOMPO::FILE_NUMBER:
        return TestRoutingLine(c, record);
    default:
        return TestOtherCommercial(c, file, record);
    }
}

} // namespace crit

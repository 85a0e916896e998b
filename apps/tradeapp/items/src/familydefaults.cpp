// Family defaults for a new item.
#include "tradeitems/familydefaults.h"

#include <cstring>

#include "cial/f_artclient.h"
#include "cial/f_artfourniss.h"
#include "cial/f_article.h"
#include "cial/f_artmodele.h"
#include "cial/f_famfourniss.h"
#include "cial/f_famille.h"
#include "cial/f_fammodele.h"
#include "cial/f_famtarif.h"
#include "cial/f_famtarifqte.h"
#include "cial/f_tarifqte.h"
#include "cial/p_cattarif.h"
#include "cial/p_preferences.h"
#include "gxtk/text/realnum.h"
#include "storeengine.h"
#include "tradebiz/records.h"
#include "tradeitems/articlestore.h"
#include "tradestate/cialcache.h"

using namespace ItemStore;

namespace {

constexpr short MODE_EQUAL_OR_GREATER = 12;
constexpr size_t FAMILY_CODE = CIAL::CFFAMILLE::Len::FA_CodeFamille;
constexpr short CATEGORY_COUNT = 32;
// One category: CT_Intitule and CT_PrixTTC.
constexpr size_t CATEGORY_ENTRY = CIAL::CPCATTARIF::IMAGE_SIZE / CATEGORY_COUNT;

// A field copied from a family row to an item row: destination, source, bytes.
struct COPY {
    size_t to, from, width;
};

template <size_t N> void CopyFields(unsigned char* to, const unsigned char* from, const COPY (&fields)[N])
{
    for (const COPY& c : fields) std::memcpy(to + c.to, from + c.from, c.width);
}

// Walks the family's rows of one file in key order.
template <size_t SIZE, class EACH> void WalkFamily(short file, short index, const char* family, EACH each)
{
    unsigned char row[SIZE] = {};
    std::memcpy(row, family, strnlen(family, FAMILY_CODE - 1));
    WalkIndex(
        index, file, row,
        [&] { return std::strncmp(reinterpret_cast<char*>(row), family, FAMILY_CODE) == 0; },
        [&] { each(static_cast<const unsigned char*>(row)); });
}

void PutReference(unsigned char* row, const char* reference)
{
    std::memset(row, 0, CIAL::CFARTICLE::Len::AR_Ref);
    std::memcpy(row, reference, strnlen(reference, CIAL::CFARTICLE::Len::AR_Ref - 1));
}

} // namespace

void ApplyFamilleToArticle(void* article, const void* famille)
{
    using A = CIAL::CFARTICLE;
    using F = CIAL::CFFAMILLE;
    static const COPY fields[] = {
        {A::Off::AR_SuiviStock, F::Off::FA_SuiviStock, 2},
        {A::Off::AR_Stat, F::Off::FA_Stat, 5 * A::Len::AR_Stat},
        {A::Off::AR_Garantie, F::Off::FA_Garantie, 2},
        {A::Off::AR_CodeFiscal, F::Off::FA_CodeFiscal, A::Len::AR_CodeFiscal},
        {A::Off::AR_Pays, F::Off::FA_Pays, A::Len::AR_Pays},
        {A::Off::AR_UnitePoids, F::Off::FA_UnitePoids, 2},
        {A::Off::AR_Escompte, F::Off::FA_Escompte, 2},
        {A::Off::AR_Delai, F::Off::FA_Delai, 2},
        {A::Off::AR_HorsStat, F::Off::FA_HorsStat, 2},
        {A::Off::AR_VteDebit, F::Off::FA_VteDebit, 2},
        {A::Off::AR_NotImp, F::Off::FA_NotImp, 2},
        {A::Off::AR_Frais, F::Off::FA_Frais, 156},
        {A::Off::AR_Contremarque, F::Off::FA_Contremarque, 2},
        {A::Off::AR_FactPoids, F::Off::FA_FactPoids, 2},
        {A::Off::AR_FactForfait, F::Off::FA_FactForfait, 2},
        {A::Off::AR_Publie, F::Off::FA_Publie, 2},
    };
    static_assert(size_t(A::Len::AR_CodeFiscal) == size_t(F::Len::FA_CodeFiscal) &&
                      size_t(A::Len::AR_Pays) == size_t(F::Len::FA_Pays) &&
                      size_t(A::Len::AR_Stat) == size_t(F::Len::FA_Stat),
                  "the item's copied texts are the family's");
    unsigned char* a = static_cast<unsigned char*>(article);
    const unsigned char* f = static_cast<const unsigned char*>(famille);
    CopyFields(a, f, fields);
    if (RealCompare(Get<double>(a, A::Off::AR_Coef), 0.0) == 0)
        std::memcpy(a + A::Off::AR_Coef, f + F::Off::FA_Coef, 8);
}

void ApplyFamilleByCode(void* article, void* famille)
{
    char code[FAMILY_CODE] = {};
    std::memcpy(code, static_cast<unsigned char*>(article) + CIAL::CFARTICLE::Off::FA_CodeFamille,
                FAMILY_CODE - 1);
    ReadFamilleByCode(famille, code);
    ApplyFamilleToArticle(article, famille);
}

void CopyFamilleSubFiles(const char* reference, const char* family)
{
    // Suppliers: the family's units, delays, packaging, quantities,
    // currency and discounts; references, bar codes and prices empty.
    {
        using T = CIAL::CFARTFOURNISS;
        using S = CIAL::CFFAMFOURNISS;
        static const COPY fields[] = {
            {T::Off::CT_Num, S::Off::CT_Num, T::Len::CT_Num},
            {T::Off::AF_Unite, S::Off::FF_Unite, 2},
            {T::Off::AF_Conversion, S::Off::FF_Conversion, 8},
            {T::Off::AF_DelaiAppro, S::Off::FF_DelaiAppro, 2},
            {T::Off::AF_Garantie, S::Off::FF_Garantie, 2},
            {T::Off::AF_Colisage, S::Off::FF_Colisage, 8},
            {T::Off::AF_QteMini, S::Off::FF_QteMini, 8},
            {T::Off::AF_QteMont, S::Off::FF_QteMont, 2},
            {T::Off::EG_Champ, S::Off::EG_Champ, 2},
            {T::Off::AF_Principal, S::Off::FF_Principal, 2},
            {T::Off::AF_Devise, S::Off::FF_Devise, 2},
            {T::Off::AF_Remise, S::Off::FF_Remise, 8},
            {T::Off::AF_ConvDiv, S::Off::FF_ConvDiv, 8},
            {T::Off::AF_TypeRem, S::Off::FF_TypeRem, 2},
        };
        static_assert(size_t(T::Len::CT_Num) == size_t(S::Len::CT_Num), "same account width");
        unsigned char row[T::IMAGE_SIZE] = {};
        WalkFamily<S::IMAGE_SIZE>(5, 11, family, [&](const unsigned char* from) {
            std::memset(row, 0, sizeof row);
            PutReference(row, reference);
            CopyFields(row, from, fields);
            Check(InsertArtFourniss(row));
        });
    }
    // The family's tariff categories, as category rows without prices.
    using C = CIAL::CFARTCLIENT;
    {
        using S = CIAL::CFFAMTARIF;
        static const COPY fields[] = {
            {C::Off::AC_Categorie, S::Off::FT_Categorie, 2}, {C::Off::AC_Coef, S::Off::FT_Coef, 8},
            {C::Off::AC_PrixTTC, S::Off::FT_PrixTTC, 2},     {C::Off::AC_Arrondi, S::Off::FT_Arrondi, 2},
            {C::Off::AC_QteMont, S::Off::FT_QteMont, 2},     {C::Off::EG_Champ, S::Off::EG_Champ, 2},
            {C::Off::AC_Devise, S::Off::FT_Devise, 2},       {C::Off::AC_Remise, S::Off::FT_Remise, 8},
            {C::Off::AC_Calcul, S::Off::FT_Calcul, 2},       {C::Off::AC_TypeRem, S::Off::FT_TypeRem, 2},
        };
        unsigned char row[C::IMAGE_SIZE] = {};
        WalkFamily<S::IMAGE_SIZE>(6, 14, family, [&](const unsigned char* from) {
            std::memset(row, 0, sizeof row);
            PutReference(row, reference);
            CopyFields(row, from, fields);
            Check(InsertArtClient(row));
        });
    }
    // Every named category whose prices carry taxes otherwise than the
    // company's default gets a row with its own basis, unless it has one.
    {
        const unsigned char* categories = CatTarifTable;
        const short companyBasis = Get<short>(PreferencesTable, CIAL::CPPREFERENCES::Off::PR_PrixTTC);
        short count = CATEGORY_COUNT;
        while (count > 0 && categories[(count - 1) * CATEGORY_ENTRY] == 0) --count;
        for (short n = 1; n <= count; ++n) {
            const short basis =
                Get<short>(categories, (n - 1) * CATEGORY_ENTRY + CIAL::CPCATTARIF::Off::CT_PrixTTC);
            if (basis == companyBasis) continue;
            unsigned char row[C::IMAGE_SIZE] = {};
            PutReference(row, reference);
            Put<short>(row, C::Off::AC_Categorie, n);
            const short found = VX_Acces(Base(), MODE_EQUAL_OR_GREATER, 45, row);
            Check(found);
            if (found != 1) continue;
            std::memset(row, 0, sizeof row);
            PutReference(row, reference);
            Put<short>(row, C::Off::AC_Categorie, n);
            Put<short>(row, C::Off::AC_PrixTTC, basis);
            Check(InsertArtClient(row));
        }
    }
    // Quantity bands with their three discounts; no net price.
    {
        using T = CIAL::CFTARIFQTE;
        using S = CIAL::CFFAMTARIFQTE;
        static const COPY fields[] = {
            {T::Off::TQ_RefCF, S::Off::FQ_RefCF, T::Len::TQ_RefCF},
            {T::Off::TQ_BorneSup, S::Off::FQ_BorneSup, 8},
            {T::Off::TQ_Remise, S::Off::FQ_Remise, 3 * 10},
        };
        static_assert(size_t(T::Len::TQ_RefCF) == size_t(S::Len::FQ_RefCF), "same account width");
        unsigned char row[T::IMAGE_SIZE] = {};
        WalkFamily<S::IMAGE_SIZE>(8, 17, family, [&](const unsigned char* from) {
            std::memset(row, 0, sizeof row);
            PutReference(row, reference);
            CopyFields(row, from, fields);
            Check(InsertTarifQte(row));
        });
    }
    // Document models.
    {
        using T = CIAL::CFARTMODELE;
        using S = CIAL::CFFAMMODELE;
        static const COPY fields[] = {{T::Off::MO_No, S::Off::MO_No, 4},
                                      {T::Off::AM_Domaine, S::Off::FM_Domaine, 2}};
        unsigned char row[T::IMAGE_SIZE] = {};
        WalkFamily<S::IMAGE_SIZE>(10, 19, family, [&](const unsigned char* from) {
            std::memset(row, 0, sizeof row);
            PutReference(row, reference);
            CopyFields(row, from, fields);
            Check(InsertArtModele(row));
        });
    }
}

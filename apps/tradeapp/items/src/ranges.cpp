// The creation of an item's range, enumerated-reference and packaging rows.
#include "tradeitems/ranges.h"

#include <cstring>

#include "bizutil/records.h"
#include "cial/f_artenumref.h"
#include "cial/f_artgamme.h"
#include "cial/f_article.h"
#include "cial/f_condition.h"
#include "cial/f_enumcond.h"
#include "cial/f_enumgamme.h"
#include "cial/f_nomenclat.h"
#include "gxcore/failinfo.h"
#include "gxtk/base/message.h"
#include "gxtk/text/realnum.h"
#include "storeengine.h"
#include "tradeitems/articlestore.h"

using namespace ItemStore;

namespace {

constexpr short FILE_ENUMGAMME = 2, INDEX_IEG_LIGNE = 3;
constexpr short FILE_ENUMCOND = 3, INDEX_IEC_BORNE = 5;
constexpr short FILE_CONDITION = 21;
constexpr short FILE_NOMENCLAT = 20, INDEX_INO_REFDET2 = 65;
constexpr short INDEX_IAG_ENUMERE = 34;
constexpr short MODE_EQUAL_OR_GREATER = 12;
constexpr short MSGTABLE_ITEMS = 4400;

void PutText(unsigned char* row, size_t at, size_t width, const char* text)
{
    std::memset(row + at, 0, width);
    std::memcpy(row + at, text, strnlen(text, width - 1));
}

// Walks the values of range `range` in their line order.
template <class EACH> void WalkRangeValues(short range, EACH each)
{
    using E = CIAL::CFENUMGAMME;
    unsigned char value[E::IMAGE_SIZE] = {};
    Put<short>(value, E::Off::EG_Champ, range);
    WalkIndex(
        INDEX_IEG_LIGNE, FILE_ENUMGAMME, value, [&] { return Get<short>(value, E::Off::EG_Champ) == range; },
        [&] { each(reinterpret_cast<const char*>(value + E::Off::EG_Enumere)); });
}

// The range-2 rows of one range-1 value: made on the first pass, found by
// value on the later ones; an enumerated reference per pair.
void CreateSecondGammeRows(const char* reference, short range2, long range1No, bool firstPass,
                           double purchase, double newPurchase)
{
    using G = CIAL::CFARTGAMME;
    // The caller's walk of the range values goes on afterwards.
    SAVEDACCESS saved;
    if (!saved.Held()) GXCore::ThrowFail(NO_CONTEXT);
    WalkRangeValues(range2, [&](const char* text) {
        unsigned char row[G::IMAGE_SIZE] = {};
        PutText(row, G::Off::AR_Ref, G::Len::AR_Ref, reference);
        Put<short>(row, G::Off::AG_Type, 1);
        PutText(row, G::Off::EG_Enumere, G::Len::EG_Enumere, text);
        if (firstPass) {
            Check(InsertArtGamme(row));
        } else {
            unsigned char key[G::IMAGE_SIZE];
            std::memcpy(key, row, sizeof key);
            Check(VX_Acces(Base(), MODE_EQUAL_OR_GREATER, INDEX_IAG_ENUMERE, row));
            const bool exact =
                VX_GetFI(Base(), 12) == 0 &&
                std::strncmp(reinterpret_cast<char*>(row), reference, G::Len::AR_Ref) == 0 &&
                Get<short>(row, G::Off::AG_Type) == 1 &&
                std::strncmp(reinterpret_cast<char*>(row + G::Off::EG_Enumere),
                             reinterpret_cast<char*>(key + G::Off::EG_Enumere), G::Len::EG_Enumere) == 0;
            if (!exact) GXCore::ThrowFail(1);
        }
        InsertEnumRefFor(reference, range1No, Get<long>(row, G::Off::AG_No), purchase, newPurchase);
    });
}

} // namespace

void InsertEnumRefFor(const char* reference, long range1No, long range2No, double purchase,
                      double newPurchase)
{
    using R = CIAL::CFARTENUMREF;
    unsigned char row[R::IMAGE_SIZE] = {};
    PutText(row, R::Off::AR_Ref, R::Len::AR_Ref, reference);
    Put<long>(row, R::Off::AG_No1, range1No);
    Put<long>(row, R::Off::AG_No2, range2No);
    Put<double>(row, R::Off::AE_PrixAch, purchase);
    Put<double>(row, R::Off::AE_PrixAchNouv, newPurchase);
    Check(InsertArtEnumRef(row));
}

void CreateArticleGammes(const char* reference, short range1, short range2, double purchase,
                         double newPurchase)
{
    using G = CIAL::CFARTGAMME;
    bool firstPass = true;
    WalkRangeValues(range1, [&](const char* text) {
        unsigned char row[G::IMAGE_SIZE] = {};
        PutText(row, G::Off::AR_Ref, G::Len::AR_Ref, reference);
        PutText(row, G::Off::EG_Enumere, G::Len::EG_Enumere, text);
        Check(InsertArtGamme(row));
        const long range1No = Get<long>(row, G::Off::AG_No);
        if (range2 != 0)
            CreateSecondGammeRows(reference, range2, range1No, firstPass, purchase, newPurchase);
        else
            InsertEnumRefFor(reference, range1No, 0, purchase, newPurchase);
        firstPass = false;
    });
}

short CreateArticleConditions(const char* reference, short packaging)
{
    using E = CIAL::CFENUMCOND;
    using C = CIAL::CFCONDITION;
    try {
        FILELOCK lock(FILE_CONDITION);
        Check(lock.Code());
        unsigned char value[E::IMAGE_SIZE] = {};
        Put<short>(value, E::Off::EC_Champ, packaging);
        WalkIndex(
            INDEX_IEC_BORNE, FILE_ENUMCOND, value,
            [&] { return Get<short>(value, E::Off::EC_Champ) == packaging; },
            [&] {
                unsigned char row[C::IMAGE_SIZE] = {};
                PutText(row, C::Off::AR_Ref, C::Len::AR_Ref, reference);
                PutText(row, C::Off::EC_Enumere, C::Len::EC_Enumere,
                        reinterpret_cast<const char*>(value + E::Off::EC_Enumere));
                Put<double>(row, C::Off::EC_Quantite, Get<double>(value, E::Off::EC_Quantite));
                Check(InsertCondition(row));
            });
    } catch (const GXCore::FAILINFO& fail) {
        MsgShow(nullptr, fail.GetMsg(), MSGTABLE_ITEMS);
        return fail.GetErreur();
    }
    return 0;
}

int FindCompositeUsingItem(const char* reference, int exceptType4, char* composite)
{
    using N = CIAL::CFNOMENCLAT;
    using A = CIAL::CFARTICLE;
    unsigned char line[N::IMAGE_SIZE] = {};
    PutText(line, N::Off::NO_RefDet, N::Len::NO_RefDet, reference);
    int found = 0;
    WalkIndex(
        INDEX_INO_REFDET2, FILE_NOMENCLAT, line,
        [&] {
            return !found && std::strncmp(reinterpret_cast<char*>(line + N::Off::NO_RefDet), reference,
                                          N::Len::NO_RefDet) == 0;
        },
        [&] {
            unsigned char item[A::IMAGE_SIZE];
            const char* owner = reinterpret_cast<const char*>(line + N::Off::AR_Ref);
            if (ReadArticleByRef(Base(), item, owner) != 0) return;
            const short type = Get<short>(item, A::Off::AR_Nomencl);
            if (type == 2 || type == 3 || (type == 4 && !exceptType4)) {
                std::memcpy(composite, owner, N::Len::AR_Ref);
                composite[N::Len::AR_Ref - 1] = 0;
                found = 1;
            }
        });
    return found;
}

void FollowEnumRefPurchasePrice(const void* article, double former, short mode)
{
    using A = CIAL::CFARTICLE;
    using E = CIAL::CFARTENUMREF;
    const unsigned char* item = static_cast<const unsigned char*>(article);
    const double price = Get<double>(item, mode == 0 ? A::Off::AR_PrixAch : A::Off::AR_PrixAchNouv);
    const size_t field = mode == 0 ? E::Off::AE_PrixAch : E::Off::AE_PrixAchNouv;
    char reference[A::Len::AR_Ref] = {};
    std::memcpy(reference, item + A::Off::AR_Ref, A::Len::AR_Ref - 1);
    unsigned char row[E::IMAGE_SIZE] = {};
    PutText(row, E::Off::AR_Ref, E::Len::AR_Ref, reference);
    WalkIndex(
        35, E::FILE_NUMBER, row,
        [&] { return std::strncmp(reinterpret_cast<char*>(row), reference, E::Len::AR_Ref) == 0; },
        [&] {
            if (RealCompare(Get<double>(row, field), former) != 0) return;
            Put<double>(row, field, price);
            Check(ModifyArtEnumRef(row));
        });
}

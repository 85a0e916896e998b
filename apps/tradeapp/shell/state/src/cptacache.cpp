#include "tradestate/cptacache.h"

#include <cstring>

#include "cpta/p_analyse.h"
#include "cpta/p_analytique.h"
#include "cpta/p_banquestruct.h"
#include "cpta/p_colonncpta.h"
#include "cpta/p_crisque.h"
#include "cpta/p_devise.h"
#include "cpta/p_dossier.h"
#include "cpta/p_lettrage.h"
#include "cpta/p_nature.h"
#include "cpta/p_rappel.h"
#include "cpta/p_registre.h"
#include "cpta/p_reglement.h"
#include "cpta/p_servicecpta.h"
#include "cpta/p_statistique.h"
#include "cpta/p_tiers.h"
#include "gxcore/errcodes.h"
#include "gxcore/failinfo.h"
#include "gxtk/text/numformat.h"
#include "tradestate/session.h"
#include "vodex/intf/objdatabase.h"
#include "vodex/intf/objfile.h"

namespace {

// The cached records in the order they are copied.
#define CPTA_PARAMETER_RECORDS(X)                                                                            \
    X(0, CPDOSSIER)                                                                                          \
    X(1, CPANALYTIQUE)                                                                                       \
    X(3, CPSTATISTIQUE)                                                                                      \
    X(2, CPANALYSE)                                                                                          \
    X(5, CPREGLEMENT)                                                                                        \
    X(8, CPTIERS)                                                                                            \
    X(4, CPCOLONNCPTA)                                                                                       \
    X(7, CPNATURE)                                                                                           \
    X(6, CPRAPPEL)                                                                                           \
    X(9, CPREGISTRE)                                                                                         \
    X(10, CPDEVISE)                                                                                          \
    X(12, CPCRISQUE)                                                                                         \
    X(15, CPBANQUESTRUCT)                                                                                    \
    X(13, CPLETTRAGE)                                                                                        \
    X(17, CPSERVICECPTA)

#define CPTA_STORAGE(N, CLASS) unsigned char cache##N[CPTA::CLASS::IMAGE_SIZE];
CPTA_PARAMETER_RECORDS(CPTA_STORAGE)
#undef CPTA_STORAGE

#define CPTA_NUMBER(N, CLASS) static_assert(CPTA::CLASS::VRAC_NUMBER == N, #CLASS " is record " #N);
CPTA_PARAMETER_RECORDS(CPTA_NUMBER)
#undef CPTA_NUMBER

static_assert(CPTA::CPDOSSIER::IMAGE_SIZE == 1084, "P_DOSSIER length");
static_assert(CPTA::CPDEVISE::IMAGE_SIZE == CPTA_CURRENCY_COUNT * CPTA_CURRENCY_SIZE, "P_DEVISE entries");
static_assert(CPTA::CPDEVISE::Len::D_Format == CPTA_PICTURE_SIZE, "currency picture width");

const short SLOT_COUNT = 18;

struct SLOT {
    unsigned char* image;
    size_t size;
};

const SLOT* Slots()
{
    static SLOT slots[SLOT_COUNT] = {};
    static bool made = false;
    if (!made) {
#define CPTA_SLOT(N, CLASS) slots[N] = {cache##N, CPTA::CLASS::IMAGE_SIZE};
        CPTA_PARAMETER_RECORDS(CPTA_SLOT)
#undef CPTA_SLOT
        made = true;
    }
    return slots;
}

const short loadOrder[] = {
#define CPTA_ORDER(N, CLASS) N,
    CPTA_PARAMETER_RECORDS(CPTA_ORDER)
#undef CPTA_ORDER
};

void CopyRecord(VodexObjet::CVXDATABASE& db, short n)
{
    const SLOT& slot = Slots()[n];
    VodexObjet::CVXVRAC& vrac = db.GetVrac(n);
    vrac.Read();
    Fail(vrac.GetImageSize() == slot.size ? 0 : GXCore::VXERR_BADVRACNUM, GXCore::VXERR_BADVRACNUM);
    std::memcpy(slot.image, vrac.GetImage(), slot.size);
}

PACKEDDATE DateAt(const unsigned char* at, short i)
{
    PACKEDDATE d;
    std::memcpy(&d, at + i * sizeof d, sizeof d);
    return d;
}

PACKEDDATE Start(short i)
{
    return DateAt(CptaDossierTable + CPTA::CPDOSSIER::Off::D_DebutExo, i);
}

PACKEDDATE End(short i)
{
    return DateAt(CptaDossierTable + CPTA::CPDOSSIER::Off::D_FinExo, i);
}

} // namespace

unsigned char* const CptaDossierTable = cache0;
unsigned char* const CptaAnalytiqueTable = cache1;
unsigned char* const CptaReglementTable = cache5;
unsigned char* const CptaTiersTable = cache8;
unsigned char* const DeviseTable = cache10;
unsigned char* const CptaRisqueTable = cache12;
unsigned char* const CptaLettrageTable = cache13;
unsigned char* const CptaServiceTable = cache17;

short CptaExerciceCount = 0;
short CptaCurrentExercise = 0;
char CurrencyPictures[CPTA_CURRENCY_COUNT][CPTA_PICTURE_SIZE + 1] = {};
short CurrencyDecimals[CPTA_CURRENCY_COUNT] = {};

unsigned char* CptaParameterImage(short n) noexcept
{
    return n >= 0 && n < SLOT_COUNT ? Slots()[n].image : nullptr;
}

size_t CptaParameterSize(short n) noexcept
{
    return n >= 0 && n < SLOT_COUNT ? Slots()[n].size : 0;
}

const unsigned char* DeviseEntry(short currency) noexcept
{
    if (currency < 1 || currency > CPTA_CURRENCY_COUNT) return nullptr;
    return DeviseTable + (currency - 1) * CPTA_CURRENCY_SIZE;
}

void LoadAccountingParameterCache(VodexObjet::CVXDATABASE& db)
{
    for (short n : loadOrder) CopyRecord(db, n);
    CptaExerciceCount = CountCptaExercises();
    CptaCurrentExercise = CptaFindCurrentExercise(DateToday(nullptr, nullptr));
    CacheCurrencyFormats();
}

void RefreshAccountingParameter(VodexObjet::CVXDATABASE& db, short n)
{
    Fail(CptaParameterImage(n) ? 0 : GXCore::VXERR_BADVRACNUM, GXCore::VXERR_BADVRACNUM);
    CopyRecord(db, n);
    if (n == CPTA::CPDOSSIER::VRAC_NUMBER) {
        CptaExerciceCount = CountCptaExercises();
        CptaCurrentExercise = CptaFindCurrentExercise(DateToday(nullptr, nullptr));
    }
    if (n == CPTA::CPDEVISE::VRAC_NUMBER) CacheCurrencyFormats();
}

void ClearAccountingParameterCache() noexcept
{
    for (short n = 0; n < SLOT_COUNT; ++n)
        if (Slots()[n].image) std::memset(Slots()[n].image, 0, Slots()[n].size);
    CptaExerciceCount = 0;
    CptaCurrentExercise = 0;
    CacheCurrencyFormats();
}

short CountCptaExercises() noexcept
{
    short i = 0;
    while (i < 5 && Start(i) && End(i)) ++i;
    return i;
}

short CptaFindCurrentExercise(PACKEDDATE today) noexcept
{
    if (End(0) >= today) return 0;
    for (short i = 1; i <= 4; ++i)
        if (DateIsValid(Start(i)) && today >= Start(i) && End(i) >= today) return i;
    for (short i = 4; i >= 1; --i)
        if (DateIsValid(Start(i))) return i;
    return 0;
}

void CacheCurrencyFormats() noexcept
{
    for (short i = 0; i < CPTA_CURRENCY_COUNT; ++i) {
        const unsigned char* entry = DeviseTable + i * CPTA_CURRENCY_SIZE;
        std::memcpy(CurrencyPictures[i], entry + CPTA::CPDEVISE::Off::D_Format, CPTA_PICTURE_SIZE);
        CurrencyPictures[i][CPTA_PICTURE_SIZE] = 0;
        CurrencyDecimals[i] = short(PictureGetDecimals(CurrencyPictures[i]));
        SetStdPicture(short(11 + i), CurrencyPictures[i]);
    }
}

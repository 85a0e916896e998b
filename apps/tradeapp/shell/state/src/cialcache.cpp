#include "tradestate/cialcache.h"

#include <cstring>

#include "cial/p_abocli.h"
#include "cial/p_abofour.h"
#include "cial/p_affaire.h"
#include "cial/p_agendas.h"
#include "cial/p_arrondi.h"
#include "cial/p_catcompta.h"
#include "cial/p_cattarif.h"
#include "cial/p_cdeattente.h"
#include "cial/p_cmdalivrer.h"
#include "cial/p_cmdarticles.h"
#include "cial/p_cmddetail.h"
#include "cial/p_colreglement.h"
#include "cial/p_communication.h"
#include "cial/p_comptoir.h"
#include "cial/p_conditionnement.h"
#include "cial/p_condlivr.h"
#include "cial/p_contremarquecom.h"
#include "cial/p_contremarqueliv.h"
#include "cial/p_conveurocial.h"
#include "cial/p_docaffaire.h"
#include "cial/p_dossiercial.h"
#include "cial/p_expedition.h"
#include "cial/p_gamme.h"
#include "cial/p_interne.h"
#include "cial/p_interrocaisse.h"
#include "cial/p_interrodocrepres.h"
#include "cial/p_interronomencl.h"
#include "cial/p_interrorepres.h"
#include "cial/p_interroress.h"
#include "cial/p_interrosto.h"
#include "cial/p_interrostonomencl.h"
#include "cial/p_interrotar.h"
#include "cial/p_interrotarnomencl.h"
#include "cial/p_intstatart.h"
#include "cial/p_orgaach.h"
#include "cial/p_orgaart.h"
#include "cial/p_orgasto.h"
#include "cial/p_orgatiers.h"
#include "cial/p_orgaven.h"
#include "cial/p_parametrecial.h"
#include "cial/p_parametrelivr.h"
#include "cial/p_period.h"
#include "cial/p_preferences.h"
#include "cial/p_produit.h"
#include "cial/p_reappro.h"
#include "cial/p_reception.h"
#include "cial/p_rechdoc.h"
#include "cial/p_rechlig.h"
#include "cial/p_regulinv.h"
#include "cial/p_remisebanque.h"
#include "cial/p_resiliation.h"
#include "cial/p_scdclavier.h"
#include "cial/p_scdreglement.h"
#include "cial/p_souche.h"
#include "cial/p_unite.h"
#include "cial/p_validplglobale.h"
#include "cial/p_validplunitaire.h"
#include "gxcore/errcodes.h"
#include "gxcore/failinfo.h"
#include "vodex/intf/objdatabase.h"
#include "vodex/intf/objfile.h"

namespace {

// One row per parameter record: its number and its record class, whose image
// length sizes the copy.
#define CIAL_PARAMETER_RECORDS(X)                                                                            \
    X(0, CPDOSSIERCIAL)                                                                                      \
    X(1, CPPARAMETRECIAL)                                                                                    \
    X(2, CPINTSTATART)                                                                                       \
    X(3, CPUNITE)                                                                                            \
    X(4, CPARRONDI)                                                                                          \
    X(5, CPGAMME)                                                                                            \
    X(6, CPCONDITIONNEMENT)                                                                                  \
    X(7, CPPERIOD)                                                                                           \
    X(8, CPORGAVEN)                                                                                          \
    X(9, CPORGAACH)                                                                                          \
    X(10, CPORGASTO)                                                                                         \
    X(11, CPORGATIERS)                                                                                       \
    X(12, CPORGAART)                                                                                         \
    X(13, CPSOUCHE)                                                                                          \
    X(14, CPAGENDAS)                                                                                         \
    X(15, CPCATTARIF)                                                                                        \
    X(16, CPCATCOMPTA)                                                                                       \
    X(17, CPPRODUIT)                                                                                         \
    X(18, CPEXPEDITION)                                                                                      \
    X(19, CPCONDLIVR)                                                                                        \
    X(20, CPPREFERENCES)                                                                                     \
    X(21, CPRESILIATION)                                                                                     \
    X(22, CPREAPPRO)                                                                                         \
    X(23, CPABOCLI)                                                                                          \
    X(24, CPABOFOUR)                                                                                         \
    X(25, CPCONTREMARQUECOM)                                                                                 \
    X(26, CPCONTREMARQUELIV)                                                                                 \
    X(27, CPINTERROSTO)                                                                                      \
    X(28, CPINTERROTAR)                                                                                      \
    X(29, CPREGULINV)                                                                                        \
    X(30, CPRECHDOC)                                                                                         \
    X(31, CPRECHLIG)                                                                                         \
    X(32, CPAFFAIRE)                                                                                         \
    X(33, CPRECEPTION)                                                                                       \
    X(34, CPCOLREGLEMENT)                                                                                    \
    X(35, CPCONVEUROCIAL)                                                                                    \
    X(36, CPCOMPTOIR)                                                                                        \
    X(37, CPINTERROCAISSE)                                                                                   \
    X(38, CPSCDREGLEMENT)                                                                                    \
    X(39, CPSCDCLAVIER)                                                                                      \
    X(40, CPREMISEBANQUE)                                                                                    \
    X(41, CPCOMMUNICATION)                                                                                   \
    X(42, CPCDEATTENTE)                                                                                      \
    X(43, CPPARAMETRELIVR)                                                                                   \
    X(44, CPINTERNE)                                                                                         \
    X(45, CPCMDALIVRER)                                                                                      \
    X(46, CPCMDDETAIL)                                                                                       \
    X(47, CPCMDARTICLES)                                                                                     \
    X(48, CPVALIDPLUNITAIRE)                                                                                 \
    X(49, CPVALIDPLGLOBALE)                                                                                  \
    X(50, CPINTERROSTONOMENCL)                                                                               \
    X(51, CPINTERRONOMENCL)                                                                                  \
    X(52, CPINTERROTARNOMENCL)                                                                               \
    X(53, CPINTERRORESS)                                                                                     \
    X(54, CPDOCAFFAIRE)                                                                                      \
    X(55, CPINTERROREPRES)                                                                                   \
    X(56, CPINTERRODOCREPRES)

#define CIAL_STORAGE(N, CLASS) unsigned char cache##N[CIAL::CLASS::IMAGE_SIZE];
CIAL_PARAMETER_RECORDS(CIAL_STORAGE)
#undef CIAL_STORAGE

struct SLOT {
    unsigned char* image;
    size_t size;
};

const SLOT slots[CIAL_PARAMETER_COUNT] = {
#define CIAL_SLOT(N, CLASS) {cache##N, CIAL::CLASS::IMAGE_SIZE},
    CIAL_PARAMETER_RECORDS(CIAL_SLOT)
#undef CIAL_SLOT
};

#define CIAL_NUMBER(N, CLASS) static_assert(CIAL::CLASS::VRAC_NUMBER == N, #CLASS " is record " #N);
CIAL_PARAMETER_RECORDS(CIAL_NUMBER)
#undef CIAL_NUMBER

// The lengths that the cache's readers rely on.
static_assert(CIAL::CPDOSSIERCIAL::IMAGE_SIZE == 104 && CIAL::CPPARAMETRECIAL::IMAGE_SIZE == 318 &&
                  CIAL::CPORGAVEN::IMAGE_SIZE == 2920 && CIAL::CPORGAACH::IMAGE_SIZE == 2920 &&
                  CIAL::CPORGASTO::IMAGE_SIZE == 2044 && CIAL::CPEXPEDITION::IMAGE_SIZE == 4200 &&
                  CIAL::CPPREFERENCES::IMAGE_SIZE == 258 && CIAL::CPCOLREGLEMENT::IMAGE_SIZE == 78 &&
                  CIAL::CPINTERNE::IMAGE_SIZE == 2184,
              "parameter record lengths");

// The loading order: 0 and 1, 2 to 44, then the inquiry and planning records.
const short loadOrder[CIAL_PARAMETER_COUNT] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                                               15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29,
                                               30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44,
                                               50, 52, 51, 53, 45, 46, 47, 48, 49, 54, 55, 56};

void CopyRecord(VodexObjet::CVXDATABASE& db, short n)
{
    VodexObjet::CVXVRAC& vrac = db.GetVrac(n);
    vrac.Read();
    Fail(vrac.GetImageSize() == slots[n].size ? 0 : GXCore::VXERR_BADVRACNUM, GXCore::VXERR_BADVRACNUM);
    std::memcpy(slots[n].image, vrac.GetImage(), slots[n].size);
}

} // namespace

unsigned char* const DossierCialTable = cache0;
unsigned char* const ParametreCialTable = cache1;
unsigned char* const ArrondiTable = cache4;
unsigned char* const OrgaVenTable = cache8;
unsigned char* const OrgaAchTable = cache9;
unsigned char* const OrgaStoTable = cache10;
unsigned char* const SoucheTable = cache13;
unsigned char* const CatTarifTable = cache15;
unsigned char* const CatComptaTable = cache16;
unsigned char* const ExpeditTable = cache18;
unsigned char* const CondLivrTable = cache19;
unsigned char* const PreferencesTable = cache20;
unsigned char* const CounterTable = cache34;
unsigned char* const InterneTable = cache44;

unsigned char* CialParameterImage(short n) noexcept
{
    return n >= 0 && n < CIAL_PARAMETER_COUNT ? slots[n].image : nullptr;
}

size_t CialParameterSize(short n) noexcept
{
    return n >= 0 && n < CIAL_PARAMETER_COUNT ? slots[n].size : 0;
}

void LoadCommercialParameterCache(VodexObjet::CVXDATABASE& db)
{
    for (short n : loadOrder) CopyRecord(db, n);
}

void RefreshCommercialParameter(VodexObjet::CVXDATABASE& db, short n)
{
    Fail(n >= 0 && n < CIAL_PARAMETER_COUNT ? 0 : GXCore::VXERR_BADVRACNUM, GXCore::VXERR_BADVRACNUM);
    CopyRecord(db, n);
}

void ClearCommercialParameterCache() noexcept
{
    for (const SLOT& s : slots) std::memset(s.image, 0, s.size);
}

#include "cptarules/cptadatabase.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <typeinfo>

#include "bizutil/textops.h"
#include "cpta/f_comptea_indexes.h"
#include "cpta/f_compteg_indexes.h"
#include "cpta/f_comptet_indexes.h"
#include "cpta/f_interbancaire_indexes.h"
#include "cpta/f_taxe_indexes.h"
#include "cpta/p_analytique.h"
#include "cptarules/cptafactory.h"
#include "cptarules/p_dossierappl.h"
#include "gxcore/failinfo.h"
#include "gxtk/base/restext.h"
#include "gxtk/text/dates.h"

using namespace CPTA;

namespace {

constexpr size_t kAccountMax = 13;

template <class I> const I& IndexOf(CCPTADATABASE& db)
{
    return dynamic_cast<const I&>(db.GetIndex(I::INDEX_NUMBER));
}

const CPDOSSIER& Dossier(CCPTADATABASE& db)
{
    return dynamic_cast<const CPDOSSIER&>(db.GetVrac(CPDOSSIER::VRAC_NUMBER));
}

// The rule of general-account numbers with the length L (0 = free).
bool LengthFits(size_t n, short L, short shorterAllowed)
{
    if (L != 0) return n == static_cast<size_t>(L) || (shorterAllowed && n <= static_cast<size_t>(L));
    return n >= 3 || shorterAllowed;
}

size_t SharedLead(const char* a, const char* b)
{
    size_t n = 0;
    while (a[n] && b[n] && a[n] == b[n]) ++n;
    return n;
}

// A nearest read of one pattern: the caller's record or a temporary one
// receives what the read found; read answers the index it read through.
template <class R, class Read, class Match>
int Nearest(CCPTADATABASE& db, R* record, Read&& read, Match&& match)
{
    std::unique_ptr<R> own;
    if (!record) {
        own.reset(new R(&db));
        record = own.get();
    }
    const VodexObjet::CVXINDEX& index = read(*record);
    if (index.GetFI()) return 0;
    return match(*record) ? 1 : 0;
}

template <class I, class R, class... K>
const VodexObjet::CVXINDEX& ReadFrom(CCPTADATABASE& db, R& r, K... key)
{
    const I& index = IndexOf<I>(db);
    index.ReadEqGreater(r, key...);
    return index;
}

} // namespace

CCPTADATABASEAPPL::CCPTADATABASEAPPL() : CCPTADATABASE(CCPTAFACTORYAPPL::Instance()) {}

CCPTADATABASEAPPL::~CCPTADATABASEAPPL()
{
    DetachCialBase();
}

void CCPTADATABASEAPPL::AttachCialBase(CCIALDATABASEAPPL* cial)
{
    m_cial = cial;
}

void CCPTADATABASEAPPL::DetachCialBase()
{
    m_cial = nullptr;
}

void CCPTADATABASEAPPL::Initialize()
{
    PACKEDDATE today = 0;
    DateToday(&today, nullptr);
    const int year = DateYear(today);
    InitVracs(DateMake(1, 1, year), DateMake(31, 12, year), 0, 0);
}

void CCPTADATABASEAPPL::InitVracs(PACKEDDATE start, PACKEDDATE end, short lgCg, short lgAn)
{
    CPDOSSIERAPPL& dossier = dynamic_cast<CPDOSSIERAPPL&>(GetVrac(CPDOSSIER::VRAC_NUMBER));
    dossier.InitDefaults(start, end, lgCg, lgAn);
    dossier.Write();
    // The order of the records matters: P_TIERS sizes its accounts on the
    // stored P_DOSSIER, and later records test what earlier ones hold.
    static const short order[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19};
    for (short n : order) {
        VodexObjet::CVXVRAC& vrac = GetVrac(n);
        vrac.Initialize();
        vrac.Write();
    }
    InitInterbankCodes();
}

void CCPTADATABASEAPPL::InitInterbankCodes()
{
    // The plain record class: the rules of the file do not run on the
    // defaults.
    CFINTERBANCAIRE code(this);
    const CIIB_AFB& index = IndexOf<CIIB_AFB>(*this);
    for (short i = 1; i <= INTERBANK_COUNT; ++i) {
        code.Initialize();
        char text[kResTextSize];
        ResGetString(static_cast<unsigned short>(FIRST_INTERBANK + i), text);
        // code^nature^label^direction
        char* part[4] = {text, nullptr, nullptr, nullptr};
        for (int k = 1; k < 4; ++k) {
            char* sep = part[k - 1] ? std::strchr(part[k - 1], '^') : nullptr;
            if (sep) {
                *sep = 0;
                part[k] = sep + 1;
            }
        }
        code.SetIB_AFB(part[0]);
        code.SetIB_Nature(part[1] ? part[1] : "");
        code.SetIB_Intitule(part[2] ? part[2] : "");
        code.SetIB_Sens(static_cast<short>(part[3] ? std::atoi(part[3]) : 0));
        if (index.Exist(code.GetIB_AFB(), code.GetIB_Sens())) continue;
        code.Write();
    }
}

int CCPTADATABASEAPPL::ReadCompteGNearest(const char* number, short type, CFCOMPTEG* record)
{
    return Nearest(
        *this, record,
        [&](CFCOMPTEG& r) -> const VodexObjet::CVXINDEX& {
            return type == -1 ? ReadFrom<CICG_NUM>(*this, r, number)
                              : ReadFrom<CICG_TYPE>(*this, r, type, number);
        },
        [&](CFCOMPTEG& r) {
            return std::strcmp(r.GetCG_Num(), number) == 0 && (type == -1 || r.GetCG_Type() == type);
        });
}

int CCPTADATABASEAPPL::ReadCompteANearest(const char* number, short plan, short type, CFCOMPTEA* record)
{
    return Nearest(
        *this, record,
        [&](CFCOMPTEA& r) -> const VodexObjet::CVXINDEX& {
            return type == -1 ? ReadFrom<CICA_NUM>(*this, r, plan, number)
                              : ReadFrom<CICA_TYPE>(*this, r, plan, type, number);
        },
        [&](CFCOMPTEA& r) {
            return std::strcmp(r.GetCA_Num(), number) == 0 && r.GetN_Analytique() == plan &&
                   (type == -1 || r.GetCA_Type() == type);
        });
}

int CCPTADATABASEAPPL::ReadCompteTNearest(const char* number, short type, CFCOMPTET* record)
{
    return Nearest(
        *this, record,
        [&](CFCOMPTET& r) -> const VodexObjet::CVXINDEX& {
            return type == -1 ? ReadFrom<CICT_NUM>(*this, r, number)
                              : ReadFrom<CICT_TYPE>(*this, r, type, number);
        },
        [&](CFCOMPTET& r) {
            return std::strcmp(r.GetCT_Num(), number) == 0 && (type == -1 || r.GetCT_Type() == type);
        });
}

int CCPTADATABASEAPPL::ReadTaxeNearest(const char* code, CFTAXE* record)
{
    return Nearest(
        *this, record,
        [&](CFTAXE& r) -> const VodexObjet::CVXINDEX& { return ReadFrom<CITA_CODE>(*this, r, code); },
        [&](CFTAXE& r) { return std::strcmp(r.GetTA_Code(), code) == 0; });
}

short CCPTADATABASEAPPL::CheckCompteGNumber(const char* number, short shorterAllowed)
{
    const size_t n = std::strlen(number);
    if (n == 0) return 0;
    const CPDOSSIER& dossier = Dossier(*this);
    if (n > kAccountMax || !LengthFits(n, dossier.GetD_LgCg(), shorterAllowed)) return 27705;
    return dossier.GetD_Edi() != 0 && n > 12 ? 27706 : 0;
}

short CCPTADATABASEAPPL::CheckCompteRNumber(const char* number, short shorterAllowed)
{
    const size_t n = std::strlen(number);
    if (n == 0) return 0;
    if (n > kAccountMax || !LengthFits(n, Dossier(*this).GetD_LgCg(), shorterAllowed)) return 27789;
    return 0;
}

short CCPTADATABASEAPPL::CheckCompteANumber(const char* number, short plan, short shorterAllowed)
{
    const size_t n = std::strlen(number);
    if (n == 0) return 0;
    if (n > kAccountMax) return 27786;
    const CPANALYTIQUE& plans = dynamic_cast<const CPANALYTIQUE&>(GetVrac(CPANALYTIQUE::VRAC_NUMBER));
    size_t sum = 0;
    for (short level = 0; level < 6; ++level) sum += plans.GetA_Lg(static_cast<short>(plan - 1), level);
    bool valid;
    if (sum != 0)
        valid = shorterAllowed || (n == sum && n >= 3);
    else
        valid = LengthFits(n, Dossier(*this).GetD_LgAn(), shorterAllowed);
    return valid ? 0 : 27786;
}

void CCPTADATABASEAPPL::FormatAccountNumber(short kind, char* number, const char* prefix)
{
    try {
        const CPDOSSIER& dossier = Dossier(*this);
        const short L = kind == KIND_COMPTEA ? dossier.GetD_LgAn() : dossier.GetD_LgCg();
        const size_t target = L != 0 ? static_cast<size_t>(L) : kAccountMax;
        char text[64] = {};
        std::strncpy(text, prefix ? prefix : "", 32);
        std::strncat(text, number, 31);
        if (L != 0 && text[0] && std::strlen(text) < static_cast<size_t>(L)) StrPadZeros(text, L);
        text[target] = 0;
        std::strcpy(number, text);
        if (kind == KIND_COMPTEG) {
            for (int i = 0; i < 3 && number[i]; ++i) {
                if (number[i] < '0' || number[i] > '9') {
                    number[0] = 0;
                    break;
                }
            }
        }
    } catch (...) {
        // The number stays as the caller gave it.
    }
}

int CCPTADATABASEAPPL::FindCompteGByPrefix(const char* number, CFCOMPTEG& record)
{
    try {
        record.Initialize();
        const CICG_TYPE& index = IndexOf<CICG_TYPE>(*this);
        CFCOMPTEG work(this);
        size_t p1 = 0;
        index.ReadEqLesser(work, 0, number);
        if (!index.GetFI() && work.GetCG_Type() == 0) {
            p1 = SharedLead(work.GetCG_Num(), number);
            if (p1 > 0) record.CopyImageFrom(work.GetImage());
        }
        char key[kAccountMax + 2] = {};
        std::strncpy(key, number, kAccountMax);
        if (std::strlen(key) < kAccountMax) std::strcat(key, " ");
        size_t p2 = 0;
        index.ReadEqGreater(work, 0, key);
        if (!index.GetFI() && work.GetCG_Type() == 0) {
            p2 = SharedLead(work.GetCG_Num(), number);
            if (p2 > 0 && p2 > p1) record.CopyImageFrom(work.GetImage());
        }
        if (p1 == 0 && p2 == 0) ::Fail(1, 0);
        return 0;
    } catch (...) {
        return 1;
    }
}

CCPTADATABASEAPPL& GetVracCptaDatabase(VodexObjet::CVXVRAC& vrac)
{
    return dynamic_cast<CCPTADATABASEAPPL&>(dynamic_cast<CCPTADATABASE&>(vrac.GetDatabase()));
}

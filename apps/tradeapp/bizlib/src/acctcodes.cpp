#include "tradebiz/acctcodes.h"

#include <cstring>

#include "bizutil/nearestaccount.h"
#include "bizutil/textops.h"
#include "cpta/f_comptea.h"
#include "cpta/f_comptea_indexes.h"
#include "cpta/f_compteg.h"
#include "cpta/f_compteg_indexes.h"
#include "cpta/f_comptet.h"
#include "cpta/f_comptet_indexes.h"
#include "cpta/f_enumanal.h"
#include "cpta/f_enumanal_indexes.h"
#include "cpta/p_analytique.h"
#include "cpta/p_dossier.h"
#include "cpta/p_nature.h"
#include "cpta/p_tiers.h"
#include "cptaview.h"
#include "gxcore/failinfo.h"
#include "gxtk/base/message.h"
#include "gxtk/base/restext.h"
#include "shortcuts.h"
#include "tradebiz/acctchecks.h"
#include "vodex/intf/vodexintf.h"

using namespace bizcpta;

namespace {

using D = CPTA::CPDOSSIER;
constexpr size_t kCodeMax = 13;
constexpr size_t kTiersMax = 17;

const CPTA::AnalytiqueEntry* Plan(short plan)
{
    if (plan < 1 || plan > 11) return nullptr;
    return reinterpret_cast<const CPTA::AnalytiqueEntry*>(Analytique()) + (plan - 1);
}

// The length rule of general and reporting accounts, and of sections of a
// plan without structure.
bool LengthFits(short fixed, short total, size_t n)
{
    if (fixed != 0) return total == 0 ? n == size_t(fixed) : n <= size_t(fixed);
    return total != 0 || n >= 3;
}

const CPTA::TiersEntry& TiersOf(short type)
{
    return reinterpret_cast<const CPTA::TiersEntry*>(Tiers())[type];
}

// R followed by the suffix, into out (18 bytes).
void Rebuild(char* out, const char* root, const char* suffix)
{
    std::memset(out, 0, CPTA::CFCOMPTET::Len::CT_Num);
    std::strncpy(out, root, kTiersMax);
    std::strncat(out, suffix, kTiersMax - std::strlen(out));
}

void NoFreeNumber(short type)
{
    char name[kResTextSize] = {};
    GetTiersTypeLabel(type, name);
    ErrSetMessage(nullptr, kMsgNoFreeTiersNumber, kCptaMsgTable, name);
    Fail(kMsgNoFreeTiersNumber, kMsgNoFreeTiersNumber);
}

} // namespace

short SumCategoryFlags(short plan)
{
    const CPTA::AnalytiqueEntry* p = Plan(plan);
    if (!p) return 0;
    short sum = 0;
    for (const CPTA::RuptureEntry& level : p->A_Rupture) sum = static_cast<short>(sum + level.A_Lg);
    return sum;
}

short CheckCodeFormat(short kind, short total, const char* code, short plan)
{
    const size_t n = std::strlen(code);
    if (n > kCodeMax) return kMsgCodeTooLong;
    const unsigned char* dossier = Dossier();
    switch (kind) {
    case kCodeCompteG:
    case kCodeCompteR: {
        short result = 0;
        if (!LengthFits(Get<short>(dossier, D::Off::D_LgCg), total, n))
            result = kind == kCodeCompteG ? kMsgCompteGLength : kMsgCompteRLength;
        // The filing norm caps general accounts at 12 characters.
        if (kind == kCodeCompteG && Get<short>(dossier, D::Off::D_Edi) != 0 && n > 12) result = kMsgEdiLength;
        return result;
    }
    case kCodeCompteA: {
        const short length = SumCategoryFlags(plan);
        bool fits;
        if (length != 0)
            fits = total != 0 || (n == size_t(length) && n >= 3);
        else
            fits = LengthFits(Get<short>(dossier, D::Off::D_LgAn), total, n);
        return fits ? 0 : kMsgSectionLength;
    }
    default:
        return 0;
    }
}

short CheckSectionSegments(short plan, const char* number, short partial, char* out)
{
    try {
        const CPTA::AnalytiqueEntry* p = Plan(plan);
        if (!p || SumCategoryFlags(plan) == 0) return 0;
        using E = CPTA::CFENUMANAL;
        const size_t length = std::strlen(number);
        size_t at = 0;
        for (short level = 1; level <= 6; ++level) {
            const short width = p->A_Rupture[level - 1].A_Lg;
            if (width <= 0) continue;
            char segment[E::Len::EA_Num] = {};
            if (at < length) std::strncpy(segment, number + at, std::min<size_t>(width, E::Len::EA_Num - 1));
            if (!*segment) {
                if (!partial) return kMsgSectionSegment;
            } else {
                std::strcpy(out, segment);
                unsigned char image[E::IMAGE_SIZE] = {};
                Put<short>(image, E::Off::N_Analytique, plan);
                Put<short>(image, E::Off::EA_Rupture, level);
                PutText(image, E::Off::EA_Num, E::Len::EA_Num, segment);
                const short status =
                    VX_Acces(AccountingBase(), VXACC_EQGREATER, CPTA::CIEA_NUM::INDEX_NUMBER, image);
                FailCbErr(status);
                if (status != 0) return kMsgSectionSegment;
            }
            at += width;
        }
        return 0;
    } catch (const GXCore::FAILINFO& f) {
        return f.GetErreur();
    }
}

short NextAlphaNumCode(char* code)
{
    const size_t n = std::strlen(code);
    for (size_t i = n; i > 0; --i) {
        char& c = code[i - 1];
        if (c == '9' || c == 'Z' || c == 'z') {
            c = '0';
            continue;
        }
        ++c;
        return 1;
    }
    if (n < kCodeMax) {
        std::memmove(code + 1, code, n + 1);
        code[0] = '1';
    } else {
        std::strcpy(code, "1");
    }
    return 1;
}

void InitNewCompteG(short base, const char* number, void* image)
{
    using G = CPTA::CFCOMPTEG;
    std::memset(image, 0, G::IMAGE_SIZE);
    unsigned char dossier[D::IMAGE_SIZE];
    FailCbErr(VX_LitVrac(base, D::VRAC_NUMBER, D::IMAGE_SIZE, dossier));
    char num[G::Len::CG_Num] = {};
    std::strncpy(num, number, G::Len::CG_Num - 1);
    const short lgCg = Get<short>(dossier, D::Off::D_LgCg);
    if (lgCg > 0 && *num && std::strlen(num) < size_t(lgCg)) StrPadZeros(num, std::min<int>(lgCg, kCodeMax));
    PutText(image, G::Off::CG_Num, G::Len::CG_Num, num);
    Put<short>(image, G::Off::CG_Type, 0);
    char label[kResTextSize];
    ResGetString(28901, label);
    PutText(image, G::Off::CG_Intitule, G::Len::CG_Intitule, label);
    PutText(image, G::Off::CG_Classement, G::Len::CG_Classement, label);
    Put<short>(image, G::Off::CG_Saut, 1);
    Put<PACKEDDATE>(image, G::Off::CG_DateCreate, DateToday(nullptr, nullptr));

    // The nine options, from the nature's range or from the nearest account.
    struct OPTIONS {
        short report, regroup, analytique, echeance, quantite, lettrage, tiers, devise, nDevise;
    } o = {};
    CPTA::NatureCompteEntry range = {};
    const short nature = FindCompteNature(base, num, &range);
    Put<short>(image, G::Off::N_Nature, nature);
    if (Get<short>(dossier, D::Off::D_CodeTrait) != 0) {
        if (nature != 0)
            o = {range.CG_Report,   range.CG_Regroup,  range.CG_Analytique,
                 range.CG_Echeance, range.CG_Quantite, range.CG_Lettrage,
                 range.CG_Tiers,    range.CG_Devise,   range.N_Devise};
        else
            o.report = 1;
    } else {
        unsigned char nearest[G::IMAGE_SIZE];
        if (FindNearestCompteG(base, num, nearest) == 0)
            o = {Get<short>(nearest, G::Off::CG_Report),     Get<short>(nearest, G::Off::CG_Regroup),
                 Get<short>(nearest, G::Off::CG_Analytique), Get<short>(nearest, G::Off::CG_Echeance),
                 Get<short>(nearest, G::Off::CG_Quantite),   Get<short>(nearest, G::Off::CG_Lettrage),
                 Get<short>(nearest, G::Off::CG_Tiers),      Get<short>(nearest, G::Off::CG_Devise),
                 Get<short>(nearest, G::Off::N_Devise)};
    }
    Put(image, G::Off::CG_Report, o.report);
    Put(image, G::Off::CG_Regroup, o.regroup);
    Put(image, G::Off::CG_Analytique, o.analytique);
    Put(image, G::Off::CG_Echeance, o.echeance);
    Put(image, G::Off::CG_Quantite, o.quantite);
    Put(image, G::Off::CG_Lettrage, o.lettrage);
    Put(image, G::Off::CG_Tiers, o.tiers);
    Put(image, G::Off::CG_Devise, o.devise);
    Put(image, G::Off::N_Devise, o.nDevise);
}

void InitNewCompteA(const char* number, short plan, void* image)
{
    using A = CPTA::CFCOMPTEA;
    std::memset(image, 0, A::IMAGE_SIZE);
    char num[A::Len::CA_Num] = {};
    std::strncpy(num, number, A::Len::CA_Num - 1);
    const short lgAn = Get<short>(Dossier(), D::Off::D_LgAn);
    if (lgAn > 0 && std::strlen(num) < size_t(lgAn)) StrPadZeros(num, std::min<int>(lgAn, kCodeMax));
    PutText(image, A::Off::CA_Num, A::Len::CA_Num, num);
    char label[kResTextSize];
    ResGetString(28902, label);
    PutText(image, A::Off::CA_Intitule, A::Len::CA_Intitule, label);
    PutText(image, A::Off::CA_Classement, A::Len::CA_Classement, label);
    Put<short>(image, A::Off::N_Analytique, plan);
    Put<short>(image, A::Off::CA_Saut, 1);
    Put<short>(image, A::Off::N_Analyse, 1);
    Put<PACKEDDATE>(image, A::Off::CA_DateCreate, DateToday(nullptr, nullptr));
}

void InitNewCompteT(const char* number, void* image)
{
    using T = CPTA::CFCOMPTET;
    std::memset(image, 0, T::IMAGE_SIZE);
    PutText(image, T::Off::CT_Num, T::Len::CT_Num, number);
    PutText(image, T::Off::CT_NumPayeur, T::Len::CT_NumPayeur, number);
    for (size_t at :
         {T::Off::N_Risque, T::Off::N_CatTarif, T::Off::N_CatCompta, T::Off::N_Period, T::Off::CT_Facture,
          T::Off::N_Expedition, T::Off::N_Condition, T::Off::CT_Saut, T::Off::CT_Lettrage})
        Put<short>(image, at, 1);
    Put<PACKEDDATE>(image, T::Off::CT_DateCreate, DateToday(nullptr, nullptr));
}

void GetTiersTypeLabel(short type, char* out)
{
    if (type < 0 || type > 3) return;
    ResGetIndString(nullptr, kTiersTypeNames, static_cast<unsigned short>(type + 1), out);
}

short IncrementDigits(short width, char* text)
{
    if (width <= 0) {
        *text = 0;
        return 0;
    }
    StrPadZeros(text, width);
    for (int i = width - 1; i >= 0; --i) {
        char& c = text[i];
        if (c >= '0' && c <= '8') {
            ++c;
            return 1;
        }
        c = c == '9' ? '0' : '9';
    }
    return 0;
}

short NextCompteTNumber(short type, char* out)
{
    *out = 0;
    if (type < 0 || type > 3) return 0;
    try {
        using T = CPTA::CFCOMPTET;
        const CPTA::TiersEntry& entry = TiersOf(type);
        char root[T::Len::CT_Num] = {};
        std::memcpy(root, entry.T_Racine, strnlen(entry.T_Racine, kTiersMax));
        if (entry.T_Numerotation == 2) {
            std::strcpy(out, root);
            return 0;
        }
        if (entry.T_Numerotation != 1) return 0;
        const size_t r = std::strlen(root);
        const short length = std::min<short>(entry.T_Lg, kTiersMax);
        const short width = static_cast<short>(length - short(r));
        const short base = AccountingBase();

        unsigned char image[T::IMAGE_SIZE] = {};
        char key[T::Len::CT_Num] = {};
        std::strcpy(key, root);
        if (r < kTiersMax) std::strcat(key, "z");
        Put<short>(image, T::Off::CT_Type, type);
        PutText(image, T::Off::CT_Num, T::Len::CT_Num, key);
        FailCbErr(VX_Acces(base, VXACC_EQLESSER, CPTA::CICT_TYPE::INDEX_NUMBER, image));
        const char* found = Text(image, T::Off::CT_Num);
        char suffix[T::Len::CT_Num + 1] = {};
        if (!VX_GetFI(base, T::FILE_NUMBER) && Get<short>(image, T::Off::CT_Type) == type &&
            std::strncmp(found, root, r) == 0) {
            std::strncpy(suffix, found + r, kTiersMax - r);
            if (!IncrementDigits(width, suffix)) NoFreeNumber(type);
            Rebuild(out, root, suffix);
        } else {
            std::strcpy(out, root);
            StrFitLength(length, out);
            if (short(r) < length) ++out[length - 1];
        }
        for (;;) {
            std::memset(image, 0, sizeof image);
            PutText(image, T::Off::CT_Num, T::Len::CT_Num, out);
            const short status = VX_Acces(base, VXACC_TESTKEY, CPTA::CICT_NUM::INDEX_NUMBER, image);
            FailCbErr(status);
            if (status != 0) return 0;
            std::strcpy(suffix, out + std::min(r, std::strlen(out)));
            if (!IncrementDigits(width, suffix)) NoFreeNumber(type);
            Rebuild(out, root, suffix);
        }
    } catch (const GXCore::FAILINFO& f) {
        return f.GetErreur();
    }
}

short CheckShortcutUnique(short file, unsigned long position, const char* shortcut)
{
    if (!*shortcut) return 0;
    try {
        auto exists = [&](short f) { return ShortcutExists(AccountingBase(), f, shortcut); };
        auto elsewhere = [&](short f) {
            if (position == 0) return true;
            unsigned long found = 0;
            return !ShortcutPosition(AccountingBase(), f, shortcut, &found) || found != position;
        };
        const SHORTCUTFILE* own = ShortcutFileOf(file);
        short code = 0;
        if (file == kShortcutPiece || file == kShortcutModeleG) {
            if (exists(file)) return elsewhere(file) ? own->message : 0;
            static const short piece[] = {1, 6, 10, 27, 33}, modele[] = {1, 6, 10, 24, 33};
            for (short other : file == kShortcutPiece ? piece : modele)
                if (exists(other)) return ShortcutFileOf(other)->message;
            return 0;
        }
        if (own && exists(file) && elsewhere(file)) code = own->message;
        // Entry and grid models share the shortcuts of every file.
        if (exists(kShortcutPiece))
            code = kMsgShortcutPiece;
        else if (exists(kShortcutModeleG))
            code = kMsgShortcutModeleG;
        return code;
    } catch (const GXCore::FAILINFO& f) {
        return f.GetErreur();
    }
}

int CompareCodes(const char* a, const char* b)
{
    const size_t la = std::strlen(a), lb = std::strlen(b);
    if (la != lb) return la < lb ? -1 : 1;
    const int c = std::memcmp(a, b, la);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

// The account natures, the result settings, the tax settings and the
// register choices.
#include "cptarules/p_natureappl.h"

#include <cstring>

#include "bizutil/accountrange.h"
#include "cpta/f_compteg_indexes.h"
#include "cpta/f_journaux_indexes.h"
#include "cpta/p_dossier.h"
#include "cptarule.h"
#include "cptarules/p_fiscalappl.h"
#include "cptarules/p_registreappl.h"
#include "cptarules/p_resultatappl.h"
#include "gxtk/base/ressearch.h"
#include "gxtk/text/realnum.h"

using namespace CPTA;
using namespace cptarule;

namespace {

const short kNatures = 14;
const short kRanges = 10;
const short kFileCompteg = 1;
const short kFileJournaux = 20;

bool Used(const CPNATURE& n, short i, short j)
{
    return !Empty(n.GetN_Debut(i, j)) || !Empty(n.GetN_Fin(i, j));
}

// The general detail account must exist.
void DetailAccount(VodexObjet::CVXDATABASE& db, const char* number)
{
    if (Empty(number)) return;
    const CICG_TYPE& index = IndexOf<CICG_TYPE>(db);
    if (!index.Exist(0, number)) Message(27701, number);
}

} // namespace

short FindNatureCompte(const CPNATURE& natures, const char* number, NatureCompteEntry* range)
{
    try {
        for (short i = 0; i < kNatures; ++i) {
            for (short j = 0; j < kRanges; ++j) {
                if (std::strcmp(natures.GetN_Debut(i, j), number) > 0 ||
                    std::strcmp(number, natures.GetN_Fin(i, j)) > 0)
                    continue;
                if (range) {
                    NatureCompteEntry found[kRanges];
                    natures.GetN_Nature(i, found);
                    *range = found[j];
                }
                return static_cast<short>(i + 1);
            }
        }
    } catch (...) {
    }
    return 0;
}

void CPNATUREAPPL::Initialize()
{
    Clear();
    DWORD size = 0;
    HGLOBAL handle = ResLoadSearchedEx(RT_RCDATA, DEFAULTS_RESOURCE, &size);
    const unsigned char* at = handle ? static_cast<const unsigned char*>(LockResource(handle)) : nullptr;
    if (!at) return;
    const unsigned char* end = at + size;
    auto read16 = [&]() -> short {
        short v = 0;
        if (at + 2 <= end) std::memcpy(&v, at, 2);
        at += 2;
        return v;
    };
    auto readText = [&]() -> const char* {
        const char* text = reinterpret_cast<const char*>(at);
        while (at < end && *at) ++at;
        ++at;
        return text;
    };
    while (at + 2 <= end) {
        const short nature = read16();
        if (nature == -1) break;
        const short i = static_cast<short>(nature - 1);
        const short j = read16();
        CPNATURE::SetN_Debut(i, j, readText());
        CPNATURE::SetN_Fin(i, j, readText());
        CPNATURE::SetCG_Report(i, j, read16());
        CPNATURE::SetCG_Regroup(i, j, read16());
        CPNATURE::SetCG_Analytique(i, j, read16());
        CPNATURE::SetCG_Echeance(i, j, read16());
        CPNATURE::SetCG_Quantite(i, j, read16());
        CPNATURE::SetCG_Devise(i, j, read16());
        CPNATURE::SetCG_Lettrage(i, j, read16());
        CPNATURE::SetCG_Tiers(i, j, read16());
    }
}

void CPNATUREAPPL::ValidFields()
{
    for (short i = 0; i < kNatures; ++i) {
        for (short j = 0; j < kRanges; ++j) {
            const char* lo = GetN_Debut(i, j);
            const char* hi = GetN_Fin(i, j);
            RefuseIf(CompareAccountBounds(lo, hi) > 0);
            if (!Used(*this, i, j)) continue;
            // Ranges of different natures never meet; one nature's ranges may.
            for (short k = 0; k < i; ++k) {
                for (short m = 0; m < kRanges; ++m) {
                    if (!Used(*this, k, m)) continue;
                    const char* a = GetN_Debut(k, m);
                    const char* b = GetN_Fin(k, m);
                    RefuseIf(AccountInRange(a, lo, b) || AccountInRange(a, hi, b) ||
                             AccountInRange(lo, a, hi) || AccountInRange(lo, b, hi));
                }
            }
        }
    }
    for (short i = 0; i < kNatures; ++i) {
        for (short j = 0; j < kRanges; ++j) {
            if (Empty(GetN_Debut(i, j)) || Empty(GetN_Fin(i, j)))
                RefuseIf(!Empty(GetN_Debut(i, j)) || !Empty(GetN_Fin(i, j)) || GetCG_Regroup(i, j) != 0 ||
                         GetCG_Analytique(i, j) != 0 || GetCG_Echeance(i, j) != 0 ||
                         GetCG_Quantite(i, j) != 0 || GetCG_Devise(i, j) != 0 || GetN_Devise(i, j) != 0 ||
                         GetCG_Lettrage(i, j) != 0 || GetCG_Tiers(i, j) != 0 || GetCG_Report(i, j) != 0);
            RefuseIf(GetCG_Devise(i, j) == 0 && GetN_Devise(i, j) != 0);
        }
    }
}

void CPNATUREAPPL::SetN_Debut(short i0, short i1, const char* value)
{
    AccountForm(value, 15363);
    CPNATURE::SetN_Debut(i0, i1, value);
}

void CPNATUREAPPL::SetN_Fin(short i0, short i1, const char* value)
{
    AccountForm(value, 15364);
    CPNATURE::SetN_Fin(i0, i1, value);
}

#define CPNATUREAPPL_RANGE(F, LO, HI, ID)                                                                    \
    void CPNATUREAPPL::Set##F(short i0, short i1, short value)                                               \
    {                                                                                                        \
        Range(value, LO, HI, ID);                                                                            \
        CPNATURE::Set##F(i0, i1, value);                                                                     \
    }
CPNATUREAPPL_RANGE(CG_Regroup, 0, 1, 15366)
CPNATUREAPPL_RANGE(CG_Analytique, 0, 1, 15367)
CPNATUREAPPL_RANGE(CG_Echeance, 0, 1, 15368)
CPNATUREAPPL_RANGE(CG_Quantite, 0, 1, 15369)
CPNATUREAPPL_RANGE(CG_Devise, 0, 1, 15370)
CPNATUREAPPL_RANGE(N_Devise, 0, 32, 15371)
CPNATUREAPPL_RANGE(CG_Lettrage, 0, 1, 15372)
CPNATUREAPPL_RANGE(CG_Tiers, 0, 1, 15373)
CPNATUREAPPL_RANGE(CG_Report, 0, 2, 15374)

void CPRESULTATAPPL::ValidFields()
{
    for (short i = 0; i < 6; ++i) {
        for (short r = 0; r < 3; ++r) {
            RefuseIf(Empty(GetCG_NumDe(i, r)) != Empty(GetCG_NumA(i, r)));
            RefuseIf(CompareAccountBounds(GetCG_NumDe(i, r), GetCG_NumA(i, r)) > 0);
        }
        if (i < 5) RefuseIf(GetR_Genere(i) != 0 && Empty(GetCG_NumResultat(i)));
    }
}

void CPRESULTATAPPL::BeforeWrite()
{
    LockFiles(*this, {kFileCompteg});
    VodexObjet::CVXDATABASE& db = GetDatabase();
    for (short i = 0; i < 6; ++i) {
        DetailAccount(db, GetCG_NumResultat(i));
        DetailAccount(db, GetCG_NumImposition(i));
        DetailAccount(db, GetCG_NumContrepartie(i));
    }
}

void CPRESULTATAPPL::SetCG_NumDe(short i0, short i1, const char* value)
{
    AccountForm(value, 19459);
    CPRESULTAT::SetCG_NumDe(i0, i1, value);
}

void CPRESULTATAPPL::SetCG_NumA(short i0, short i1, const char* value)
{
    AccountForm(value, 19460);
    CPRESULTAT::SetCG_NumA(i0, i1, value);
}

void CPRESULTATAPPL::SetR_Genere(short i0, short value)
{
    Range(value, 0, 1, 19461);
    CPRESULTAT::SetR_Genere(i0, value);
}

void CPRESULTATAPPL::SetCG_NumResultat(short i0, const char* value)
{
    AccountForm(value, 19462);
    CPRESULTAT::SetCG_NumResultat(i0, value);
}

void CPRESULTATAPPL::SetCG_NumImposition(short i0, const char* value)
{
    AccountForm(value, 19463);
    CPRESULTAT::SetCG_NumImposition(i0, value);
}

void CPRESULTATAPPL::SetCG_NumContrepartie(short i0, const char* value)
{
    AccountForm(value, 19464);
    CPRESULTAT::SetCG_NumContrepartie(i0, value);
}

void CPFISCALAPPL::Initialize()
{
    Clear();
    CPFISCAL::SetF_MontantLimite(0);
    CPFISCAL::SetF_DateLimiteJour(1);
}

void CPFISCALAPPL::BeforeWrite()
{
    LockFiles(*this, {kFileCompteg, kFileJournaux});
    VodexObjet::CVXDATABASE& db = GetDatabase();
    if (!Empty(GetJO_NumMAJ())) {
        const CIJO_TYPE& journals = IndexOf<CIJO_TYPE>(db);
        if (!journals.Exist(3, GetJO_NumMAJ())) Message(27703, GetJO_NumMAJ());
    }
    for (const char* number : {GetCG_NumMAJDecaisser(), GetCG_NumMAJCredit(), GetCG_NumMAJEcartD(),
                               GetCG_NumMAJEcartC(), GetCG_NumMAJRembours(), GetCG_NumMAJApur()})
        DetailAccount(db, number);
}

#define CPFISCALAPPL_RANGE(F, LO, HI, ID)                                                                    \
    void CPFISCALAPPL::Set##F(short value)                                                                   \
    {                                                                                                        \
        Range(value, LO, HI, ID);                                                                            \
        CPFISCAL::Set##F(value);                                                                             \
    }
#define CPFISCALAPPL_TEXT(F, TEST)                                                                           \
    void CPFISCALAPPL::Set##F(const char* value)                                                             \
    {                                                                                                        \
        TEST;                                                                                                \
        CPFISCAL::Set##F(value);                                                                             \
    }
CPFISCALAPPL_RANGE(F_Regime, 0, 3, 20225)
CPFISCALAPPL_TEXT(F_Recette, Alnum(value, 20226))
CPFISCALAPPL_TEXT(F_NoDossier, Alnum(value, 20227))
CPFISCALAPPL_TEXT(F_Cle, Alnum(value, 20228))
CPFISCALAPPL_TEXT(F_CDI, Alnum(value, 20229))
CPFISCALAPPL_TEXT(F_Inspection, Alnum(value, 20230))
CPFISCALAPPL_TEXT(F_CentreCP, MaxLength(value, 14, 20236, kCoher))
CPFISCALAPPL_TEXT(JO_NumMAJ, MaxLength(value, 6, 20240, kCoher))
CPFISCALAPPL_TEXT(CG_NumMAJDecaisser, AccountForm(value, 20241))
CPFISCALAPPL_TEXT(CG_NumMAJCredit, AccountForm(value, 20242))
CPFISCALAPPL_TEXT(CG_NumMAJEcartD, AccountForm(value, 20243))
CPFISCALAPPL_TEXT(CG_NumMAJEcartC, AccountForm(value, 20244))
CPFISCALAPPL_TEXT(CG_NumMAJRembours, AccountForm(value, 20245))
CPFISCALAPPL_TEXT(BP_CodeMAJRembours, MaxLength(value, 8, 20246, kCoher); Alnum(value, 20246))
CPFISCALAPPL_TEXT(CG_NumMAJApur, AccountForm(value, 20247))
CPFISCALAPPL_TEXT(F_Arrondissement, MaxLength(value, 30, 20248, kCoher))
CPFISCALAPPL_TEXT(F_ArrondissementCode, MaxLength(value, 4, 20249, kCoher))
CPFISCALAPPL_RANGE(F_AffiliationCM, 0, 1, 20255)
CPFISCALAPPL_RANGE(F_DateLimiteJour, 1, 31, 20256)
CPFISCALAPPL_RANGE(F_DateLimiteMois, 0, 13, 20257)
CPFISCALAPPL_TEXT(F_EDINumFRP, Alnum(value, 20258))
CPFISCALAPPL_RANGE(F_EDITypologie, 0, 4, 20260)
CPFISCALAPPL_RANGE(F_EDITeleDeclaration, 0, 1, 20261)
CPFISCALAPPL_RANGE(F_EDITelePaiement, 0, 1, 20262)
CPFISCALAPPL_RANGE(F_EDIAutreTiers, 0, 1, 20263)
CPFISCALAPPL_TEXT(F_EDISiret, MaxLength(value, 14, 20269, kCoher))
CPFISCALAPPL_RANGE(F_EDICession, 0, 1, 20272)

void CPFISCALAPPL::SetF_Deduction(double value)
{
    FieldIf(RealCompare(value, 0) < 0 || RealCompare(value, 100) > 0, 20231);
    CPFISCAL::SetF_Deduction(value);
}

void CPREGISTREAPPL::ValidFields()
{
    const short regTaxe = VracOf<CPDOSSIER>(GetDatabase()).GetD_RegTaxe();
    RefuseIf(GetR_Registre(1) == 0 && regTaxe != 0);
}

void CPREGISTREAPPL::SetR_Registre(short i0, short value)
{
    Range(value, 0, 1, 15874, kIndex);
    CPREGISTRE::SetR_Registre(i0, value);
}

void CPREGISTREAPPL::SetR_Registre(const short* buffer)
{
    for (short i = 0; i < 2; ++i) Range(buffer[i], 0, 1, 15874, kIndex);
    CPREGISTRE::SetR_Registre(buffer);
}

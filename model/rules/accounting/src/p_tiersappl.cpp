// The parameters of third parties, payments, reminders, rejections, credit
// risks and matching.
#include "cptarules/p_tiersappl.h"

#include <cstring>

#include "bizutil/textops.h"
#include "cpta/f_journaux_indexes.h"
#include "cpta/f_piece_indexes.h"
#include "cpta/p_dossier.h"
#include "cptarule.h"
#include "cptarules/cptadatabase.h"
#include "cptarules/p_crisqueappl.h"
#include "cptarules/p_lettrageappl.h"
#include "cptarules/p_rappelappl.h"
#include "cptarules/p_reglementappl.h"
#include "cptarules/p_rejetappl.h"
#include "gxtk/base/restext.h"
#include "gxtk/text/realnum.h"

using namespace CPTA;
using namespace cptarule;

namespace {

const short kKinds = 4;
const short kEntries = 10;
const unsigned short kCollectiveAccount = 25220;
const unsigned short kCollectiveName = 25230;
const short kFileJournaux = 20;
const short kFilePiece = 24;

// a or b of one range within [lo, hi], or lo or hi within [a, b].
template <class T> bool Touch(T a, T b, T lo, T hi, int (*cmp)(T, T))
{
    auto in = [&](T x, T l, T h) { return cmp(x, l) >= 0 && cmp(x, h) <= 0; };
    return in(a, lo, hi) || in(b, lo, hi) || in(lo, a, b) || in(hi, a, b);
}

int CompareShort(short a, short b)
{
    return a < b ? -1 : a > b ? 1 : 0;
}

int CompareReal(double a, double b)
{
    return RealCompare(a, b);
}

} // namespace

void CPTIERSAPPL::Initialize()
{
    Clear();
    const short L = VracOf<CPDOSSIER>(GetDatabase()).GetD_LgCg();
    for (short k = 0; k < kKinds; ++k) {
        CPTIERS::SetT_Principal(k, 1);
        for (short e = 0; e < kEntries; ++e) CPTIERS::SetT_TCompte(k, e, 1);
    }
    for (short k = 0; k < 3; ++k) {
        char text[kResTextSize];
        ResGetString(static_cast<unsigned short>(kCollectiveName + k), text);
        text[17] = 0;
        CPTIERS::SetT_Intitule(k, 0, text);
        ResGetString(static_cast<unsigned short>(kCollectiveAccount + k), text);
        text[13] = 0;
        if (L != 0) StrFitLength(L, text);
        CPTIERS::SetT_Compte(k, 0, text);
    }
}

void CPTIERSAPPL::ValidFields()
{
    CCPTADATABASEAPPL& db = *GetVracCptaDatabase(*this);
    for (short k = 0; k < kKinds; ++k) {
        const short principal = GetT_Principal(k);
        if (principal > 1)
            RefuseIf(principal > kEntries || Empty(GetT_Compte(k, static_cast<short>(principal - 1))));
        for (short e = 0; e < kEntries; ++e) {
            const char* account = GetT_Compte(k, e);
            RefuseIf(Empty(GetT_Intitule(k, e)) != Empty(account));
            if (Empty(account)) continue;
            for (short f = 0; f < e; ++f)
                RefuseIf(GetT_TCompte(k, f) == GetT_TCompte(k, e) && SameText(GetT_Compte(k, f), account));
        }
        if (GetT_Numerotation(k) == 0)
            RefuseIf(GetT_Lg(k) != 0 || !Empty(GetT_Racine(k)));
        else
            RefuseIf(GetT_Lg(k) == 0);
        if (GetT_Lg(k) != 0) RefuseIf(static_cast<int>(std::strlen(GetT_Racine(k))) >= GetT_Lg(k));
        for (short e = 0; e < kEntries; ++e) {
            if (GetT_TCompte(k, e) == 1 && !Empty(GetT_Compte(k, e)))
                RefuseIf(db.CheckCompteGNumber(GetT_Compte(k, e), 0) != 0);
        }
    }
}

void CPTIERSAPPL::SetT_Principal(short i0, short value)
{
    Range(value, 1, 10, 15618);
    CPTIERS::SetT_Principal(i0, value);
}

void CPTIERSAPPL::SetT_TCompte(short i0, short i1, short value)
{
    Range(value, 0, 1, 15621);
    CPTIERS::SetT_TCompte(i0, i1, value);
}

void CPTIERSAPPL::SetT_Compte(short i0, short i1, const char* value)
{
    AccountForm(value, 15622);
    CPTIERS::SetT_Compte(i0, i1, value);
}

void CPTIERSAPPL::SetT_Numerotation(short i0, short value)
{
    Range(value, 0, 2, 15623);
    CPTIERS::SetT_Numerotation(i0, value);
}

void CPTIERSAPPL::SetT_Lg(short i0, short value)
{
    Range(value, 0, 17, 15624);
    CPTIERS::SetT_Lg(i0, value);
}

void CPTIERSAPPL::SetT_Racine(short i0, const char* value)
{
    Alnum(value, 15625);
    CPTIERS::SetT_Racine(i0, value);
}

void CPREGLEMENTAPPL::ValidFields()
{
    for (short i = 0; i < 30; ++i) {
        if (!Empty(GetR_Intitule(i))) {
            for (short j = static_cast<short>(i + 1); j < 30; ++j)
                RefuseIf(SameText(GetR_Intitule(i), GetR_Intitule(j)));
        } else {
            RefuseIf(!Empty(GetR_Code(i)) || GetR_ModePaieDebit(i) != 0 || GetR_ModePaieCredit(i) != 0);
        }
    }
}

void CPREGLEMENTAPPL::SetR_ModePaieDebit(short i0, short value)
{
    Range(value, 0, 11, 14854, kIndex);
    CPREGLEMENT::SetR_ModePaieDebit(i0, value);
}

void CPREGLEMENTAPPL::SetR_ModePaieCredit(short i0, short value)
{
    Range(value, 0, 8, 14855, kIndex);
    CPREGLEMENT::SetR_ModePaieCredit(i0, value);
}

void CPRAPPELAPPL::ValidFields()
{
    for (short i = 0; i < 10; ++i) {
        if (Empty(GetR_Intitule(i))) {
            RefuseIf(GetR_Debut(i) != 0 || GetR_Fin(i) != 0);
            continue;
        }
        for (short j = static_cast<short>(i + 1); j < 10; ++j)
            RefuseIf(SameText(GetR_Intitule(i), GetR_Intitule(j)));
        RefuseIf(GetR_Fin(i) < GetR_Debut(i));
        for (short j = 0; j < i; ++j)
            RefuseIf(Touch<short>(GetR_Debut(i), GetR_Fin(i), GetR_Debut(j), GetR_Fin(j), CompareShort));
    }
}

void CPRAPPELAPPL::SetR_Debut(short i0, short value)
{
    Range(value, 0, 999, 15107);
    CPRAPPEL::SetR_Debut(i0, value);
}

void CPRAPPELAPPL::SetR_Fin(short i0, short value)
{
    Range(value, 0, 999, 15108);
    CPRAPPEL::SetR_Fin(i0, value);
}

void CPREJETAPPL::ValidFields()
{
    for (short i = 0; i < 50; ++i) {
        if (!Empty(GetR_Intitule(i))) {
            for (short j = static_cast<short>(i + 1); j < 50; ++j)
                RefuseIf(SameText(GetR_Intitule(i), GetR_Intitule(j)));
        } else {
            RefuseIf(!Empty(GetR_Code(i)));
        }
    }
}

void CPREJETAPPL::SetR_Code(short i0, const char* value)
{
    MaxLength(value, 2, 13571);
    CPREJET::SetR_Code(i0, value);
}

void CPCRISQUEAPPL::ValidFields()
{
    for (short i = 0; i < 10; ++i) {
        if (Empty(GetR_Intitule(i))) {
            RefuseIf(RealCompare(GetR_Min(i), 0) != 0 || RealCompare(GetR_Max(i), 0) != 0 ||
                     GetR_Type(i) != 0);
            continue;
        }
        RefuseIf(RealCompare(GetR_Min(i), GetR_Max(i)) > 0);
        const bool unbounded = RealCompare(GetR_Min(i), 0) == 0 && RealCompare(GetR_Max(i), 0) == 0;
        for (short j = static_cast<short>(i + 1); j < 10; ++j) {
            if (Empty(GetR_Intitule(j))) continue;
            RefuseIf(SameText(GetR_Intitule(i), GetR_Intitule(j)));
            if (unbounded || (RealCompare(GetR_Min(j), 0) == 0 && RealCompare(GetR_Max(j), 0) == 0)) continue;
            RefuseIf(Touch<double>(GetR_Min(i), GetR_Max(i), GetR_Min(j), GetR_Max(j), CompareReal));
        }
    }
}

void CPCRISQUEAPPL::SetR_Type(short i0, short value)
{
    Range(value, 0, 2, 13827);
    CPCRISQUE::SetR_Type(i0, value);
}

void CPLETTRAGEAPPL::ValidFields()
{
    for (short i = 0; i < 5; ++i) {
        auto pair = [&](const char* journal, long debit, long credit) {
            if (Empty(journal))
                RefuseIf(debit != 0 || credit != 0);
            else
                RefuseIf(debit == 0 || credit == 0);
        };
        pair(GetJO_Num(i), GetPI_NoDebit(i), GetPI_NoCredit(i));
        pair(GetJO_NumChange(i), GetPI_NoDebitChange(i), GetPI_NoCreditChange(i));
        if (GetL_Conv(i) != 0)
            RefuseIf(Empty(GetJO_NumConv(i)) || GetPI_NoDebitConv(i) == 0 || GetPI_NoCreditConv(i) == 0);
        else
            RefuseIf(!Empty(GetJO_NumConv(i)) || GetPI_NoDebitConv(i) != 0 || GetPI_NoCreditConv(i) != 0 ||
                     RealCompare(GetL_SeuilConv(i), 0) != 0);
    }
}

void CPLETTRAGEAPPL::BeforeWrite()
{
    LockFiles(*this, {kFileJournaux, kFilePiece});
    VodexObjet::CVXDATABASE& db = GetDatabase();
    const CIJO_NUM& journals = IndexOf<CIJO_NUM>(db);
    const CIJO_TYPE& journalTypes = IndexOf<CIJO_TYPE>(db);
    const CIPI_NO& models = IndexOf<CIPI_NO>(db);
    CFJOURNAUX journal(&db);
    CFPIECE model(&db);
    // The journal of exchange or conversion adjustments and its two models:
    // type 3 all.
    auto adjustments = [&](const char* code, long debit, long credit) {
        if (Empty(code)) return;
        if (!journalTypes.Exist(3, code)) Message(27703, code);
        for (long number : {debit, credit}) {
            models.ReadEqGreater(model, number);
            if (models.GetFI() || model.GetJO_Type() != 3) Message(27712, number);
        }
    };
    for (short i = 0; i < 5; ++i) {
        if (!Empty(GetJO_Num(i))) {
            if (!journals.Exist(GetJO_Num(i))) Message(27703, GetJO_Num(i));
            for (long number : {GetPI_NoDebit(i), GetPI_NoCredit(i)})
                if (!models.Exist(number)) Message(27704, number);
            journals.ReadEqual(journal, GetJO_Num(i));
            for (long number : {GetPI_NoDebit(i), GetPI_NoCredit(i)}) {
                models.ReadEqual(model, number);
                if (journal.GetJO_Type() != model.GetJO_Type())
                    Message(27711, journal.GetJO_Num(), model.GetPI_Intitule());
            }
        }
        adjustments(GetJO_NumChange(i), GetPI_NoDebitChange(i), GetPI_NoCreditChange(i));
        adjustments(GetJO_NumConv(i), GetPI_NoDebitConv(i), GetPI_NoCreditConv(i));
    }
}

void CPLETTRAGEAPPL::SetJO_Num(short i0, const char* value)
{
    MaxLength(value, 6, 14082);
    CPLETTRAGE::SetJO_Num(i0, value);
}

void CPLETTRAGEAPPL::SetL_Conv(short i0, short value)
{
    Range(value, 0, 1, 14087, kLength);
    CPLETTRAGE::SetL_Conv(i0, value);
}

void CPLETTRAGEAPPL::SetJO_NumConv(short i0, const char* value)
{
    MaxLength(value, 6, 14088);
    CPLETTRAGE::SetJO_NumConv(i0, value);
}

void CPLETTRAGEAPPL::SetJO_NumChange(short i0, const char* value)
{
    MaxLength(value, 6, 14092);
    CPLETTRAGE::SetJO_NumChange(i0, value);
}

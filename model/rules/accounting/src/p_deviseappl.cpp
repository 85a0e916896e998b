// The currency table and the euro-conversion flags.
#include "cptarules/p_deviseappl.h"

#include "cpta/p_dossier.h"
#include "cptarule.h"
#include "cptarules/p_conveurocptaappl.h"
#include "gxtk/base/restext.h"
#include "gxtk/text/numformat.h"
#include "gxtk/text/realnum.h"

using namespace CPTA;
using namespace cptarule;

namespace {

const unsigned short kFirstCurrencyName = 25060;
const short kFileEcriturec = 39;
const short kFileEcriturer = 49;

const char* DefaultFormat()
{
    const char* picture = NumStdPicture(kValueAmount);
    return picture ? picture : "";
}

short AccountCurrency(VodexObjet::CVXDATABASE& db)
{
    return VracOf<CPDOSSIER>(db).GetN_DeviseCompte();
}

} // namespace

short CPDEVISEAPPL::CheckDeviseQuotation(const CPDEVISE& table, short a)
{
    const short count = GetNbDevises();
    if (a < 1 || a > count) return 0;
    // Quotation currencies out of 1..32 are kept out by the setters; read
    // them as no currency rather than past the table.
    auto quoted = [&](short x, bool former) -> short {
        if (x < 1 || x > count) return 0;
        const short i = static_cast<short>(x - 1);
        return former ? table.GetN_DeviseAncCot(i) : table.GetN_DeviseCot(i);
    };
    for (short i = 0; i < count; ++i) {
        if (Empty(table.GetD_Intitule(i))) continue;
        const short q = table.GetN_DeviseCot(i);
        if (a != q && q != quoted(a, false) && a != quoted(q, false)) return 0;
        if (table.GetD_AncDate(i) != 0) {
            const short r = table.GetN_DeviseAncCot(i);
            if (a != r && r != quoted(a, true) && a != quoted(r, true)) return 0;
        }
    }
    return 1;
}

void CPDEVISEAPPL::Initialize()
{
    Clear();
    for (short i = 0; i < GetNbDevises(); ++i) {
        CPDEVISE::SetD_Format(i, DefaultFormat());
        CPDEVISE::SetN_DeviseCot(i, 1);
        CPDEVISE::SetD_AncMode(i, 1);
        CPDEVISE::SetN_DeviseAncCot(i, 1);
    }
    char name[kResTextSize];
    CPDEVISE::SetD_Intitule(0, ResGetString(kFirstCurrencyName, name));
}

void CPDEVISEAPPL::ValidFields()
{
    for (short i = 0; i < GetNbDevises(); ++i) {
        if (!Empty(GetD_Intitule(i))) {
            for (short j = 0; j < i; ++j) RefuseIf(SameText(GetD_Intitule(i), GetD_Intitule(j)));
            RefuseIf(RealCompare(GetD_AncCours(i), 0) != 0 && GetD_AncDate(i) == 0);
        } else {
            RefuseIf(!Empty(GetD_CodeDEI(i)) || !Empty(GetD_Monnaie(i)) || !Empty(GetD_SousMonnaie(i)) ||
                     !Empty(GetD_CodeISO(i)) || !Empty(GetD_Sigle(i)));
            RefuseIf(RealCompare(GetD_Cours(i), 0) != 0 || RealCompare(GetD_CoursP(i), 0) != 0 ||
                     RealCompare(GetD_CoursClot(i), 0) != 0 || RealCompare(GetD_AncCours(i), 0) != 0);
            RefuseIf(GetD_AncDate(i) != 0 || GetD_AncMode(i) != 1 || GetD_CodeRemise(i) != 0 ||
                     GetD_Euro(i) != 0);
        }
        if (Empty(GetD_Format(i))) CPDEVISE::SetD_Format(i, DefaultFormat());
    }
    RefuseIf(CheckDeviseQuotation(*this, AccountCurrency(GetDatabase())) != 1);
}

void CPDEVISEAPPL::BeforeWrite()
{
    if (!Exist()) return;
    VodexObjet::CVXDATABASE& db = GetDatabase();
    if (db.GetFile(kFileEcriturec).GetNbElem() == 0 && db.GetFile(kFileEcriturer).GetNbElem() == 0) return;
    const short n = AccountCurrency(db);
    if (n < 1 || n > GetNbDevises()) return;
    const short i = static_cast<short>(n - 1);
    const CPDEVISE& old = dynamic_cast<const CPDEVISE&>(GetOldValue());
    RefuseIf(PictureGetDecimals(GetD_Format(i)) < PictureGetDecimals(old.GetD_Format(i)));
}

void CPDEVISEAPPL::SetD_Mode(short i0, short value)
{
    Range(value, 0, 1, 16139);
    CPDEVISE::SetD_Mode(i0, value);
}

void CPDEVISEAPPL::SetN_DeviseCot(short i0, short value)
{
    Range(value, 1, 32, 16140);
    CPDEVISE::SetN_DeviseCot(i0, value);
}

void CPDEVISEAPPL::SetD_AncDate(short i0, PACKEDDATE value)
{
    DateOrZero(value, 16142);
    CPDEVISE::SetD_AncDate(i0, value);
}

void CPDEVISEAPPL::SetD_AncMode(short i0, short value)
{
    Range(value, 0, 1, 16144);
    CPDEVISE::SetD_AncMode(i0, value);
}

void CPDEVISEAPPL::SetN_DeviseAncCot(short i0, short value)
{
    Range(value, 1, 32, 16145);
    CPDEVISE::SetN_DeviseAncCot(i0, value);
}

void CPDEVISEAPPL::SetD_CodeRemise(short i0, short value)
{
    Range(value, 0, 3, 16146);
    CPDEVISE::SetD_CodeRemise(i0, value);
}

void CPDEVISEAPPL::SetD_Euro(short i0, short value)
{
    Range(value, 0, 1, 16147);
    CPDEVISE::SetD_Euro(i0, value);
}

#define CPCONVEUROCPTAAPPL_FLAG(F, ID)                                                                       \
    void CPCONVEUROCPTAAPPL::Set##F(short value)                                                             \
    {                                                                                                        \
        Range(value, 0, 1, ID);                                                                              \
        CPCONVEUROCPTA::Set##F(value);                                                                       \
    }
CPCONVEUROCPTAAPPL_FLAG(C_Devises, 16641)
CPCONVEUROCPTAAPPL_FLAG(C_Tiers, 16642)
CPCONVEUROCPTAAPPL_FLAG(C_Banques, 16643)
CPCONVEUROCPTAAPPL_FLAG(C_InfosL, 16644)
CPCONVEUROCPTAAPPL_FLAG(C_DeviseCompte, 16645)

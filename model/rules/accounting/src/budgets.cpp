// Budgets and their lines.
#include "cpta/f_budget_indexes.h"
#include "cpta/f_comptea.h"
#include "cpta/f_compteg.h"
#include "cpta/f_ebudget_indexes.h"
#include "cpta/f_enumstat_indexes.h"
#include "cptarule.h"
#include "cptarules/cptadatabase.h"
#include "cptarules/f_budgetappl.h"
#include "hookreads.h"

using namespace CPTA;
using namespace cptarule;

namespace {

enum : short {
    CPTAMSG_NOCOMPTEG = 27701,     // no detail general account: the number
    CPTAMSG_NOSECTION = 27702,     // no detail section of the spread: the section
    CPTAMSG_COMPTECHANGED = 27749, // the account of a line changed: the account
    CPTAMSG_NOCENTRAL = 27843,     // no centralising budget: its number
    CPTAMSG_NOENUMSTAT = 27844,    // no statistic enumeration of the spread: the label
    CPTAMSG_CENTRALISE = 27845,    // a budget another centralises into: its number
    CPTAMSG_LIGNES = 27846,        // a budget with lines: its number
    CPTAMSG_NOBUDGET = 27847,      // a line without budget
    CPTAMSG_DOUBLON = 27848,       // an account already in a budget of the same spread: both numbers
    CPTAMSG_BUDGETCHANGED = 27849, // a line moved to another budget
};

// Spread kinds: an analytic plan, or a statistic enumeration after them.
enum : short {
    LAST_PLAN = 11,
};

void CheckCentral(CFBUDGETAPPL& budget)
{
    const char* central = budget.GetBD_NumCentr();
    if (!IndexOf<CIBD_NUM>(budget.GetDatabase()).Exist(central)) Message(CPTAMSG_NOCENTRAL, central);
}

void CheckSpread(CFBUDGETAPPL& budget)
{
    const short kind = budget.GetBD_TRepart();
    const char* value = budget.GetBD_VRepart();
    if (kind >= 1 && kind <= LAST_PLAN) {
        if (!GetRecordCptaDatabase(budget).ReadCompteANearest(value, kind, 0))
            Message(CPTAMSG_NOSECTION, value);
    } else if (kind > LAST_PLAN) {
        if (!IndexOf<CIES_INT>(budget.GetDatabase()).Exist(static_cast<short>(kind - LAST_PLAN), value))
            Message(CPTAMSG_NOENUMSTAT, value);
    }
}

void LockReadFiles(CFBUDGETAPPL& budget)
{
    LockFiles(budget, {CFENUMSTAT::FILE_NUMBER, CFCOMPTEA::FILE_NUMBER});
}

// The budget of a stored line (the engine's not-found when missing), held.
void HoldBudget(VodexObjet::CVXDATABASE& db, long no, CFBUDGET& budget, HELDLOCK& lock)
{
    IndexOf<CIBD_NO>(db).ReadEqual(budget, no);
    lock.Take();
}

} // namespace

// ---- budgets ---------------------------------------------------------------------------------

void CFBUDGETAPPL::ValidFields()
{
    if (Empty(GetBD_Num()) || Empty(GetBD_Intitule())) FailCoherErr(kLength, nullptr);
    RefuseIf((GetBD_TRepart() == 0) != Empty(GetBD_VRepart()));
}

void CFBUDGETAPPL::BeforeWrite()
{
    LockReadFiles(*this);
    if (!Empty(GetBD_NumCentr())) CheckCentral(*this);
    CheckSpread(*this);
}

void CFBUDGETAPPL::BeforeUpdate()
{
    LockReadFiles(*this);
    const auto& old = dynamic_cast<const CFBUDGET&>(GetOldValue());
    if (!Empty(GetBD_NumCentr()) && !SameText(GetBD_NumCentr(), old.GetBD_NumCentr())) CheckCentral(*this);
    if (GetBD_TRepart() != old.GetBD_TRepart() || !SameText(GetBD_VRepart(), old.GetBD_VRepart()))
        CheckSpread(*this);
}

void CFBUDGETAPPL::BeforeDelete()
{
    LockFiles(*this, {CFEBUDGET::FILE_NUMBER});
    CopyImageFrom(GetOldValue().GetImage());
    VodexObjet::CVXDATABASE& db = GetDatabase();
    CFEBUDGET line(&db);
    const auto& lines = IndexOf<CIEB_BDNO>(db);
    lines.ReadEqGreater(line, GetBD_No(), "");
    if (!lines.GetFI() && line.GetBD_No() == GetBD_No()) Message(CPTAMSG_LIGNES, GetBD_Num());
    if (IndexOf<CIBD_NUMCENTR>(db).Exist(GetBD_Num())) Message(CPTAMSG_CENTRALISE, GetBD_Num());
}

void CFBUDGETAPPL::SetBD_Num(const char* value)
{
    Alnum(value, Id::BD_Num);
    CFBUDGET::SetBD_Num(value);
}

void CFBUDGETAPPL::SetBD_Type(short value)
{
    Range(value, 0, 2, Id::BD_Type);
    CFBUDGET::SetBD_Type(value);
}

void CFBUDGETAPPL::SetBD_Sens(short value)
{
    Range(value, 0, 1, Id::BD_Sens);
    CFBUDGET::SetBD_Sens(value);
}

void CFBUDGETAPPL::SetBD_NumCentr(const char* value)
{
    Alnum(value, Id::BD_NumCentr);
    CFBUDGET::SetBD_NumCentr(value);
}

void CFBUDGETAPPL::SetBD_TRepart(short value)
{
    Range(value, 0, 22, Id::BD_TRepart);
    CFBUDGET::SetBD_TRepart(value);
}

// ---- budget lines ----------------------------------------------------------------------------

void CFEBUDGETAPPL::ValidFields()
{
    if (Empty(GetCG_Num())) FailCoherErr(kLength, nullptr);
}

void CFEBUDGETAPPL::BeforeWrite()
{
    VodexObjet::CVXDATABASE& db = GetDatabase();
    LockFiles(*this, {CFCOMPTEG::FILE_NUMBER, CFBUDGET::FILE_NUMBER, CFEBUDGET::FILE_NUMBER});
    CFBUDGET budget(&db);
    HELDLOCK lock(*this, budget);
    const auto& budgets = IndexOf<CIBD_NO>(db);
    budgets.ReadEqGreater(budget, GetBD_No());
    if (budgets.GetFI() || budget.GetBD_No() != GetBD_No()) Message(CPTAMSG_NOBUDGET);
    lock.Take();

    const char* account = GetCG_Num();
    if (!GetRecordCptaDatabase(*this).ReadCompteGNearest(account, 0)) Message(CPTAMSG_NOCOMPTEG, account);

    // One line of the account per spread.
    CFEBUDGET line(&db);
    CFBUDGET other(&db);
    const auto& byAccount = IndexOf<CIEB_CGNUM>(db);
    for (byAccount.ReadEqGreater(line, account); !byAccount.GetFI() && SameText(line.GetCG_Num(), account);
         line.Next(byAccount)) {
        if (line.GetBD_No() == GetBD_No()) continue;
        budgets.ReadEqual(other, line.GetBD_No());
        if (other.GetBD_TRepart() == budget.GetBD_TRepart() &&
            SameText(other.GetBD_VRepart(), budget.GetBD_VRepart()))
            Message(CPTAMSG_DOUBLON, account, other.GetBD_Num());
    }
}

void CFEBUDGETAPPL::BeforeUpdate()
{
    VodexObjet::CVXDATABASE& db = GetDatabase();
    CFBUDGET budget(&db);
    HELDLOCK lock(*this, budget);
    HoldBudget(db, GetBD_No(), budget, lock);
    const auto& old = dynamic_cast<const CFEBUDGET&>(GetOldValue());
    if (GetBD_No() != old.GetBD_No()) Message(CPTAMSG_BUDGETCHANGED);
    if (!SameText(GetCG_Num(), old.GetCG_Num())) Message(CPTAMSG_COMPTECHANGED, GetCG_Num());
}

void CFEBUDGETAPPL::BeforeDelete()
{
    VodexObjet::CVXDATABASE& db = GetDatabase();
    CFBUDGET budget(&db);
    HELDLOCK lock(*this, budget);
    CopyImageFrom(GetOldValue().GetImage());
    HoldBudget(db, GetBD_No(), budget, lock);
}

void CFEBUDGETAPPL::SetCG_Num(const char* value)
{
    AccountForm(value, Id::CG_Num);
    CFEBUDGET::SetCG_Num(value);
}

// The records that hang on a general detail account: its analytic
// distribution, the analytic distribution of its budget, its budget and its
// note. The account must exist and is held while one of them is written.
#include <optional>

#include "cpta/f_comptea_indexes.h"
#include "cpta/f_compteg_indexes.h"
#include "cpta/f_comptegbudgeta_indexes.h"
#include "cptarule.h"
#include "cptarules/cptadatabase.h"
#include "cptarules/f_comptegaappl.h"
#include "cptarules/f_comptegbudgetaappl.h"
#include "cptarules/f_comptegbudgetappl.h"
#include "cptarules/f_comptegnoteappl.h"
#include "gxtk/text/realnum.h"
#include "hookreads.h"

using namespace CPTA;
using namespace cptarule;

namespace {

enum : short {
    MSG_NOCOMPTEG = 27701,   // no detail general account: the number
    MSG_NOSECTION = 27702,   // no analytic section: the section
    MSG_HASBUDGETA = 27726,  // the budget still has its analytic distribution: the account
    MSG_CGCHANGED = 27749,   // the account changed
    MSG_PLANCHANGED = 27750, // the plan changed
};

bool IsZero(double v)
{
    return RealCompare(v, 0.0) == 0;
}

// The order of the locks of each hook is its own: the account lock is
// created where the hook names it, the files locked at once.
struct ACCOUNTHOLD {
    CFCOMPTEG account;
    std::optional<HELDLOCK> lock;
    explicit ACCOUNTHOLD(VodexObjet::CVXDATABASE& db) : account(&db) {}
    void Create(VodexObjet::CVXRECORD& record) { lock.emplace(record, account); }
    // Insert: the detail account of that number, else the message.
    void ReadNearest(VodexObjet::CVXRECORD& record, const char* num)
    {
        if (!GetRecordCptaDatabase(record).ReadCompteGNearest(num, 0, &account)) Message(MSG_NOCOMPTEG, num);
        lock->Take();
    }
    // Rewrite and delete: the account must still be there.
    void ReadExact(VodexObjet::CVXDATABASE& db, const char* num)
    {
        IndexOf<CICG_TYPE>(db).ReadEqual(account, 0, num);
        lock->Take();
    }
};

void CheckSection(VodexObjet::CVXDATABASE& db, short plan, const char* section)
{
    if (!Exists<CICA_TYPE>(db, plan, short(0), section)) Message(MSG_NOSECTION, section);
}

// The distributions' rewrite: account and plan kept, the section exists.
template <class R> void CheckDistributionUpdate(const R& record, const R& old)
{
    if (!SameText(old.GetCG_Num(), record.GetCG_Num())) Message(MSG_CGCHANGED);
    if (old.GetN_Analytique() != record.GetN_Analytique()) Message(MSG_PLANCHANGED);
}

} // namespace

// Analytic distribution.

void CFCOMPTEGAAPPL::ValidFields()
{
    if (Empty(GetCG_Num()) || Empty(GetCA_Num())) FailCoherErr(kLength, nullptr);
    RefuseIf((GetCG_ATRepart() == 1) != IsZero(GetCG_AVRepart()));
}

void CFCOMPTEGAAPPL::Initialize()
{
    Clear();
    CFCOMPTEGA::SetN_Analytique(1);
}

void CFCOMPTEGAAPPL::BeforeWrite()
{
    VodexObjet::CVXDATABASE& db = GetDatabase();
    ACCOUNTHOLD hold(db);
    LockFiles(*this, db, {CFCOMPTEG::FILE_NUMBER, CFCOMPTEA::FILE_NUMBER});
    hold.Create(*this);
    hold.ReadNearest(*this, GetCG_Num());
    CheckSection(db, GetN_Analytique(), GetCA_Num());
}

void CFCOMPTEGAAPPL::BeforeUpdate()
{
    VodexObjet::CVXDATABASE& db = GetDatabase();
    ACCOUNTHOLD hold(db);
    LockFiles(*this, db, {CFCOMPTEA::FILE_NUMBER});
    hold.Create(*this);
    hold.ReadExact(db, GetCG_Num());
    CheckDistributionUpdate<CFCOMPTEGA>(*this, dynamic_cast<const CFCOMPTEGA&>(GetOldValue()));
    CheckSection(db, GetN_Analytique(), GetCA_Num());
}

void CFCOMPTEGAAPPL::BeforeDelete()
{
    VodexObjet::CVXDATABASE& db = GetDatabase();
    ACCOUNTHOLD hold(db);
    hold.Create(*this);
    CopyImageFrom(GetOldValue().GetImage());
    hold.ReadExact(db, GetCG_Num());
}

void CFCOMPTEGAAPPL::SetCG_Num(const char* value)
{
    AccountForm(value, Id::CG_Num);
    CFCOMPTEGA::SetCG_Num(value);
}
void CFCOMPTEGAAPPL::SetN_Analytique(short value)
{
    Range(value, 1, 11, Id::N_Analytique);
    CFCOMPTEGA::SetN_Analytique(value);
}
void CFCOMPTEGAAPPL::SetCA_Num(const char* value)
{
    Alnum(value, Id::CA_Num);
    CFCOMPTEGA::SetCA_Num(value);
}
void CFCOMPTEGAAPPL::SetCG_ATRepart(short value)
{
    Range(value, 0, 2, Id::CG_ATRepart);
    CFCOMPTEGA::SetCG_ATRepart(value);
}

// Analytic distribution of the budget.

void CFCOMPTEGBUDGETAAPPL::ValidFields()
{
    if (Empty(GetCG_Num()) || Empty(GetCA_Num())) FailCoherErr(kLength, nullptr);
    for (short i = 0; i < 6; ++i) {
        if (GetCG_BATRepart(i) == 1)
            RefuseIf(!IsZero(GetCG_BAVRepart(i)) || !IsZero(GetCG_BAVRepartQ(i)));
        else
            RefuseIf(IsZero(GetCG_BAVRepart(i)));
    }
}

void CFCOMPTEGBUDGETAAPPL::Initialize()
{
    Clear();
    CFCOMPTEGBUDGETA::SetN_Analytique(1);
}

void CFCOMPTEGBUDGETAAPPL::BeforeWrite()
{
    VodexObjet::CVXDATABASE& db = GetDatabase();
    ACCOUNTHOLD hold(db);
    hold.Create(*this);
    LockFiles(*this, db, {CFCOMPTEG::FILE_NUMBER, CFCOMPTEA::FILE_NUMBER});
    hold.ReadNearest(*this, GetCG_Num());
    CheckSection(db, GetN_Analytique(), GetCA_Num());
}

void CFCOMPTEGBUDGETAAPPL::BeforeUpdate()
{
    VodexObjet::CVXDATABASE& db = GetDatabase();
    ACCOUNTHOLD hold(db);
    LockFiles(*this, db, {CFCOMPTEA::FILE_NUMBER});
    hold.Create(*this);
    hold.ReadExact(db, GetCG_Num());
    CheckDistributionUpdate<CFCOMPTEGBUDGETA>(*this, dynamic_cast<const CFCOMPTEGBUDGETA&>(GetOldValue()));
    CheckSection(db, GetN_Analytique(), GetCA_Num());
}

void CFCOMPTEGBUDGETAAPPL::BeforeDelete()
{
    VodexObjet::CVXDATABASE& db = GetDatabase();
    ACCOUNTHOLD hold(db);
    hold.Create(*this);
    CopyImageFrom(GetOldValue().GetImage());
    hold.ReadExact(db, GetCG_Num());
}

void CFCOMPTEGBUDGETAAPPL::SetCG_Num(const char* value)
{
    AccountForm(value, Id::CG_Num);
    CFCOMPTEGBUDGETA::SetCG_Num(value);
}
void CFCOMPTEGBUDGETAAPPL::SetN_Analytique(short value)
{
    Range(value, 1, 11, Id::N_Analytique);
    CFCOMPTEGBUDGETA::SetN_Analytique(value);
}
void CFCOMPTEGBUDGETAAPPL::SetCA_Num(const char* value)
{
    Alnum(value, Id::CA_Num);
    CFCOMPTEGBUDGETA::SetCA_Num(value);
}
void CFCOMPTEGBUDGETAAPPL::SetCG_BATRepart(short i0, short value)
{
    Range(value, 0, 2, Id::CG_BATRepart);
    CFCOMPTEGBUDGETA::SetCG_BATRepart(i0, value);
}

// Budget.

void CFCOMPTEGBUDGETAPPL::ValidFields()
{
    if (Empty(GetCG_Num())) FailCoherErr(kLength, nullptr);
}

void CFCOMPTEGBUDGETAPPL::BeforeWrite()
{
    VodexObjet::CVXDATABASE& db = GetDatabase();
    ACCOUNTHOLD hold(db);
    hold.Create(*this);
    LockFiles(*this, db, {CFCOMPTEG::FILE_NUMBER});
    hold.ReadNearest(*this, GetCG_Num());
}

void CFCOMPTEGBUDGETAPPL::BeforeUpdate()
{
    VodexObjet::CVXDATABASE& db = GetDatabase();
    ACCOUNTHOLD hold(db);
    hold.Create(*this);
    hold.ReadExact(db, GetCG_Num());
}

void CFCOMPTEGBUDGETAPPL::BeforeDelete()
{
    VodexObjet::CVXDATABASE& db = GetDatabase();
    ACCOUNTHOLD hold(db);
    LockFiles(*this, db, {CFCOMPTEGBUDGETA::FILE_NUMBER});
    hold.Create(*this);
    CopyImageFrom(GetOldValue().GetImage());
    hold.ReadExact(db, GetCG_Num());
    const char* num = GetCG_Num();
    if (FirstAtOrAfter<CICG_BUDGETACGNUM, CFCOMPTEGBUDGETA>(
            db, [num](const CFCOMPTEGBUDGETA& r) { return SameText(r.GetCG_Num(), num); }, num, short(0), ""))
        Message(MSG_HASBUDGETA, num);
}

void CFCOMPTEGBUDGETAPPL::SetCG_Num(const char* value)
{
    AccountForm(value, Id::CG_Num);
    CFCOMPTEGBUDGET::SetCG_Num(value);
}
void CFCOMPTEGBUDGETAPPL::SetCG_BSens(short value)
{
    Range(value, 0, 1, Id::CG_BSens);
    CFCOMPTEGBUDGET::SetCG_BSens(value);
}

// Note.

void CFCOMPTEGNOTEAPPL::ValidFields()
{
    if (Empty(GetCG_Num()) || Empty(GetCG_Note())) FailCoherErr(kLength, nullptr);
}

void CFCOMPTEGNOTEAPPL::BeforeWrite()
{
    VodexObjet::CVXDATABASE& db = GetDatabase();
    ACCOUNTHOLD hold(db);
    hold.Create(*this);
    LockFiles(*this, db, {CFCOMPTEG::FILE_NUMBER});
    hold.ReadNearest(*this, GetCG_Num());
}

void CFCOMPTEGNOTEAPPL::BeforeUpdate()
{
    VodexObjet::CVXDATABASE& db = GetDatabase();
    ACCOUNTHOLD hold(db);
    hold.Create(*this);
    hold.ReadExact(db, GetCG_Num());
}

void CFCOMPTEGNOTEAPPL::BeforeDelete()
{
    VodexObjet::CVXDATABASE& db = GetDatabase();
    ACCOUNTHOLD hold(db);
    hold.Create(*this);
    CopyImageFrom(GetOldValue().GetImage());
    hold.ReadExact(db, GetCG_Num());
}

void CFCOMPTEGNOTEAPPL::SetCG_Num(const char* value)
{
    AccountForm(value, Id::CG_Num);
    CFCOMPTEGNOTE::SetCG_Num(value);
}

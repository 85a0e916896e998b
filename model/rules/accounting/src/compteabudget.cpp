// Section budgets, their distribution over general accounts, and the
// statistic enumerations.
#include "cpta/f_comptea_indexes.h"
#include "cpta/f_compteabudget_indexes.h"
#include "cpta/f_compteabudgetg_indexes.h"
#include "cpta/f_compteg.h"
#include "cptarule.h"
#include "cptarules/cptadatabase.h"
#include "cptarules/f_compteabudgetappl.h"
#include "cptarules/f_compteabudgetgappl.h"
#include "cptarules/f_enumstatappl.h"
#include "gxtk/text/realnum.h"
#include "hookreads.h"

using namespace CPTA;
using namespace cptarule;

namespace {

enum : short {
    REPART_NONE = 1, // a column of this type carries no value
    COLUMNS = 6,
};

enum : short {
    CPTAMSG_NOCOMPTEG = 27701,      // no detail general account: the number
    CPTAMSG_NOSECTION = 27702,      // no detail section of that plan: the number
    CPTAMSG_BUDGETREPARTI = 27726,  // a budget with distribution lines: the section
    CPTAMSG_PLANCHANGED = 27750,    // the plan of a line changed
    CPTAMSG_SECTIONCHANGED = 27818, // the section of a line changed
    CPTAMSG_NOBUDGET = 28917,       // a section without budget: the section
};

// The detail section of the record (plan, number), read, then held.
template <class R> void HoldSection(R& record, CFCOMPTEA& section, HELDLOCK& lock)
{
    IndexOf<CICA_TYPE>(record.GetDatabase())
        .ReadEqual(section, record.GetN_Analytique(), 0, record.GetCA_Num());
    lock.Take();
}

void CheckAccount(CFCOMPTEABUDGETGAPPL& line)
{
    if (!GetRecordCptaDatabase(line).ReadCompteGNearest(line.GetCG_Num(), 0))
        Message(CPTAMSG_NOCOMPTEG, line.GetCG_Num());
}

} // namespace

void CFCOMPTEABUDGETAPPL::ValidFields()
{
    if (Empty(GetCA_Num())) FailCoherErr(kLength, nullptr);
}

void CFCOMPTEABUDGETAPPL::BeforeWrite()
{
    CCPTADATABASEAPPL& db = GetRecordCptaDatabase(*this);
    CFCOMPTEA section(&db);
    HELDLOCK lock(*this, section);
    LockFiles(*this, {CFCOMPTEA::FILE_NUMBER});
    if (!db.ReadCompteANearest(GetCA_Num(), GetN_Analytique(), 0, &section))
        Message(CPTAMSG_NOSECTION, GetCA_Num());
    lock.Take();
}

void CFCOMPTEABUDGETAPPL::BeforeUpdate()
{
    CFCOMPTEA section(&GetDatabase());
    HELDLOCK lock(*this, section);
    HoldSection(*this, section, lock);
}

void CFCOMPTEABUDGETAPPL::BeforeDelete()
{
    VodexObjet::CVXDATABASE& db = GetDatabase();
    CFCOMPTEA section(&db);
    HELDLOCK lock(*this, section);
    LockFiles(*this, {CFCOMPTEABUDGETG::FILE_NUMBER});
    CopyImageFrom(GetOldValue().GetImage());
    HoldSection(*this, section, lock);
    CFCOMPTEABUDGETG line(&db);
    if (ReadAtOrAfter<CICA_BUDGETGCANUM>(line, GetN_Analytique(), GetCA_Num(), "") &&
        line.GetN_Analytique() == GetN_Analytique() && SameText(line.GetCA_Num(), GetCA_Num()))
        Message(CPTAMSG_BUDGETREPARTI, GetCA_Num());
}

void CFCOMPTEABUDGETAPPL::SetN_Analytique(short value)
{
    Range(value, 1, 11, Id::N_Analytique);
    CFCOMPTEABUDGET::SetN_Analytique(value);
}

void CFCOMPTEABUDGETAPPL::SetCA_Num(const char* value)
{
    Alnum(value, Id::CA_Num);
    CFCOMPTEABUDGET::SetCA_Num(value);
}

void CFCOMPTEABUDGETAPPL::SetCA_BSens(short value)
{
    Range(value, 0, 1, Id::CA_BSens);
    CFCOMPTEABUDGET::SetCA_BSens(value);
}

void CFCOMPTEABUDGETGAPPL::ValidFields()
{
    if (Empty(GetCA_Num()) || Empty(GetCG_Num())) FailCoherErr(kLength, nullptr);
    for (short i = 0; i < COLUMNS; ++i) {
        const bool amount = RealCompare(GetCA_BGVRepart(i), 0) != 0;
        const bool quantity = RealCompare(GetCA_BGVRepartQ(i), 0) != 0;
        if (GetCA_BGTRepart(i) == REPART_NONE)
            RefuseIf(amount || quantity);
        else
            RefuseIf(!amount);
    }
}

void CFCOMPTEABUDGETGAPPL::BeforeWrite()
{
    VodexObjet::CVXDATABASE& db = GetDatabase();
    CFCOMPTEA section(&db);
    HELDLOCK lock(*this, section);
    LockFiles(*this, {CFCOMPTEG::FILE_NUMBER, CFCOMPTEABUDGET::FILE_NUMBER});
    if (!IndexOf<CICA_BUDGET>(db).Exist(GetN_Analytique(), GetCA_Num()))
        Message(CPTAMSG_NOBUDGET, GetCA_Num());
    // The lock holds the record its work object stands on: the section is
    // read first.
    HoldSection(*this, section, lock);
    CheckAccount(*this);
}

void CFCOMPTEABUDGETGAPPL::BeforeUpdate()
{
    VodexObjet::CVXDATABASE& db = GetDatabase();
    LockFiles(*this, {CFCOMPTEG::FILE_NUMBER});
    CFCOMPTEA section(&db);
    HELDLOCK lock(*this, section);
    HoldSection(*this, section, lock);
    const auto& old = dynamic_cast<const CFCOMPTEABUDGETG&>(GetOldValue());
    if (!SameText(GetCA_Num(), old.GetCA_Num())) Message(CPTAMSG_SECTIONCHANGED);
    if (GetN_Analytique() != old.GetN_Analytique()) Message(CPTAMSG_PLANCHANGED);
    CheckAccount(*this);
}

void CFCOMPTEABUDGETGAPPL::BeforeDelete()
{
    CFCOMPTEA section(&GetDatabase());
    HELDLOCK lock(*this, section);
    CopyImageFrom(GetOldValue().GetImage());
    HoldSection(*this, section, lock);
}

void CFCOMPTEABUDGETGAPPL::SetN_Analytique(short value)
{
    Range(value, 1, 11, Id::N_Analytique);
    CFCOMPTEABUDGETG::SetN_Analytique(value);
}

void CFCOMPTEABUDGETGAPPL::SetCA_Num(const char* value)
{
    Alnum(value, Id::CA_Num);
    CFCOMPTEABUDGETG::SetCA_Num(value);
}

void CFCOMPTEABUDGETGAPPL::SetCG_Num(const char* value)
{
    AccountForm(value, Id::CG_Num);
    CFCOMPTEABUDGETG::SetCG_Num(value);
}

void CFCOMPTEABUDGETGAPPL::SetCA_BGTRepart(short i0, short value)
{
    Range(value, 0, 2, Id::CA_BGTRepart);
    CFCOMPTEABUDGETG::SetCA_BGTRepart(i0, value);
}

void CFENUMSTATAPPL::ValidFields()
{
    if (Empty(GetES_Intitule())) FailCoherErr(kLength, nullptr);
}

// Users of the accounting base and their rights.
#include "cpta/f_eprotcpta_indexes.h"
#include "cpta/f_protcpta_indexes.h"
#include "cptarule.h"
#include "cptarules/f_protcptaappl.h"
#include "gxtk/base/restext.h"
#include "hookreads.h"

using namespace CPTA;
using namespace cptarule;

namespace {

enum : short {
    CPTAMSG_DROITS = 27850,        // a user with rights: the name
    CPTAMSG_RESERVED = 27851,      // the reserved user is never deleted
    CPTAMSG_NOUSER = 27852,        // no user of that name (byte for byte): the name
    CPTAMSG_RESERVEDDROIT = 27853, // the reserved user gets no rights
};

const unsigned short STR_RESERVEDUSER = 28903;

bool IsReservedUser(const char* name)
{
    char reserved[kResTextSize] = {};
    return SameText(name, ResGetString(STR_RESERVEDUSER, reserved));
}

// The user of a stored right (the engine's not-found when missing), held.
void HoldUser(CFEPROTCPTAAPPL& right)
{
    VodexObjet::CVXDATABASE& db = right.GetDatabase();
    CFPROTCPTA user(&db);
    HELDLOCK lock(right, user);
    IndexOf<CIPRCPTA_NOM>(db).ReadEqual(user, right.GetPR_Nom());
    lock.Take();
}

} // namespace

// ---- users -----------------------------------------------------------------------------------

void CFPROTCPTAAPPL::ValidFields()
{
    if (Empty(GetPR_Nom())) FailCoherErr(kLength, nullptr);
}

void CFPROTCPTAAPPL::BeforeDelete()
{
    LockFiles(*this, {CFEPROTCPTA::FILE_NUMBER});
    CopyImageFrom(GetOldValue().GetImage());
    if (IsReservedUser(GetPR_Nom())) Message(CPTAMSG_RESERVED);
    VodexObjet::CVXDATABASE& db = GetDatabase();
    CFEPROTCPTA right(&db);
    const auto& rights = IndexOf<CIEPCPTA_NOM>(db);
    rights.ReadEqGreater(right, GetPR_Nom(), 0);
    if (!rights.GetFI() && SameText(right.GetPR_Nom(), GetPR_Nom())) Message(CPTAMSG_DROITS, GetPR_Nom());
}

void CFPROTCPTAAPPL::SetPR_Pwd(const char* value)
{
    MaxLength(value, 4, Id::PR_Pwd);
    CFPROTCPTA::SetPR_Pwd(value);
}

// ---- rights ----------------------------------------------------------------------------------

void CFEPROTCPTAAPPL::ValidFields()
{
    if (Empty(GetPR_Nom())) FailCoherErr(kLength, nullptr);
}

void CFEPROTCPTAAPPL::BeforeWrite()
{
    VodexObjet::CVXDATABASE& db = GetDatabase();
    LockFiles(*this, {CFPROTCPTA::FILE_NUMBER});
    CFPROTCPTA user(&db);
    HELDLOCK lock(*this, user);
    const auto& users = IndexOf<CIPRCPTA_NOM>(db);
    users.ReadEqGreater(user, GetPR_Nom());
    if (users.GetFI() || !SameText(user.GetPR_Nom(), GetPR_Nom())) Message(CPTAMSG_NOUSER, GetPR_Nom());
    lock.Take();
    if (IsReservedUser(GetPR_Nom())) Message(CPTAMSG_RESERVEDDROIT);
}

void CFEPROTCPTAAPPL::BeforeUpdate()
{
    HoldUser(*this);
}

void CFEPROTCPTAAPPL::BeforeDelete()
{
    CopyImageFrom(GetOldValue().GetImage());
    HoldUser(*this);
}

void CFEPROTCPTAAPPL::SetEP_Menu(short value)
{
    FieldIf(value == 0, Id::EP_Menu);
    CFEPROTCPTA::SetEP_Menu(value);
}

void CFEPROTCPTAAPPL::SetEP_Type(short value)
{
    Range(value, 0, 2, Id::EP_Type);
    CFEPROTCPTA::SetEP_Type(value);
}

// Protection elements.
//
//  1. An element's user is the F_PROTCIAL record with exactly its PR_Nom: a
//     user whose name merely sorts after it is another user, neither
//     accepted nor locked.
//  2. A new element needs its user; a stored one may outlive it, so that
//     its rewrite or delete is not blocked.
#include "cial/f_protcial_indexes.h"
#include "cialrules/f_eprotcialappl.h"
#include "cialrules/f_protcialappl.h"
#include "cialrules/rulesupport.h"
#include "doctypes.h"
#include "gxtk/base/restext.h"

using namespace CialRules;
using namespace DocRules;

namespace {

const short DOCMSG_NOUSER = 2421;       // no user of that name: PR_Nom
const short DOCMSG_RESERVEDUSER = 2424; // no element for the reserved user
const unsigned short STR_RESERVEDUSER = 23012;

} // namespace

void CFEPROTCIALAPPL::ValidFields()
{
    if (!*GetPR_Nom()) Refuse(FIELDMSG, Id::PR_Nom);
}

void CFEPROTCIALAPPL::CheckUser(bool existing)
{
    VodexObjet::CVXDATABASE& db = GetDatabase();
    CFPROTCIALAPPL user(&db);
    HELDLOCK userLock(*this, user);
    if (ReadAtOrAfter<CIAL::CIPRCIAL_NOM>(user, GetPR_Nom()) && SameText(user.GetPR_Nom(), GetPR_Nom()))
        userLock.Take();
    else if (!existing)
        FailRule(DOCMSG_NOUSER, GetPR_Nom());
}

void CFEPROTCIALAPPL::BeforeWrite()
{
    CheckUser(false);
    char reserved[kResTextSize] = {};
    if (SameText(GetPR_Nom(), ResGetString(STR_RESERVEDUSER, reserved))) FailRule(DOCMSG_RESERVEDUSER);
}

void CFEPROTCIALAPPL::BeforeUpdate()
{
    CheckUser(true);
}

void CFEPROTCIALAPPL::BeforeDelete()
{
    CopyImageFrom(GetOldValue().GetImage());
    CheckUser(true);
}

void CFEPROTCIALAPPL::SetEP_Type(short value)
{
    CheckRange(value, 0, 3, FIELDMSG, Id::EP_Type);
    CFEPROTCIAL::SetEP_Type(value);
}

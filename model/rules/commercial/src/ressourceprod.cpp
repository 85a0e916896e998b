// Production resources and the operations of items' routings.
#include <cstring>

#include "cial/f_artcompo_indexes.h"
#include "cial/f_ressourceprod_indexes.h"
#include "cialrules/cialdatabase.h"
#include "cialrules/f_artcompoappl.h"
#include "cialrules/f_articleappl.h"
#include "cialrules/f_ressourceprodappl.h"
#include "cialrules/rulesupport.h"
#include "gxlang/timehms.h"
#include "gxtk/text/dates.h"
#include "gxtk/text/realnum.h"

using namespace CialRules;

namespace {

const short RESSOURCE_NOCOST = 3; // a kind without cost, time or planning

bool IsZeroTime(const HMSTIME& t)
{
    const TIMEHMS zero = {0, 0, 0};
    const TIMEHMS time = {t.nSec, t.nMin, t.nHour};
    return TimeCompare(&time, &zero) == 0;
}

} // namespace

void CFRESSOURCEPRODAPPL::ValidFields()
{
    Require(*GetRP_Code() != 0, Id::RP_Code);
    if (GetRP_Type() == RESSOURCE_NOCOST) {
        Require(*GetRP_Central() == 0, Id::RP_Central);
        Require(GetRP_Revision() == 0, Id::RP_Revision);
        Require(RealCompare(GetRP_CoutStd(), 0) == 0, Id::RP_CoutStd);
        Require(GetRP_Sommeil() == 0, Id::RP_Sommeil);
        Require(GetRP_TypeCapacite() == 0, Id::RP_TypeCapacite);
        Require(RealCompare(GetRP_NbJours(), 0) == 0, Id::RP_NbJours);
        Require(*GetRP_Commentaire() == 0, Id::RP_Commentaire);
        Require(IsZeroTime(GetRP_Temps()), Id::RP_Temps);
        Require(IsZeroTime(GetRP_Capacite()), Id::RP_Capacite);
    }
    if (GetRP_Type() == 1) Require(GetRP_Revision() == 0, Id::RP_Revision);
    if (GetRP_Revision() != 0) Require(DateIsValid(GetRP_Revision()), Id::RP_Revision);
}

void CFRESSOURCEPRODAPPL::BeforeWrite()
{
    const char* central = GetRP_Central();
    if (*central && !IndexOf<CIAL::CIRP_CODE>(GetDatabase()).Exist(central))
        FailRule(CIALMSG_NOCENTRAL, central);
}

void CFRESSOURCEPRODAPPL::BeforeUpdate()
{
    BeforeWrite();
}

void CFRESSOURCEPRODAPPL::BeforeDelete()
{
    AddSharedFileLock(*this, GetDatabase().GetFile(CIAL::CFARTCOMPO::FILE_NUMBER));
    CopyImageFrom(GetOldValue().GetImage());
    CIAL::CFARTCOMPO operation(&GetDatabase());
    if (ReadAtOrAfter<CIAL::CIAT_CODE>(operation, GetRP_Code()) &&
        SameText(operation.GetRP_Code(), GetRP_Code()))
        FailRule(CIALMSG_RESSOURCEUSED, GetRP_Code(), operation.GetAR_Ref());
}

void CFRESSOURCEPRODAPPL::SetRP_Code(const char* value)
{
    CheckAlnumText(value, 10, FIELDMSG, Id::RP_Code);
    CFRESSOURCEPROD::SetRP_Code(value);
}

void CFRESSOURCEPRODAPPL::SetRP_Type(short value)
{
    CheckRange(value, 0, 3, FIELDMSG, Id::RP_Type);
    CFRESSOURCEPROD::SetRP_Type(value);
}

void CFRESSOURCEPRODAPPL::SetRP_Sommeil(short value)
{
    CheckRange(value, 0, 1, FIELDMSG, Id::RP_Sommeil);
    CFRESSOURCEPROD::SetRP_Sommeil(value);
}

void CFRESSOURCEPRODAPPL::SetRP_TypeCapacite(short value)
{
    CheckRange(value, 0, 1, FIELDMSG, Id::RP_TypeCapacite);
    CFRESSOURCEPROD::SetRP_TypeCapacite(value);
}

void CFRESSOURCEPRODAPPL::SetRP_NbJours(double value)
{
    if (RealCompare(value, 0) < 0 || RealCompare(value, 7) > 0) Refuse(FIELDMSG, Id::RP_NbJours);
    CFRESSOURCEPROD::SetRP_NbJours(value);
}

void CFARTCOMPOAPPL::CheckComponent(bool)
{
    CCIALDATABASEAPPL& db = GetRecordCialDatabase(*this);
    CFARTICLEAPPL item(&db);
    CIAL::CFRESSOURCEPROD resource(&db);
    LOCKREF itemLock(item.CreateLock(3, 0));
    LOCKREF resources(db.GetFile(CIAL::CFRESSOURCEPROD::FILE_NUMBER).CreateLock(0, 1));
    AddLock(itemLock.Get());
    AddLock(resources.Get());
    if (!db.ReadArticle(GetAR_Ref(), &item)) FailRule(CIALMSG_NOARTICLE, GetAR_Ref());
    itemLock->Lock();
    // The resource of exactly this code: the next one in code order is not it.
    if (!ReadAtOrAfter<CIAL::CIRP_CODE>(resource, GetRP_Code()) ||
        !SameText(resource.GetRP_Code(), GetRP_Code()) || resource.GetRP_Type() == RESSOURCE_NOCOST)
        Refuse(FIELD, Id::RP_Code);
}

void CFARTCOMPOAPPL::BeforeWrite()
{
    CheckComponent(false);
}

void CFARTCOMPOAPPL::BeforeUpdate()
{
    CheckComponent(true);
}

void CFARTCOMPOAPPL::BeforeDelete()
{
    CCIALDATABASEAPPL& db = GetRecordCialDatabase(*this);
    CFARTICLEAPPL item(&db);
    HELDLOCK itemLock(*this, item);
    CopyImageFrom(GetOldValue().GetImage());
    if (db.ReadArticle(GetAR_Ref(), &item)) itemLock.Take();
}

void CFARTCOMPOAPPL::SetAR_Ref(const char* value)
{
    if (!*value) Refuse(FIELD, Id::AR_Ref);
    CheckCodeRef(value, 18, FIELD, Id::AR_Ref);
    CFARTCOMPO::SetAR_Ref(value);
}

void CFARTCOMPOAPPL::SetAT_Operation(const char* value)
{
    CheckMaxLength(value, 10, FIELD, Id::AT_Operation);
    CFARTCOMPO::SetAT_Operation(value);
}

void CFARTCOMPOAPPL::SetRP_Code(const char* value)
{
    CheckAlnumText(value, 10, FIELD, Id::RP_Code);
    CFARTCOMPO::SetRP_Code(value);
}

void CFARTCOMPOAPPL::SetAT_Type(short value)
{
    CheckRange(value, 0, 1, FIELD, Id::AT_Type);
    CFARTCOMPO::SetAT_Type(value);
}

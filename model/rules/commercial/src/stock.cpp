// Stock by depot and by range combination: the rules guard only their keys
// and keep a stock that still holds anything from being deleted.
#include <initializer_list>

#include "cial/f_artgamme.h"
#include "cial/f_depot.h"
#include "cialrules/cialdatabase.h"
#include "cialrules/f_artstockappl.h"
#include "cialrules/f_gamstockappl.h"
#include "cialrules/itemsublock.h"
#include "gxtk/text/realnum.h"

using namespace CialRules;

namespace {

// Amounts within RealCompare's tolerance of 0 count as nil.
void RequireNil(std::initializer_list<double> amounts, unsigned short field)
{
    for (double amount : amounts)
        if (RealCompare(amount, 0) != 0) Refuse(FIELD, field);
}

} // namespace

void CFARTSTOCKAPPL::CheckBeforeWrite()
{
    ITEMSUBLOCK item(*this);
    item.Take(GetAR_Ref());
}

void CFARTSTOCKAPPL::BeforeWrite()
{
    CCIALDATABASEAPPL& db = GetRecordCialDatabase(*this);
    AddSharedFileLock(*this, db.GetFile(CIAL::CFDEPOT::FILE_NUMBER));
    CheckBeforeWrite();
    if (!db.ReadDepot(GetDE_No())) FailRule(CIALMSG_NODEPOT);
}

void CFARTSTOCKAPPL::BeforeUpdate()
{
    CheckBeforeWrite();
}

void CFARTSTOCKAPPL::BeforeDelete()
{
    ITEMSUBLOCK item(*this);
    CopyImageFrom(GetOldValue().GetImage());
    item.TakeIfExists(GetAR_Ref());
    RequireNil({GetAS_MontSto(), GetAS_QteSto(), GetAS_QteRes(), GetAS_QteCom(), GetAS_QteResCM(),
                GetAS_QteComCM(), GetAS_QtePrepa()},
               Id::AR_Ref);
}

void CFARTSTOCKAPPL::SetAR_Ref(const char* value)
{
    CheckItemRef(value, Id::AR_Ref);
    CFARTSTOCK::SetAR_Ref(value);
}

void CFARTSTOCKAPPL::SetAS_Principal(short value)
{
    CheckRange(value, 0, 1, FIELD, Id::AS_Principal);
    CFARTSTOCK::SetAS_Principal(value);
}

void CFGAMSTOCKAPPL::CheckBeforeWrite()
{
    ITEMSUBLOCK item(*this);
    item.Take(GetAR_Ref());
    if (item.Item().GetAR_Gamme2() != 0 && GetAG_No2() == 0) FailRule(CIALMSG_BADRANGES, GetAR_Ref());
}

void CFGAMSTOCKAPPL::BeforeWrite()
{
    CCIALDATABASEAPPL& db = GetRecordCialDatabase(*this);
    LockFiles(*this, db, {CIAL::CFARTGAMME::FILE_NUMBER, CIAL::CFDEPOT::FILE_NUMBER});
    CheckBeforeWrite();
    if (!db.ReadArtGamme(GetAG_No1(), GetAR_Ref(), 0) ||
        (GetAG_No2() != 0 && !db.ReadArtGamme(GetAG_No2(), GetAR_Ref(), 1)))
        FailRule(CIALMSG_BADRANGES, GetAR_Ref());
    if (!db.ReadDepot(GetDE_No())) FailRule(CIALMSG_NODEPOT);
}

void CFGAMSTOCKAPPL::BeforeUpdate()
{
    CheckBeforeWrite();
}

void CFGAMSTOCKAPPL::BeforeDelete()
{
    ITEMSUBLOCK item(*this);
    CopyImageFrom(GetOldValue().GetImage());
    item.TakeIfExists(GetAR_Ref());
    RequireNil({GetGS_MontSto(), GetGS_QteSto(), GetGS_QteRes(), GetGS_QteCom(), GetGS_QteResCM(),
                GetGS_QteComCM(), GetGS_QtePrepa()},
               Id::AR_Ref);
}

void CFGAMSTOCKAPPL::SetAR_Ref(const char* value)
{
    CheckItemRef(value, Id::AR_Ref);
    CFGAMSTOCK::SetAR_Ref(value);
}

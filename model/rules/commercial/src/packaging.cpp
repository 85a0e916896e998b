// Packagings and bills of materials.
#include <cstring>

#include "cial/f_artenumref_indexes.h"
#include "cial/f_artgamme.h"
#include "cial/f_condition_indexes.h"
#include "cial/f_depot.h"
#include "cialrules/cialdatabase.h"
#include "cialrules/f_conditionappl.h"
#include "cialrules/f_nomenclatappl.h"
#include "cialrules/itemsublock.h"
#include "gxtk/text/realnum.h"

using namespace CialRules;

namespace {

const short NOMENCL_NONE = 0;
const short NOMENCL_DEPOT = 1; // the only kind whose lines have an output depot

} // namespace

void CFCONDITIONAPPL::CheckBeforeWrite()
{
    ITEMSUBLOCK item(*this);
    item.Take(GetAR_Ref());
}

void CFCONDITIONAPPL::BeforeWrite()
{
    CCIALDATABASEAPPL& db = GetRecordCialDatabase(*this);
    AddSharedFileLock(*this, db.GetFile(CIAL::CFARTENUMREF::FILE_NUMBER));
    CheckBeforeWrite();
    const char* ref = GetCO_Ref();
    if (!*ref) return;
    CIAL::CFCONDITION packaging(&db);
    if (IndexOf<CIAL::CICO_REF>(db).ReadEqGreater(packaging, ref) == 0)
        FailRule(CIALMSG_REFINUSE, ref, packaging.GetAR_Ref());
    CIAL::CFARTENUMREF combination(&db);
    if (IndexOf<CIAL::CIAE_REF>(db).ReadEqGreater(combination, ref) == 0)
        FailRule(CIALMSG_REFINUSE, ref, combination.GetAR_Ref());
}

void CFCONDITIONAPPL::BeforeUpdate()
{
    const auto& stored = dynamic_cast<const CIAL::CFCONDITION&>(GetOldValue());
    if (!SameText(stored.GetCO_Ref(), GetCO_Ref())) return BeforeWrite();
    AddSharedFileLock(*this, GetDatabase().GetFile(CIAL::CFARTENUMREF::FILE_NUMBER));
    CheckBeforeWrite();
}

void CFCONDITIONAPPL::BeforeDelete()
{
    ITEMSUBLOCK item(*this);
    CopyImageFrom(GetOldValue().GetImage());
    item.TakeIfExists(GetAR_Ref());
}

void CFCONDITIONAPPL::SetAR_Ref(const char* value)
{
    CheckItemRef(value, Id::AR_Ref);
    CFCONDITION::SetAR_Ref(value);
}

void CFCONDITIONAPPL::SetCO_Ref(const char* value)
{
    CheckCodeRef(value, 18, FIELD, Id::CO_Ref);
    CFCONDITION::SetCO_Ref(value);
}

void CFNOMENCLATAPPL::CheckBeforeWrite(short update)
{
    CCIALDATABASEAPPL& db = GetRecordCialDatabase(*this);
    ITEMSUBLOCK item(*this);
    LockFiles(*this, db, {CIAL::CFARTGAMME::FILE_NUMBER, CIAL::CFDEPOT::FILE_NUMBER});
    item.Take(GetAR_Ref());
    const CFARTICLEAPPL& composed = item.Item();
    if (composed.GetAR_Nomencl() == NOMENCL_NONE) Refuse(FIELD, Id::AR_Ref);

    const CIAL::CFNOMENCLAT* stored =
        update ? &dynamic_cast<const CIAL::CFNOMENCLAT&>(GetOldValue()) : nullptr;
    auto fits = [&](long agNo, short range, short itemRange) {
        return agNo != 0 ? db.ReadArtGamme(agNo, GetAR_Ref(), range) != 0 : itemRange == 0;
    };
    if ((!stored || stored->GetAG_No1() != GetAG_No1()) && !fits(GetAG_No1(), 0, composed.GetAR_Gamme1()))
        FailRule(CIALMSG_BADRANGES, GetAR_Ref());
    if ((!stored || stored->GetAG_No2() != GetAG_No2()) && !fits(GetAG_No2(), 1, composed.GetAR_Gamme2()))
        FailRule(CIALMSG_BADRANGES, GetAR_Ref());
    if (GetDE_No() != 0 && composed.GetAR_Nomencl() != NOMENCL_DEPOT) Refuse(FIELD, Id::DE_No);
    if ((!stored || stored->GetDE_No() != GetDE_No()) && GetDE_No() != 0 && !db.ReadDepot(GetDE_No()))
        FailRule(CIALMSG_NODEPOT);
}

void CFNOMENCLATAPPL::BeforeWrite()
{
    CheckBeforeWrite(0);
}

void CFNOMENCLATAPPL::BeforeUpdate()
{
    CheckBeforeWrite(1);
}

void CFNOMENCLATAPPL::BeforeDelete()
{
    ITEMSUBLOCK item(*this);
    CopyImageFrom(GetOldValue().GetImage());
    item.TakeIfExists(GetAR_Ref());
}

void CFNOMENCLATAPPL::SetAR_Ref(const char* value)
{
    CheckItemRef(value, Id::AR_Ref);
    CFNOMENCLAT::SetAR_Ref(value);
}

void CFNOMENCLATAPPL::SetNO_RefDet(const char* value)
{
    CheckItemRef(value, Id::NO_RefDet);
    CFNOMENCLAT::SetNO_RefDet(value);
}

void CFNOMENCLATAPPL::SetNO_Qte(double value)
{
    if (RealCompare(value, 0) == 0) Refuse(FIELD, Id::NO_Qte);
    CFNOMENCLAT::SetNO_Qte(value);
}

void CFNOMENCLATAPPL::SetNO_Type(short value)
{
    CheckRange(value, 0, 1, FIELD, Id::NO_Type);
    CFNOMENCLAT::SetNO_Type(value);
}

void CFNOMENCLATAPPL::SetNO_Operation(const char* value)
{
    // One character short of the field's room: too long is a length fault.
    if (std::strlen(value) > 10) FailCoherFieldErr(GXCore::VXERR_COHERLENGTH, Id::NO_Operation, nullptr);
    CFNOMENCLAT::SetNO_Operation(value);
}

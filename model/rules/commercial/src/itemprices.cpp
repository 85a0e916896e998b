// Prices by range combination, by quantity and by packaging. Each belongs
// to one item and one holder (a third party's account, or "a<n>" for tariff
// category n) that has conditions on the item already; its key never
// changes: a price moves by being deleted and written anew.
#include <cstdlib>
#include <cstring>

#include "cial/f_artclient_indexes.h"
#include "cial/f_artfourniss_indexes.h"
#include "cial/f_artgamme.h"
#include "cial/f_condition_indexes.h"
#include "cial/f_tarifgam_indexes.h"
#include "cialrules/cialdatabase.h"
#include "cialrules/f_tarifcondappl.h"
#include "cialrules/f_tarifgamappl.h"
#include "cialrules/f_tarifqteappl.h"
#include "cialrules/itemsublock.h"

using namespace CialRules;

namespace {

bool IsCategory(const char* holder)
{
    return holder[0] == 'a';
}

short CategoryOf(const char* holder)
{
    return static_cast<short>(std::atoi(holder + 1));
}

enum HOLDERS { CUSTOMERS, CUSTOMERS_SUPPLIERS };

// The holder has conditions on the item (by quantities or amounts when
// byQuantity); else the holder field is refused.
void CheckHolder(VodexObjet::CVXDATABASE& db, const char* arRef, const char* holder, HOLDERS who,
                 bool byQuantity, unsigned short field)
{
    auto pricedAsAsked = [&](short egChamp) { return !byQuantity || egChamp != 0; };
    if (IsCategory(holder)) {
        const short category = CategoryOf(holder);
        CIAL::CFARTCLIENT found(&db);
        if (!ReadAtOrAfter<CIAL::CIAC_REF>(found, arRef, category) || !SameText(found.GetAR_Ref(), arRef) ||
            found.GetAC_Categorie() != category || !pricedAsAsked(found.GetEG_Champ()))
            Refuse(FIELD, field);
        return;
    }
    CIAL::CFARTCLIENT customer(&db);
    if (ReadAtOrAfter<CIAL::CIAC_CLI>(customer, arRef, holder) && SameText(customer.GetAR_Ref(), arRef) &&
        SameText(customer.GetCT_Num(), holder) && pricedAsAsked(customer.GetEG_Champ()))
        return;
    if (who == CUSTOMERS_SUPPLIERS) {
        CIAL::CFARTFOURNISS supplier(&db);
        if (ReadAtOrAfter<CIAL::CIAF_REF>(supplier, arRef, holder) && SameText(supplier.GetAR_Ref(), arRef) &&
            SameText(supplier.GetCT_Num(), holder) && pricedAsAsked(supplier.GetEG_Champ()))
            return;
    }
    Refuse(FIELD, field);
}

void LockConditions(VodexObjet::CVXRECORD& record, bool suppliers)
{
    VodexObjet::CVXDATABASE& db = record.GetDatabase();
    AddSharedFileLock(record, db.GetFile(CIAL::CFARTCLIENT::FILE_NUMBER));
    if (suppliers) AddSharedFileLock(record, db.GetFile(CIAL::CFARTFOURNISS::FILE_NUMBER));
}

void KeepText(const char* stored, const char* now, unsigned short field)
{
    if (!SameText(stored, now)) Refuse(FIELD, field);
}

} // namespace

void CFTARIFGAMAPPL::ValidFields()
{
    if (!IsCategory(GetTG_RefCF())) return;
    if (*GetTG_Ref()) Refuse(FIELD, Id::TG_Ref);
    if (*GetTG_CodeBarre()) Refuse(FIELD, Id::TG_CodeBarre);
}

void CFTARIFGAMAPPL::CheckBeforeWrite(short update)
{
    CCIALDATABASEAPPL& db = GetRecordCialDatabase(*this);
    ITEMSUBLOCK item(*this);
    AddSharedFileLock(*this, db.GetFile(CIAL::CFARTGAMME::FILE_NUMBER));
    item.Take(GetAR_Ref());
    const CIAL::CFTARIFGAM* stored = update ? &dynamic_cast<const CIAL::CFTARIFGAM&>(GetOldValue()) : nullptr;

    if ((!stored || stored->GetAG_No1() != GetAG_No1()) && !db.ReadArtGamme(GetAG_No1(), GetAR_Ref(), 0))
        FailRule(CIALMSG_BADRANGES, GetAR_Ref());
    if (!stored || stored->GetAG_No2() != GetAG_No2()) {
        const bool fits = GetAG_No2() != 0 ? db.ReadArtGamme(GetAG_No2(), GetAR_Ref(), 1) != 0
                                           : item.Item().GetAR_Gamme2() == 0;
        if (!fits) FailRule(CIALMSG_BADRANGES, GetAR_Ref());
    }
    const char* ref = GetTG_Ref();
    if ((!stored || !SameText(stored->GetTG_Ref(), ref)) && *ref &&
        IndexOf<CIAL::CITG_TIERSREF>(db).Exist(GetTG_RefCF(), ref))
        Refuse(FIELD, Id::TG_Ref);
    const char* barCode = GetTG_CodeBarre();
    if ((!stored || !SameText(stored->GetTG_CodeBarre(), barCode)) && *barCode) {
        // Bar codes are for supplier prices.
        if (IndexOf<CIAL::CIAC_CLI>(db).Exist(GetAR_Ref(), GetTG_RefCF())) Refuse(FIELD, Id::TG_CodeBarre);
        CIAL::CFTARIFGAM other(&db);
        if (IndexOf<CIAL::CITG_TIERSBARRE>(db).ReadEqGreater(other, GetTG_RefCF(), barCode) == 0)
            FailRule(CIALMSG_BARCODEUSED, barCode, other.GetAR_Ref());
    }
}

void CFTARIFGAMAPPL::BeforeWrite()
{
    LockConditions(*this, true);
    CheckBeforeWrite(0);
    CheckHolder(GetDatabase(), GetAR_Ref(), GetTG_RefCF(), CUSTOMERS_SUPPLIERS, false, Id::TG_RefCF);
}

void CFTARIFGAMAPPL::BeforeUpdate()
{
    const auto& stored = dynamic_cast<const CIAL::CFTARIFGAM&>(GetOldValue());
    KeepText(stored.GetAR_Ref(), GetAR_Ref(), Id::AR_Ref);
    KeepText(stored.GetTG_RefCF(), GetTG_RefCF(), Id::TG_RefCF);
    CheckBeforeWrite(1);
}

void CFTARIFGAMAPPL::BeforeDelete()
{
    ITEMSUBLOCK item(*this);
    CopyImageFrom(GetOldValue().GetImage());
    item.TakeIfExists(GetAR_Ref());
}

void CFTARIFGAMAPPL::SetAR_Ref(const char* value)
{
    CheckItemRef(value, Id::AR_Ref);
    CFTARIFGAM::SetAR_Ref(value);
}

void CFTARIFGAMAPPL::SetTG_Ref(const char* value)
{
    CheckCodeRef(value, 18, FIELD, Id::TG_Ref);
    CFTARIFGAM::SetTG_Ref(value);
}

void CFTARIFGAMAPPL::SetTG_CodeBarre(const char* value)
{
    CheckCodeRef(value, 18, FIELD, Id::TG_CodeBarre);
    CFTARIFGAM::SetTG_CodeBarre(value);
}

void CFTARIFQTEAPPL::CheckBeforeWrite()
{
    ITEMSUBLOCK item(*this);
    item.Take(GetAR_Ref());
}

void CFTARIFQTEAPPL::BeforeWrite()
{
    LockConditions(*this, true);
    CheckBeforeWrite();
    CheckHolder(GetDatabase(), GetAR_Ref(), GetTQ_RefCF(), CUSTOMERS_SUPPLIERS, true, Id::TQ_RefCF);
}

void CFTARIFQTEAPPL::BeforeUpdate()
{
    const auto& stored = dynamic_cast<const CIAL::CFTARIFQTE&>(GetOldValue());
    KeepText(stored.GetAR_Ref(), GetAR_Ref(), Id::AR_Ref);
    KeepText(stored.GetTQ_RefCF(), GetTQ_RefCF(), Id::TQ_RefCF);
    CheckBeforeWrite();
}

void CFTARIFQTEAPPL::BeforeDelete()
{
    ITEMSUBLOCK item(*this);
    CopyImageFrom(GetOldValue().GetImage());
    item.TakeIfExists(GetAR_Ref());
}

void CFTARIFQTEAPPL::SetAR_Ref(const char* value)
{
    CheckItemRef(value, Id::AR_Ref);
    CFTARIFQTE::SetAR_Ref(value);
}

void CFTARIFQTEAPPL::SetREM_Type(short i0, short value)
{
    CheckRange(value, 0, 2, FIELD, Id::REM_Type);
    CFTARIFQTE::SetREM_Type(i0, value);
}

void CFTARIFCONDAPPL::CheckBeforeWrite()
{
    ITEMSUBLOCK item(*this);
    item.Take(GetAR_Ref());
}

void CFTARIFCONDAPPL::BeforeWrite()
{
    VodexObjet::CVXDATABASE& db = GetDatabase();
    AddSharedFileLock(*this, db.GetFile(CIAL::CFCONDITION::FILE_NUMBER));
    LockConditions(*this, false);
    CheckBeforeWrite();
    CIAL::CFCONDITION packaging(&db);
    if (IndexOf<CIAL::CICO_NO>(db).ReadEqGreater(packaging, GetCO_No()) != 0 ||
        !SameText(packaging.GetAR_Ref(), GetAR_Ref()))
        Refuse(FIELD, Id::CO_No);
    CheckHolder(db, GetAR_Ref(), GetTC_RefCF(), CUSTOMERS, false, Id::TC_RefCF);
}

void CFTARIFCONDAPPL::BeforeUpdate()
{
    const auto& stored = dynamic_cast<const CIAL::CFTARIFCOND&>(GetOldValue());
    KeepText(stored.GetAR_Ref(), GetAR_Ref(), Id::AR_Ref);
    KeepText(stored.GetTC_RefCF(), GetTC_RefCF(), Id::TC_RefCF);
    if (stored.GetCO_No() != GetCO_No()) Refuse(FIELD, Id::CO_No);
    CheckBeforeWrite();
}

void CFTARIFCONDAPPL::BeforeDelete()
{
    ITEMSUBLOCK item(*this);
    CopyImageFrom(GetOldValue().GetImage());
    item.TakeIfExists(GetAR_Ref());
}

void CFTARIFCONDAPPL::SetAR_Ref(const char* value)
{
    CheckItemRef(value, Id::AR_Ref);
    CFTARIFCOND::SetAR_Ref(value);
}

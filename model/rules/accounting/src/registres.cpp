// Revision notes and the tax register of general entries.
#include "cpta/f_ecriturec_indexes.h"
#include "cpta/f_jmouv_indexes.h"
#include "cptarule.h"
#include "cptarules/cptadatabase.h"
#include "cptarules/f_regrevisionappl.h"
#include "hookreads.h"

using namespace CPTA;
using namespace cptarule;

namespace {

enum : short {
    COLONNES = 5,
};

enum : short {
    CPTAMSG_NOTAXE = 27721,         // no tax code: the code
    CPTAMSG_NOCOMPTET = 27780,      // no third party: the number
    CPTAMSG_NOECRITURE = 27863,     // no such entry, or no detail tax account: the number
    CPTAMSG_PERIODECHANGED = 27865, // the period of a register line
};

// The record's entry and the entry's period, held until the operation ends:
// the entry is taken before its period. On insert a missing entry is the
// rule's refusal; later, the engine's not-found.
template <class R> void HoldEntry(R& record, bool insert)
{
    VodexObjet::CVXDATABASE& db = record.GetDatabase();
    CFJMOUV period(&db);
    CFECRITUREC entry(&db);
    if (insert) LockFiles(record, {CFECRITUREC::FILE_NUMBER});
    HELDLOCK periodLock(record, period);
    HELDLOCK entryLock(record, entry);
    const auto& entries = IndexOf<CIEC_ECNO>(db);
    if (insert) {
        entries.ReadEqGreater(entry, record.GetEC_No());
        if (entries.GetFI() || entry.GetEC_No() != record.GetEC_No()) Message(CPTAMSG_NOECRITURE);
    } else {
        entries.ReadEqual(entry, record.GetEC_No());
    }
    entryLock.Take();
    IndexOf<CIJM_DATE>(db).ReadEqual(period, entry.GetJM_Date(), entry.GetJO_Num());
    periodLock.Take();
}

void CheckTaxAccount(CCPTADATABASEAPPL& db, const char* number)
{
    if (!db.ReadCompteGNearest(number, 0)) Message(CPTAMSG_NOECRITURE, number);
}

void CheckTaxCode(CCPTADATABASEAPPL& db, const char* code)
{
    if (!db.ReadTaxeNearest(code)) Message(CPTAMSG_NOTAXE, code);
}

void RequiredDate(PACKEDDATE value, short field)
{
    FieldIf(value == 0 || !DateIsValid(value), field);
}

} // namespace

void CFREGREVISIONAPPL::ValidFields()
{
    RefuseIf(GetRR_Debut() > GetRR_Fin());
}

void CFREGREVISIONAPPL::BeforeWrite()
{
    HoldEntry(*this, true);
}

void CFREGREVISIONAPPL::BeforeUpdate()
{
    HoldEntry(*this, false);
}

void CFREGREVISIONAPPL::BeforeDelete()
{
    CopyImageFrom(GetOldValue().GetImage());
    HoldEntry(*this, false);
}

void CFREGREVISIONAPPL::SetRR_Debut(PACKEDDATE value)
{
    RequiredDate(value, Id::RR_Debut);
    CFREGREVISION::SetRR_Debut(value);
}

void CFREGREVISIONAPPL::SetRR_Fin(PACKEDDATE value)
{
    RequiredDate(value, Id::RR_Fin);
    CFREGREVISION::SetRR_Fin(value);
}

void CFREGREVISIONAPPL::SetRR_DateRev(PACKEDDATE value)
{
    DateOrZero(value, Id::RR_DateRev);
    CFREGREVISION::SetRR_DateRev(value);
}

void CFREGREVISIONAPPL::SetRR_DateCont(PACKEDDATE value)
{
    DateOrZero(value, Id::RR_DateCont);
    CFREGREVISION::SetRR_DateCont(value);
}

void CFREGTAXEAPPL::BeforeWrite()
{
    CCPTADATABASEAPPL& db = GetRecordCptaDatabase(*this);
    HoldEntry(*this, true);
    if (!Empty(GetCT_Num()) && !db.ReadCompteTNearest(GetCT_Num(), -1))
        Message(CPTAMSG_NOCOMPTET, GetCT_Num());
    for (short i = 0; i < COLONNES; ++i) {
        if (!Empty(GetCG_Num(i))) CheckTaxAccount(db, GetCG_Num(i));
        if (!Empty(GetTA_Code(i))) CheckTaxCode(db, GetTA_Code(i));
    }
}

// The third party is not searched again and unchanged columns pass: what
// the line named when it was made may have gone since.
void CFREGTAXEAPPL::BeforeUpdate()
{
    CCPTADATABASEAPPL& db = GetRecordCptaDatabase(*this);
    const auto& old = dynamic_cast<const CFREGTAXE&>(GetOldValue());
    HoldEntry(*this, false);
    if (GetJM_Date() != old.GetJM_Date()) Message(CPTAMSG_PERIODECHANGED);
    for (short i = 0; i < COLONNES; ++i) {
        if (!Empty(GetCG_Num(i)) && !SameText(GetCG_Num(i), old.GetCG_Num(i)))
            CheckTaxAccount(db, GetCG_Num(i));
        if (!Empty(GetTA_Code(i)) && !SameText(GetTA_Code(i), old.GetTA_Code(i)))
            CheckTaxCode(db, GetTA_Code(i));
    }
}

void CFREGTAXEAPPL::BeforeDelete()
{
    CopyImageFrom(GetOldValue().GetImage());
    HoldEntry(*this, false);
}

void CFREGTAXEAPPL::SetRT_Type(short value)
{
    Range(value, 0, 5, Id::RT_Type);
    CFREGTAXE::SetRT_Type(value);
}

void CFREGTAXEAPPL::SetRT_DateReg(PACKEDDATE value)
{
    RequiredDate(value, Id::RT_DateReg);
    CFREGTAXE::SetRT_DateReg(value);
}

void CFREGTAXEAPPL::SetRT_DatePiece(PACKEDDATE value)
{
    RequiredDate(value, Id::RT_DatePiece);
    CFREGTAXE::SetRT_DatePiece(value);
}

void CFREGTAXEAPPL::SetCT_Num(const char* value)
{
    Alnum(value, Id::CT_Num);
    CFREGTAXE::SetCT_Num(value);
}

void CFREGTAXEAPPL::SetTA_Provenance(short i0, short value)
{
    Range(value, 0, 4, Id::TA_Provenance);
    CFREGTAXE::SetTA_Provenance(i0, value);
}

void CFREGTAXEAPPL::SetCG_Num(short i0, const char* value)
{
    if (!Empty(value)) AccountForm(value, Id::CG_Num);
    CFREGTAXE::SetCG_Num(i0, value);
}

void CFREGTAXEAPPL::SetTA_TTaux(short i0, short value)
{
    Range(value, 0, 2, Id::TA_TTaux);
    CFREGTAXE::SetTA_TTaux(i0, value);
}

void CFREGTAXEAPPL::SetTA_Code(short i0, const char* value)
{
    Alnum(value, Id::TA_Code);
    CFREGTAXE::SetTA_Code(i0, value);
}

// A wrong period carries the document date's identifier, which the
// register's callers already look for.
void CFREGTAXEAPPL::SetJM_Date(PACKEDDATE value)
{
    FieldIf(value == 0 || !DateIsValid(value) || (value & 0x1F) != 1, Id::RT_DatePiece);
    CFREGTAXE::SetJM_Date(value);
}

// General entries and journal periods.
#include "cialrules/infolibre.h"
#include "cpta/f_compteg.h"
#include "cpta/f_comptet.h"
#include "cpta/f_ecriturea_indexes.h"
#include "cpta/f_ecriturec_indexes.h"
#include "cpta/f_eextraitec_indexes.h"
#include "cpta/f_efinancierec_indexes.h"
#include "cpta/f_jmouv_indexes.h"
#include "cpta/f_journaux_indexes.h"
#include "cpta/f_regrevision_indexes.h"
#include "cpta/f_regtaxe_indexes.h"
#include "cpta/f_taxe.h"
#include "cpta/p_dossier.h"
#include "cptarule.h"
#include "cptarules/cptadatabase.h"
#include "cptarules/f_ecriturecappl.h"
#include "gxtk/base/restext.h"
#include "gxtk/text/numformat.h"
#include "gxtk/text/realnum.h"
#include "hookreads.h"

using namespace CPTA;
using namespace cptarule;

namespace {

enum : short {
    STR_PERIOD_PICTURE = 27898, // item 1: the picture of a period in messages
    NUMKIND_DATE = 3,
    NORME_IFRS = 2,
};

enum : short {
    CPTAMSG_NOCOMPTEG = 27701,       // no detail general account: the number
    CPTAMSG_NOJOURNAL = 27703,       // no journal of that code: the code
    CPTAMSG_NOTAXE = 27721,          // no tax code: the code
    CPTAMSG_NOCOMPTET = 27780,       // no third party: the number
    CPTAMSG_PERIODECRITURES = 27854, // a period with entries: the journal
    CPTAMSG_NOPERIOD = 27855,        // no period record: the journal, the month
    CPTAMSG_NOLINK = 27856,          // the linked entry is missing
    CPTAMSG_NOCONTREPARTIE = 27857,  // no counterpart general account: the number
    CPTAMSG_NOTIERSCONT = 27858,     // no counterpart third party: the number
    CPTAMSG_ECRITUREA = 27859,       // an entry with analytic lines
    CPTAMSG_ECRITUREREV = 27860,     // an entry with a revision record
    CPTAMSG_ECRITURETAXE = 27861,    // an entry in the tax register
    CPTAMSG_ECRITUREEXTRAIT = 27862, // an entry linked to a bank statement
    CPTAMSG_ECRITUREFIN = 28931,     // an entry linked to a bank entry
};

bool IsMonth(PACKEDDATE date)
{
    return date != 0 && DateIsValid(date) && (date & 0x1F) == 1;
}

// The shared lock on the period file lasts from the period search to the
// period record's own lock.
class PERIODLOCKS {
public:
    PERIODLOCKS(CFECRITURECAPPL& entry, CFJMOUV& period)
        : m_file(entry.GetDatabase().GetFile(CFJMOUV::FILE_NUMBER).CreateLock(0, 1)), m_period(entry, period)
    {
    }
    void Hold()
    {
        m_period.Take();
        m_file->Unlock();
    }

private:
    CialRules::LOCKREF m_file;
    HELDLOCK m_period;
};

void CheckGeneral(CCPTADATABASEAPPL& db, const char* number, short code)
{
    if (!db.ReadCompteGNearest(number, 0)) Message(code, number);
}

void CheckThirdParty(CCPTADATABASEAPPL& db, const char* number, short code)
{
    if (!db.ReadCompteTNearest(number, -1)) Message(code, number);
}

// The entry's standard against the company and its journal.
void CheckNorme(CFECRITURECAPPL& entry)
{
    VodexObjet::CVXDATABASE& db = entry.GetDatabase();
    const auto& dossier = VracOf<CPDOSSIER>(db);
    const short norme = entry.GetEC_Norme();
    if (dossier.GetD_GestionIFRS() == 0) return RefuseIf(norme != 0);
    CFJOURNAUX journal(&db);
    IndexOf<CIJO_NUM>(db).ReadEqual(journal, entry.GetJO_Num());
    if (journal.GetJO_IFRS() != 0)
        RefuseIf(norme != NORME_IFRS);
    else if (dossier.GetD_SaisieIFRS() == 0)
        RefuseIf(norme != 0 && norme != 1);
}

// Shared locks on the referenced files, handed to the entry.
void LockReferences(CFECRITURECAPPL& entry)
{
    LockFiles(entry,
              {CFCOMPTEG::FILE_NUMBER, CFCOMPTET::FILE_NUMBER, CFTAXE::FILE_NUMBER, CFJOURNAUX::FILE_NUMBER});
}

} // namespace

void CFECRITURECAPPL::ValidFields()
{
    if (Empty(GetJO_Num()) || Empty(GetCG_Num())) FailCoherErr(kLength, nullptr);
    RefuseIf(GetEC_Lettre() == 1 && (Empty(GetEC_Lettrage()) || !StrIsUpperAlpha(GetEC_Lettrage())));
    RefuseIf(GetEC_Point() == 1 && (Empty(GetEC_Pointage()) || !StrIsAlnumMixed(GetEC_Pointage())));
    RefuseIf(GetEC_LettreQ() == 1 && (Empty(GetEC_LettrageQ()) || !StrIsUpperAlpha(GetEC_LettrageQ())));
    const PACKEDDATE day = static_cast<PACKEDDATE>((GetJM_Date() & ~0x1F) | (GetEC_Jour() & 0x1F));
    RefuseIf(GetEC_Jour() < 1 || GetEC_Jour() > 31 || !DateIsValid(day));
}

void CFECRITURECAPPL::Initialize()
{
    Clear();
    CFECRITUREC::SetEC_Jour(1);
}

void CFECRITURECAPPL::BeforeWrite()
{
    CCPTADATABASEAPPL& db = GetRecordCptaDatabase(*this);
    LockReferences(*this);
    CFJMOUV period(&db);
    PERIODLOCKS locks(*this, period);
    if (!ReadAtOrAfter<CIJM_DATE>(period, GetJM_Date(), GetJO_Num()) ||
        !SameText(period.GetJO_Num(), GetJO_Num()) || period.GetJM_Date() != GetJM_Date()) {
        char picture[kResTextSize + 1] = {};
        char month[64] = {};
        const PACKEDDATE date = GetJM_Date();
        NumFormat(ResGetIndString(nullptr, STR_PERIOD_PICTURE, 1, picture), &date, NUMKIND_DATE, month);
        Message(CPTAMSG_NOPERIOD, GetJO_Num(), static_cast<const char*>(month));
    }
    locks.Hold();

    if (GetEC_NoLink() != 0 && !IndexOf<CIEC_ECNO>(db).Exist(GetEC_NoLink())) Message(CPTAMSG_NOLINK);
    CheckGeneral(db, GetCG_Num(), CPTAMSG_NOCOMPTEG);
    if (!Empty(GetCG_NumCont())) CheckGeneral(db, GetCG_NumCont(), CPTAMSG_NOCONTREPARTIE);
    if (!Empty(GetCT_Num())) CheckThirdParty(db, GetCT_Num(), CPTAMSG_NOCOMPTET);
    if (!Empty(GetCT_NumCont())) CheckThirdParty(db, GetCT_NumCont(), CPTAMSG_NOTIERSCONT);
    if (!Empty(GetTA_Code()) && !db.ReadTaxeNearest(GetTA_Code())) Message(CPTAMSG_NOTAXE, GetTA_Code());
    CheckNorme(*this);
}

void CFECRITURECAPPL::BeforeUpdate()
{
    CCPTADATABASEAPPL& db = GetRecordCptaDatabase(*this);
    LockReferences(*this);
    CFJMOUV period(&db);
    PERIODLOCKS locks(*this, period);
    IndexOf<CIJM_DATE>(db).ReadEqual(period, GetJM_Date(), GetJO_Num());
    locks.Hold();

    const auto& old = dynamic_cast<const CFECRITUREC&>(GetOldValue());
    auto changed = [](const char* now, const char* before) { return !Empty(now) && !SameText(now, before); };
    if (!SameText(GetCG_Num(), old.GetCG_Num())) CheckGeneral(db, GetCG_Num(), CPTAMSG_NOCOMPTEG);
    if (changed(GetCG_NumCont(), old.GetCG_NumCont()))
        CheckGeneral(db, GetCG_NumCont(), CPTAMSG_NOCONTREPARTIE);
    if (changed(GetCT_Num(), old.GetCT_Num())) CheckThirdParty(db, GetCT_Num(), CPTAMSG_NOCOMPTET);
    if (changed(GetCT_NumCont(), old.GetCT_NumCont()))
        CheckThirdParty(db, GetCT_NumCont(), CPTAMSG_NOTIERSCONT);
    if (changed(GetTA_Code(), old.GetTA_Code()) && !db.ReadTaxeNearest(GetTA_Code()))
        Message(CPTAMSG_NOTAXE, GetTA_Code());
    CheckNorme(*this);
}

void CFECRITURECAPPL::BeforeDelete()
{
    VodexObjet::CVXDATABASE& db = GetDatabase();
    LockFiles(*this, {CFECRITUREA::FILE_NUMBER, CFREGREVISION::FILE_NUMBER, CFREGTAXE::FILE_NUMBER,
                      CFEEXTRAITEC::FILE_NUMBER});
    // The period is held only while the references are searched.
    CFJMOUV period(&db);
    CialRules::LOCKREF periodLock(period.CreateLock(3, 0));
    CialRules::LOCKREF periodFile(db.GetFile(CFJMOUV::FILE_NUMBER).CreateLock(0, 1));
    LockFiles(*this, {CFEFINANCIEREC::FILE_NUMBER});
    CopyImageFrom(GetOldValue().GetImage());
    IndexOf<CIJM_DATE>(db).ReadEqual(period, GetJM_Date(), GetJO_Num());
    periodLock->Lock();
    periodFile->Unlock();

    const long no = GetEC_No();
    CFECRITUREA line(&db);
    if (ReadAtOrAfter<CIEA_LIGNE>(line, no, 0, 0) && line.GetEC_No() == no) Message(CPTAMSG_ECRITUREA);
    if (IndexOf<CIRR_ECNO>(db).Exist(no)) Message(CPTAMSG_ECRITUREREV);
    if (IndexOf<CIRT_ECNO>(db).Exist(no)) Message(CPTAMSG_ECRITURETAXE);
    if (IndexOf<CIEE_ECNO>(db).Exist(no)) Message(CPTAMSG_ECRITUREEXTRAIT);
    CFEFINANCIEREC link(&db);
    if (ReadAtOrAfter<CIFC_ECNO>(link, no, 0) && link.GetEC_No() == no) Message(CPTAMSG_ECRITUREFIN);
}

void CFECRITURECAPPL::DoEvalAuxData(VodexObjet::CVXRECORDAUX& aux, short field)
{
    EvalAuxData(&CINFOLIBREEVALFACTORY::CreateEcritureCEval, *this, aux, field);
}

void CFECRITURECAPPL::SetJO_Num(const char* value)
{
    MaxLength(value, 6, Id::JO_Num);
    CFECRITUREC::SetJO_Num(value);
}

void CFECRITURECAPPL::SetJM_Date(PACKEDDATE value)
{
    FieldIf(!IsMonth(value), Id::JM_Date);
    CFECRITUREC::SetJM_Date(value);
}

void CFECRITURECAPPL::SetEC_Jour(short value)
{
    Range(value, 1, 31, Id::EC_Jour);
    CFECRITUREC::SetEC_Jour(value);
}

void CFECRITURECAPPL::SetEC_Date(PACKEDDATE value)
{
    FieldIf(value == 0 || !DateIsValid(value), Id::EC_Date);
    CFECRITUREC::SetEC_Date(value);
}

void CFECRITURECAPPL::SetEC_Piece(const char* value)
{
    Alnum(value, Id::EC_Piece);
    CFECRITUREC::SetEC_Piece(value);
}

void CFECRITURECAPPL::SetCG_Num(const char* value)
{
    AccountForm(value, Id::CG_Num);
    CFECRITUREC::SetCG_Num(value);
}

void CFECRITURECAPPL::SetCG_NumCont(const char* value)
{
    AccountForm(value, Id::CG_NumCont);
    CFECRITUREC::SetCG_NumCont(value);
}

void CFECRITURECAPPL::SetCT_Num(const char* value)
{
    Alnum(value, Id::CT_Num);
    CFECRITUREC::SetCT_Num(value);
}

void CFECRITURECAPPL::SetEC_Echeance(PACKEDDATE value)
{
    DateOrZero(value, Id::EC_Echeance);
    CFECRITUREC::SetEC_Echeance(value);
}

void CFECRITURECAPPL::SetEC_Montant(double value)
{
    FieldIf(RealCompare(value, 0.0) == 0, Id::EC_Montant);
    CFECRITUREC::SetEC_Montant(value);
}

void CFECRITURECAPPL::SetEC_Lettrage(const char* value)
{
    FieldIf(value && !StrIsAlpha(value), Id::EC_Lettrage);
    CFECRITUREC::SetEC_Lettrage(value);
}

void CFECRITURECAPPL::SetEC_Pointage(const char* value)
{
    FieldIf(value && !StrIsAlnumMixed(value), Id::EC_Pointage);
    CFECRITUREC::SetEC_Pointage(value);
}

void CFECRITURECAPPL::SetCT_NumCont(const char* value)
{
    Alnum(value, Id::CT_NumCont);
    CFECRITUREC::SetCT_NumCont(value);
}

void CFECRITURECAPPL::SetEC_LettrageQ(const char* value)
{
    FieldIf(value && !StrIsAlpha(value), Id::EC_LettrageQ);
    CFECRITUREC::SetEC_LettrageQ(value);
}

void CFECRITURECAPPL::SetTA_Code(const char* value)
{
    Alnum(value, Id::TA_Code);
    CFECRITUREC::SetTA_Code(value);
}

#define ECRITUREC_RANGE(NAME, LOW, HIGH)                                                                     \
    CIALRULES_RANGE_SETTER(CFECRITURECAPPL, CFECRITUREC, NAME, LOW, HIGH, FIELD)
ECRITUREC_RANGE(N_Reglement, 0, 30)
ECRITUREC_RANGE(N_Devise, 0, 32)
ECRITUREC_RANGE(EC_Sens, 0, 1)
ECRITUREC_RANGE(EC_Lettre, 0, 1)
ECRITUREC_RANGE(EC_Point, 0, 1)
ECRITUREC_RANGE(EC_Impression, 0, 2)
ECRITUREC_RANGE(EC_Cloture, 0, 1)
ECRITUREC_RANGE(EC_CType, 0, 1)
ECRITUREC_RANGE(EC_Rappel, 0, 10)
ECRITUREC_RANGE(EC_LettreQ, 0, 1)
ECRITUREC_RANGE(EC_ANType, 0, 4)
ECRITUREC_RANGE(EC_RType, 0, 1)
ECRITUREC_RANGE(EC_Remise, 0, 1)
ECRITUREC_RANGE(EC_ExportRappro, 0, 1)
ECRITUREC_RANGE(EC_ExportExpert, 0, 2)
ECRITUREC_RANGE(EC_Norme, 0, 2)
ECRITUREC_RANGE(TA_Provenance, 0, 5)
#undef ECRITUREC_RANGE

// ---- journal periods -------------------------------------------------------------------------

void CFJMOUVAPPL::ValidFields()
{
    if (Empty(GetJO_Num())) FailCoherErr(kLength, nullptr);
}

void CFJMOUVAPPL::BeforeWrite()
{
    LockFiles(*this, {CFJOURNAUX::FILE_NUMBER});
    if (!IndexOf<CIJO_NUM>(GetDatabase()).Exist(GetJO_Num())) Message(CPTAMSG_NOJOURNAL, GetJO_Num());
}

void CFJMOUVAPPL::BeforeDelete()
{
    LockFiles(*this, {CFECRITUREC::FILE_NUMBER});
    CopyImageFrom(GetOldValue().GetImage());
    VodexObjet::CVXDATABASE& db = GetDatabase();
    CFECRITUREC entry(&db);
    if (ReadAtOrAfter<CIEC_JOUR>(entry, GetJO_Num(), GetJM_Date(), 0, 0, 0) &&
        SameText(entry.GetJO_Num(), GetJO_Num()) && entry.GetJM_Date() == GetJM_Date())
        Message(CPTAMSG_PERIODECRITURES, GetJO_Num());
}

void CFJMOUVAPPL::SetJO_Num(const char* value)
{
    MaxLength(value, 6, Id::JO_Num);
    CFJMOUV::SetJO_Num(value);
}

void CFJMOUVAPPL::SetJM_Date(PACKEDDATE value)
{
    FieldIf(!IsMonth(value), Id::JM_Date);
    CFJMOUV::SetJM_Date(value);
}

void CFJMOUVAPPL::SetJM_Cloture(short value)
{
    Range(value, 0, 2, Id::JM_Cloture);
    CFJMOUV::SetJM_Cloture(value);
}

void CFJMOUVAPPL::SetJM_Impression(short value)
{
    Range(value, 0, 2, Id::JM_Impression);
    CFJMOUV::SetJM_Impression(value);
}

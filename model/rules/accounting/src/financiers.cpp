// Entries of the bank and cash journals by statement: headers, entries,
// their analytic splits and their links to general entries.
#include <memory>

#include "cpta/f_comptea.h"
#include "cpta/f_compteg.h"
#include "cpta/f_comptet.h"
#include "cpta/f_ebanque_indexes.h"
#include "cpta/f_ecriturec_indexes.h"
#include "cpta/f_efinancier_indexes.h"
#include "cpta/f_efinanciera_indexes.h"
#include "cpta/f_efinancierec_indexes.h"
#include "cpta/f_financier_indexes.h"
#include "cpta/f_journaux_indexes.h"
#include "cpta/f_piece_indexes.h"
#include "cpta/f_taxe.h"
#include "cptarule.h"
#include "cptarules/cptadatabase.h"
#include "cptarules/f_financierappl.h"
#include "gxtk/text/realnum.h"
#include "hookreads.h"
#include "normes.h"

using namespace CPTA;
using namespace cptarule;

namespace {

enum : short {
    CPTAMSG_NOCOMPTEG = 27701,         // no detail general account: the number
    CPTAMSG_NOCOMPTEA = 27702,         // no detail section in the plan: the number
    CPTAMSG_NOJOURNAL = 27703,         // no journal: the code
    CPTAMSG_NOTAXE = 27721,            // no tax code: the code
    CPTAMSG_PLANCHANGED = 27750,       // the plan of a split
    CPTAMSG_NOCOMPTET = 27780,         // no third party: the number
    CPTAMSG_NOPIECE = 27837,           // no entry model
    CPTAMSG_TYPEPIECE = 27838,         // journal and entry model of different types
    CPTAMSG_NOEBANQUE = 27866,         // no bank account on the journal
    CPTAMSG_FINANCIERLIGNES = 28909,   // a header with entries
    CPTAMSG_NOFINANCIER = 28911,       // no header for an entry
    CPTAMSG_EFINANCIERA = 28912,       // an entry with splits
    CPTAMSG_EFINANCIEREC = 28913,      // an entry with links, or no general entry for a link
    CPTAMSG_NOEFINANCIER = 28914,      // no entry for a split or link
    CPTAMSG_EFINANCIERCHANGED = 28915, // the entry of a split
};

// The entry of a split or link, then its header, held: the entry first.
// On insert a missing entry is the rule's refusal.
void HoldEntry(VodexObjet::CVXRECORD& record, long no, bool exact)
{
    VodexObjet::CVXDATABASE& db = record.GetDatabase();
    CFFINANCIER header(&db);
    CFEFINANCIER entry(&db);
    HELDLOCK headerLock(record, header);
    HELDLOCK entryLock(record, entry);
    const auto& entries = IndexOf<CIEF_NO>(db);
    if (exact) {
        entries.ReadEqGreater(entry, no);
        if (entries.GetFI() || entry.GetEF_No() != no) Message(CPTAMSG_NOEFINANCIER);
    } else {
        entries.ReadEqual(entry, no);
    }
    entryLock.Take();
    IndexOf<CIFI_NO>(db).ReadEqual(header, entry.GetFI_No());
    headerLock.Take();
}

// The header of an entry held; the shared lock on the headers' file given
// up once it is.
class HEADERHOLD {
public:
    HEADERHOLD(CFEFINANCIERAPPL& entry, CFFINANCIER& header)
        : m_file(entry.GetDatabase().GetFile(CFFINANCIER::FILE_NUMBER).CreateLock(0, 1))
    {
        entry.AddLock(m_file.Get());
        m_header = std::make_unique<HELDLOCK>(entry, header);
    }
    void Hold()
    {
        m_header->Take();
        m_file->Unlock();
    }

private:
    CialRules::LOCKREF m_file;
    std::unique_ptr<HELDLOCK> m_header;
};

void CheckReferences(CFEFINANCIERAPPL& entry, bool exact)
{
    CCPTADATABASEAPPL& db = GetRecordCptaDatabase(entry);
    CFFINANCIER header(&db);
    LockFiles(entry,
              {CFCOMPTEG::FILE_NUMBER, CFCOMPTET::FILE_NUMBER, CFTAXE::FILE_NUMBER, CFJOURNAUX::FILE_NUMBER});
    HEADERHOLD hold(entry, header);
    const auto& headers = IndexOf<CIFI_NO>(db);
    if (exact) {
        headers.ReadEqGreater(header, entry.GetFI_No());
        if (headers.GetFI() || header.GetFI_No() != entry.GetFI_No()) Message(CPTAMSG_NOFINANCIER);
    } else {
        headers.ReadEqual(header, entry.GetFI_No());
    }
    hold.Hold();
    auto general = [&](const char* number) {
        if (!Empty(number) && !db.ReadCompteGNearest(number, 0)) Message(CPTAMSG_NOCOMPTEG, number);
    };
    auto third = [&](const char* number) {
        if (!Empty(number) && !db.ReadCompteTNearest(number, -1)) Message(CPTAMSG_NOCOMPTET, number);
    };
    general(entry.GetCG_Num());
    general(entry.GetCG_NumCont());
    third(entry.GetCT_Num());
    third(entry.GetCT_NumCont());
    if (!Empty(entry.GetTA_Code()) && !db.ReadTaxeNearest(entry.GetTA_Code()))
        Message(CPTAMSG_NOTAXE, entry.GetTA_Code());
    CheckNorme(db, entry.GetEF_Norme(), [&] {
        CFJOURNAUX journal(&db);
        IndexOf<CIJO_NUM>(db).ReadEqual(journal, header.GetJO_Num());
        return journal.GetJO_IFRS();
    });
}

void RequiredDate(PACKEDDATE value, short field)
{
    FieldIf(value == 0 || !DateIsValid(value), field);
}

void CheckSection(CFEFINANCIERA& split)
{
    if (!GetRecordCptaDatabase(split).ReadCompteANearest(split.GetCA_Num(), split.GetN_Analytique(), 0))
        Message(CPTAMSG_NOCOMPTEA, split.GetCA_Num());
}

// The other-difference journal and entry model of a link, each exact, and
// of one journal type.
void CheckOther(CFEFINANCIEREC& link)
{
    VodexObjet::CVXDATABASE& db = link.GetDatabase();
    CFJOURNAUX journal(&db);
    CFPIECE model(&db);
    const bool hasJournal = !Empty(link.GetJO_NumAutre());
    const bool hasModel = link.GetPI_NoAutre() != 0;
    if (hasJournal) {
        const auto& journals = IndexOf<CIJO_NUM>(db);
        journals.ReadEqGreater(journal, link.GetJO_NumAutre());
        if (journals.GetFI() || !SameText(journal.GetJO_Num(), link.GetJO_NumAutre()))
            Message(CPTAMSG_NOJOURNAL, link.GetJO_NumAutre());
    }
    if (hasModel) {
        const auto& models = IndexOf<CIPI_NO>(db);
        models.ReadEqGreater(model, link.GetPI_NoAutre());
        if (models.GetFI() || model.GetPI_No() != link.GetPI_NoAutre()) Message(CPTAMSG_NOPIECE);
    }
    if (hasJournal && hasModel && journal.GetJO_Type() != model.GetJO_Type()) Message(CPTAMSG_TYPEPIECE);
}

void LockLinkFiles(CFEFINANCIEREC& link)
{
    LockFiles(link, {CFJOURNAUX::FILE_NUMBER, CFPIECE::FILE_NUMBER, CFECRITUREC::FILE_NUMBER,
                     CFEFINANCIER::FILE_NUMBER});
}

} // namespace

void CFFINANCIERAPPL::ValidFields()
{
    if (Empty(GetJO_Num()) || Empty(GetFI_Extrait())) FailCoherErr(kLength, nullptr);
}

void CFFINANCIERAPPL::BeforeWrite()
{
    VodexObjet::CVXDATABASE& db = GetDatabase();
    LockFiles(*this, {CFEBANQUE::FILE_NUMBER});
    CFEBANQUE account(&db);
    const auto& accounts = IndexOf<CIEB_JONUM>(db);
    accounts.ReadEqGreater(account, GetJO_Num(), "", "", "", short{0});
    if (accounts.GetFI() || !SameText(account.GetJO_Num(), GetJO_Num())) Message(CPTAMSG_NOEBANQUE);
}

void CFFINANCIERAPPL::BeforeDelete()
{
    VodexObjet::CVXDATABASE& db = GetDatabase();
    LockFiles(*this, {CFEFINANCIER::FILE_NUMBER});
    CopyImageFrom(GetOldValue().GetImage());
    CFEFINANCIER entry(&db);
    const auto& entries = IndexOf<CIEF_FINO>(db);
    entries.ReadEqGreater(entry, GetFI_No(), 0L);
    if (!entries.GetFI() && entry.GetFI_No() == GetFI_No()) Message(CPTAMSG_FINANCIERLIGNES);
}

void CFFINANCIERAPPL::SetFI_Date(PACKEDDATE value)
{
    RequiredDate(value, Id::FI_Date);
    CFFINANCIER::SetFI_Date(value);
}

void CFFINANCIERAPPL::SetJO_Num(const char* value)
{
    MaxLength(value, 6, Id::JO_Num);
    CFFINANCIER::SetJO_Num(value);
}

void CFEFINANCIERAPPL::BeforeWrite()
{
    CheckReferences(*this, true);
}

void CFEFINANCIERAPPL::BeforeUpdate()
{
    CheckReferences(*this, false);
}

void CFEFINANCIERAPPL::BeforeDelete()
{
    VodexObjet::CVXDATABASE& db = GetDatabase();
    CFFINANCIER header(&db);
    CialRules::LOCKREF headers(db.GetFile(CFFINANCIER::FILE_NUMBER).CreateLock(0, 1));
    AddLock(headers.Get());
    LockFiles(*this, {CFEFINANCIERA::FILE_NUMBER, CFEFINANCIEREC::FILE_NUMBER});
    HELDLOCK lock(*this, header);
    IndexOf<CIFI_NO>(db).ReadEqual(header, GetFI_No());
    lock.Take();
    headers->Unlock();
    CFEFINANCIERA split(&db);
    const auto& splits = IndexOf<CIFA_LIGNE>(db);
    splits.ReadEqGreater(split, GetEF_No(), short{0}, short{0});
    if (!splits.GetFI() && split.GetEF_No() == GetEF_No()) Message(CPTAMSG_EFINANCIERA);
    CFEFINANCIEREC link(&db);
    const auto& links = IndexOf<CIFC_EFNO>(db);
    links.ReadEqGreater(link, GetEF_No(), 0L);
    if (!links.GetFI() && link.GetEF_No() == GetEF_No()) Message(CPTAMSG_EFINANCIEREC);
}

void CFEFINANCIERAPPL::SetEF_Jour(PACKEDDATE value)
{
    RequiredDate(value, Id::EF_Jour);
    CFEFINANCIER::SetEF_Jour(value);
}

void CFEFINANCIERAPPL::SetEF_Date(PACKEDDATE value)
{
    RequiredDate(value, Id::EF_Date);
    CFEFINANCIER::SetEF_Date(value);
}

void CFEFINANCIERAPPL::SetEF_Piece(const char* value)
{
    Alnum(value, Id::EF_Piece);
    CFEFINANCIER::SetEF_Piece(value);
}

void CFEFINANCIERAPPL::SetCG_Num(const char* value)
{
    AccountForm(value, Id::CG_Num);
    CFEFINANCIER::SetCG_Num(value);
}

void CFEFINANCIERAPPL::SetCG_NumCont(const char* value)
{
    AccountForm(value, Id::CG_NumCont);
    CFEFINANCIER::SetCG_NumCont(value);
}

void CFEFINANCIERAPPL::SetCT_Num(const char* value)
{
    Alnum(value, Id::CT_Num);
    CFEFINANCIER::SetCT_Num(value);
}

void CFEFINANCIERAPPL::SetCT_NumCont(const char* value)
{
    Alnum(value, Id::CT_NumCont);
    CFEFINANCIER::SetCT_NumCont(value);
}

void CFEFINANCIERAPPL::SetTA_Code(const char* value)
{
    Alnum(value, Id::TA_Code);
    CFEFINANCIER::SetTA_Code(value);
}

void CFEFINANCIERAPPL::SetN_Reglement(short value)
{
    Range(value, 0, 30, Id::N_Reglement);
    CFEFINANCIER::SetN_Reglement(value);
}

void CFEFINANCIERAPPL::SetEF_Echeance(PACKEDDATE value)
{
    DateOrZero(value, Id::EF_Echeance);
    CFEFINANCIER::SetEF_Echeance(value);
}

void CFEFINANCIERAPPL::SetN_Devise(short value)
{
    Range(value, 0, 32, Id::N_Devise);
    CFEFINANCIER::SetN_Devise(value);
}

void CFEFINANCIERAPPL::SetEF_Sens(short value)
{
    Range(value, 0, 1, Id::EF_Sens);
    CFEFINANCIER::SetEF_Sens(value);
}

void CFEFINANCIERAPPL::SetEF_AFB(const char* value)
{
    MaxLength(value, 2, Id::EF_AFB);
    FieldIf(value && !StrIsDigits(value), Id::EF_AFB);
    CFEFINANCIER::SetEF_AFB(value);
}

void CFEFINANCIERAPPL::SetEF_Norme(short value)
{
    Range(value, 0, 2, Id::EF_Norme);
    CFEFINANCIER::SetEF_Norme(value);
}

void CFEFINANCIERAPPL::SetTA_Provenance(short value)
{
    Range(value, 0, 5, Id::TA_Provenance);
    CFEFINANCIER::SetTA_Provenance(value);
}

void CFEFINANCIERAAPPL::ValidFields()
{
    if (Empty(GetCA_Num())) FailCoherErr(kLength, nullptr);
}

void CFEFINANCIERAAPPL::Initialize()
{
    Clear();
    CFEFINANCIERA::SetN_Analytique(1);
}

void CFEFINANCIERAAPPL::BeforeWrite()
{
    LockFiles(*this, {CFCOMPTEA::FILE_NUMBER, CFEFINANCIER::FILE_NUMBER});
    HoldEntry(*this, GetEF_No(), true);
    CheckSection(*this);
}

void CFEFINANCIERAAPPL::BeforeUpdate()
{
    const auto& old = dynamic_cast<const CFEFINANCIERA&>(GetOldValue());
    LockFiles(*this, {CFCOMPTEA::FILE_NUMBER});
    HoldEntry(*this, GetEF_No(), false);
    if (GetEF_No() != old.GetEF_No()) Message(CPTAMSG_EFINANCIERCHANGED);
    if (GetN_Analytique() != old.GetN_Analytique()) Message(CPTAMSG_PLANCHANGED);
    if (!SameText(GetCA_Num(), old.GetCA_Num())) CheckSection(*this);
}

void CFEFINANCIERAAPPL::BeforeDelete()
{
    CopyImageFrom(GetOldValue().GetImage());
    HoldEntry(*this, GetEF_No(), false);
}

void CFEFINANCIERAAPPL::SetN_Analytique(short value)
{
    Range(value, 1, 11, Id::N_Analytique);
    CFEFINANCIERA::SetN_Analytique(value);
}

void CFEFINANCIERAAPPL::SetFA_Ligne(short value)
{
    FieldIf(value <= 0, Id::FA_Ligne);
    CFEFINANCIERA::SetFA_Ligne(value);
}

void CFEFINANCIERAAPPL::SetCA_Num(const char* value)
{
    Alnum(value, Id::CA_Num);
    CFEFINANCIERA::SetCA_Num(value);
}

void CFEFINANCIERAAPPL::SetFA_Montant(double value)
{
    FieldIf(RealCompare(value, 0.0) == 0, Id::FA_Montant);
    CFEFINANCIERA::SetFA_Montant(value);
}

void CFEFINANCIERECAPPL::BeforeWrite()
{
    VodexObjet::CVXDATABASE& db = GetDatabase();
    LockLinkFiles(*this);
    HoldEntry(*this, GetEF_No(), true);
    CFECRITUREC entry(&db);
    const auto& entries = IndexOf<CIEC_ECNO>(db);
    entries.ReadEqGreater(entry, GetEC_No());
    if (entries.GetFI() || entry.GetEC_No() != GetEC_No()) Message(CPTAMSG_EFINANCIEREC);
    CheckOther(*this);
}

void CFEFINANCIERECAPPL::BeforeUpdate()
{
    VodexObjet::CVXDATABASE& db = GetDatabase();
    LockLinkFiles(*this);
    HoldEntry(*this, GetEF_No(), false);
    CFECRITUREC entry(&db);
    IndexOf<CIEC_ECNO>(db).ReadEqual(entry, GetEC_No());
    CheckOther(*this);
}

void CFEFINANCIERECAPPL::BeforeDelete()
{
    CopyImageFrom(GetOldValue().GetImage());
    HoldEntry(*this, GetEF_No(), false);
}

void CFEFINANCIERECAPPL::SetEC_No(long value)
{
    FieldIf(value == 0, Id::EC_No);
    CFEFINANCIEREC::SetEC_No(value);
}

void CFEFINANCIERECAPPL::SetJO_NumAutre(const char* value)
{
    MaxLength(value, 6, Id::JO_NumAutre);
    CFEFINANCIEREC::SetJO_NumAutre(value);
}

// Banks, bank accounts and bank contacts.
#include "cpta/f_banque_indexes.h"
#include "cpta/f_contactb_indexes.h"
#include "cpta/f_ebanque_indexes.h"
#include "cpta/f_extrait_indexes.h"
#include "cpta/f_financier_indexes.h"
#include "cpta/f_journaux_indexes.h"
#include "cptarule.h"
#include "cptarules/f_banqueappl.h"
#include "hookreads.h"

using namespace CPTA;
using namespace cptarule;

namespace {

enum : short {
    JOURNAL_TRESORERIE = 2,
};

enum : short {
    CPTAMSG_NOJOURNAL = 27703,        // no journal of that code: the code
    CPTAMSG_BANQUECOMPTES = 27819,    // a bank with accounts: short name, name
    CPTAMSG_BANQUECONTACTS = 27820,   // a bank with contacts: short name, name
    CPTAMSG_NOBANQUE = 27821,         // no such bank
    CPTAMSG_NOTTRESORERIE = 27822,    // not a treasury journal: the code
    CPTAMSG_BANQUECHANGED = 27823,    // moved to another bank
    CPTAMSG_DEVISECHANGED = 27824,    // currency of an account in use
    CPTAMSG_COMPTEEXTRAITS = 27825,   // an account with statements
    CPTAMSG_JOURNALFINANCIER = 27839, // the journal of an account with financial entries
    CPTAMSG_COMPTEFINANCIER = 28908,  // an account whose journal has financial entries
};

// The bank of an account or contact, found exactly (else 27821) and held.
template <class R> void HoldBank(R& record, CFBANQUE& bank, HELDLOCK& lock)
{
    if (!ReadAtOrAfter<CIBQ_NO>(bank, record.GetBQ_No()) || bank.GetBQ_No() != record.GetBQ_No())
        Message(CPTAMSG_NOBANQUE);
    lock.Take();
}

// The bank read by an equal read (the engine's not-found when missing).
template <class R> void ReadBank(R& record, CFBANQUE& bank, HELDLOCK& lock)
{
    IndexOf<CIBQ_NO>(record.GetDatabase()).ReadEqual(bank, record.GetBQ_No());
    lock.Take();
}

// 1 when the journal exists, its record in journal.
bool FindJournal(const char* code, CFJOURNAUX& journal)
{
    return ReadAtOrAfter<CIJO_NUM>(journal, code) && SameText(journal.GetJO_Num(), code);
}

bool HasStatement(VodexObjet::CVXDATABASE& db, long account)
{
    CFEXTRAIT statement(&db);
    return ReadAtOrAfter<CIEX_REF>(statement, account, "") && statement.GetEB_No() == account;
}

bool HasFinancial(VodexObjet::CVXDATABASE& db, const char* journal)
{
    CFFINANCIER header(&db);
    return ReadAtOrAfter<CIFI_JONUM>(header, journal) && SameText(header.GetJO_Num(), journal);
}

} // namespace

void CFBANQUEAPPL::ValidFields()
{
    if (Empty(GetBQ_Abrege()) || Empty(GetBQ_Intitule())) FailCoherErr(kLength, nullptr);
}

void CFBANQUEAPPL::BeforeDelete()
{
    LockFiles(*this, {CFBANQUE::FILE_NUMBER, CFEBANQUE::FILE_NUMBER, CFEXTRAIT::FILE_NUMBER});
    CopyImageFrom(GetOldValue().GetImage());
    VodexObjet::CVXDATABASE& db = GetDatabase();
    CFEBANQUE account(&db);
    if (ReadAtOrAfter<CIEB_COMPTE>(account, GetBQ_No(), "", "", "", 0) && account.GetBQ_No() == GetBQ_No())
        Message(CPTAMSG_BANQUECOMPTES, GetBQ_Abrege(), GetBQ_Intitule());
    CFCONTACTB contact(&db);
    if (ReadAtOrAfter<CICB_NOM>(contact, GetBQ_No(), "") && contact.GetBQ_No() == GetBQ_No())
        Message(CPTAMSG_BANQUECONTACTS, GetBQ_Abrege(), GetBQ_Intitule());
}

void CFBANQUEAPPL::SetBQ_ModeRemise(short value)
{
    Range(value, 0, 2, Id::BQ_ModeRemise);
    CFBANQUE::SetBQ_ModeRemise(value);
}

void CFBANQUEAPPL::SetBQ_DaillyDateConv(PACKEDDATE value)
{
    DateOrZero(value, Id::BQ_DaillyDateConv);
    CFBANQUE::SetBQ_DaillyDateConv(value);
}

void CFBANQUEAPPL::SetBQ_BIC(const char* value)
{
    MaxLength(value, 11, Id::BQ_BIC);
    CFBANQUE::SetBQ_BIC(value);
}

void CFBANQUEAPPL::SetBQ_CodeIdent(const char* value)
{
    MaxLength(value, 16, Id::BQ_CodeIdent);
    CFBANQUE::SetBQ_CodeIdent(value);
}

void CFBANQUEAPPL::SetBQ_Remise(short value)
{
    Range(value, 0, 3, Id::BQ_Remise);
    CFBANQUE::SetBQ_Remise(value);
}

// The transfer-order options: each 0 or 1.
#define BANQUE_FLAG(NAME) CIALRULES_RANGE_SETTER(CFBANQUEAPPL, CFBANQUE, NAME, 0, 1, FIELD)
BANQUE_FLAG(BQ_BordRemise)
BANQUE_FLAG(BQ_Achat)
BANQUE_FLAG(BQ_DOAdresse)
BANQUE_FLAG(BQ_DOVille)
BANQUE_FLAG(BQ_DOCodePostal)
BANQUE_FLAG(BQ_DOSiret)
BANQUE_FLAG(BQ_DOCodeIdent)
BANQUE_FLAG(BQ_DOAgenceVille)
BANQUE_FLAG(BQ_DOAgenceCP)
BANQUE_FLAG(BQ_DOTypeIdent)
BANQUE_FLAG(BQ_DOCle)
BANQUE_FLAG(BQ_DOTauxChange)
BANQUE_FLAG(BQ_VTAdresse)
BANQUE_FLAG(BQ_VTVille)
BANQUE_FLAG(BQ_VTCodePostal)
BANQUE_FLAG(BQ_VTSiret)
BANQUE_FLAG(BQ_VTPays)
BANQUE_FLAG(BQ_VTContrat)
BANQUE_FLAG(BQ_VTDateAchat)
BANQUE_FLAG(BQ_VTTauxChange)
BANQUE_FLAG(BQ_VTInstruction)
BANQUE_FLAG(BQ_BBIntitule)
BANQUE_FLAG(BQ_BBBIC)
BANQUE_FLAG(BQ_BBAdresse)
BANQUE_FLAG(BQ_BBVille)
BANQUE_FLAG(BQ_BBCodePostal)
BANQUE_FLAG(BQ_BBCompte)
BANQUE_FLAG(BQ_BIIntitule)
BANQUE_FLAG(BQ_BIBIC)
BANQUE_FLAG(BQ_BIAdresse)
BANQUE_FLAG(BQ_BIVille)
BANQUE_FLAG(BQ_BICodePostal)
BANQUE_FLAG(BQ_BIPays)
BANQUE_FLAG(BQ_FichierVir)
#undef BANQUE_FLAG

void CFEBANQUEAPPL::ValidFields()
{
    const bool details = !Empty(GetEB_Banque()) || !Empty(GetEB_Guichet());
    const short structure = GetEB_Struct();
    bool fault = Empty(GetEB_Abrege());
    if (structure == 0 || structure == 1)
        fault = fault || Empty(GetEB_Banque()) || Empty(GetEB_Guichet()) || Empty(GetEB_Compte());
    else if (structure == 2 || structure == 3)
        fault = fault || details || Empty(GetEB_Compte());
    if (fault) FailCoherErr(kLength, nullptr);
}

void CFEBANQUEAPPL::Initialize()
{
    Clear();
    CFEBANQUE::SetN_Devise(1);
}

void CFEBANQUEAPPL::BeforeWrite()
{
    VodexObjet::CVXDATABASE& db = GetDatabase();
    LockFiles(*this, {CFJOURNAUX::FILE_NUMBER, CFBANQUE::FILE_NUMBER});
    CFBANQUE bank(&db);
    HELDLOCK lock(*this, bank);
    HoldBank(*this, bank, lock);
    if (Empty(GetJO_Num())) return;
    CFJOURNAUX journal(&db);
    if (!FindJournal(GetJO_Num(), journal)) Message(CPTAMSG_NOJOURNAL, GetJO_Num());
    if (journal.GetJO_Type() != JOURNAL_TRESORERIE) Message(CPTAMSG_NOTTRESORERIE, GetJO_Num());
}

void CFEBANQUEAPPL::BeforeUpdate()
{
    VodexObjet::CVXDATABASE& db = GetDatabase();
    LockFiles(*this, {CFJOURNAUX::FILE_NUMBER, CFEXTRAIT::FILE_NUMBER, CFFINANCIER::FILE_NUMBER});
    CFBANQUE bank(&db);
    HELDLOCK lock(*this, bank);
    ReadBank(*this, bank, lock);
    const auto& old = dynamic_cast<const CFEBANQUE&>(GetOldValue());
    if (GetBQ_No() != old.GetBQ_No()) Message(CPTAMSG_BANQUECHANGED);
    if (GetN_Devise() != old.GetN_Devise()) {
        if (HasStatement(db, GetEB_No())) Message(CPTAMSG_DEVISECHANGED);
        if (!Empty(old.GetJO_Num()) && HasFinancial(db, old.GetJO_Num())) Message(CPTAMSG_DEVISECHANGED);
    }
    if (!SameText(GetJO_Num(), old.GetJO_Num()) && HasFinancial(db, old.GetJO_Num()))
        Message(CPTAMSG_JOURNALFINANCIER);
    CFJOURNAUX journal(&db);
    if (!Empty(GetJO_Num()) && !FindJournal(GetJO_Num(), journal)) Message(CPTAMSG_NOJOURNAL, GetJO_Num());
}

void CFEBANQUEAPPL::BeforeDelete()
{
    VodexObjet::CVXDATABASE& db = GetDatabase();
    LockFiles(*this, {CFEXTRAIT::FILE_NUMBER, CFFINANCIER::FILE_NUMBER});
    CFBANQUE bank(&db);
    HELDLOCK lock(*this, bank);
    CopyImageFrom(GetOldValue().GetImage());
    ReadBank(*this, bank, lock);
    if (HasStatement(db, GetEB_No())) Message(CPTAMSG_COMPTEEXTRAITS);
    if (HasFinancial(db, GetJO_Num())) Message(CPTAMSG_COMPTEFINANCIER);
}

void CFEBANQUEAPPL::SetEB_Banque(const char* value)
{
    MaxLength(value, 14, Id::EB_Banque);
    CFEBANQUE::SetEB_Banque(value);
}

void CFEBANQUEAPPL::SetEB_Cle(const char* value)
{
    MaxLength(value, 2, Id::EB_Cle);
    CFEBANQUE::SetEB_Cle(value);
}

void CFEBANQUEAPPL::SetJO_Num(const char* value)
{
    MaxLength(value, 6, Id::JO_Num);
    CFEBANQUE::SetJO_Num(value);
}

void CFEBANQUEAPPL::SetEB_Struct(short value)
{
    Range(value, 0, 3, Id::EB_Struct);
    CFEBANQUE::SetEB_Struct(value);
}

void CFEBANQUEAPPL::SetN_Devise(short value)
{
    Range(value, 1, 32, Id::N_Devise);
    CFEBANQUE::SetN_Devise(value);
}

void CFEBANQUEAPPL::SetEB_Abrege(const char* value)
{
    Alnum(value, Id::EB_Abrege);
    CFEBANQUE::SetEB_Abrege(value);
}

void CFEBANQUEAPPL::SetEB_IBAN(const char* value)
{
    // Too long an IBAN is a wrong IBAN, not a text overflow.
    MaxLength(value, 34, Id::EB_IBAN, kCoher);
    CFEBANQUE::SetEB_IBAN(value);
}

void CFCONTACTBAPPL::BeforeWrite()
{
    LockFiles(*this, {CFBANQUE::FILE_NUMBER});
    CFBANQUE bank(&GetDatabase());
    HELDLOCK lock(*this, bank);
    HoldBank(*this, bank, lock);
}

void CFCONTACTBAPPL::BeforeUpdate()
{
    CFBANQUE bank(&GetDatabase());
    HELDLOCK lock(*this, bank);
    ReadBank(*this, bank, lock);
    if (GetBQ_No() != dynamic_cast<const CFCONTACTB&>(GetOldValue()).GetBQ_No())
        Message(CPTAMSG_BANQUECHANGED);
}

void CFCONTACTBAPPL::BeforeDelete()
{
    CFBANQUE bank(&GetDatabase());
    HELDLOCK lock(*this, bank);
    CopyImageFrom(GetOldValue().GetImage());
    ReadBank(*this, bank, lock);
}

void CFCONTACTBAPPL::SetN_Service(short value)
{
    Range(value, 1, 30, Id::N_Service);
    CFCONTACTB::SetN_Service(value);
}

// Bank statements, their lines, label lines and links to general entries.
#include "cpta/f_banque_indexes.h"
#include "cpta/f_ebanque_indexes.h"
#include "cpta/f_ecriturec_indexes.h"
#include "cpta/f_eextrait_indexes.h"
#include "cpta/f_eextraitec_indexes.h"
#include "cpta/f_extrait_indexes.h"
#include "cptarule.h"
#include "cptarules/f_extraitappl.h"
#include "gxtk/text/realnum.h"
#include "hookreads.h"

using namespace CPTA;
using namespace cptarule;

namespace {

enum : short {
    CPTAMSG_NOECRITURE = 27863,      // no such general entry
    CPTAMSG_ECRITURECHANGED = 27864, // the entry of a link
    CPTAMSG_NOEBANQUE = 27866,       // no such bank account
    CPTAMSG_TYPECHANGED = 27867,     // the type of a statement
    CPTAMSG_ANCDATECHANGED = 27868,  // the old-balance date of a statement
    CPTAMSG_EBANQUECHANGED = 27869,  // the bank account of a statement
    CPTAMSG_EXTRAITLIGNES = 27870,   // a statement with lines: the reference
    CPTAMSG_NOEXTRAIT = 27871,       // no such statement
    CPTAMSG_EXTRAITCHANGED = 27872,  // the statement of a line, label or link
    CPTAMSG_LIGNECHANGED = 27873,    // the line number of a line, label or link
    CPTAMSG_LIGNEKEPT = 27874,       // a line in use
    CPTAMSG_NOLIGNE = 27875,         // no such statement line
    CPTAMSG_DATEOPAPRES = 28932,     // an operation after the new balance
};

// The bank of the statement's bank account, held; the account itself read
// exactly on insert (the rule's refusal), by an equal read later.
void HoldBank(CFEXTRAIT& statement, CFBANQUE& bank, HELDLOCK& lock, bool exact)
{
    VodexObjet::CVXDATABASE& db = statement.GetDatabase();
    CFEBANQUE account(&db);
    const auto& accounts = IndexOf<CIEB_NO>(db);
    if (exact) {
        accounts.ReadEqGreater(account, statement.GetEB_No());
        if (accounts.GetFI() || account.GetEB_No() != statement.GetEB_No()) Message(CPTAMSG_NOEBANQUE);
    } else {
        accounts.ReadEqual(account, statement.GetEB_No());
    }
    IndexOf<CIBQ_NO>(db).ReadEqual(bank, account.GetBQ_No());
    lock.Take();
}

// The statement of a line, label or link, held.
void HoldStatement(VodexObjet::CVXDATABASE& db, long no, CFEXTRAIT& statement, HELDLOCK& lock)
{
    IndexOf<CIEX_NO>(db).ReadEqual(statement, no);
    lock.Take();
}

bool FindLine(VodexObjet::CVXDATABASE& db, long statement, short no, CFEEXTRAIT& line)
{
    const auto& lines = IndexOf<CIEE_LIGNE>(db);
    lines.ReadEqGreater(line, statement, no);
    return !lines.GetFI() && line.GetEX_No() == statement && line.GetEE_Ligne() == no;
}

void CheckDateOp(const CFEEXTRAIT& line, const CFEXTRAIT& statement)
{
    if (line.GetEE_DateOp() > statement.GetEX_NouvDate()) Message(CPTAMSG_DATEOPAPRES);
}

void RequiredDate(PACKEDDATE value, short field)
{
    FieldIf(value == 0 || !DateIsValid(value), field);
}

} // namespace

void CFEXTRAITAPPL::ValidFields()
{
    RefuseIf(GetEX_NouvDate() < GetEX_AncDate());
    if (Empty(GetEX_Reference())) FailCoherErr(kLength, nullptr);
}

void CFEXTRAITAPPL::BeforeWrite()
{
    CFBANQUE bank(&GetDatabase());
    LockFiles(*this, {CFEBANQUE::FILE_NUMBER});
    HELDLOCK lock(*this, bank);
    HoldBank(*this, bank, lock, true);
}

void CFEXTRAITAPPL::BeforeUpdate()
{
    const auto& old = dynamic_cast<const CFEXTRAIT&>(GetOldValue());
    CFBANQUE bank(&GetDatabase());
    LockFiles(*this, {CFEBANQUE::FILE_NUMBER});
    HELDLOCK lock(*this, bank);
    HoldBank(*this, bank, lock, false);
    if (GetEX_Type() != old.GetEX_Type()) Message(CPTAMSG_TYPECHANGED);
    if (GetEX_AncDate() != old.GetEX_AncDate()) Message(CPTAMSG_ANCDATECHANGED);
    if (GetEB_No() != old.GetEB_No()) Message(CPTAMSG_EBANQUECHANGED);
}

// Label lines and links are the lines' own: with no line left, none is
// searched.
void CFEXTRAITAPPL::BeforeDelete()
{
    VodexObjet::CVXDATABASE& db = GetDatabase();
    CFBANQUE bank(&db);
    CFEEXTRAIT line(&db);
    LockFiles(*this, {CFEBANQUE::FILE_NUMBER, CFEEXTRAIT::FILE_NUMBER});
    HELDLOCK lock(*this, bank);
    CopyImageFrom(GetOldValue().GetImage());
    HoldBank(*this, bank, lock, false);
    const auto& lines = IndexOf<CIEE_LIGNE>(db);
    lines.ReadEqGreater(line, GetEX_No(), 0);
    if (!lines.GetFI() && line.GetEX_No() == GetEX_No()) Message(CPTAMSG_EXTRAITLIGNES, GetEX_Reference());
}

void CFEXTRAITAPPL::SetEX_Type(short value)
{
    Range(value, 0, 1, Id::EX_Type);
    CFEXTRAIT::SetEX_Type(value);
}

void CFEXTRAITAPPL::SetEX_Reference(const char* value)
{
    MaxLength(value, 15, Id::EX_Reference);
    CFEXTRAIT::SetEX_Reference(value);
}

void CFEXTRAITAPPL::SetEX_Etat(short value)
{
    Range(value, 0, 2, Id::EX_Etat);
    CFEXTRAIT::SetEX_Etat(value);
}

void CFEXTRAITAPPL::SetEX_AncDate(PACKEDDATE value)
{
    DateOrZero(value, Id::EX_AncDate);
    CFEXTRAIT::SetEX_AncDate(value);
}

void CFEXTRAITAPPL::SetEX_NouvDate(PACKEDDATE value)
{
    RequiredDate(value, Id::EX_NouvDate);
    CFEXTRAIT::SetEX_NouvDate(value);
}

void CFEXTRAITAPPL::SetEB_No(long value)
{
    FieldIf(value == 0, Id::EB_No);
    CFEXTRAIT::SetEB_No(value);
}

void CFEEXTRAITAPPL::BeforeWrite()
{
    VodexObjet::CVXDATABASE& db = GetDatabase();
    CFEXTRAIT statement(&db);
    LockFiles(*this, {CFEXTRAIT::FILE_NUMBER});
    HELDLOCK lock(*this, statement);
    const auto& statements = IndexOf<CIEX_NO>(db);
    statements.ReadEqGreater(statement, GetEX_No());
    if (statements.GetFI() || statement.GetEX_No() != GetEX_No()) Message(CPTAMSG_NOEXTRAIT);
    lock.Take();
    CheckDateOp(*this, statement);
}

void CFEEXTRAITAPPL::BeforeUpdate()
{
    VodexObjet::CVXDATABASE& db = GetDatabase();
    const auto& old = dynamic_cast<const CFEEXTRAIT&>(GetOldValue());
    CFEXTRAIT statement(&db);
    HELDLOCK lock(*this, statement);
    HoldStatement(db, GetEX_No(), statement, lock);
    if (GetEX_No() != old.GetEX_No()) Message(CPTAMSG_EXTRAITCHANGED);
    if (GetEE_Ligne() != old.GetEE_Ligne()) Message(CPTAMSG_LIGNECHANGED);
    CheckDateOp(*this, statement);
}

// A line that still has links of its own to entries stays: its
// reconciliation would be left pointing at nothing. Links of the other
// lines of the statement are theirs and do not keep it.
void CFEEXTRAITAPPL::BeforeDelete()
{
    VodexObjet::CVXDATABASE& db = GetDatabase();
    CFEXTRAIT statement(&db);
    CFEEXTRAITEC link(&db);
    CialRules::LOCKREF links(db.GetFile(CFEEXTRAITEC::FILE_NUMBER).CreateLock(0, 1));
    HELDLOCK lock(*this, statement);
    HoldStatement(db, GetEX_No(), statement, lock);
    CopyImageFrom(GetOldValue().GetImage());
    if (GetEE_Etat() != 0) Message(CPTAMSG_LIGNEKEPT);
    const auto& index = IndexOf<CIEE_EXNO>(db);
    index.ReadEqGreater(link, GetEX_No(), GetEE_Ligne(), 0);
    if (!index.GetFI() && link.GetEX_No() == GetEX_No() && link.GetEE_Ligne() == GetEE_Ligne())
        Message(CPTAMSG_LIGNEKEPT);
}

void CFEEXTRAITAPPL::SetEE_Ligne(short value)
{
    FieldIf(value <= 0, Id::EE_Ligne);
    CFEEXTRAIT::SetEE_Ligne(value);
}

void CFEEXTRAITAPPL::SetEE_DateOp(PACKEDDATE value)
{
    RequiredDate(value, Id::EE_DateOp);
    CFEEXTRAIT::SetEE_DateOp(value);
}

void CFEEXTRAITAPPL::SetEE_DateVal(PACKEDDATE value)
{
    RequiredDate(value, Id::EE_DateVal);
    CFEEXTRAIT::SetEE_DateVal(value);
}

void CFEEXTRAITAPPL::SetEE_Piece(const char* value)
{
    Alnum(value, Id::EE_Piece);
    CFEEXTRAIT::SetEE_Piece(value);
}

void CFEEXTRAITAPPL::SetEE_Etat(short value)
{
    Range(value, 0, 1, Id::EE_Etat);
    CFEEXTRAIT::SetEE_Etat(value);
}

void CFEEXTRAITAPPL::SetEE_Indispo(short value)
{
    Range(value, 0, 1, Id::EE_Indispo);
    CFEEXTRAIT::SetEE_Indispo(value);
}

void CFEEXTRAITAPPL::SetEE_Exo(short value)
{
    Range(value, 0, 1, Id::EE_Exo);
    CFEEXTRAIT::SetEE_Exo(value);
}

void CFEEXTRAITAPPL::SetEE_Montant(double value)
{
    FieldIf(RealCompare(value, 0.0) == 0, Id::EE_Montant);
    CFEEXTRAIT::SetEE_Montant(value);
}

void CFEEXTRAITAPPL::SetEE_Ref(const char* value)
{
    MaxLength(value, 16, Id::EE_Ref);
    CFEEXTRAIT::SetEE_Ref(value);
}

void CFEEXTRAITAPPL::SetEE_CodeInterne(const char* value)
{
    MaxLength(value, 4, Id::EE_CodeInterne);
    CFEEXTRAIT::SetEE_CodeInterne(value);
}

void CFEEXTRAITAPPL::SetIB_AFB(const char* value)
{
    MaxLength(value, 2, Id::IB_AFB);
    FieldIf(value && !StrIsDigits(value), Id::IB_AFB);
    CFEEXTRAIT::SetIB_AFB(value);
}

void CFEEXTRAITAPPL::SetN_Rejet(short value)
{
    Range(value, 0, 50, Id::N_Rejet);
    CFEEXTRAIT::SetN_Rejet(value);
}

void CFEEXTRAITAPPL::SetEE_Lettre(const char* value)
{
    FieldIf(value && !StrIsAlnumMixed(value), Id::EE_Lettre);
    CFEEXTRAIT::SetEE_Lettre(value);
}

void CFEEXTRAITAPPL::SetEE_MontantCpta(double value)
{
    FieldIf(RealCompare(value, 0.0) == 0, Id::EE_MontantCpta);
    CFEEXTRAIT::SetEE_MontantCpta(value);
}

// The line, then its statement, held while a label line is written.
namespace {
void HoldLine(CFEEXTRAITLIB& label, bool exact)
{
    VodexObjet::CVXDATABASE& db = label.GetDatabase();
    CFEXTRAIT statement(&db);
    CFEEXTRAIT line(&db);
    HELDLOCK statementLock(label, statement);
    HELDLOCK lineLock(label, line);
    if (exact) {
        if (!FindLine(db, label.GetEX_No(), label.GetEE_Ligne(), line)) Message(CPTAMSG_NOLIGNE);
    } else {
        IndexOf<CIEE_LIGNE>(db).ReadEqual(line, label.GetEX_No(), label.GetEE_Ligne());
    }
    lineLock.Take();
    HoldStatement(db, line.GetEX_No(), statement, statementLock);
}
} // namespace

void CFEEXTRAITLIBAPPL::BeforeWrite()
{
    HoldLine(*this, true);
}

void CFEEXTRAITLIBAPPL::BeforeUpdate()
{
    const auto& old = dynamic_cast<const CFEEXTRAITLIB&>(GetOldValue());
    HoldLine(*this, false);
    if (GetEX_No() != old.GetEX_No()) Message(CPTAMSG_EXTRAITCHANGED);
    if (GetEE_Ligne() != old.GetEE_Ligne() || GetEL_Ligne() != old.GetEL_Ligne())
        Message(CPTAMSG_LIGNECHANGED);
}

void CFEEXTRAITLIBAPPL::BeforeDelete()
{
    CopyImageFrom(GetOldValue().GetImage());
    HoldLine(*this, false);
}

void CFEEXTRAITLIBAPPL::SetEE_Ligne(short value)
{
    FieldIf(value <= 0, Id::EE_Ligne, kLength);
    CFEEXTRAITLIB::SetEE_Ligne(value);
}

void CFEEXTRAITLIBAPPL::SetEL_Ligne(short value)
{
    FieldIf(value <= 0, Id::EL_Ligne, kLength);
    CFEEXTRAITLIB::SetEL_Ligne(value);
}

void CFEEXTRAITLIBAPPL::SetEL_Type(short value)
{
    Range(value, 0, 2, Id::EL_Type);
    CFEEXTRAITLIB::SetEL_Type(value);
}

void CFEEXTRAITLIBAPPL::SetEL_Intitule(const char* value)
{
    MaxLength(value, 70, Id::EL_Intitule);
    CFEEXTRAITLIB::SetEL_Intitule(value);
}

void CFEEXTRAITECAPPL::BeforeWrite()
{
    VodexObjet::CVXDATABASE& db = GetDatabase();
    CFECRITUREC entry(&db);
    CFEXTRAIT statement(&db);
    CFEEXTRAIT line(&db);
    LockFiles(*this, {CFECRITUREC::FILE_NUMBER, CFEEXTRAIT::FILE_NUMBER});
    HELDLOCK lock(*this, statement);
    HoldStatement(db, GetEX_No(), statement, lock);
    if (!FindLine(db, GetEX_No(), GetEE_Ligne(), line)) Message(CPTAMSG_NOLIGNE);
    const auto& entries = IndexOf<CIEC_ECNO>(db);
    entries.ReadEqGreater(entry, GetEC_No());
    if (entries.GetFI() || entry.GetEC_No() != GetEC_No()) Message(CPTAMSG_NOECRITURE);
}

void CFEEXTRAITECAPPL::BeforeUpdate()
{
    const auto& old = dynamic_cast<const CFEEXTRAITEC&>(GetOldValue());
    if (GetEX_No() != old.GetEX_No()) Message(CPTAMSG_EXTRAITCHANGED);
    if (GetEE_Ligne() != old.GetEE_Ligne()) Message(CPTAMSG_LIGNECHANGED);
    if (GetEC_No() != old.GetEC_No()) Message(CPTAMSG_ECRITURECHANGED);
}

void CFEEXTRAITECAPPL::BeforeDelete()
{
    VodexObjet::CVXDATABASE& db = GetDatabase();
    CFEXTRAIT statement(&db);
    HELDLOCK lock(*this, statement);
    CopyImageFrom(GetOldValue().GetImage());
    HoldStatement(db, GetEX_No(), statement, lock);
}

void CFEEXTRAITECAPPL::SetEE_Ligne(short value)
{
    FieldIf(value <= 0, Id::EE_Ligne);
    CFEEXTRAITEC::SetEE_Ligne(value);
}

void CFEEXTRAITECAPPL::SetEC_No(long value)
{
    FieldIf(value == 0, Id::EC_No);
    CFEEXTRAITEC::SetEC_No(value);
}

// Payment schedules and the walks of schedules and allocations.
//
//  1. A schedule line is written under its header's modify lock; a line of
//     domain -1 belongs to no header and takes none.
//  2. Kind 1 is a due date: payments are allocated to it, and while one is
//     it can be neither rewritten nor deleted. A balancing line (DR_Equil)
//     is a due date that takes what the others leave, so it carries no
//     share or amount of its own.
//  3. The walks read with record objects of their own, so other reads of
//     the file do not move them; a failed read ends the walk and raises
//     nothing.
#include "cial/f_docregl_indexes.h"
#include "cial/f_reglech_indexes.h"
#include "cialrules/cialdatabase.h"
#include "cialrules/f_docenteteappl.h"
#include "cialrules/f_docreglappl.h"
#include "cialrules/rulesupport.h"
#include "doctypes.h"
#include "gxtk/text/realnum.h"

using namespace CialRules;
using namespace DocRules;

namespace {

const short REGL_ECHEANCE = 1; // a due date, to which payments are allocated

bool IsZeroAmount(double value)
{
    return RealCompare(value, 0) == 0;
}

} // namespace

void CFDOCREGLAPPL::CheckReferences()
{
    CCIALDATABASEAPPL& db = GetRecordCialDatabase(*this);
    CFDOCENTETEAPPL header(&db);
    LOCKREF headerLock(header.CreateLock(3, 0));
    if (GetDO_Domaine() == DOCDOMAINE_HORSDOC) {
        Require(GetDR_TypeRegl() == REGL_ECHEANCE, Id::DR_TypeRegl);
        Require(*GetDR_Libelle() != 0, Id::DR_Libelle);
        Require(*GetDO_Piece() != 0, Id::DO_Piece);
        return;
    }
    AddLock(headerLock.Get());
    if (!db.ReadDocEntete(GetDO_Type(), GetDO_Piece(), &header)) FailRule(DOCMSG_NODOCENTETE, GetDO_Piece());
    headerLock->Lock();
    if (GetDR_Equil() != 0) {
        Require(GetDR_TypeRegl() == REGL_ECHEANCE, Id::DR_TypeRegl);
        Require(IsZeroAmount(GetDR_Pourcent()), Id::DR_Pourcent);
        Require(IsZeroAmount(GetDR_Montant()), Id::DR_Montant);
        Require(IsZeroAmount(GetDR_MontantDev()), Id::DR_MontantDev);
    } else {
        Require(IsZeroAmount(GetDR_Pourcent()) || IsZeroAmount(GetDR_Montant()), Id::DR_Montant);
    }
    Require(IsZeroAmount(GetDR_MontantDev()) || header.GetDO_Devise() != 0, Id::DR_MontantDev);
    if (GetDR_TypeRegl() != REGL_ECHEANCE) {
        Require(GetDR_Equil() == 0, Id::DR_Equil);
        Require(IsZeroAmount(GetDR_Pourcent()), Id::DR_Pourcent);
    }
}

namespace {

// A due date of a document with a payment allocated to it.
void RefuseIfAllocated(CFDOCREGLAPPL& due)
{
    if (due.GetDR_TypeRegl() != REGL_ECHEANCE || due.GetDO_Domaine() == DOCDOMAINE_HORSDOC) return;
    VodexObjet::CVXDATABASE& db = due.GetDatabase();
    CIAL::CFREGLECH link(&db);
    if (ReadAtOrAfter<CIAL::CIRC_DRNO>(link, due.GetDR_No(), 0) && link.GetDR_No() == due.GetDR_No())
        Refuse(FIELD, CFDOCREGLAPPL::Id::DR_No);
}

} // namespace

void CFDOCREGLAPPL::BeforeWrite()
{
    CheckReferences();
}

void CFDOCREGLAPPL::BeforeUpdate()
{
    const CFDOCREGL& old = dynamic_cast<const CFDOCREGL&>(GetOldValue());
    Require(GetDO_Domaine() == old.GetDO_Domaine(), Id::DO_Domaine);
    Require(GetDO_Type() == old.GetDO_Type(), Id::DO_Type);
    Require(SameText(GetDO_Piece(), old.GetDO_Piece()), Id::DO_Piece);
    Require(GetDR_TypeRegl() == old.GetDR_TypeRegl(), Id::DR_TypeRegl);
    Require(GetDR_Equil() == old.GetDR_Equil(), Id::DR_Equil);
    RefuseIfAllocated(*this);
    CheckReferences();
}

void CFDOCREGLAPPL::BeforeDelete()
{
    CCIALDATABASEAPPL& db = GetRecordCialDatabase(*this);
    CFDOCENTETEAPPL header(&db);
    LOCKREF headerLock(header.CreateLock(3, 0));
    CopyImageFrom(GetOldValue().GetImage());
    if (GetDO_Domaine() != DOCDOMAINE_HORSDOC) {
        AddLock(headerLock.Get());
        if (db.ReadDocEntete(GetDO_Type(), GetDO_Piece(), &header)) headerLock->Lock();
    }
    RefuseIfAllocated(*this);
}

void CFDOCREGLAPPL::SetDO_Domaine(short value)
{
    if (value != DOCDOMAINE_VENTE && value != DOCDOMAINE_ACHAT && value != DOCDOMAINE_TICKET)
        Refuse(FIELDMSG, Id::DO_Domaine);
    CFDOCREGL::SetDO_Domaine(value);
}

void CFDOCREGLAPPL::SetDO_Type(short value)
{
    // No schedule for stock documents.
    if (!IsDocType(value) || (value >= 20 && value <= 27)) Refuse(FIELDMSG, Id::DO_Type);
    CFDOCREGL::SetDO_Type(value);
}

void CFDOCREGLAPPL::SetDR_TypeRegl(short value)
{
    CheckRange(value, 0, 1, FIELDMSG, Id::DR_TypeRegl);
    CFDOCREGL::SetDR_TypeRegl(value);
}

void CFDOCREGLAPPL::SetDR_Date(PACKEDDATE value)
{
    CheckDate(value, true, FIELDMSG, Id::DR_Date);
    CFDOCREGL::SetDR_Date(value);
}

void CFDOCREGLAPPL::SetDR_Equil(short value)
{
    CheckRange(value, 0, 1, FIELDMSG, Id::DR_Equil);
    CFDOCREGL::SetDR_Equil(value);
}

void CFDOCREGLAPPL::SetDR_Regle(short value)
{
    CheckRange(value, 0, 1, FIELDMSG, Id::DR_Regle);
    CFDOCREGL::SetDR_Regle(value);
}

void CFDOCREGLAPPL::SetN_Reglement(short value)
{
    CheckRange(value, 1, 30, FIELDMSG, Id::N_Reglement);
    CFDOCREGL::SetN_Reglement(value);
}

// The header's first three fields are the document: domain, type, number.
CFDOCREGL_ITERATOR::CFDOCREGL_ITERATOR(const VodexObjet::CVXRECORD& header, short kind)
    : m_header(header), m_index(header.GetDatabase().GetIndex(CIAL::CIDR_LIGNE::INDEX_NUMBER)), m_kind(kind)
{
}

CFDOCREGL_ITERATOR::~CFDOCREGL_ITERATOR()
{
    delete m_current;
}

bool CFDOCREGL_ITERATOR::AtEnd() const
{
    const auto& header = dynamic_cast<const CIAL::CFDOCENTETE&>(m_header);
    return !m_current || m_index.GetFI() || m_current->GetDO_Domaine() != header.GetDO_Domaine() ||
           m_current->GetDO_Type() != header.GetDO_Type() ||
           !SameText(m_current->GetDO_Piece(), header.GetDO_Piece()) || m_current->GetDR_TypeRegl() != m_kind;
}

void CFDOCREGL_ITERATOR::First()
{
    delete m_current;
    m_current = nullptr;
    try {
        const auto& header = dynamic_cast<const CIAL::CFDOCENTETE&>(m_header);
        m_current = new CFDOCREGLAPPL(&m_header.GetDatabase());
        dynamic_cast<CIAL::CIDR_LIGNE&>(m_index).ReadEqGreater(
            *m_current, header.GetDO_Domaine(), header.GetDO_Type(), header.GetDO_Piece(), m_kind, 0, 0);
        m_fi = AtEnd();
    } catch (...) {
        m_fi = 1;
    }
}

void CFDOCREGL_ITERATOR::Next()
{
    if (m_fi) return;
    try {
        m_current->Next(m_index);
        m_fi = AtEnd();
    } catch (...) {
        m_fi = 1; // no record read: never the last one again
    }
}

CFREGLECH_ITERATOR::CFREGLECH_ITERATOR(VodexObjet::CVXDATABASE& database, long drNo, long rgNo)
    : m_drNo(drNo), m_rgNo(rgNo), m_byDue(database.GetIndex(CIAL::CIRC_DRNO::INDEX_NUMBER)),
      m_byPayment(database.GetIndex(CIAL::CIRC_RGNO::INDEX_NUMBER)), m_db(database)
{
}

CFREGLECH_ITERATOR::~CFREGLECH_ITERATOR()
{
    delete m_current;
}

bool CFREGLECH_ITERATOR::AtEnd() const
{
    if (!m_current || Index().GetFI()) return true;
    return m_drNo != 0 ? m_current->GetDR_No() != m_drNo : m_current->GetRG_No() != m_rgNo;
}

void CFREGLECH_ITERATOR::First()
{
    delete m_current;
    m_current = nullptr;
    try {
        m_current = new CFREGLECHAPPL(&m_db);
        if (m_drNo != 0)
            dynamic_cast<CIAL::CIRC_DRNO&>(m_byDue).ReadEqGreater(*m_current, m_drNo, 0);
        else
            dynamic_cast<CIAL::CIRC_RGNO&>(m_byPayment).ReadEqGreater(*m_current, m_rgNo, 0);
        m_fi = AtEnd();
    } catch (...) {
        m_fi = 1;
    }
}

void CFREGLECH_ITERATOR::Next()
{
    if (m_fi) return;
    try {
        m_current->Next(Index());
        m_fi = AtEnd();
    } catch (...) {
        m_fi = 1;
    }
}

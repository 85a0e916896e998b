// Allocations of payments to due dates.
//
//  1. The payment and the due date are read, then held for modification,
//     while a link is written, rewritten or deleted; the payment first.
//  2. A payment of kind 0 goes to a due date of a kind other than 0, one of
//     kind 1 to a due date of kind 0; a link tied to no document needs a
//     due date of a kind other than 0.
//  3. A rewrite may change the amount only.
#include "cial/f_creglement_indexes.h"
#include "cial/f_docregl_indexes.h"
#include "cialrules/cialdatabase.h"
#include "cialrules/f_creglementappl.h"
#include "cialrules/f_docenteteappl.h"
#include "cialrules/f_docreglappl.h"
#include "cialrules/f_reglechappl.h"
#include "cialrules/rulesupport.h"
#include "doctypes.h"

using namespace CialRules;
using namespace DocRules;

void CFREGLECHAPPL::CheckReferences(bool update)
{
    CCIALDATABASEAPPL& db = GetRecordCialDatabase(*this);
    CFCREGLEMENTAPPL payment(&db);
    CFDOCREGLAPPL due(&db);
    LOCKREF paymentLock(payment.CreateLock(3, 0));
    LOCKREF dueLock(due.CreateLock(3, 0));
    AddLock(paymentLock.Get());
    AddLock(dueLock.Get());

    Require(ReadAtOrAfter<CIAL::CIRG_NO>(payment, GetRG_No()) && payment.GetRG_No() == GetRG_No(), Id::RG_No);
    paymentLock->Lock();
    Require(payment.GetRG_TypeReg() == GetRG_TypeReg() && (GetRG_TypeReg() == 0 || GetRG_TypeReg() == 1),
            Id::RG_TypeReg);
    Require(ReadAtOrAfter<CIAL::CIDR_NO>(due, GetDR_No()) && due.GetDR_No() == GetDR_No(), Id::DR_No);
    dueLock->Lock();

    if (update) {
        const CFREGLECH& old = dynamic_cast<const CFREGLECH&>(GetOldValue());
        Require(GetRG_No() == old.GetRG_No(), Id::RG_No);
        Require(GetDR_No() == old.GetDR_No(), Id::DR_No);
        Require(GetRG_TypeReg() == old.GetRG_TypeReg(), Id::RG_TypeReg);
        Require(GetDO_Domaine() == old.GetDO_Domaine(), Id::DO_Domaine);
        Require(GetDO_Type() == old.GetDO_Type(), Id::DO_Type);
        Require(SameText(GetDO_Piece(), old.GetDO_Piece()), Id::DO_Piece);
        return;
    }
    if (*GetDO_Piece() && GetDO_Domaine() >= 0) {
        CFDOCENTETEAPPL header(&db);
        if (!db.ReadDocEntete(GetDO_Type(), GetDO_Piece(), &header))
            FailRule(DOCMSG_NODOCENTETE, GetDO_Piece());
        Require(SameText(payment.GetCT_NumPayeur(), header.GetCT_NumPayeur()),
                CFCREGLEMENTAPPL::Id::CT_NumPayeur);
        Require(SameText(payment.GetCG_Num(), header.GetCG_Num()), CFCREGLEMENTAPPL::Id::CG_Num);
    } else {
        Require(due.GetDR_TypeRegl() != 0, Id::RG_TypeReg);
    }
    Require(due.GetDR_TypeRegl() != 0 ? payment.GetRG_TypeReg() == 0 : payment.GetRG_TypeReg() == 1,
            Id::RG_TypeReg);
}

void CFREGLECHAPPL::BeforeWrite()
{
    CheckReferences(false);
}

void CFREGLECHAPPL::BeforeUpdate()
{
    CheckReferences(true);
}

void CFREGLECHAPPL::BeforeDelete()
{
    CCIALDATABASEAPPL& db = GetRecordCialDatabase(*this);
    CFCREGLEMENTAPPL payment(&db);
    CFDOCREGLAPPL due(&db);
    LOCKREF paymentLock(payment.CreateLock(3, 0));
    LOCKREF dueLock(due.CreateLock(3, 0));
    AddLock(paymentLock.Get());
    AddLock(dueLock.Get());
    CopyImageFrom(GetOldValue().GetImage());
    if (ReadAtOrAfter<CIAL::CIRG_NO>(payment, GetRG_No()) && payment.GetRG_No() == GetRG_No())
        paymentLock->Lock();
    if (ReadAtOrAfter<CIAL::CIDR_NO>(due, GetDR_No()) && due.GetDR_No() == GetDR_No()) dueLock->Lock();
}

void CFREGLECHAPPL::SetDO_Domaine(short value)
{
    CheckRange(value, -1, 3, FIELDMSG, Id::DO_Domaine);
    CFREGLECH::SetDO_Domaine(value);
}

void CFREGLECHAPPL::SetDO_Type(short value)
{
    const bool ok = (value >= -1 && value <= 8) || (value >= 11 && value <= 18) || value == DOCTYPE_TICKET ||
                    (value >= 40 && value <= 46);
    if (!ok) Refuse(FIELDMSG, Id::DO_Type);
    CFREGLECH::SetDO_Type(value);
}

void CFREGLECHAPPL::SetRG_TypeReg(short value)
{
    CheckRange(value, 0, 7, FIELD, Id::RG_TypeReg);
    CFREGLECH::SetRG_TypeReg(value);
}

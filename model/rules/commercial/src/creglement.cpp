// Payments.
//
//  1. Cash-desk payments (type 2) are of a kind from 2 on, on a ticket and a
//     cash desk, never in a currency; the others have a payer, an account
//     and kind 0 or 1; kind 1 is always allocated and never a ticket.
//  2. The allocations of kind 0 are guarded: while a link of the payment
//     exists, a rewrite and a delete are refused on RG_No.
//  3. Accounts, journal and entry are looked up only while an accounting
//     base is linked; the cash desk and the cashier always.
#include "cial/f_caisse.h"
#include "cial/f_creglement_indexes.h"
#include "cial/f_reglech_indexes.h"
#include "cial/f_represent.h"
#include "cialrules/cialdatabase.h"
#include "cialrules/f_creglementappl.h"
#include "cialrules/rulesupport.h"
#include "cpta/f_compteg.h"
#include "cpta/f_comptet.h"
#include "cpta/f_ecriturec_indexes.h"
#include "cpta/f_journaux_indexes.h"
#include "cptarules/cptadatabase.h"
#include "doctypes.h"
#include "gxtk/text/realnum.h"

using namespace CialRules;
using namespace DocRules;

namespace {

const short RG_CAISSE = 2;       // a payment taken at a cash desk
const short REG_IMPUTE = 1;      // the kind that is always allocated
const short JOURNAL_TRESO = 2;   // the journals a payment may go to,
const short JOURNAL_GENERAL = 3; // the second when the first is missing

bool IsZeroAmount(double value)
{
    return RealCompare(value, 0) == 0;
}

// A link of payment rgNo exists.
bool IsAllocated(VodexObjet::CVXDATABASE& db, long rgNo)
{
    CIAL::CFREGLECH link(&db);
    return ReadAtOrAfter<CIAL::CIRC_RGNO>(link, rgNo, 0) && link.GetRG_No() == rgNo;
}

} // namespace

void CFCREGLEMENTAPPL::ValidFields()
{
    Require(GetRG_Date() != 0, Id::RG_Date);
    Require(*GetJO_Num() != 0, Id::JO_Num);
    Require(!IsZeroAmount(GetRG_Montant()), Id::RG_Montant);
    if (GetRG_Type() == RG_CAISSE) {
        Require(GetRG_TypeReg() != 0 && GetRG_TypeReg() != 1, Id::RG_TypeReg);
        Require(GetRG_Ticket() != 0, Id::RG_Ticket);
        Require(GetCA_No() != 0, Id::CA_No);
        Require(IsZeroAmount(GetRG_MontantDev()), Id::RG_MontantDev);
        Require(IsZeroAmount(GetRG_Cours()), Id::RG_Cours);
        Require(GetN_Devise() == 0, Id::N_Devise);
    } else {
        Require(*GetCT_NumPayeur() != 0, Id::CT_NumPayeur);
        Require(*GetCT_NumPayeurOrig() != 0, Id::CT_NumPayeurOrig);
        Require(GetRG_TypeReg() == 0 || GetRG_TypeReg() == 1, Id::RG_TypeReg);
        Require(*GetCG_Num() != 0, Id::CG_Num);
        if (GetN_Devise() == 0) {
            Require(IsZeroAmount(GetRG_MontantDev()), Id::RG_MontantDev);
            Require(IsZeroAmount(GetRG_Cours()), Id::RG_Cours);
        }
    }
    if (GetRG_TypeReg() == REG_IMPUTE) {
        Require(GetRG_Ticket() == 0, Id::RG_Ticket);
        Require(GetRG_Impute() != 0, Id::RG_Impute);
    }
}

void CFCREGLEMENTAPPL::CheckBeforeWrite(bool update)
{
    CCIALDATABASEAPPL& db = GetRecordCialDatabase(*this);
    const CFCREGLEMENT* old = update ? &dynamic_cast<const CFCREGLEMENT&>(GetOldValue()) : nullptr;
    auto changed = [&](const char* now, const char* (CFCREGLEMENT::*get)() const) {
        return !old || !SameText((old->*get)(), now);
    };
    if (old) {
        Require(GetRG_No() == old->GetRG_No(), Id::RG_No);
        Require(SameText(GetCT_NumPayeur(), old->GetCT_NumPayeur()), Id::CT_NumPayeur);
        Require(SameText(GetRG_Piece(), old->GetRG_Piece()), Id::RG_Piece);
        Require(GetRG_Type() == old->GetRG_Type(), Id::RG_Type);
        Require(GetRG_TypeReg() == old->GetRG_TypeReg(), Id::RG_TypeReg);
        if (GetRG_TypeReg() == 0) {
            AddSharedFileLock(*this, db.GetFile(CIAL::CFREGLECH::FILE_NUMBER));
            Require(!IsAllocated(db, GetRG_No()), Id::RG_No);
        }
    } else if (*GetRG_Piece()) {
        Require(!IndexOf<CIAL::CIRG_PIECE>(db).Exist(GetRG_Type(), GetRG_Piece()), Id::RG_Piece);
    }

    if (CCPTADATABASEAPPL* cpta = db.GetCptaBase()) {
        if (*GetCT_NumPayeur() || *GetCT_NumPayeurOrig()) {
            AddSharedFileLock(*this, cpta->GetFile(CPTA::CFCOMPTET::FILE_NUMBER));
            if (*GetCT_NumPayeur() && changed(GetCT_NumPayeur(), &CFCREGLEMENT::GetCT_NumPayeur) &&
                !cpta->ReadCompteTNearest(GetCT_NumPayeur(), GetRG_Type()))
                FailRule(CIALMSG_NOCOMPTET, GetCT_NumPayeur());
            if (*GetCT_NumPayeurOrig() &&
                changed(GetCT_NumPayeurOrig(), &CFCREGLEMENT::GetCT_NumPayeurOrig) &&
                !cpta->ReadCompteTNearest(GetCT_NumPayeurOrig(), GetRG_Type()))
                FailRule(CIALMSG_NOCOMPTET, GetCT_NumPayeurOrig());
        }
        if (*GetCG_Num() || *GetCG_NumCont()) {
            AddSharedFileLock(*this, cpta->GetFile(CPTA::CFCOMPTEG::FILE_NUMBER));
            if (*GetCG_Num() && changed(GetCG_Num(), &CFCREGLEMENT::GetCG_Num) &&
                !cpta->ReadCompteGNearest(GetCG_Num(), 0))
                FailRule(CIALMSG_NOCOMPTEG, GetCG_Num());
            if (*GetCG_NumCont() && changed(GetCG_NumCont(), &CFCREGLEMENT::GetCG_NumCont) &&
                !cpta->ReadCompteGNearest(GetCG_NumCont(), 0))
                FailRule(CIALMSG_NOCOMPTEG, GetCG_NumCont());
        }
        if (changed(GetJO_Num(), &CFCREGLEMENT::GetJO_Num)) {
            AddSharedFileLock(*this, cpta->GetFile(CPTA::CFJOURNAUX::FILE_NUMBER));
            auto& journals = IndexOf<CPTA::CIJO_TYPE>(*cpta);
            if (!journals.Exist(JOURNAL_TRESO, GetJO_Num()) && !journals.Exist(JOURNAL_GENERAL, GetJO_Num()))
                FailCptaRule(CPTAMSG_NOJOURNAL, GetJO_Num());
        }
        if (GetEC_No() != 0) {
            AddSharedFileLock(*this, cpta->GetFile(CPTA::CFECRITUREC::FILE_NUMBER));
            if ((!old || old->GetEC_No() != GetEC_No()) && !IndexOf<CPTA::CIEC_ECNO>(*cpta).Exist(GetEC_No()))
                Refuse(FIELD, Id::EC_No);
        }
    }
    if (GetCA_No() != 0 && (!old || old->GetCA_No() != GetCA_No())) {
        AddSharedFileLock(*this, db.GetFile(CIAL::CFCAISSE::FILE_NUMBER));
        if (!db.ReadCaisse(GetCA_No())) FailRule(CIALMSG_NOCAISSE);
    }
    if (GetRE_NoCaissier() != 0 && (!old || old->GetRE_NoCaissier() != GetRE_NoCaissier())) {
        AddSharedFileLock(*this, db.GetFile(CIAL::CFREPRESENT::FILE_NUMBER));
        CIAL::CFREPRESENT cashier(&db);
        if (!db.ReadRepresent(GetRE_NoCaissier(), &cashier) || cashier.GetRE_Caissier() == 0)
            FailRule(CIALMSG_NOREPRESENT);
    }
}

void CFCREGLEMENTAPPL::BeforeWrite()
{
    CheckBeforeWrite(false);
}

void CFCREGLEMENTAPPL::BeforeUpdate()
{
    CheckBeforeWrite(true);
}

void CFCREGLEMENTAPPL::BeforeDelete()
{
    CopyImageFrom(GetOldValue().GetImage());
    if (GetRG_TypeReg() != 0) return;
    VodexObjet::CVXDATABASE& db = GetDatabase();
    AddSharedFileLock(*this, db.GetFile(CIAL::CFREGLECH::FILE_NUMBER));
    Require(!IsAllocated(db, GetRG_No()), Id::RG_No);
}

void CFCREGLEMENTAPPL::SetN_Reglement(short value)
{
    CheckRange(value, 1, 30, FIELD, Id::N_Reglement);
    CFCREGLEMENT::SetN_Reglement(value);
}

void CFCREGLEMENTAPPL::SetRG_Impute(short value)
{
    CheckRange(value, 0, 1, FIELD, Id::RG_Impute);
    CFCREGLEMENT::SetRG_Impute(value);
}

void CFCREGLEMENTAPPL::SetRG_Compta(short value)
{
    CheckRange(value, 0, 1, FIELD, Id::RG_Compta);
    CFCREGLEMENT::SetRG_Compta(value);
}

void CFCREGLEMENTAPPL::SetRG_Type(short value)
{
    CheckRange(value, 0, 2, FIELD, Id::RG_Type);
    CFCREGLEMENT::SetRG_Type(value);
}

void CFCREGLEMENTAPPL::SetN_Devise(short value)
{
    CheckRange(value, 0, 32, FIELD, Id::N_Devise);
    CFCREGLEMENT::SetN_Devise(value);
}

void CFCREGLEMENTAPPL::SetRG_TypeReg(short value)
{
    CheckRange(value, 0, 7, FIELD, Id::RG_TypeReg);
    CFCREGLEMENT::SetRG_TypeReg(value);
}

void CFCREGLEMENTAPPL::SetRG_Banque(short value)
{
    CheckRange(value, 0, 1, FIELD, Id::RG_Banque);
    CFCREGLEMENT::SetRG_Banque(value);
}

void CFCREGLEMENTAPPL::SetRG_Transfere(short value)
{
    CheckRange(value, 0, 1, FIELD, Id::RG_Transfere);
    CFCREGLEMENT::SetRG_Transfere(value);
}

void CFCREGLEMENTAPPL::SetRG_Cloture(short value)
{
    CheckRange(value, 0, 1, FIELD, Id::RG_Cloture);
    CFCREGLEMENT::SetRG_Cloture(value);
}

void CFCREGLEMENTAPPL::SetRG_Ticket(short value)
{
    CheckRange(value, 0, 1, FIELD, Id::RG_Ticket);
    CFCREGLEMENT::SetRG_Ticket(value);
}

void CFCREGLEMENTAPPL::SetRG_Souche(short value)
{
    CheckRange(value, 0, 5, FIELD, Id::RG_Souche);
    CFCREGLEMENT::SetRG_Souche(value);
}

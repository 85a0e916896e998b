// Cash desks, their cashiers, the customer display's messages and the
// counter-sale keyboards.
#include <cstring>

#include "cial/f_afficheur_indexes.h"
#include "cial/f_afficheurcaisse_indexes.h"
#include "cial/f_article.h"
#include "cial/f_caissecaissier_indexes.h"
#include "cial/f_clavier_indexes.h"
#include "cial/f_creglement_indexes.h"
#include "cial/f_depot.h"
#include "cial/f_docentete.h"
#include "cial/f_docentete_indexes.h"
#include "cial/f_reglearchive_indexes.h"
#include "cial/f_represent.h"
#include "cial/f_ticketarchive_indexes.h"
#include "cialrules/cialdatabase.h"
#include "cialrules/f_afficheurappl.h"
#include "cialrules/f_afficheurcaisseappl.h"
#include "cialrules/f_caisseappl.h"
#include "cialrules/f_caissecaissierappl.h"
#include "cialrules/f_clavierappl.h"
#include "cialrules/f_representappl.h"
#include "cialrules/rulesupport.h"
#include "cpta/f_comptet.h"
#include "cpta/f_journaux.h"
#include "cpta/f_journaux_indexes.h"
#include "cptarules/cptadatabase.h"
#include "gxtk/text/dates.h"

using namespace CialRules;

namespace {

enum : short {
    MSG_CAISSEDOC = 2463,     // the title, the document's number
    MSG_CAISSEREGL = 2464,    // the title
    MSG_CAISSEARCHIVE = 2465, // the title
    MSG_CAISSEKIDS = 2466,    // the title
};

const short JOURNAL_TREASURY = 2; // the journal type a cash desk posts to
const short COMPTET_CUSTOMER = 0;

enum class ROLE { ANY, SALESPERSON, CASHIER };

// The representative of that number in that role, else 2427.
void RequireRepresent(CCIALDATABASEAPPL& db, long reNo, ROLE role, CIAL::CFREPRESENT* into = nullptr)
{
    CIAL::CFREPRESENT local(&db);
    CIAL::CFREPRESENT& r = into ? *into : local;
    if (!db.ReadRepresent(reNo, &r)) FailRule(CIALMSG_NOREPRESENT);
    if (role == ROLE::SALESPERSON && r.GetRE_Vendeur() == 0) FailRule(CIALMSG_NOREPRESENT);
    if (role == ROLE::CASHIER && r.GetRE_Caissier() == 0) FailRule(CIALMSG_NOREPRESENT);
}

} // namespace

// ---- cash desks -----------------------------------------------------------------------------

void CFCAISSEAPPL::Initialize()
{
    Clear();
    CFCAISSE::SetCA_DateCreation(DateToday(nullptr, nullptr));
}

void CFCAISSEAPPL::ValidFields()
{
    Require(*GetCA_Intitule() != 0, Id::CA_Intitule);
    Require(GetDE_No() != 0, Id::DE_No);
    Require(*GetCT_Num() != 0, Id::CT_Num);
    Require(*GetJO_Num() != 0, Id::JO_Num);
}

void CFCAISSEAPPL::BeforeWrite()
{
    if (!DateIsValid(GetCA_DateCreation())) CFCAISSE::SetCA_DateCreation(DateToday(nullptr, nullptr));
    CheckBeforeWrite(false);
}

void CFCAISSEAPPL::BeforeUpdate()
{
    CheckBeforeWrite(true);
}

void CFCAISSEAPPL::CheckBeforeWrite(bool update)
{
    CCIALDATABASEAPPL& db = GetRecordCialDatabase(*this);
    const CIAL::CFCAISSE* old = update ? &dynamic_cast<const CIAL::CFCAISSE&>(GetOldValue()) : nullptr;
    LockFiles(*this, db, {CIAL::CFDEPOT::FILE_NUMBER, CIAL::CFREPRESENT::FILE_NUMBER});
    if ((!old || old->GetDE_No() != GetDE_No()) && !db.ReadDepot(GetDE_No())) FailRule(CIALMSG_NODEPOT);
    if ((!old || old->GetRE_No() != GetRE_No()) && GetRE_No() != 0)
        RequireRepresent(db, GetRE_No(), ROLE::SALESPERSON);
    if ((!old || old->GetRE_NoCaissier() != GetRE_NoCaissier()) && GetRE_NoCaissier() != 0)
        RequireRepresent(db, GetRE_NoCaissier(), ROLE::CASHIER);

    CCPTADATABASEAPPL* cpta = db.GetCptaBase();
    if (!cpta) return;
    LockFiles(*this, *cpta, {CPTA::CFCOMPTET::FILE_NUMBER, CPTA::CFJOURNAUX::FILE_NUMBER});
    if ((!old || !SameText(old->GetCT_Num(), GetCT_Num())) &&
        !cpta->ReadCompteTNearest(GetCT_Num(), COMPTET_CUSTOMER))
        FailRule(CIALMSG_NOCOMPTET, GetCT_Num());
    if ((!old || !SameText(old->GetJO_Num(), GetJO_Num())) &&
        !IndexOf<CPTA::CIJO_TYPE>(*cpta).Exist(JOURNAL_TREASURY, GetJO_Num()))
        FailCptaRule(CPTAMSG_NOJOURNAL, GetJO_Num());
}

void CFCAISSEAPPL::BeforeDelete()
{
    VodexObjet::CVXDATABASE& db = GetDatabase();
    LockFiles(*this, db,
              {CIAL::CFDOCENTETE::FILE_NUMBER, CIAL::CFCREGLEMENT::FILE_NUMBER,
               CIAL::CFTICKETARCHIVE::FILE_NUMBER, CIAL::CFAFFICHEURCAISSE::FILE_NUMBER,
               CIAL::CFCAISSECAISSIER::FILE_NUMBER, CIAL::CFREGLEARCHIVE::FILE_NUMBER});
    CopyImageFrom(GetOldValue().GetImage());
    const long caNo = GetCA_No();
    const char* title = GetCA_Intitule();

    CIAL::CFDOCENTETE doc(&db);
    if (ReadAtOrAfter<CIAL::CIDO_CAISSE>(doc, caNo, 0, 0, HMSTIME{0, 0, 0}, "") && doc.GetCA_No() == caNo)
        FailRule(MSG_CAISSEDOC, title, doc.GetDO_Piece());
    if (IndexOf<CIAL::CIRG_CAISSE>(db).Exist(caNo)) FailRule(MSG_CAISSEREGL, title);
    if (IndexOf<CIAL::CITA_CAISSE>(db).Exist(caNo)) FailRule(MSG_CAISSEARCHIVE, title);

    CIAL::CFAFFICHEURCAISSE message(&db);
    if (ReadAtOrAfter<CIAL::CIAC_ORDRE>(message, caNo, 0) && message.GetMO_No() == caNo)
        FailRule(MSG_CAISSEKIDS, title);
    CIAL::CFCAISSECAISSIER cashier(&db);
    if (ReadAtOrAfter<CIAL::CICC_CAISSE>(cashier, caNo, 0) && cashier.GetCA_No() == caNo)
        FailRule(MSG_CAISSEKIDS, title);
    if (IndexOf<CIAL::CIRA_CAISSE>(db).Exist(caNo)) FailRule(MSG_CAISSEARCHIVE, title);
}

void CFCAISSEAPPL::SetCT_Num(const char* value)
{
    if (!*value) Refuse(FIELDMSG, Id::CT_Num);
    CheckAlnumText(value, 17, FIELDMSG, Id::CT_Num);
    CFCAISSE::SetCT_Num(value);
}

void CFCAISSEAPPL::SetJO_Num(const char* value)
{
    if (!*value) Refuse(FIELDMSG, Id::JO_Num);
    CheckMaxLength(value, 6, FIELDMSG, Id::JO_Num);
    CFCAISSE::SetJO_Num(value);
}

void CFCAISSEAPPL::SetCA_IdentifCaissier(short value)
{
    CheckRange(value, 0, 1, FIELDMSG, Id::CA_IdentifCaissier);
    CFCAISSE::SetCA_IdentifCaissier(value);
}

void CFCAISSEAPPL::SetCA_DateCreation(PACKEDDATE value)
{
    CheckNotZero(value, FIELDMSG, Id::CA_DateCreation);
    CFCAISSE::SetCA_DateCreation(value);
}

void CFCAISSEAPPL::SetN_Comptoir(short value)
{
    CheckRange(value, 1, 10, FIELDMSG, Id::N_Comptoir);
    CFCAISSE::SetN_Comptoir(value);
}

void CFCAISSEAPPL::SetN_Clavier(short value)
{
    CheckRange(value, 1, 10, FIELDMSG, Id::N_Clavier);
    CFCAISSE::SetN_Clavier(value);
}

void CFCAISSEAPPL::SetCA_LignesAfficheur(short value)
{
    CheckRange(value, 0, 999, FIELDMSG, Id::CA_LignesAfficheur);
    CFCAISSE::SetCA_LignesAfficheur(value);
}

void CFCAISSEAPPL::SetCA_ColonnesAfficheur(short value)
{
    CheckRange(value, 0, 999, FIELDMSG, Id::CA_ColonnesAfficheur);
    CFCAISSE::SetCA_ColonnesAfficheur(value);
}

void CFCAISSEAPPL::SetCA_ImpTicket(short value)
{
    CheckRange(value, 0, 1, FIELDMSG, Id::CA_ImpTicket);
    CFCAISSE::SetCA_ImpTicket(value);
}

void CFCAISSEAPPL::SetCA_SaisieVendeur(short value)
{
    CheckRange(value, 0, 1, FIELDMSG, Id::CA_SaisieVendeur);
    CFCAISSE::SetCA_SaisieVendeur(value);
}

void CFCAISSEAPPL::SetCA_Souche(short value)
{
    CheckRange(value, 0, 4, FIELDMSG, Id::CA_Souche);
    CFCAISSE::SetCA_Souche(value);
}

// ---- cashiers of a cash desk ----------------------------------------------------------------

void CFCAISSECAISSIERAPPL::LockBoth(bool refuse)
{
    CCIALDATABASEAPPL& db = GetRecordCialDatabase(*this);
    CFCAISSEAPPL desk(&db);
    CFREPRESENTAPPL cashier(&db);
    LOCKREF deskLock(desk.CreateLock(3, 0));
    LOCKREF cashierLock(cashier.CreateLock(3, 0));
    AddLock(deskLock.Get());
    AddLock(cashierLock.Get());
    if (db.ReadCaisse(GetCA_No(), &desk))
        deskLock->Lock();
    else if (refuse)
        FailRule(CIALMSG_NOCAISSE);
    if (db.ReadRepresent(GetRE_No(), &cashier) && cashier.GetRE_Caissier() != 0)
        cashierLock->Lock();
    else if (refuse)
        FailRule(CIALMSG_NOREPRESENT);
}

void CFCAISSECAISSIERAPPL::BeforeWrite()
{
    LockBoth(true);
}

void CFCAISSECAISSIERAPPL::BeforeUpdate()
{
    AddSharedFileLock(*this, GetDatabase().GetFile(CIAL::CFREPRESENT::FILE_NUMBER));
    LockBoth(true);
}

void CFCAISSECAISSIERAPPL::BeforeDelete()
{
    CopyImageFrom(GetOldValue().GetImage());
    LockBoth(false);
}

// ---- display messages -----------------------------------------------------------------------

void CFAFFICHEURAPPL::ValidFields()
{
    Require(*GetAF_Texte() != 0, Id::AF_Texte);
    Require(GetAF_NumOrdre() > 0, Id::AF_NumOrdre);
}

void CFAFFICHEURAPPL::BeforeWrite()
{
    if (IndexOf<CIAL::CIAF_ORDRE>(GetDatabase()).Exist(GetAF_NumOrdre())) Refuse(FIELD, Id::AF_NumOrdre);
}

void CFAFFICHEURAPPL::BeforeUpdate()
{
    if (dynamic_cast<const CIAL::CFAFFICHEUR&>(GetOldValue()).GetAF_NumOrdre() != GetAF_NumOrdre())
        BeforeWrite();
}

void CFAFFICHEURAPPL::SetAF_Action(short value)
{
    CheckRange(value, 0, 6, FIELDMSG, Id::AF_Action);
    CFAFFICHEUR::SetAF_Action(value);
}

void CFAFFICHEURAPPL::SetAF_Cadrage(short value)
{
    CheckRange(value, 0, 2, FIELDMSG, Id::AF_Cadrage);
    CFAFFICHEUR::SetAF_Cadrage(value);
}

void CFAFFICHEURAPPL::SetAF_Texte(const char* value)
{
    CheckNonEmpty(value, FIELDMSG, Id::AF_Texte);
    CFAFFICHEUR::SetAF_Texte(value);
}

void CFAFFICHEURAPPL::SetAF_NumOrdre(short value)
{
    CheckRange(value, 1, 0x7FFF, FIELDMSG, Id::AF_NumOrdre);
    CFAFFICHEUR::SetAF_NumOrdre(value);
}

void CFAFFICHEURCAISSEAPPL::ValidFields()
{
    Require(*GetAC_Texte() != 0, Id::AC_Texte);
    Require(GetAC_NumOrdre() > 0, Id::AC_NumOrdre);
}

void CFAFFICHEURCAISSEAPPL::LockCashDesk(bool refuse)
{
    CCIALDATABASEAPPL& db = GetRecordCialDatabase(*this);
    CFCAISSEAPPL desk(&db);
    HELDLOCK deskLock(*this, desk);
    if (db.ReadCaisse(GetMO_No(), &desk))
        deskLock.Take();
    else if (refuse)
        FailRule(CIALMSG_NOCAISSE);
}

void CFAFFICHEURCAISSEAPPL::BeforeWrite()
{
    LockCashDesk(true);
    if (IndexOf<CIAL::CIAC_ORDRE>(GetDatabase()).Exist(GetMO_No(), GetAC_NumOrdre()))
        Refuse(FIELD, Id::AC_NumOrdre);
}

void CFAFFICHEURCAISSEAPPL::BeforeUpdate()
{
    LockCashDesk(true);
    // Moved to another cash desk under the same number: not tested again.
    if (dynamic_cast<const CIAL::CFAFFICHEURCAISSE&>(GetOldValue()).GetAC_NumOrdre() != GetAC_NumOrdre() &&
        IndexOf<CIAL::CIAC_ORDRE>(GetDatabase()).Exist(GetMO_No(), GetAC_NumOrdre()))
        Refuse(FIELD, Id::AC_NumOrdre);
}

void CFAFFICHEURCAISSEAPPL::BeforeDelete()
{
    CopyImageFrom(GetOldValue().GetImage());
    LockCashDesk(false);
}

void CFAFFICHEURCAISSEAPPL::SetAC_Action(short value)
{
    CheckRange(value, 0, 6, FIELDMSG, Id::AC_Action);
    CFAFFICHEURCAISSE::SetAC_Action(value);
}

void CFAFFICHEURCAISSEAPPL::SetAC_Cadrage(short value)
{
    CheckRange(value, 0, 2, FIELDMSG, Id::AC_Cadrage);
    CFAFFICHEURCAISSE::SetAC_Cadrage(value);
}

void CFAFFICHEURCAISSEAPPL::SetAC_Texte(const char* value)
{
    CheckNonEmpty(value, FIELDMSG, Id::AC_Texte);
    CFAFFICHEURCAISSE::SetAC_Texte(value);
}

void CFAFFICHEURCAISSEAPPL::SetAC_NumOrdre(short value)
{
    CheckRange(value, 1, 0x7FFF, FIELDMSG, Id::AC_NumOrdre);
    CFAFFICHEURCAISSE::SetAC_NumOrdre(value);
}

// ---- keyboards ------------------------------------------------------------------------------

void CFCLAVIERAPPL::ValidFields()
{
    short highest = 0; // the number a key of each function may carry
    switch (GetCL_Fonction()) {
    case 0:
        highest = 46;
        break;
    case 3:
        highest = 32;
        break;
    case 4:
        highest = 30;
        break;
    }
    Require(GetCL_Interesse() >= 0 && GetCL_Interesse() <= highest, Id::CL_Interesse);
    Require(GetCL_Fonction() == 1 || GetRE_No() == 0, Id::RE_No);
    Require(GetCL_Fonction() == 2 || *GetAR_Ref() == 0, Id::AR_Ref);
}

void CFCLAVIERAPPL::CheckBeforeWrite(bool update)
{
    CCIALDATABASEAPPL& db = GetRecordCialDatabase(*this);
    const CIAL::CFCLAVIER* old = update ? &dynamic_cast<const CIAL::CFCLAVIER&>(GetOldValue()) : nullptr;
    LockFiles(*this, db, {CIAL::CFREPRESENT::FILE_NUMBER, CIAL::CFARTICLE::FILE_NUMBER});
    // A key names a representative whatever his role.
    if ((!old || old->GetRE_No() != GetRE_No()) && GetRE_No() != 0)
        RequireRepresent(db, GetRE_No(), ROLE::ANY);
    if ((!old || !SameText(old->GetAR_Ref(), GetAR_Ref())) && *GetAR_Ref() && !db.ReadArticle(GetAR_Ref()))
        FailRule(CIALMSG_NOARTICLE, GetAR_Ref());

    CIAL::CFCLAVIER other(&db);
    auto& byFunction = IndexOf<CIAL::CICL_FONCTION>(db);
    if (byFunction.Exist(GetN_Clavier(), GetCL_Fonction(), GetCL_Interesse(), GetAR_Ref(), GetRE_No())) {
        byFunction.ReadEqual(other, GetN_Clavier(), GetCL_Fonction(), GetCL_Interesse(), GetAR_Ref(),
                             GetRE_No());
        if (!update || other.GetPos() != GetPos()) Refuse(FIELD, Id::CL_Fonction);
    }
    auto& byShortcut = IndexOf<CIAL::CICL_RACC>(db);
    if (byShortcut.Exist(GetN_Clavier(), GetCL_Raccourci(), GetCL_Flag())) {
        byShortcut.ReadEqual(other, GetN_Clavier(), GetCL_Raccourci(), GetCL_Flag());
        if (!update || other.GetPos() != GetPos()) Refuse(FIELD, Id::CL_Raccourci);
    }
}

void CFCLAVIERAPPL::BeforeWrite()
{
    CheckBeforeWrite(false);
}

void CFCLAVIERAPPL::BeforeUpdate()
{
    CheckBeforeWrite(true);
}

void CFCLAVIERAPPL::SetN_Clavier(short value)
{
    CheckRange(value, 0, 10, FIELD, Id::N_Clavier);
    CFCLAVIER::SetN_Clavier(value);
}

void CFCLAVIERAPPL::SetCL_Fonction(short value)
{
    CheckRange(value, 0, 4, FIELD, Id::CL_Fonction);
    CFCLAVIER::SetCL_Fonction(value);
}

void CFCLAVIERAPPL::SetAR_Ref(const char* value)
{
    CheckCodeRef(value, 18, FIELDMSG, Id::AR_Ref);
    CFCLAVIER::SetAR_Ref(value);
}

void CFCLAVIERAPPL::SetCL_Affiche(short value)
{
    CheckRange(value, 0, 1, FIELD, Id::CL_Affiche);
    CFCLAVIER::SetCL_Affiche(value);
}

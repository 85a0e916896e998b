// Representatives and their commission links: defaults, unique names, the
// roles still in use and the sixteen places that keep a person.
#include <cstdio>

#include "cial/f_aboentete_indexes.h"
#include "cial/f_aboligne_indexes.h"
#include "cial/f_agenda_indexes.h"
#include "cial/f_caisse_indexes.h"
#include "cial/f_caissecaissier_indexes.h"
#include "cial/f_clavier_indexes.h"
#include "cial/f_creglement_indexes.h"
#include "cial/f_docentete_indexes.h"
#include "cial/f_docligne_indexes.h"
#include "cial/f_lignearchive_indexes.h"
#include "cial/f_repcom_indexes.h"
#include "cial/f_represent_indexes.h"
#include "cial/f_tarif.h"
#include "cial/f_tarifselect_indexes.h"
#include "cial/f_ticketarchive_indexes.h"
#include "cialrules/f_repcomappl.h"
#include "cialrules/f_representappl.h"
#include "cpta/f_comptet_indexes.h"
#include "cptarules/cptadatabase.h"
#include "famguard.h"
#include "gxtk/text/dates.h"

using namespace CialRules;

namespace {

enum : short {
    MSG_DUPREPRESENT = 2490,   // the same name and first name: Nom, Prénom
    MSG_COMMISSIONS = 2491,    // a salesperson bound to commission lists
    MSG_CAISSEVENDEUR = 2492,  // the salesperson of a cash desk: Nom, CA_Intitule
    MSG_CAISSECAISSIER = 2493, // a cashier of a cash desk: Nom, CA_Intitule
    MSG_REPUSED = 2494,        // commissions or cashier links: Nom
    MSG_REPDOCUMENT = 2495,    // a document: Nom, Prénom, DO_Piece
    MSG_REPREGLEMENT = 2496,   // a payment: Nom, Prénom
    MSG_REPABONNEMENT = 2497,  // a subscription: Nom, Prénom
    MSG_REPCAISSE = 2498,      // a cash desk: Nom, Prénom, CA_Intitule
    MSG_REPTICKET = 2499,      // an archived ticket: Nom, Prénom
    MSG_REPLIGNETICKET = 2800, // an archived ticket line: Nom, Prénom
    MSG_REPCLAVIER = 2801,     // a cash-desk key: Nom, Prénom
    MSG_REPAGENDA = 2802,      // the agenda: Nom, Prénom
    MSG_REPTARIF = 2803,       // a price list's scope: TF_Intitule, Nom, Prénom
    MSG_REPTIERS = 2804,       // a third party: Nom, Prénom, CT_Num
};

const short AGENDA_REPRESENT = 3; // the agenda's domain of representatives
const short SCOPE_REPRESENT = 4;  // the price-list scope of a representative
const short TARIF_COMMISSION = 0;

} // namespace

void CFREPRESENTAPPL::ValidFields()
{
    if (!*GetRE_Nom()) Refuse(FIELD, Id::RE_Nom);
    if (GetRE_Vendeur() == 0 && GetRE_Caissier() == 0 && GetRE_Acheteur() == 0) Refuse(FIELD, Id::RE_Vendeur);
    if (!DateIsValid(GetRE_DateCreation())) CFREPRESENT::SetRE_DateCreation(DateToday(nullptr, nullptr));
}

void CFREPRESENTAPPL::Initialize()
{
    Clear();
    CFREPRESENT::SetRE_Vendeur(1);
    CFREPRESENT::SetRE_DateCreation(DateToday(nullptr, nullptr));
}

void CFREPRESENTAPPL::BeforeWrite()
{
    if (IndexOf<CIAL::CIRE_NOM>(GetDatabase()).Exist(GetRE_Nom(), GetRE_Prenom()))
        FailRule(MSG_DUPREPRESENT, GetRE_Nom(), GetRE_Prenom());
}

void CFREPRESENTAPPL::BeforeUpdate()
{
    CCIALDATABASEAPPL& db = GetRecordCialDatabase(*this);
    CFREPRESENT stored(nullptr);
    stored.CopyImageFrom(GetOldValue().GetImage());
    if (!SameText(stored.GetRE_Nom(), GetRE_Nom()) || !SameText(stored.GetRE_Prenom(), GetRE_Prenom()))
        BeforeWrite();
    const long number = GetRE_No();
    if (GetRE_Vendeur() == 0) {
        CIAL::CFREPCOM link(&db);
        if (ReadAtOrAfter<CIAL::CIRC_REP>(link, number, 0L) && link.GetRE_No() == number)
            FailRule(MSG_COMMISSIONS);
        CIAL::CFCAISSE desk(&db);
        if (ReadAtOrAfter<CIAL::CICS_VENDEUR>(desk, number) && desk.GetRE_No() == number)
            FailRule(MSG_CAISSEVENDEUR, GetRE_Nom(), desk.GetCA_Intitule());
    }
    if (GetRE_Caissier() == 0) {
        CIAL::CFCAISSECAISSIER assignment(&db);
        if (ReadAtOrAfter<CIAL::CICC_CAISSIER>(assignment, number, 0L) && assignment.GetRE_No() == number) {
            CIAL::CFCAISSE desk(&db);
            db.ReadCaisse(assignment.GetCA_No(), &desk);
            FailRule(MSG_CAISSECAISSIER, GetRE_Nom(), desk.GetCA_Intitule());
        }
    }
}

void CFREPRESENTAPPL::BeforeDelete()
{
    CCIALDATABASEAPPL& db = GetRecordCialDatabase(*this);
    LockFiles(*this, db,
              {CIAL::CFREPCOM::FILE_NUMBER, CIAL::CFDOCENTETE::FILE_NUMBER, CIAL::CFDOCLIGNE::FILE_NUMBER,
               CIAL::CFCREGLEMENT::FILE_NUMBER, CIAL::CFABOENTETE::FILE_NUMBER, CIAL::CFABOLIGNE::FILE_NUMBER,
               CIAL::CFCAISSE::FILE_NUMBER, CIAL::CFTICKETARCHIVE::FILE_NUMBER,
               CIAL::CFLIGNEARCHIVE::FILE_NUMBER, CIAL::CFCLAVIER::FILE_NUMBER,
               CIAL::CFCAISSECAISSIER::FILE_NUMBER, CIAL::CFAGENDA::FILE_NUMBER,
               CIAL::CFTARIFSELECT::FILE_NUMBER});
    CopyImageFrom(GetOldValue().GetImage());
    const long number = GetRE_No();
    const char* nom = GetRE_Nom();
    const char* prenom = GetRE_Prenom();

    CIAL::CFREPCOM link(&db);
    if (ReadAtOrAfter<CIAL::CIRC_REP>(link, number, 0L) && link.GetRE_No() == number)
        FailRule(MSG_REPUSED, nom);
    CIAL::CFDOCENTETE header(&db);
    if (ReadAtOrAfter<CIAL::CIDO_REPRESENT>(header, number) && header.GetRE_No() == number)
        FailRule(MSG_REPDOCUMENT, nom, prenom, header.GetDO_Piece());
    if (ReadAtOrAfter<CIAL::CIDO_CAISSIER>(header, number) && header.GetRE_NoCaissier() == number)
        FailRule(MSG_REPDOCUMENT, nom, prenom, header.GetDO_Piece());
    CIAL::CFDOCLIGNE line(&db);
    if (ReadAtOrAfter<CIAL::CIDL_REPRESENT>(line, number) && line.GetRE_No() == number)
        FailRule(MSG_REPDOCUMENT, nom, prenom, line.GetDO_Piece());
    if (IndexOf<CIAL::CIRG_CAISSIER>(db).Exist(number)) FailRule(MSG_REPREGLEMENT, nom, prenom);
    if (IndexOf<CIAL::CIAE_REPRESENT>(db).Exist(number)) FailRule(MSG_REPABONNEMENT, nom, prenom);
    if (IndexOf<CIAL::CIAL_REPRESENT>(db).Exist(number)) FailRule(MSG_REPABONNEMENT, nom, prenom);
    CIAL::CFCAISSE desk(&db);
    if (ReadAtOrAfter<CIAL::CICS_VENDEUR>(desk, number) && desk.GetRE_No() == number)
        FailRule(MSG_REPCAISSE, nom, prenom, desk.GetCA_Intitule());
    if (ReadAtOrAfter<CIAL::CICS_CAISSIER>(desk, number) && desk.GetRE_NoCaissier() == number)
        FailRule(MSG_REPCAISSE, nom, prenom, desk.GetCA_Intitule());
    if (IndexOf<CIAL::CITA_CAISSIER>(db).Exist(number)) FailRule(MSG_REPTICKET, nom, prenom);
    if (IndexOf<CIAL::CILA_VENDEUR>(db).Exist(number)) FailRule(MSG_REPLIGNETICKET, nom, prenom);
    if (IndexOf<CIAL::CICL_VENDEUR>(db).Exist(number)) FailRule(MSG_REPCLAVIER, nom, prenom);
    CIAL::CFCAISSECAISSIER assignment(&db);
    if (ReadAtOrAfter<CIAL::CICC_CAISSIER>(assignment, number, 0L) && assignment.GetRE_No() == number)
        FailRule(MSG_REPUSED, nom);

    // The agenda and the price-list scopes name a person by the number
    // written as text.
    char text[16];
    std::snprintf(text, sizeof text, "%ld", number);
    CIAL::CFAGENDA event(&db);
    if (ReadAtOrAfter<CIAL::CIAG_INTERES>(event, AGENDA_REPRESENT, text, PACKEDDATE(0), short(0)) &&
        event.GetAG_Domaine() == AGENDA_REPRESENT && SameText(event.GetAG_Interes(), text))
        FailRule(MSG_REPAGENDA, nom, prenom);
    CIAL::CFTARIFSELECT scope(&db);
    if (ReadAtOrAfter<CIAL::CITS_INTERES>(scope, SCOPE_REPRESENT, text, 0L) &&
        scope.GetTS_Interes() == SCOPE_REPRESENT && SameText(scope.GetTS_Ref(), text)) {
        CIAL::CFTARIF list(&db);
        db.ReadTarif(scope.GetTF_No(), &list);
        FailRule(MSG_REPTARIF, list.GetTF_Intitule(), nom, prenom);
    }

    CCPTADATABASEAPPL* cpta = db.GetCptaBase();
    if (!cpta) return;
    AddSharedFileLock(*this, cpta->GetFile(CPTA::CFCOMPTET::FILE_NUMBER));
    CPTA::CFCOMPTET thirdParty(cpta);
    if (ReadAtOrAfter<CPTA::CICT_RENO>(thirdParty, number) && thirdParty.GetRE_No() == number)
        FailRule(MSG_REPTIERS, nom, prenom, thirdParty.GetCT_Num());
}

void CFREPRESENTAPPL::SetRE_Vendeur(short value)
{
    CheckRange(value, 0, 1, FIELDMSG, Id::RE_Vendeur);
    CFREPRESENT::SetRE_Vendeur(value);
}

void CFREPRESENTAPPL::SetRE_Caissier(short value)
{
    CheckRange(value, 0, 1, FIELDMSG, Id::RE_Caissier);
    CFREPRESENT::SetRE_Caissier(value);
}

void CFREPRESENTAPPL::SetRE_DateCreation(PACKEDDATE value)
{
    CheckDate(value, false, FIELDMSG, Id::RE_DateCreation);
    CFREPRESENT::SetRE_DateCreation(value);
}

void CFREPRESENTAPPL::SetRE_Acheteur(short value)
{
    CheckRange(value, 0, 1, FIELDMSG, Id::RE_Acheteur);
    CFREPRESENT::SetRE_Acheteur(value);
}

void CFREPCOMAPPL::ValidFields()
{
    if (GetRE_No() == 0) Refuse(FIELD, Id::RE_No);
    if (GetTF_No() == 0) Refuse(FIELD, Id::TF_No);
}

void CFREPCOMAPPL::CheckReferences()
{
    CCIALDATABASEAPPL& db = GetRecordCialDatabase(*this);
    CIAL::CFREPRESENT person(&db);
    CIAL::CFTARIF list(&db);
    LOCKREF personLock(person.CreateLock(3, 0));
    LOCKREF listLock(list.CreateLock(3, 0));
    AddLock(personLock.Get());
    AddLock(listLock.Get());
    if (!db.ReadRepresent(GetRE_No(), &person)) FailRule(CIALMSG_NOREPRESENT);
    personLock->Lock();
    if (person.GetRE_Vendeur() == 0) FailRule(CIALMSG_NOREPRESENT);
    if (!db.ReadTarif(GetTF_No(), &list)) Refuse(FIELD, Id::TF_No);
    listLock->Lock();
    if (list.GetTF_Type() != TARIF_COMMISSION) Refuse(FIELD, Id::TF_No);
    if (list.GetTF_Interes() != GetTF_Interes()) Refuse(FIELD, Id::TF_Interes);
}

void CFREPCOMAPPL::BeforeWrite()
{
    CheckReferences();
}

void CFREPCOMAPPL::BeforeUpdate()
{
    CheckReferences();
}

void CFREPCOMAPPL::BeforeDelete()
{
    CCIALDATABASEAPPL& db = GetRecordCialDatabase(*this);
    CIAL::CFREPRESENT person(&db);
    CIAL::CFTARIF list(&db);
    LOCKREF personLock(person.CreateLock(3, 0));
    LOCKREF listLock(list.CreateLock(3, 0));
    AddLock(personLock.Get());
    AddLock(listLock.Get());
    CopyImageFrom(GetOldValue().GetImage());
    if (db.ReadRepresent(GetRE_No(), &person)) personLock->Lock();
    if (db.ReadTarif(GetTF_No(), &list)) listLock->Lock();
}

void CFREPCOMAPPL::SetTF_Interes(short value)
{
    CheckRange(value, 0, 1, FIELDMSG, Id::TF_Interes);
    CFREPCOM::SetTF_Interes(value);
}

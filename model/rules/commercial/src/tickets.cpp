// Archived tickets, their lines and payments: cash desk, customer, cashier
// and items checked; the ticket held while a line or payment changes.
#include "cial/f_artgamme.h"
#include "cial/f_article.h"
#include "cial/f_caisse.h"
#include "cial/f_lignearchive_indexes.h"
#include "cial/f_reglearchive_indexes.h"
#include "cial/f_represent.h"
#include "cial/f_ticketarchive.h"
#include "cialrules/f_lignearchiveappl.h"
#include "cialrules/f_reglearchiveappl.h"
#include "cialrules/f_ticketarchiveappl.h"
#include "cpta/f_comptet.h"
#include "cptarules/cptadatabase.h"
#include "famguard.h"
#include "gxtk/text/dates.h"
#include "gxtk/text/realnum.h"

using namespace CialRules;

namespace {

enum : short {
    MSG_NOTICKET = 2486,   // no such ticket: TA_Piece
    MSG_TICKETUSED = 2808, // the ticket has lines or payments: TA_Piece
};

const short COMPTET_CLIENT = 0;

// A person who exists and has the role that role() gives, or none (0).
template <class ROLE> void CheckPerson(CCIALDATABASEAPPL& db, long number, ROLE role)
{
    if (number == 0) return;
    CIAL::CFREPRESENT person(&db);
    if (!db.ReadRepresent(number, &person) || !role(person)) FailRule(CIALMSG_NOREPRESENT);
}

// The ticket a line or payment belongs to, held for modification once read.
class TICKETGUARD : public PARENTGUARD<CIAL::CFTICKETARCHIVE> {
public:
    using PARENTGUARD::PARENTGUARD;
    void Require(const char* piece)
    {
        if (!Database().ReadTicketArchive(piece, &Parent())) FailRule(MSG_NOTICKET, piece);
    }
    void HoldIfPresent(const char* piece)
    {
        if (Database().ReadTicketArchive(piece, &Parent())) Hold();
    }
};

template <class RECORD, class TAKESTORED> void HoldTicketForDelete(RECORD& record, TAKESTORED takeStored)
{
    TICKETGUARD ticket(record);
    ticket.AddLock();
    takeStored();
    ticket.HoldIfPresent(record.GetTA_Piece());
}

} // namespace

void CFTICKETARCHIVEAPPL::ValidFields()
{
    Require(GetMO_No() != 0, Id::MO_No);
    Require(*GetTA_Piece() != 0, Id::TA_Piece);
    Require(*GetCT_Num() != 0, Id::CT_Num);
    Require(GetTA_Date() != 0, Id::TA_Date);
}

void CFTICKETARCHIVEAPPL::CheckReferences(bool update)
{
    CCIALDATABASEAPPL& db = GetRecordCialDatabase(*this);
    LockFiles(*this, db, {CIAL::CFCAISSE::FILE_NUMBER, CIAL::CFREPRESENT::FILE_NUMBER});
    CFTICKETARCHIVE stored(nullptr);
    if (update) stored.CopyImageFrom(GetOldValue().GetImage());
    if ((!update || stored.GetMO_No() != GetMO_No()) && !db.ReadCaisse(GetMO_No()))
        FailRule(CIALMSG_NOCAISSE);
    CCPTADATABASEAPPL* cpta = db.GetCptaBase();
    if ((!update || !SameText(stored.GetCT_Num(), GetCT_Num())) && cpta) {
        AddSharedFileLock(*this, cpta->GetFile(CPTA::CFCOMPTET::FILE_NUMBER));
        if (!cpta->ReadCompteTNearest(GetCT_Num(), COMPTET_CLIENT)) FailRule(CIALMSG_NOCOMPTET, GetCT_Num());
    }
    if (!update || stored.GetRE_NoCaissier() != GetRE_NoCaissier())
        CheckPerson(db, GetRE_NoCaissier(), [](CIAL::CFREPRESENT& p) { return p.GetRE_Caissier() != 0; });
}

void CFTICKETARCHIVEAPPL::BeforeWrite()
{
    CheckReferences(false);
}

void CFTICKETARCHIVEAPPL::BeforeUpdate()
{
    CheckReferences(true);
}

void CFTICKETARCHIVEAPPL::BeforeDelete()
{
    CCIALDATABASEAPPL& db = GetRecordCialDatabase(*this);
    LockFiles(*this, db, {CIAL::CFLIGNEARCHIVE::FILE_NUMBER, CIAL::CFREGLEARCHIVE::FILE_NUMBER});
    CopyImageFrom(GetOldValue().GetImage());
    const char* piece = GetTA_Piece();
    CIAL::CFLIGNEARCHIVE line(&db);
    if (ReadAtOrAfter<CIAL::CILA_PIECE>(line, piece, 0L) && SameText(line.GetTA_Piece(), piece))
        FailRule(MSG_TICKETUSED, piece);
    CIAL::CFREGLEARCHIVE payment(&db);
    if (ReadAtOrAfter<CIAL::CIRA_PIECE>(payment, piece, PACKEDDATE(0), short(0)) &&
        SameText(payment.GetTA_Piece(), piece))
        FailRule(MSG_TICKETUSED, piece);
}

void CFLIGNEARCHIVEAPPL::ValidFields()
{
    if (!*GetAR_Ref() && (GetAG_No1() != 0 || GetAG_No2() != 0 || *GetLS_NoSerie()))
        Refuse(FIELD, Id::AR_Ref);
}

void CFLIGNEARCHIVEAPPL::CheckReferences(bool update)
{
    TICKETGUARD ticket(*this);
    CCIALDATABASEAPPL& db = ticket.Database();
    LOCKREF items(db.GetFile(CIAL::CFARTICLE::FILE_NUMBER).CreateLock(0, 1));
    LOCKREF ranges(db.GetFile(CIAL::CFARTGAMME::FILE_NUMBER).CreateLock(0, 1));
    LOCKREF persons(db.GetFile(CIAL::CFREPRESENT::FILE_NUMBER).CreateLock(0, 1));
    AddLock(items.Get());
    AddLock(ranges.Get());
    AddLock(persons.Get());
    CFLIGNEARCHIVE stored(nullptr);
    if (update) {
        stored.CopyImageFrom(GetOldValue().GetImage());
        Require(SameText(stored.GetAR_Ref(), GetAR_Ref()), Id::AR_Ref);
        Require(stored.GetAG_No1() == GetAG_No1(), Id::AG_No1);
        Require(stored.GetAG_No2() == GetAG_No2(), Id::AG_No2);
    }
    ticket.AddLock();
    ticket.Require(GetTA_Piece());
    ticket.Hold();
    const char* ref = GetAR_Ref();
    if (*ref) {
        CIAL::CFARTICLE item(&db);
        if (!db.ReadArticle(ref, &item)) FailRule(CIALMSG_NOARTICLE, ref);
        // Both ranges refuse on the first range value's field.
        Require((GetAG_No1() != 0) == (item.GetAR_Gamme1() != 0), Id::AG_No1);
        Require((GetAG_No2() != 0) == (item.GetAR_Gamme2() != 0), Id::AG_No1);
        if (*GetLS_NoSerie())
            Require(item.GetAR_SuiviStock() == 1 || item.GetAR_SuiviStock() == 5, Id::LS_NoSerie);
    }
    if (!update) {
        if (GetAG_No1() != 0 && !db.ReadArtGamme(GetAG_No1(), ref, 0)) FailRule(CIALMSG_BADRANGES, ref);
        if (GetAG_No2() != 0 && !db.ReadArtGamme(GetAG_No2(), ref, 1)) FailRule(CIALMSG_BADRANGES, ref);
    }
    if (!update || stored.GetRE_No() != GetRE_No())
        CheckPerson(db, GetRE_No(), [](CIAL::CFREPRESENT&) { return true; });
}

void CFLIGNEARCHIVEAPPL::BeforeWrite()
{
    CheckReferences(false);
}

void CFLIGNEARCHIVEAPPL::BeforeUpdate()
{
    CheckReferences(true);
}

void CFLIGNEARCHIVEAPPL::BeforeDelete()
{
    HoldTicketForDelete(*this, [this] { CopyImageFrom(GetOldValue().GetImage()); });
}

void CFLIGNEARCHIVEAPPL::SetAR_Ref(const char* value)
{
    CheckCodeRef(value, 18, FIELDMSG, Id::AR_Ref);
    CFLIGNEARCHIVE::SetAR_Ref(value);
}

void CFLIGNEARCHIVEAPPL::SetLS_NoSerie(const char* value)
{
    CheckCodeRef(value, 18, FIELDMSG, Id::LS_NoSerie);
    CFLIGNEARCHIVE::SetLS_NoSerie(value);
}

void CFLIGNEARCHIVEAPPL::SetREM_Type(short i0, short value)
{
    CheckRange(value, 0, 2, FIELD, Id::REM_Type);
    CFLIGNEARCHIVE::SetREM_Type(i0, value);
}

#define RANGE_SETTER(CLASS, BASE, NAME, LOW, HIGH) CIALRULES_RANGE_SETTER(CLASS, BASE, NAME, LOW, HIGH, FIELD)
RANGE_SETTER(CFLIGNEARCHIVEAPPL, CFLIGNEARCHIVE, LA_TTC, 0, 1)
RANGE_SETTER(CFLIGNEARCHIVEAPPL, CFLIGNEARCHIVE, LA_TypeTaux1, 0, 2)
RANGE_SETTER(CFLIGNEARCHIVEAPPL, CFLIGNEARCHIVE, LA_TypeTaux2, 0, 2)
RANGE_SETTER(CFLIGNEARCHIVEAPPL, CFLIGNEARCHIVE, LA_TypeTaux3, 0, 2)
RANGE_SETTER(CFLIGNEARCHIVEAPPL, CFLIGNEARCHIVE, LA_TypeTaxe1, 0, 4)
RANGE_SETTER(CFLIGNEARCHIVEAPPL, CFLIGNEARCHIVE, LA_TypeTaxe2, 0, 4)
RANGE_SETTER(CFLIGNEARCHIVEAPPL, CFLIGNEARCHIVE, LA_TypeTaxe3, 0, 4)
RANGE_SETTER(CFLIGNEARCHIVEAPPL, CFLIGNEARCHIVE, LA_TRemExep, 0, 2)
RANGE_SETTER(CFLIGNEARCHIVEAPPL, CFLIGNEARCHIVE, LA_FactPoids, 0, 1)
RANGE_SETTER(CFLIGNEARCHIVEAPPL, CFLIGNEARCHIVE, LA_Escompte, 0, 1)
RANGE_SETTER(CFLIGNEARCHIVEAPPL, CFLIGNEARCHIVE, LA_Valorise, 0, 1)
RANGE_SETTER(CFREGLEARCHIVEAPPL, CFREGLEARCHIVE, N_Devise, 0, 32)
RANGE_SETTER(CFREGLEARCHIVEAPPL, CFREGLEARCHIVE, N_Reglement, 1, 30)
#undef RANGE_SETTER

void CFREGLEARCHIVEAPPL::ValidFields()
{
    Require(!(RealCompare(GetRA_MontantDev(), 0) != 0 && GetN_Devise() != 0), Id::RA_MontantDev);
    Require(GetRA_Date() != 0 && DateIsValid(GetRA_Date()), Id::RA_Date);
    Require(GetCA_No() != 0, Id::CA_No);
}

void CFREGLEARCHIVEAPPL::CheckReferences()
{
    TICKETGUARD ticket(*this);
    CCIALDATABASEAPPL& db = ticket.Database();
    LOCKREF desks(db.GetFile(CIAL::CFCAISSE::FILE_NUMBER).CreateLock(0, 1));
    ticket.AddLock();
    AddLock(desks.Get());
    ticket.Require(GetTA_Piece());
    if (!db.ReadCaisse(GetCA_No())) FailRule(CIALMSG_NOCAISSE);
    ticket.Hold();
}

void CFREGLEARCHIVEAPPL::BeforeWrite()
{
    CheckReferences();
}

void CFREGLEARCHIVEAPPL::BeforeUpdate()
{
    CheckReferences();
}

void CFREGLEARCHIVEAPPL::BeforeDelete()
{
    HoldTicketForDelete(*this, [this] { CopyImageFrom(GetOldValue().GetImage()); });
}

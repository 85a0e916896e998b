// Lot and serial-number records: the item's tracking kind, the depot, the
// entry and exit lines they stand for; key fields frozen; an entry lot
// deleted only while nothing has been taken from it.
#include "cial/f_artgamme.h"
#include "cial/f_article.h"
#include "cial/f_depot.h"
#include "cial/f_docligne.h"
#include "cialrules/f_lotfifoappl.h"
#include "cialrules/f_lotserieappl.h"
#include "famguard.h"
#include "gxtk/text/realnum.h"

using namespace CialRules;

namespace {

const short MVT_ENTREE = 1;
const short MVT_SORTIE = 3;

// The item, read; it must exist.
void ReadItem(CCIALDATABASEAPPL& db, const char* ref, CIAL::CFARTICLE& item)
{
    if (!db.ReadArticle(ref, &item)) FailRule(CIALMSG_NOARTICLE, ref);
}

void ReadLine(CCIALDATABASEAPPL& db, long number, CIAL::CFDOCLIGNE& line)
{
    if (!db.ReadDocLigne(number, &line)) FailRule(CIALMSG_NOLIGNE);
}

// A range value names an element of the item's range; none is given only
// when the item has no such range.
void CheckRangeValue(CCIALDATABASEAPPL& db, const char* ref, long value, short range, short itemRange)
{
    const bool fits = value != 0 ? db.ReadArtGamme(value, ref, range) != 0 : itemRange == 0;
    if (!fits) FailRule(CIALMSG_BADRANGES, ref);
}

} // namespace

void CFLOTFIFOAPPL::ValidFields()
{
    Require(*GetAR_Ref() != 0, Id::AR_Ref);
    Require(GetDE_No() != 0, Id::DE_No);
    Require(GetDL_NoIn() != 0, Id::DL_NoIn);
    Require(GetLF_Qte() != 0, Id::LF_Qte);
    Require(GetLF_MvtStock() != 0, Id::LF_MvtStock);
}

void CFLOTFIFOAPPL::BeforeWrite()
{
    CCIALDATABASEAPPL& db = GetRecordCialDatabase(*this);
    LockFiles(*this, db,
              {CIAL::CFARTICLE::FILE_NUMBER, CIAL::CFARTGAMME::FILE_NUMBER, CIAL::CFDEPOT::FILE_NUMBER,
               CIAL::CFDOCLIGNE::FILE_NUMBER});
    CIAL::CFARTICLE item(&db);
    ReadItem(db, GetAR_Ref(), item);
    Require(item.GetAR_SuiviStock() == 3 || item.GetAR_SuiviStock() == 4, Id::AR_Ref);
    if (!db.ReadDepot(GetDE_No())) FailRule(CIALMSG_NODEPOT);
    CheckRangeValue(db, GetAR_Ref(), GetAG_No1(), 0, item.GetAR_Gamme1());
    CheckRangeValue(db, GetAR_Ref(), GetAG_No2(), 1, item.GetAR_Gamme2());

    CIAL::CFDOCLIGNE line(&db);
    if (GetDL_NoOut() != 0) {
        ReadLine(db, GetDL_NoOut(), line);
        Require(SameText(line.GetAR_Ref(), GetAR_Ref()), Id::AR_Ref);
        Require(line.GetDE_No() == GetDE_No(), Id::DE_No);
        Require(line.GetDL_MvtStock() == MVT_SORTIE && GetLF_MvtStock() == MVT_SORTIE, Id::LF_MvtStock);
        Require(line.GetAG_No1() == GetAG_No1() && line.GetAG_No2() == GetAG_No2(), Id::AG_No1);
        ReadLine(db, GetDL_NoIn(), line);
        Require(line.GetDL_MvtStock() == MVT_ENTREE, Id::LF_MvtStock);
    } else {
        ReadLine(db, GetDL_NoIn(), line);
        Require(line.GetDL_MvtStock() == MVT_ENTREE && GetLF_MvtStock() == MVT_ENTREE, Id::LF_MvtStock);
    }
    Require(SameText(line.GetAR_Ref(), GetAR_Ref()), Id::AR_Ref);
    Require(line.GetDE_No() == GetDE_No(), Id::DE_No);
    Require(line.GetAG_No1() == GetAG_No1() && line.GetAG_No2() == GetAG_No2(), Id::AG_No1);
}

void CFLOTFIFOAPPL::BeforeUpdate()
{
    CFLOTFIFO stored(nullptr);
    stored.CopyImageFrom(GetOldValue().GetImage());
    Require(SameText(stored.GetAR_Ref(), GetAR_Ref()), Id::AR_Ref);
    Require(stored.GetDE_No() == GetDE_No(), Id::DE_No);
    Require(stored.GetDL_NoIn() == GetDL_NoIn(), Id::DL_NoIn);
    // An exit line may be filled in once.
    Require(stored.GetDL_NoOut() == 0 || stored.GetDL_NoOut() == GetDL_NoOut(), Id::DL_NoOut);
    Require(stored.GetLF_MvtStock() == GetLF_MvtStock(), Id::LF_MvtStock);
    Require(stored.GetAG_No1() == GetAG_No1(), Id::AG_No1);
    Require(stored.GetAG_No2() == GetAG_No2(), Id::AG_No2);
}

void CFLOTFIFOAPPL::BeforeDelete()
{
    CopyImageFrom(GetOldValue().GetImage());
    if (GetLF_MvtStock() == MVT_ENTREE)
        Require(RealCompare(GetLF_QteRestant(), GetLF_Qte()) == 0, Id::LF_QteRestant);
}

void CFLOTFIFOAPPL::SetAR_Ref(const char* value)
{
    CheckCodeRef(value, 18, FIELDMSG, Id::AR_Ref);
    CFLOTFIFO::SetAR_Ref(value);
}

void CFLOTFIFOAPPL::SetLF_LotEpuise(short value)
{
    CheckRange(value, 0, 1, FIELD, Id::LF_LotEpuise);
    CFLOTFIFO::SetLF_LotEpuise(value);
}

void CFLOTFIFOAPPL::SetLF_MvtStock(short value)
{
    CheckRange(value, 1, 4, FIELD, Id::LF_MvtStock);
    CFLOTFIFO::SetLF_MvtStock(value);
}

void CFLOTSERIEAPPL::ValidFields()
{
    Require(*GetAR_Ref() != 0, Id::AR_Ref);
    Require(*GetLS_NoSerie() != 0, Id::LS_NoSerie);
    Require(GetDE_No() != 0, Id::DE_No);
    Require(GetDL_NoIn() != 0, Id::DL_NoIn);
    Require(GetLS_Qte() != 0, Id::LS_Qte);
}

void CFLOTSERIEAPPL::BeforeWrite()
{
    CCIALDATABASEAPPL& db = GetRecordCialDatabase(*this);
    LockFiles(*this, db,
              {CIAL::CFARTICLE::FILE_NUMBER, CIAL::CFDEPOT::FILE_NUMBER, CIAL::CFDOCLIGNE::FILE_NUMBER});
    CIAL::CFARTICLE item(&db);
    ReadItem(db, GetAR_Ref(), item);
    Require(item.GetAR_SuiviStock() == 1 || item.GetAR_SuiviStock() == 5, Id::AR_Ref);
    if (!db.ReadDepot(GetDE_No())) FailRule(CIALMSG_NODEPOT);

    CIAL::CFDOCLIGNE line(&db);
    if (GetDL_NoOut() != 0) {
        ReadLine(db, GetDL_NoOut(), line);
        Require(SameText(line.GetAR_Ref(), GetAR_Ref()), Id::AR_Ref);
        Require(line.GetDE_No() == GetDE_No(), Id::DE_No);
        // An exit record needs an exit line, and a moving line a movement.
        Require(!(GetLS_MvtStock() == MVT_SORTIE && line.GetDL_MvtStock() != MVT_SORTIE), Id::LS_MvtStock);
        Require(!(line.GetDL_MvtStock() != 0 && GetLS_MvtStock() == 0), Id::LS_MvtStock);
        ReadLine(db, GetDL_NoIn(), line);
        Require(line.GetDL_MvtStock() == MVT_ENTREE, Id::LS_MvtStock);
    } else {
        ReadLine(db, GetDL_NoIn(), line);
        Require(line.GetDL_MvtStock() == MVT_ENTREE && GetLS_MvtStock() == MVT_ENTREE, Id::LS_MvtStock);
    }
    Require(SameText(line.GetAR_Ref(), GetAR_Ref()), Id::AR_Ref);
    Require(line.GetDE_No() == GetDE_No(), Id::DE_No);
}

void CFLOTSERIEAPPL::BeforeUpdate()
{
    CFLOTSERIE stored(nullptr);
    stored.CopyImageFrom(GetOldValue().GetImage());
    Require(SameText(stored.GetAR_Ref(), GetAR_Ref()), Id::AR_Ref);
    Require(stored.GetDE_No() == GetDE_No(), Id::DE_No);
    Require(stored.GetDL_NoIn() == GetDL_NoIn(), Id::DL_NoIn);
    Require(stored.GetDL_NoOut() == 0 || stored.GetDL_NoOut() == GetDL_NoOut(), Id::DL_NoOut);
    Require(stored.GetLS_MvtStock() == GetLS_MvtStock(), Id::LS_MvtStock);
}

void CFLOTSERIEAPPL::BeforeDelete()
{
    CopyImageFrom(GetOldValue().GetImage());
    if (GetLS_MvtStock() == MVT_ENTREE)
        Require(RealCompare(GetLS_QteRes(), 0) == 0 && RealCompare(GetLS_QteRestant(), GetLS_Qte()) == 0,
                Id::LS_QteRestant);
}

void CFLOTSERIEAPPL::SetAR_Ref(const char* value)
{
    CheckCodeRef(value, 18, FIELDMSG, Id::AR_Ref);
    CFLOTSERIE::SetAR_Ref(value);
}

void CFLOTSERIEAPPL::SetLS_NoSerie(const char* value)
{
    CheckCodeRef(value, 18, FIELDMSG, Id::LS_NoSerie);
    CFLOTSERIE::SetLS_NoSerie(value);
}

void CFLOTSERIEAPPL::SetLS_LotEpuise(short value)
{
    CheckRange(value, 0, 1, FIELD, Id::LS_LotEpuise);
    CFLOTSERIE::SetLS_LotEpuise(value);
}

void CFLOTSERIEAPPL::SetLS_MvtStock(short value)
{
    CheckRange(value, 1, 4, FIELD, Id::LS_MvtStock);
    CFLOTSERIE::SetLS_MvtStock(value);
}

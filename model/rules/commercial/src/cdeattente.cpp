// Pending orders: headers and their lines, joined by the piece number.
#include <cstring>

#include "cial/f_artgamme.h"
#include "cial/f_article.h"
#include "cial/f_cdeattentete_indexes.h"
#include "cial/f_cdeattligne_indexes.h"
#include "cialrules/cialdatabase.h"
#include "cialrules/f_articleappl.h"
#include "cialrules/f_cdeattenteteappl.h"
#include "cialrules/f_cdeattligneappl.h"
#include "cialrules/rulesupport.h"
#include "cpta/f_comptet.h"
#include "cptarules/cptadatabase.h"
#include "gxtk/text/dates.h"

using namespace CialRules;

namespace {
const short COMPTET_CUSTOMER = 0;

// The header of that piece number, read into the record given.
bool ReadHeader(VodexObjet::CVXDATABASE& db, const char* piece, CIAL::CFCDEATTENTETE& header)
{
    auto& index = IndexOf<CIAL::CICE_PIECETIERS>(db);
    index.ReadEqGreater(header, piece, "", 0);
    return !index.GetFI() && SameText(header.GetCE_Piece(), piece);
}

} // namespace

void CFCDEATTENTETEAPPL::ValidFields()
{
    Require(GetN_Reglement() >= 1 && GetN_Reglement() <= 30, Id::N_Reglement);
    Require(GetN_Expedition() >= 1 && GetN_Expedition() <= 50, Id::N_Expedition);
    Require(GetCE_Date() != 0 && DateIsValid(GetCE_Date()), Id::CE_Date);
    Require(GetCE_DateLivr() == 0 || DateIsValid(GetCE_DateLivr()), Id::CE_DateLivr);
}

void CFCDEATTENTETEAPPL::BeforeWrite()
{
    CCIALDATABASEAPPL& db = GetRecordCialDatabase(*this);
    CIAL::CFCDEATTENTETE other(&db);
    if (ReadHeader(db, GetCE_Piece(), other)) Refuse(FIELD, Id::CE_Piece);
    CCPTADATABASEAPPL* cpta = db.GetCptaBase();
    if (!*GetCT_Num() || !cpta) return;
    AddSharedFileLock(*this, cpta->GetFile(CPTA::CFCOMPTET::FILE_NUMBER));
    if (!cpta->ReadCompteTNearest(GetCT_Num(), COMPTET_CUSTOMER)) FailRule(CIALMSG_NOCOMPTET, GetCT_Num());
}

void CFCDEATTENTETEAPPL::BeforeUpdate()
{
    const auto& old = dynamic_cast<const CIAL::CFCDEATTENTETE&>(GetOldValue());
    Require(SameText(old.GetCE_Piece(), GetCE_Piece()), Id::CE_Piece);
    Require(SameText(old.GetCT_Num(), GetCT_Num()), Id::CT_Num);
}

void CFCDEATTENTETEAPPL::BeforeDelete()
{
    AddSharedFileLock(*this, GetDatabase().GetFile(CIAL::CFCDEATTLIGNE::FILE_NUMBER));
    CopyImageFrom(GetOldValue().GetImage());
    CIAL::CFCDEATTLIGNE line(&GetDatabase());
    auto& lines = IndexOf<CIAL::CICL_PIECE>(GetDatabase());
    lines.ReadEqGreater(line, GetCE_Piece(), 0);
    if (!lines.GetFI() && SameText(line.GetCE_Piece(), GetCE_Piece())) Refuse(FIELD, Id::CE_Piece);
}

void CFCDEATTENTETEAPPL::SetCE_Provenance(short value)
{
    CheckRange(value, 0, 1, FIELDMSG, Id::CE_Provenance);
    CFCDEATTENTETE::SetCE_Provenance(value);
}

void CFCDEATTENTETEAPPL::SetCE_Complet(short value)
{
    CheckRange(value, 0, 1, FIELDMSG, Id::CE_Complet);
    CFCDEATTENTETE::SetCE_Complet(value);
}

void CFCDEATTENTETEAPPL::SetCE_Date(PACKEDDATE value)
{
    CheckDate(value, true, FIELDMSG, Id::CE_Date);
    CFCDEATTENTETE::SetCE_Date(value);
}

void CFCDEATTENTETEAPPL::SetN_Devise(short value)
{
    CheckRange(value, 0, 32, FIELDMSG, Id::N_Devise);
    CFCDEATTENTETE::SetN_Devise(value);
}

void CFCDEATTENTETEAPPL::SetN_Reglement(short value)
{
    CheckRange(value, 1, 30, FIELDMSG, Id::N_Reglement);
    CFCDEATTENTETE::SetN_Reglement(value);
}

void CFCDEATTENTETEAPPL::SetN_Expedition(short value)
{
    CheckRange(value, 1, 50, FIELDMSG, Id::N_Expedition);
    CFCDEATTENTETE::SetN_Expedition(value);
}

void CFCDEATTENTETEAPPL::SetCE_DateLivr(PACKEDDATE value)
{
    CheckDate(value, true, FIELDMSG, Id::CE_DateLivr);
    CFCDEATTENTETE::SetCE_DateLivr(value);
}

void CFCDEATTLIGNEAPPL::BeforeWrite()
{
    CCIALDATABASEAPPL& db = GetRecordCialDatabase(*this);
    CFCDEATTENTETEAPPL header(&db);
    HELDLOCK headerLock(*this, header);
    LockFiles(*this, db, {CIAL::CFARTICLE::FILE_NUMBER, CIAL::CFARTGAMME::FILE_NUMBER});
    if (!ReadHeader(db, GetCE_Piece(), header)) Refuse(FIELD, Id::CE_Piece);
    headerLock.Take();

    const char* ref = GetAR_Ref();
    CFARTICLEAPPL item(&db);
    if (!*ref) {
        Require(GetAG_No1() == 0 && GetAG_No2() == 0, Id::AG_No1);
        item.Initialize(); // a new item's ranges
    } else if (!db.ReadArticle(ref, &item)) {
        FailRule(CIALMSG_NOARTICLE, ref);
    }
    if (GetAG_No1() != 0 ? !db.ReadArtGamme(GetAG_No1(), ref, 0) : item.GetAR_Gamme1() != 0)
        FailRule(CIALMSG_BADRANGES, ref);
    if (GetAG_No2() != 0 ? !db.ReadArtGamme(GetAG_No2(), ref, 1) : item.GetAR_Gamme2() != 0)
        FailRule(CIALMSG_BADRANGES, ref);
}

void CFCDEATTLIGNEAPPL::BeforeUpdate()
{
    CCIALDATABASEAPPL& db = GetRecordCialDatabase(*this);
    CFCDEATTENTETEAPPL header(&db);
    LOCKREF headerLock(header.CreateLock(3, 0));
    const auto& old = dynamic_cast<const CIAL::CFCDEATTLIGNE&>(GetOldValue());
    Require(SameText(old.GetCE_Piece(), GetCE_Piece()), Id::CE_Piece);
    Require(SameText(old.GetAR_Ref(), GetAR_Ref()), Id::AR_Ref);
    Require(old.GetAG_No1() == GetAG_No1(), Id::AG_No1);
    Require(old.GetAG_No2() == GetAG_No2(), Id::AG_No2);
    AddLock(headerLock.Get());
    if (!ReadHeader(db, GetCE_Piece(), header)) Refuse(FIELD, Id::CE_Piece);
    headerLock->Lock();
}

void CFCDEATTLIGNEAPPL::BeforeDelete()
{
    CCIALDATABASEAPPL& db = GetRecordCialDatabase(*this);
    CFCDEATTENTETEAPPL header(&db);
    HELDLOCK headerLock(*this, header);
    CopyImageFrom(GetOldValue().GetImage());
    if (ReadHeader(db, GetCE_Piece(), header)) headerLock.Take();
}

void CFCDEATTLIGNEAPPL::SetAR_Ref(const char* value)
{
    CheckCodeRef(value, 18, FIELDMSG, Id::AR_Ref);
    CFCDEATTLIGNE::SetAR_Ref(value);
}

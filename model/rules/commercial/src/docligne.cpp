// Document lines.
//
//  1. A line is written, rewritten or deleted under its header's modify lock
//     (taken once the header is read), so the header cannot change under it.
//  2. The item and its range entries are tested on insert only: a rewrite
//     may not change them at all.
//  3. A line goes whatever it held; a missing header only leaves it unlocked.
#include <cstdlib>

#include "cial/f_artgamme.h"
#include "cial/f_depot.h"
#include "cial/f_glossaire.h"
#include "cial/f_represent.h"
#include "cial/p_parametrecial.h"
#include "cialrules/cialdatabase.h"
#include "cialrules/f_articleappl.h"
#include "cialrules/f_docenteteappl.h"
#include "cialrules/f_docligneappl.h"
#include "cialrules/infolibre.h"
#include "cialrules/rulesupport.h"
#include "cpta/f_comptea.h"
#include "cptarules/cptadatabase.h"
#include "doctypes.h"
#include "gxtk/text/dates.h"

using namespace CialRules;
using namespace DocRules;

void CFDOCLIGNEAPPL::CheckReferences(bool update)
{
    CCIALDATABASEAPPL& db = GetRecordCialDatabase(*this);
    CCPTADATABASEAPPL* cpta = db.GetCptaBase();
    CFDOCENTETEAPPL header(&db);
    HELDLOCK headerLock(*this, header);
    LockFiles(*this, db,
              {CIAL::CFDEPOT::FILE_NUMBER, CIAL::CFREPRESENT::FILE_NUMBER, CIAL::CFGLOSSAIRE::FILE_NUMBER});
    const CFDOCLIGNE* old = update ? &dynamic_cast<const CFDOCLIGNE&>(GetOldValue()) : nullptr;

    if (!db.ReadDocEntete(GetDO_Type(), GetDO_Piece(), &header)) FailRule(DOCMSG_NODOCENTETE, GetDO_Piece());
    headerLock.Take();

    Require(GetDO_Domaine() == header.GetDO_Domaine(), Id::DO_Domaine);
    Require(*GetCT_Num() != 0, Id::CT_Num);
    Require(GetDO_Date() == header.GetDO_Date(), Id::DO_Date);
    Require(GetDO_DateLivr() == 0 || DateIsValid(GetDO_DateLivr()), Id::DO_DateLivr);
    Require(GetDL_DateBC() == 0 || DateIsValid(GetDL_DateBC()), Id::DL_DateBC);
    Require(GetDL_DateBL() == 0 || DateIsValid(GetDL_DateBL()), Id::DL_DateBL);
    // A stock document's depot is its third party, by number; a transfer
    // moves between two depots and is not tested so.
    if (GetDO_Domaine() == DOCDOMAINE_STOCK && GetDO_Type() != DOCTYPE_TRANSFERT)
        Require(GetDE_No() == std::atol(header.GetDO_Tiers()), Id::DE_No);
    if (GetDO_Domaine() == DOCDOMAINE_ACHAT || GetDO_Domaine() == DOCDOMAINE_STOCK)
        Require(GetRE_No() == 0, Id::RE_No);

    if (GetDE_No() != 0 && (!old || old->GetDE_No() != GetDE_No()) && !db.ReadDepot(GetDE_No()))
        FailRule(CIALMSG_NODEPOT);
    if (GetRE_No() != 0 && (!old || old->GetRE_No() != GetRE_No())) {
        CIAL::CFREPRESENT rep(&db);
        if (!db.ReadRepresent(GetRE_No(), &rep) || rep.GetRE_Vendeur() == 0) FailRule(CIALMSG_NOREPRESENT);
    }
    if (cpta && *GetCA_Num()) {
        AddSharedFileLock(*this, cpta->GetFile(CPTA::CFCOMPTEA::FILE_NUMBER));
        if (!old || !SameText(old->GetCA_Num(), GetCA_Num())) {
            const short plan = VracOf<CIAL::CPPARAMETRECIAL>(db).GetP_ChpAnalDoc();
            if (!cpta->ReadCompteANearest(GetCA_Num(), plan, 0)) FailRule(CIALMSG_NOSECTION, GetCA_Num());
        }
    }
    if (GetGL_No() != 0 && (!old || old->GetGL_No() != GetGL_No())) {
        CIAL::CFGLOSSAIRE text(&db);
        if (!db.ReadGlossaire(GetGL_No(), &text) || text.GetGL_DocLigne() == 0 ||
            text.GetGL_Domaine() != DOCDOMAINE_STOCK)
            FailRule(CIALMSG_BADGLOSSAIRE);
    }
}

void CFDOCLIGNEAPPL::BeforeWrite()
{
    CCIALDATABASEAPPL& db = GetRecordCialDatabase(*this);
    LockFiles(*this, db, {CIAL::CFARTICLE::FILE_NUMBER, CIAL::CFARTGAMME::FILE_NUMBER});
    CheckReferences(false);

    const char* ref = GetAR_Ref();
    CFARTICLEAPPL item(&db);
    if (!*ref) {
        Require(GetAG_No1() == 0 && GetAG_No2() == 0, Id::AG_No1);
        return;
    }
    if (!db.ReadArticle(ref, &item)) FailRule(CIALMSG_NOARTICLE, ref);
    // An entry of each range the item has, none of a range it lacks.
    const struct {
        long agNo;
        short range;
        short itemRange;
    } ranges[] = {{GetAG_No1(), 0, item.GetAR_Gamme1()}, {GetAG_No2(), 1, item.GetAR_Gamme2()}};
    for (const auto& r : ranges) {
        const bool fits = r.agNo != 0 ? db.ReadArtGamme(r.agNo, ref, r.range) != 0 : r.itemRange == 0;
        if (!fits) FailRule(CIALMSG_BADRANGES, ref);
    }
}

void CFDOCLIGNEAPPL::BeforeUpdate()
{
    const CFDOCLIGNE& old = dynamic_cast<const CFDOCLIGNE&>(GetOldValue());
    Require(GetDO_Domaine() == old.GetDO_Domaine(), Id::DO_Domaine);
    Require(GetDO_Type() == old.GetDO_Type(), Id::DO_Type);
    Require(SameText(GetDO_Piece(), old.GetDO_Piece()), Id::DO_Piece);
    Require(GetDO_Date() == old.GetDO_Date(), Id::DO_Date);
    Require(SameText(GetCT_Num(), old.GetCT_Num()), Id::CT_Num);
    Require(SameText(GetAR_Ref(), old.GetAR_Ref()), Id::AR_Ref);
    Require(GetAG_No1() == old.GetAG_No1(), Id::AG_No1);
    Require(GetAG_No2() == old.GetAG_No2(), Id::AG_No2);
    CheckReferences(true);
}

void CFDOCLIGNEAPPL::BeforeDelete()
{
    CCIALDATABASEAPPL& db = GetRecordCialDatabase(*this);
    CFDOCENTETEAPPL header(&db);
    HELDLOCK headerLock(*this, header);
    CopyImageFrom(GetOldValue().GetImage());
    if (db.ReadDocEntete(GetDO_Type(), GetDO_Piece(), &header)) headerLock.Take();
}

void CFDOCLIGNEAPPL::DoEvalAuxData(VodexObjet::CVXRECORDAUX& aux, short n)
{
    if (IsArchiveType(GetDO_Type())) return;
    EvalAuxData(&CINFOLIBREEVALFACTORY::CreateDocLigneEval, *this, aux, n);
}

void CFDOCLIGNEAPPL::SetDO_Domaine(short value)
{
    CheckRange(value, 0, 3, FIELDMSG, Id::DO_Domaine);
    CFDOCLIGNE::SetDO_Domaine(value);
}

void CFDOCLIGNEAPPL::SetDO_Type(short value)
{
    if (!IsDocType(value)) Refuse(FIELDMSG, Id::DO_Type);
    CFDOCLIGNE::SetDO_Type(value);
}

void CFDOCLIGNEAPPL::SetCT_Num(const char* value)
{
    CheckAlnumText(value, 17, FIELDMSG, Id::CT_Num);
    CFDOCLIGNE::SetCT_Num(value);
}

void CFDOCLIGNEAPPL::SetDL_PieceBC(const char* value)
{
    CheckAlnumText(value, 8, FIELDMSG, Id::DL_PieceBC);
    CFDOCLIGNE::SetDL_PieceBC(value);
}

void CFDOCLIGNEAPPL::SetDL_PieceBL(const char* value)
{
    CheckAlnumText(value, 8, FIELDMSG, Id::DL_PieceBL);
    CFDOCLIGNE::SetDL_PieceBL(value);
}

void CFDOCLIGNEAPPL::SetDO_Date(PACKEDDATE value)
{
    CheckDate(value, true, FIELDMSG, Id::DO_Date);
    CFDOCLIGNE::SetDO_Date(value);
}

void CFDOCLIGNEAPPL::SetDL_DateBC(PACKEDDATE value)
{
    CheckDate(value, true, FIELDMSG, Id::DL_DateBC);
    CFDOCLIGNE::SetDL_DateBC(value);
}

void CFDOCLIGNEAPPL::SetDL_DateBL(PACKEDDATE value)
{
    CheckDate(value, true, FIELDMSG, Id::DL_DateBL);
    CFDOCLIGNE::SetDL_DateBL(value);
}

void CFDOCLIGNEAPPL::SetDL_TNomencl(short value)
{
    CheckRange(value, 0, 1, FIELDMSG, Id::DL_TNomencl);
    CFDOCLIGNE::SetDL_TNomencl(value);
}

void CFDOCLIGNEAPPL::SetDL_TRemPied(short value)
{
    CheckRange(value, 0, 1, FIELDMSG, Id::DL_TRemPied);
    CFDOCLIGNE::SetDL_TRemPied(value);
}

void CFDOCLIGNEAPPL::SetDL_TRemExep(short value)
{
    CheckRange(value, 0, 2, FIELDMSG, Id::DL_TRemExep);
    CFDOCLIGNE::SetDL_TRemExep(value);
}

void CFDOCLIGNEAPPL::SetAR_Ref(const char* value)
{
    CheckCodeRef(value, 18, FIELDMSG, Id::AR_Ref);
    CFDOCLIGNE::SetAR_Ref(value);
}

void CFDOCLIGNEAPPL::SetDL_TypeTaux1(short value)
{
    CheckRange(value, 0, 2, FIELDMSG, Id::DL_TypeTaux1);
    CFDOCLIGNE::SetDL_TypeTaux1(value);
}

void CFDOCLIGNEAPPL::SetDL_TypeTaxe1(short value)
{
    CheckRange(value, 0, 4, FIELDMSG, Id::DL_TypeTaxe1);
    CFDOCLIGNE::SetDL_TypeTaxe1(value);
}

void CFDOCLIGNEAPPL::SetDL_TypeTaux2(short value)
{
    CheckRange(value, 0, 2, FIELDMSG, Id::DL_TypeTaux2);
    CFDOCLIGNE::SetDL_TypeTaux2(value);
}

void CFDOCLIGNEAPPL::SetDL_TypeTaxe2(short value)
{
    CheckRange(value, 0, 4, FIELDMSG, Id::DL_TypeTaxe2);
    CFDOCLIGNE::SetDL_TypeTaxe2(value);
}

void CFDOCLIGNEAPPL::SetDL_MvtStock(short value)
{
    CheckRange(value, 0, 4, FIELDMSG, Id::DL_MvtStock);
    CFDOCLIGNE::SetDL_MvtStock(value);
}

void CFDOCLIGNEAPPL::SetAF_RefFourniss(const char* value)
{
    CheckCodeRef(value, 18, FIELDMSG, Id::AF_RefFourniss);
    CFDOCLIGNE::SetAF_RefFourniss(value);
}

void CFDOCLIGNEAPPL::SetDL_TTC(short value)
{
    CheckRange(value, 0, 1, FIELDMSG, Id::DL_TTC);
    CFDOCLIGNE::SetDL_TTC(value);
}

void CFDOCLIGNEAPPL::SetDL_NoRef(short value)
{
    if (value < 1) Refuse(FIELDMSG, Id::DL_NoRef);
    CFDOCLIGNE::SetDL_NoRef(value);
}

void CFDOCLIGNEAPPL::SetDL_TypePL(short value)
{
    CheckRange(value, 0, 2, FIELDMSG, Id::DL_TypePL);
    CFDOCLIGNE::SetDL_TypePL(value);
}

void CFDOCLIGNEAPPL::SetDO_DateLivr(PACKEDDATE value)
{
    CheckDate(value, true, FIELDMSG, Id::DO_DateLivr);
    CFDOCLIGNE::SetDO_DateLivr(value);
}

void CFDOCLIGNEAPPL::SetCA_Num(const char* value)
{
    CheckAlnumText(value, 13, FIELDMSG, Id::CA_Num);
    CFDOCLIGNE::SetCA_Num(value);
}

void CFDOCLIGNEAPPL::SetDL_TypeTaux3(short value)
{
    CheckRange(value, 0, 2, FIELDMSG, Id::DL_TypeTaux3);
    CFDOCLIGNE::SetDL_TypeTaux3(value);
}

void CFDOCLIGNEAPPL::SetDL_TypeTaxe3(short value)
{
    CheckRange(value, 0, 4, FIELDMSG, Id::DL_TypeTaxe3);
    CFDOCLIGNE::SetDL_TypeTaxe3(value);
}

void CFDOCLIGNEAPPL::SetDL_Valorise(short value)
{
    CheckRange(value, 0, 1, FIELDMSG, Id::DL_Valorise);
    CFDOCLIGNE::SetDL_Valorise(value);
}

void CFDOCLIGNEAPPL::SetAR_RefCompose(const char* value)
{
    CheckCodeRef(value, 18, FIELDMSG, Id::AR_RefCompose);
    CFDOCLIGNE::SetAR_RefCompose(value);
}

void CFDOCLIGNEAPPL::SetDL_NonLivre(short value)
{
    CheckRange(value, 0, 1, FIELDMSG, Id::DL_NonLivre);
    CFDOCLIGNE::SetDL_NonLivre(value);
}

void CFDOCLIGNEAPPL::SetAC_RefClient(const char* value)
{
    CheckCodeRef(value, 18, FIELDMSG, Id::AC_RefClient);
    CFDOCLIGNE::SetAC_RefClient(value);
}

void CFDOCLIGNEAPPL::SetDL_FactPoids(short value)
{
    CheckRange(value, 0, 1, FIELDMSG, Id::DL_FactPoids);
    CFDOCLIGNE::SetDL_FactPoids(value);
}

void CFDOCLIGNEAPPL::SetDL_Escompte(short value)
{
    CheckRange(value, 0, 1, FIELDMSG, Id::DL_Escompte);
    CFDOCLIGNE::SetDL_Escompte(value);
}

void CFDOCLIGNEAPPL::SetDL_PiecePL(const char* value)
{
    CheckAlnumText(value, 8, FIELDMSG, Id::DL_PiecePL);
    CFDOCLIGNE::SetDL_PiecePL(value);
}

void CFDOCLIGNEAPPL::SetDL_DatePL(PACKEDDATE value)
{
    CheckDate(value, true, FIELDMSG, Id::DL_DatePL);
    CFDOCLIGNE::SetDL_DatePL(value);
}

void CFDOCLIGNEAPPL::SetDL_NoColis(const char* value)
{
    CheckMaxLength(value, 18, FIELDMSG, Id::DL_NoColis);
    CFDOCLIGNE::SetDL_NoColis(value);
}

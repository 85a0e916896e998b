// Price lists, their bands and their selections.
#include <cstdlib>
#include <cstring>

#include "cial/f_article.h"
#include "cial/f_famille.h"
#include "cial/f_repcom_indexes.h"
#include "cial/f_represent.h"
#include "cial/f_tarifremise_indexes.h"
#include "cial/f_tarifselect_indexes.h"
#include "cialrules/cialdatabase.h"
#include "cialrules/f_tarifappl.h"
#include "cialrules/f_tarifremiseappl.h"
#include "cialrules/f_tarifselectappl.h"
#include "cialrules/rulesupport.h"
#include "cpta/f_comptet.h"
#include "cptarules/cptadatabase.h"
#include "gxtk/text/dates.h"
#include "gxtk/text/realnum.h"

using namespace CialRules;

namespace {

bool Within(short value, short low, short high)
{
    return value >= low && value <= high;
}

enum : short { TARIF_REPRESENT = 0, TARIF_ARTICLE = 1, TARIF_REMISE = 2 };
enum : short { SELECT_FAMILLE, SELECT_ARTICLE, SELECT_CATEGORIE, SELECT_TIERS, SELECT_REPRESENT };

// The discount arrays as a whole (their elements have no identifier of their own).
const unsigned short ID_TF_REMISE = 0x700B;
const unsigned short ID_TR_REMISE = 0x9003;
// The item reference of a list refuses under the price records' identifier.
const unsigned short ID_ITEMREF = 2561;

} // namespace

void CFTARIFAPPL::ValidFields()
{
    Require(*GetTF_Intitule() != 0, Id::TF_Intitule);
    const short type = GetTF_Type();
    if (type == TARIF_REPRESENT) {
        Require(Within(GetTF_Interes(), 0, 1), Id::TF_Interes);
        Require(Within(GetTF_Objectif(), 0, 2), Id::TF_Objectif);
        Require(Within(GetTF_Domaine(), 0, 4), Id::TF_Domaine);
        Require(Within(GetTF_Base(), 0, 1), Id::TF_Base);
        Require(*GetAR_Ref() == 0, Id::AR_Ref);
    } else if (type == TARIF_ARTICLE) {
        Require(GetTF_Interes() == 2, Id::TF_Interes);
        Require(Within(GetTF_Objectif(), 0, 1), Id::TF_Objectif);
        Require(*GetAR_Ref() != 0, Id::AR_Ref);
    } else {
        Require(GetTF_Interes() == 3, Id::TF_Interes);
        Require(GetTF_Objectif() == 0, Id::TF_Objectif);
        Require(GetTF_Calcul() == 0, Id::TF_Calcul);
        Require(*GetAR_Ref() == 0, Id::AR_Ref);
    }
    if (type != TARIF_REPRESENT) {
        Require(GetTF_Domaine() == 0, Id::TF_Domaine);
        Require(GetTF_Base() == 0, Id::TF_Base);
    }
    if (type != TARIF_REMISE) {
        Require(Within(GetTF_Calcul(), 0, 1), Id::TF_Calcul);
        Require(GetTF_Calcul() != 0 || GetTF_Objectif() == 1, Id::TF_Objectif);
        for (short i = 0; i < 3; ++i)
            Require(GetREM_Type(i) == 0 && RealCompare(GetREM_Valeur(i), 0) == 0, ID_TF_REMISE);
    }
    const PACKEDDATE start = GetTF_Debut();
    const PACKEDDATE end = GetTF_Fin();
    Require(start == 0 || DateIsValid(start), Id::TF_Debut);
    Require(end == 0 || DateIsValid(end), Id::TF_Fin);
    Require(start == 0 || end == 0 || static_cast<unsigned short>(end) >= static_cast<unsigned short>(start),
            Id::TF_Debut);
}

void CFTARIFAPPL::Initialize()
{
    CFTARIF::Initialize();
    CFTARIF::SetTF_Domaine(3);
    CFTARIF::SetTF_Calcul(1);
}

void CFTARIFAPPL::CheckArticle()
{
    CCIALDATABASEAPPL& db = GetRecordCialDatabase(*this);
    AddSharedFileLock(*this, db.GetFile(CIAL::CFARTICLE::FILE_NUMBER));
    if (GetTF_Type() == TARIF_ARTICLE && !db.ReadArticle(GetAR_Ref()))
        FailRule(CIALMSG_NOARTICLE, GetAR_Ref());
}

void CFTARIFAPPL::BeforeWrite()
{
    CheckArticle();
}

void CFTARIFAPPL::BeforeUpdate()
{
    CheckArticle();
}

void CFTARIFAPPL::BeforeDelete()
{
    VodexObjet::CVXDATABASE& db = GetDatabase();
    LockFiles(
        *this, db,
        {CIAL::CFTARIFSELECT::FILE_NUMBER, CIAL::CFTARIFREMISE::FILE_NUMBER, CIAL::CFREPCOM::FILE_NUMBER});
    CopyImageFrom(GetOldValue().GetImage());
    const long no = GetTF_No();

    CIAL::CFTARIFSELECT selection(&db);
    if (ReadAtOrAfter<CIAL::CITS_TARIF>(selection, no, short(0), "") && selection.GetTF_No() == no)
        FailRule(CIALMSG_TARIFUSED, GetTF_Intitule());

    CIAL::CFTARIFREMISE band(&db);
    if (ReadAtOrAfter<CIAL::CITR_BORNE>(band, no, 0.0) && band.GetTF_No() == no)
        FailRule(CIALMSG_TARIFUSED, GetTF_Intitule());

    CIAL::CFREPCOM link(&db);
    if (ReadAtOrAfter<CIAL::CIRC_TARIF>(link, GetTF_Interes(), no, 0L) && link.GetTF_No() == no &&
        link.GetTF_Interes() == GetTF_Interes())
        FailRule(CIALMSG_TARIFUSED, GetTF_Intitule());
}

void CFTARIFAPPL::SetTF_Interes(short value)
{
    CheckRange(value, 0, 3, FIELDMSG, Id::TF_Interes);
    CFTARIF::SetTF_Interes(value);
}

void CFTARIFAPPL::SetTF_Debut(PACKEDDATE value)
{
    CheckDate(value, true, FIELDMSG, Id::TF_Debut);
    CFTARIF::SetTF_Debut(value);
}

void CFTARIFAPPL::SetTF_Fin(PACKEDDATE value)
{
    CheckDate(value, true, FIELDMSG, Id::TF_Fin);
    CFTARIF::SetTF_Fin(value);
}

void CFTARIFAPPL::SetTF_Objectif(short value)
{
    CheckRange(value, 0, 2, FIELDMSG, Id::TF_Objectif);
    CFTARIF::SetTF_Objectif(value);
}

void CFTARIFAPPL::SetTF_Domaine(short value)
{
    CheckRange(value, 0, 4, FIELDMSG, Id::TF_Domaine);
    CFTARIF::SetTF_Domaine(value);
}

void CFTARIFAPPL::SetTF_Base(short value)
{
    CheckRange(value, 0, 1, FIELDMSG, Id::TF_Base);
    CFTARIF::SetTF_Base(value);
}

void CFTARIFAPPL::SetTF_Calcul(short value)
{
    CheckRange(value, 0, 1, FIELDMSG, Id::TF_Calcul);
    CFTARIF::SetTF_Calcul(value);
}

void CFTARIFAPPL::SetAR_Ref(const char* value)
{
    CheckCodeRef(value, 18, FIELDMSG, ID_ITEMREF);
    CFTARIF::SetAR_Ref(value);
}

void CFTARIFAPPL::SetTF_Remise(short i0, const CIAL::RemiseEntry& value)
{
    CheckRange(value.REM_Type, 0, 2, FIELDMSG, Id::REM_Type);
    CFTARIF::SetTF_Remise(i0, value);
}

void CFTARIFAPPL::SetREM_Type(short i0, short value)
{
    CheckRange(value, 0, 2, FIELDMSG, Id::REM_Type);
    CFTARIF::SetREM_Type(i0, value);
}

void CFTARIFAPPL::SetTF_Type(short value)
{
    CheckRange(value, 0, 2, FIELDMSG, Id::TF_Type);
    CFTARIF::SetTF_Type(value);
}

void CFTARIFREMISEAPPL::CheckTarif(short forDelete)
{
    CCIALDATABASEAPPL& db = GetRecordCialDatabase(*this);
    CFTARIFAPPL list(&db);
    HELDLOCK lock(*this, list);
    if (forDelete) CopyImageFrom(GetOldValue().GetImage());
    if (db.ReadTarif(GetTF_No(), &list))
        lock.Take();
    else if (!forDelete)
        Refuse(FIELD, Id::TF_No);
    if (!forDelete && list.GetTF_Type() == TARIF_REMISE) Refuse(FIELD, Id::TF_No);
}

void CFTARIFREMISEAPPL::BeforeWrite()
{
    CheckTarif(0);
}

void CFTARIFREMISEAPPL::BeforeUpdate()
{
    CheckTarif(0);
}

void CFTARIFREMISEAPPL::BeforeDelete()
{
    CheckTarif(1);
}

void CFTARIFREMISEAPPL::SetTR_Remise(short i0, const CIAL::RemiseEntry& value)
{
    CheckRange(value.REM_Type, 0, 2, FIELDMSG, ID_TR_REMISE);
    CFTARIFREMISE::SetTR_Remise(i0, value);
}

void CFTARIFREMISEAPPL::SetREM_Type(short i0, short value)
{
    CheckRange(value, 0, 2, FIELDMSG, Id::REM_Type);
    CFTARIFREMISE::SetREM_Type(i0, value);
}

void CFTARIFSELECTAPPL::CheckReferences(short update)
{
    CCIALDATABASEAPPL& db = GetRecordCialDatabase(*this);
    CFTARIFAPPL list(&db);
    HELDLOCK lock(*this, list);
    LockFiles(*this, db,
              {CIAL::CFFAMILLE::FILE_NUMBER, CIAL::CFARTICLE::FILE_NUMBER, CIAL::CFREPRESENT::FILE_NUMBER});
    if (!db.ReadTarif(GetTF_No(), &list)) Refuse(FIELD, Id::TF_No);
    lock.Take();

    const short interes = GetTS_Interes();
    const short type = list.GetTF_Type();
    if ((type == TARIF_ARTICLE && interes == SELECT_REPRESENT) ||
        (type == TARIF_REMISE && interes != SELECT_FAMILLE && interes != SELECT_ARTICLE))
        Refuse(FIELD, Id::TS_Interes);

    const CIAL::CFTARIFSELECT* stored =
        update ? &dynamic_cast<const CIAL::CFTARIFSELECT&>(GetOldValue()) : nullptr;
    const char* ref = GetTS_Ref();
    const bool refChanged = !stored || !SameText(stored->GetTS_Ref(), ref);
    const bool keyChanged =
        refChanged || stored->GetTS_Interes() != interes || stored->GetTF_No() != GetTF_No();
    if (keyChanged && IndexOf<CIAL::CITS_INTERES>(db).Exist(interes, ref, GetTF_No()))
        Refuse(FIELD, Id::TF_No);
    if (!refChanged) return;

    switch (interes) {
    case SELECT_FAMILLE:
        if (!db.ReadFamille(ref, -1)) FailRule(CIALMSG_NOFAMILLE, ref);
        break;
    case SELECT_ARTICLE:
        if (!db.ReadArticle(ref)) FailRule(CIALMSG_NOARTICLE, ref);
        break;
    case SELECT_CATEGORIE: {
        const long category = std::atol(ref);
        if (category < 1 || category > GetNbCatTarif()) Refuse(FIELD, Id::TS_Ref);
        break;
    }
    case SELECT_TIERS:
        if (CCPTADATABASEAPPL* cpta = db.GetCptaBase()) {
            AddSharedFileLock(*this, cpta->GetFile(CPTA::CFCOMPTET::FILE_NUMBER));
            if (!cpta->ReadCompteTNearest(ref, -1)) FailRule(CIALMSG_NOCOMPTET, ref);
        }
        break;
    case SELECT_REPRESENT:
        if (!db.ReadRepresent(std::atol(ref))) FailRule(CIALMSG_NOREPRESENT);
        break;
    }
}

void CFTARIFSELECTAPPL::BeforeWrite()
{
    CheckReferences(0);
}

void CFTARIFSELECTAPPL::BeforeUpdate()
{
    CheckReferences(1);
}

void CFTARIFSELECTAPPL::BeforeDelete()
{
    CCIALDATABASEAPPL& db = GetRecordCialDatabase(*this);
    CFTARIFAPPL list(&db);
    HELDLOCK lock(*this, list);
    CopyImageFrom(GetOldValue().GetImage());
    if (db.ReadTarif(GetTF_No(), &list)) lock.Take();
}

void CFTARIFSELECTAPPL::SetTS_Interes(short value)
{
    CheckRange(value, 0, 4, FIELDMSG, Id::TS_Interes);
    CFTARIFSELECT::SetTS_Interes(value);
}

// Subscriptions and their periods.
#include <cstring>

#include "cial/f_aboentete_indexes.h"
#include "cial/f_aboligne_indexes.h"
#include "cial/f_abonnement_indexes.h"
#include "cial/f_aboperiode_indexes.h"
#include "cial/f_aboreglement_indexes.h"
#include "cialrules/abolock.h"
#include "cialrules/cialdatabase.h"
#include "cialrules/f_abonnementappl.h"
#include "cialrules/f_aboperiodeappl.h"
#include "cpta/f_comptet.h"
#include "cptarules/cptadatabase.h"
#include "gxtk/text/dates.h"

using namespace CialRules;

namespace {

bool IsDate(PACKEDDATE date)
{
    return date != 0 && DateIsValid(date);
}

enum : short { TIERS_CLIENT = 0, TIERS_FOURNISSEUR = 1 };
enum : short { ABO_RESILIE = 2, ABO_MODELE = 3 };
const short MOTIF_NONE = 1; // the reason of every subscription not terminated
const short PIECEGEN_ACHAT_MAX = 5;

enum : short {
    CIALMSG_NOMODELEABO = 2429,    // no model of that code: AB_Modele
    CIALMSG_ABOHASCHILDREN = 2431, // periods, header, lines or terms left: CT_Num
    CIALMSG_MODELEUSED = 2432,     // a model still followed: AB_Modele, CT_Num of the follower
};

// A child of the subscription: a record of the index whose first key field
// is abNo, read from the lowest key that begins with it.
template <class INDEX, class RECORD, class... REST>
bool HasChild(VodexObjet::CVXDATABASE& db, long abNo, REST... rest)
{
    RECORD child(&db);
    INDEX& index = IndexOf<INDEX>(db);
    index.ReadEqGreater(child, abNo, rest...);
    return !index.GetFI() && child.GetAB_No() == abNo;
}

} // namespace

void CFABONNEMENTAPPL::ValidFields()
{
    const bool model = GetAB_Type() == ABO_MODELE;
    if (GetAB_TypeTiers() == TIERS_FOURNISSEUR) {
        Require(*GetAB_Modele() == 0, Id::AB_Modele);
        Require(!model, Id::AB_Type);
        Require(GetAB_PieceGen() <= PIECEGEN_ACHAT_MAX, Id::AB_PieceGen);
    } else {
        Require(*GetAB_Modele() != 0, Id::AB_Modele);
    }
    if (model) {
        Require(*GetCT_Num() == 0, Id::CT_Num);
        Require(GetAB_Debut() == 0, Id::AB_Debut);
        Require(GetAB_Fin() == 0, Id::AB_Fin);
    } else {
        Require(*GetCT_Num() != 0, Id::CT_Num);
        Require(IsDate(GetAB_Debut()), Id::AB_Debut);
        Require(IsDate(GetAB_Fin()), Id::AB_Fin);
    }
    if (GetAB_Type() == ABO_RESILIE) {
        Require(GetAB_Resiliation() != 0, Id::AB_Resiliation);
        Require(GetAB_FinAbo() != 0, Id::AB_FinAbo);
    } else {
        Require(GetAB_Resiliation() == 0, Id::AB_Resiliation);
        Require(GetAB_Motif() == MOTIF_NONE, Id::AB_Motif);
        Require(GetAB_FinAbo() == 0, Id::AB_FinAbo);
    }
}

void CFABONNEMENTAPPL::CheckBeforeWrite()
{
    CCIALDATABASEAPPL& db = GetRecordCialDatabase(*this);
    if (GetAB_Type() == ABO_MODELE) return;
    if (GetAB_TypeTiers() == TIERS_CLIENT) {
        CIAL::CFABONNEMENT model(&db);
        if (!ReadAtOrAfter<CIAL::CIAB_TYPMODELE>(model, TIERS_CLIENT, ABO_MODELE, GetAB_Modele(), "") ||
            model.GetAB_TypeTiers() != TIERS_CLIENT || model.GetAB_Type() != ABO_MODELE ||
            !SameText(model.GetAB_Modele(), GetAB_Modele()))
            FailRule(CIALMSG_NOMODELEABO, GetAB_Modele());
    }
    if (CCPTADATABASEAPPL* cpta = db.GetCptaBase()) {
        AddSharedFileLock(*this, cpta->GetFile(CPTA::CFCOMPTET::FILE_NUMBER));
        if (!cpta->ReadCompteTNearest(GetCT_Num(), GetAB_TypeTiers()))
            FailRule(CIALMSG_NOCOMPTET, GetCT_Num());
    }
}

void CFABONNEMENTAPPL::BeforeWrite()
{
    CheckBeforeWrite();
}

void CFABONNEMENTAPPL::BeforeUpdate()
{
    CheckBeforeWrite();
    if (GetAB_Type() == ABO_MODELE && HasChild<CIAL::CIAP_DEBUT, CIAL::CFABOPERIODE>(
                                          GetDatabase(), GetAB_No(), PACKEDDATE(0), PACKEDDATE(0)))
        Refuse(FIELD, Id::AB_Type);
}

void CFABONNEMENTAPPL::BeforeDelete()
{
    VodexObjet::CVXDATABASE& db = GetDatabase();
    LockFiles(*this, db,
              {CIAL::CFABOPERIODE::FILE_NUMBER, CIAL::CFABOENTETE::FILE_NUMBER, CIAL::CFABOLIGNE::FILE_NUMBER,
               CIAL::CFABOREGLEMENT::FILE_NUMBER});
    CopyImageFrom(GetOldValue().GetImage());
    const long no = GetAB_No();
    if (HasChild<CIAL::CIAP_DEBUT, CIAL::CFABOPERIODE>(db, no, PACKEDDATE(0), PACKEDDATE(0)) ||
        IndexOf<CIAL::CIAE_NO>(db).Exist(no) ||
        HasChild<CIAL::CIAL_LIGNE, CIAL::CFABOLIGNE>(db, no, short(0), 0L) ||
        HasChild<CIAL::CIRA_NBJOUR, CIAL::CFABOREGLEMENT>(db, no, short(0), short(0)))
        FailRule(CIALMSG_ABOHASCHILDREN, GetCT_Num());
    if (GetAB_Type() != ABO_MODELE) return;
    // One space sorts after the model's own empty third party.
    CIAL::CFABONNEMENT follower(&db);
    if (ReadAtOrAfter<CIAL::CIAB_MODELE>(follower, TIERS_CLIENT, GetAB_Modele(), " ", ABO_MODELE) &&
        follower.GetAB_TypeTiers() == TIERS_CLIENT && SameText(follower.GetAB_Modele(), GetAB_Modele()) &&
        *follower.GetCT_Num())
        FailRule(CIALMSG_MODELEUSED, GetAB_Modele(), follower.GetCT_Num());
}

void CFABONNEMENTAPPL::SetCT_Num(const char* value)
{
    CheckAlnumText(value, 17, FIELDMSG, Id::CT_Num);
    CFABONNEMENT::SetCT_Num(value);
}

void CFABONNEMENTAPPL::SetAB_Modele(const char* value)
{
    CheckAlnumText(value, 10, FIELDMSG, Id::AB_Modele);
    CFABONNEMENT::SetAB_Modele(value);
}

#define ABO_RANGE(FIELD, LOW, HIGH)                                                                          \
    CIALRULES_RANGE_SETTER(CFABONNEMENTAPPL, CFABONNEMENT, FIELD, LOW, HIGH, FIELDMSG)
ABO_RANGE(AB_TypeTiers, 0, 1)
ABO_RANGE(AB_Type, 0, 3)
ABO_RANGE(AB_Periodicite, 1, 999)
ABO_RANGE(AB_TypePeriod, 0, 5)
ABO_RANGE(AB_Duree, 1, 999)
ABO_RANGE(AB_TypeDuree, 0, 5)
ABO_RANGE(AB_Motif, 1, 30)
ABO_RANGE(AB_Delai, 0, 999)
ABO_RANGE(AB_TypeDelai, 0, 3)
ABO_RANGE(AB_Reconduction, 0, 2)
ABO_RANGE(AB_PieceGen, 0, 6)
ABO_RANGE(AB_Souche, 0, 4)
ABO_RANGE(AB_NbJoursGen, -99, 999)
ABO_RANGE(AB_TypeGen, 0, 1)
ABO_RANGE(AB_NbJoursLivr, -99, 999)
ABO_RANGE(AB_TypeLivr, 0, 1)
ABO_RANGE(AB_Entete, 0, 1)
ABO_RANGE(AB_Tarif, 0, 1)
ABO_RANGE(AB_Remise, 0, 1)
ABO_RANGE(AB_CatCompta, 0, 1)
ABO_RANGE(AB_Represent, 0, 1)
ABO_RANGE(AB_Depot, 0, 1)
ABO_RANGE(AB_Escompte, 0, 1)
ABO_RANGE(AB_Echeance, 0, 1)
#undef ABO_RANGE

#define ABO_DATE(FIELD)                                                                                      \
    void CFABONNEMENTAPPL::Set##FIELD(PACKEDDATE value)                                                      \
    {                                                                                                        \
        CheckDate(value, true, FIELDMSG, Id::FIELD);                                                         \
        CFABONNEMENT::Set##FIELD(value);                                                                     \
    }
ABO_DATE(AB_Debut)
ABO_DATE(AB_Fin)
ABO_DATE(AB_Resiliation)
ABO_DATE(AB_FinAbo)
#undef ABO_DATE

void CFABONNEMENTAPPL::SetAB_JourTbGen(short i0, short value)
{
    CheckRange(value, 0, 31, FIELDMSG, Id::AB_JourTbGen);
    CFABONNEMENT::SetAB_JourTbGen(i0, value);
}

void CFABONNEMENTAPPL::SetAB_JourTbLivr(short i0, short value)
{
    CheckRange(value, 0, 31, FIELDMSG, Id::AB_JourTbLivr);
    CFABONNEMENT::SetAB_JourTbLivr(i0, value);
}

void CFABOPERIODEAPPL::ValidFields()
{
    Require(GetPE_Debut() != 0, Id::PE_Debut);
    Require(GetPE_Fin() != 0, Id::PE_Fin);
    if (GetPE_Etat() == 3) {
        Require(GetPE_Generation() == 0, Id::PE_Generation);
    } else {
        Require(GetPE_Generation() != 0, Id::PE_Generation);
        Require(GetPE_Livraison() != 0, Id::PE_Livraison);
    }
}

void CFABOPERIODEAPPL::BeforeWrite()
{
    ABOLOCK abo(*this);
    abo.Take(GetAB_No());
    if (abo.Abonnement().GetAB_Type() == ABO_MODELE) Refuse(FIELD, CFABONNEMENTAPPL::Id::AB_Type);
}

void CFABOPERIODEAPPL::BeforeUpdate()
{
    ABOLOCK abo(*this);
    abo.Take(GetAB_No());
}

void CFABOPERIODEAPPL::BeforeDelete()
{
    ABOLOCK abo(*this);
    CopyImageFrom(GetOldValue().GetImage());
    if (abo.Read(GetAB_No())) abo.Lock();
}

void CFABOPERIODEAPPL::SetPE_Debut(PACKEDDATE value)
{
    CheckDate(value, false, FIELDMSG, Id::PE_Debut);
    CFABOPERIODE::SetPE_Debut(value);
}

void CFABOPERIODEAPPL::SetPE_Fin(PACKEDDATE value)
{
    CheckDate(value, false, FIELDMSG, Id::PE_Fin);
    CFABOPERIODE::SetPE_Fin(value);
}

void CFABOPERIODEAPPL::SetPE_Generation(PACKEDDATE value)
{
    CheckDate(value, true, FIELDMSG, Id::PE_Generation);
    CFABOPERIODE::SetPE_Generation(value);
}

void CFABOPERIODEAPPL::SetPE_Livraison(PACKEDDATE value)
{
    CheckDate(value, true, FIELDMSG, Id::PE_Livraison);
    CFABOPERIODE::SetPE_Livraison(value);
}

void CFABOPERIODEAPPL::SetPE_Etat(short value)
{
    CheckRange(value, 0, 3, FIELDMSG, Id::PE_Etat);
    CFABOPERIODE::SetPE_Etat(value);
}

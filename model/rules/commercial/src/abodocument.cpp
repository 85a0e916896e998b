// What the documents generated from a subscription hold: its header, lines
// and payment terms, each under a modify lock of its subscription.
#include <cstring>

#include "cial/f_aboentete_indexes.h"
#include "cial/f_aboligne_indexes.h"
#include "cial/f_aboreglement_indexes.h"
#include "cial/f_artgamme.h"
#include "cial/f_article.h"
#include "cial/f_depot.h"
#include "cial/f_glossaire.h"
#include "cial/f_represent.h"
#include "cial/p_parametrecial.h"
#include "cialrules/abolock.h"
#include "cialrules/cialdatabase.h"
#include "cialrules/f_aboenteteappl.h"
#include "cialrules/f_aboligneappl.h"
#include "cialrules/f_aboreglementappl.h"
#include "cialrules/f_articleappl.h"
#include "cialrules/infolibre.h"
#include "cpta/f_comptea.h"
#include "cpta/f_compteg.h"
#include "cpta/f_comptet.h"
#include "cpta/f_livraison_indexes.h"
#include "cpta/p_dossier.h"
#include "cptarules/cptadatabase.h"
#include "gxtk/text/dates.h"
#include "gxtk/text/realnum.h"

using namespace CialRules;

namespace {

enum : short { TIERS_FOURNISSEUR = 1 };
const short ABO_MODELE = 3;
const short GLOSSAIRE_LIGNES = 2; // the domain of the documents' line texts

enum : short {
    CIALMSG_NOABOENTETE = 2428,   // the subscription has no header
    CIALMSG_ABOENTETEUSED = 2430, // lines or payment terms left: CT_Num
};

short DocumentPlan(CCIALDATABASEAPPL& db)
{
    return VracOf<CIAL::CPPARAMETRECIAL>(db).GetP_ChpAnalDoc();
}

void CheckSalesperson(CCIALDATABASEAPPL& db, long reNo)
{
    CIAL::CFREPRESENT rep(&db);
    if (!db.ReadRepresent(reNo, &rep) || rep.GetRE_Vendeur() == 0) FailRule(CIALMSG_NOREPRESENT);
}

bool Changed(const char* stored, const char* now)
{
    return !stored || !SameText(stored, now);
}

} // namespace

void CFABOENTETEAPPL::ValidFields()
{
    if (GetAE_Devise() == 0) Require(RealCompare(GetAE_Cours(), 0) == 0, Id::AE_Cours);
}

void CFABOENTETEAPPL::CheckBeforeWrite(short update)
{
    CCIALDATABASEAPPL& db = GetRecordCialDatabase(*this);
    ABOLOCK abo(*this);
    LockFiles(*this, db, {CIAL::CFDEPOT::FILE_NUMBER, CIAL::CFREPRESENT::FILE_NUMBER});
    abo.Take(GetAB_No());
    const CFABONNEMENTAPPL& subscription = abo.Abonnement();
    const CIAL::CFABOENTETE* stored =
        update ? &dynamic_cast<const CIAL::CFABOENTETE&>(GetOldValue()) : nullptr;

    if (CCPTADATABASEAPPL* cpta = db.GetCptaBase()) {
        LockFiles(*this, *cpta,
                  {CPTA::CFLIVRAISON::FILE_NUMBER, CPTA::CFCOMPTEG::FILE_NUMBER, CPTA::CFCOMPTET::FILE_NUMBER,
                   CPTA::CFCOMPTEA::FILE_NUMBER});
        if ((!stored || stored->GetLI_No() != GetLI_No()) && GetLI_No() != 0) {
            // Exactly this place, of exactly this third party.
            CPTA::CFLIVRAISON place(cpta);
            if (IndexOf<CPTA::CILI_NO>(*cpta).ReadEqGreater(place, GetLI_No()) != 0 ||
                !SameText(place.GetCT_Num(), subscription.GetCT_Num()))
                FailRule(CIALMSG_NOLIVRAISON, subscription.GetCT_Num());
        }
        const char* account = GetCG_Num();
        if (Changed(stored ? stored->GetCG_Num() : nullptr, account) && *account &&
            !cpta->ReadCompteGNearest(account, 0))
            FailRule(CIALMSG_NOCOMPTEG, account);
        const char* payer = GetCT_NumPayeur();
        if (Changed(stored ? stored->GetCT_NumPayeur() : nullptr, payer) && *payer &&
            !cpta->ReadCompteTNearest(payer, subscription.GetAB_TypeTiers()))
            FailRule(CIALMSG_NOCOMPTET, payer);
        const char* section = GetCA_Num();
        if (Changed(stored ? stored->GetCA_Num() : nullptr, section) && *section &&
            !cpta->ReadCompteANearest(section, DocumentPlan(db), 0))
            FailRule(CIALMSG_NOSECTION, section);
        const char* ifrs = GetCA_NumIFRS();
        if (Changed(stored ? stored->GetCA_NumIFRS() : nullptr, ifrs) && *ifrs) {
            const short plan = VracOf<CPTA::CPDOSSIER>(*cpta).GetN_AnalytiqueIFRS();
            if (!cpta->ReadCompteANearest(ifrs, plan, 0)) FailRule(CIALMSG_NOSECTION, ifrs);
        }
    }
    if (subscription.GetAB_Type() == ABO_MODELE) {
        Require(GetLI_No() == 0, Id::LI_No);
        Require(*GetCG_Num() == 0, Id::CG_Num);
        Require(*GetCT_NumPayeur() == 0, Id::CT_NumPayeur);
    }
    if (subscription.GetAB_TypeTiers() == TIERS_FOURNISSEUR) {
        Require(GetLI_No() == 0, Id::LI_No);
        Require(GetRE_No() == 0, Id::RE_No);
    }
    if ((!stored || stored->GetDE_No() != GetDE_No()) && GetDE_No() != 0 && !db.ReadDepot(GetDE_No()))
        FailRule(CIALMSG_NODEPOT);
    if ((!stored || stored->GetRE_No() != GetRE_No()) && GetRE_No() != 0) CheckSalesperson(db, GetRE_No());
}

void CFABOENTETEAPPL::BeforeWrite()
{
    CheckBeforeWrite(0);
}

void CFABOENTETEAPPL::BeforeUpdate()
{
    CheckBeforeWrite(1);
}

void CFABOENTETEAPPL::BeforeDelete()
{
    VodexObjet::CVXDATABASE& db = GetDatabase();
    ABOLOCK abo(*this);
    LockFiles(*this, db, {CIAL::CFABOLIGNE::FILE_NUMBER, CIAL::CFABOREGLEMENT::FILE_NUMBER});
    CopyImageFrom(GetOldValue().GetImage());
    if (abo.Read(GetAB_No())) abo.Lock();
    const long no = GetAB_No();
    CIAL::CFABOLIGNE line(&db);
    if (ReadAtOrAfter<CIAL::CIAL_LIGNE>(line, no, short(0), 0L) && line.GetAB_No() == no)
        FailRule(CIALMSG_ABOENTETEUSED, abo.Abonnement().GetCT_Num());
    CIAL::CFABOREGLEMENT term(&db);
    if (ReadAtOrAfter<CIAL::CIRA_NBJOUR>(term, no, short(0), short(0)) && term.GetAB_No() == no)
        FailRule(CIALMSG_ABOENTETEUSED, abo.Abonnement().GetCT_Num());
}

void CFABOENTETEAPPL::DoEvalAuxData(VodexObjet::CVXRECORDAUX& aux, short field)
{
    EvalAuxData(&CINFOLIBREEVALFACTORY::CreateAboEnteteEval, *this, aux, field);
}

#define ENTETE_RANGE(FIELD, LOW, HIGH)                                                                       \
    CIALRULES_RANGE_SETTER(CFABOENTETEAPPL, CFABOENTETE, FIELD, LOW, HIGH, FIELDMSG)
ENTETE_RANGE(AE_Period, 1, 10)
ENTETE_RANGE(AE_Devise, 0, 32)
ENTETE_RANGE(AE_Expedit, 1, 50)
ENTETE_RANGE(AE_NbFacture, 0, 99)
ENTETE_RANGE(AE_BLFact, 0, 1)
ENTETE_RANGE(AE_Condition, 1, 30)
ENTETE_RANGE(AE_Tarif, 1, 32)
ENTETE_RANGE(AE_Colisage, 0, 999)
ENTETE_RANGE(AE_TypeColis, 1, 30)
ENTETE_RANGE(AE_Transaction, 0, 99)
ENTETE_RANGE(AE_Langue, 0, 2)
ENTETE_RANGE(AE_Regime, 0, 99)
ENTETE_RANGE(N_CatCompta, 1, 10)
ENTETE_RANGE(AE_BaseCalcul, 0, 2)
ENTETE_RANGE(AE_Genere, 0, 1)
#undef ENTETE_RANGE

void CFABOENTETEAPPL::SetCT_NumPayeur(const char* value)
{
    CheckAlnumText(value, 17, FIELDMSG, Id::CT_NumPayeur);
    CFABOENTETE::SetCT_NumPayeur(value);
}

void CFABOENTETEAPPL::SetCA_Num(const char* value)
{
    CheckAlnumText(value, 13, FIELDMSG, Id::CA_Num);
    CFABOENTETE::SetCA_Num(value);
}

void CFABOENTETEAPPL::SetCG_Num(const char* value)
{
    CheckMaxLength(value, 13, FIELDMSG, Id::CG_Num);
    CheckAccountForm(value, FIELDMSG, Id::CG_Num);
    CFABOENTETE::SetCG_Num(value);
}

void CFABOENTETEAPPL::SetCA_NumIFRS(const char* value)
{
    CheckAlnumText(value, 13, FIELDMSG, Id::CA_NumIFRS);
    CFABOENTETE::SetCA_NumIFRS(value);
}

void CFABOLIGNEAPPL::CheckBeforeWrite(short update)
{
    CCIALDATABASEAPPL& db = GetRecordCialDatabase(*this);
    ABOLOCK abo(*this);
    LockFiles(*this, db,
              {CIAL::CFDEPOT::FILE_NUMBER, CIAL::CFREPRESENT::FILE_NUMBER, CIAL::CFGLOSSAIRE::FILE_NUMBER});
    if (!abo.Read(GetAB_No())) FailRule(CIALMSG_NOABONNEMENT);
    if (!update && !IndexOf<CIAL::CIAE_NO>(db).Exist(GetAB_No())) FailRule(CIALMSG_NOABOENTETE);
    const CIAL::CFABOLIGNE* stored = update ? &dynamic_cast<const CIAL::CFABOLIGNE&>(GetOldValue()) : nullptr;

    CCPTADATABASEAPPL* cpta = db.GetCptaBase();
    const char* section = GetCA_Num();
    if (cpta && *section && Changed(stored ? stored->GetCA_Num() : nullptr, section)) {
        AddSharedFileLock(*this, cpta->GetFile(CPTA::CFCOMPTEA::FILE_NUMBER));
        if (!cpta->ReadCompteANearest(section, DocumentPlan(db), 0)) FailRule(CIALMSG_NOSECTION, section);
    }
    abo.Lock();
    if (abo.Abonnement().GetAB_TypeTiers() == TIERS_FOURNISSEUR) Require(GetRE_No() == 0, Id::RE_No);
    if ((!stored || stored->GetDE_No() != GetDE_No()) && GetDE_No() != 0 && !db.ReadDepot(GetDE_No()))
        FailRule(CIALMSG_NODEPOT);
    if ((!stored || stored->GetRE_No() != GetRE_No()) && GetRE_No() != 0) CheckSalesperson(db, GetRE_No());
    if ((!stored || stored->GetGL_No() != GetGL_No()) && GetGL_No() != 0) {
        CIAL::CFGLOSSAIRE text(&db);
        if (!db.ReadGlossaire(GetGL_No(), &text) || text.GetGL_DocLigne() == 0 ||
            text.GetGL_Domaine() != GLOSSAIRE_LIGNES)
            FailRule(CIALMSG_BADGLOSSAIRE);
    }
    Require(GetAL_Debut() == 0 || DateIsValid(GetAL_Debut()), Id::AL_Debut);
    Require(GetAL_Fin() == 0 || DateIsValid(GetAL_Fin()), Id::AL_Fin);
}

void CFABOLIGNEAPPL::BeforeWrite()
{
    CCIALDATABASEAPPL& db = GetRecordCialDatabase(*this);
    LockFiles(*this, db, {CIAL::CFARTICLE::FILE_NUMBER, CIAL::CFARTGAMME::FILE_NUMBER});
    CheckBeforeWrite(0);
    const char* ref = GetAR_Ref();
    CFARTICLEAPPL item(&db);
    if (!*ref) {
        Require(GetAG_No1() == 0 && GetAG_No2() == 0, Id::AG_No1);
        item.Initialize();
    } else if (!db.ReadArticle(ref, &item)) {
        FailRule(CIALMSG_NOARTICLE, ref);
    }
    auto fits = [&](long agNo, short range, short itemRange) {
        return agNo != 0 ? db.ReadArtGamme(agNo, ref, range) != 0 : !*ref || itemRange == 0;
    };
    if (!fits(GetAG_No1(), 0, item.GetAR_Gamme1()) || !fits(GetAG_No2(), 1, item.GetAR_Gamme2()))
        FailRule(CIALMSG_BADRANGES, ref);
}

void CFABOLIGNEAPPL::BeforeUpdate()
{
    const auto& stored = dynamic_cast<const CIAL::CFABOLIGNE&>(GetOldValue());
    Require(stored.GetAB_No() == GetAB_No(), Id::AB_No);
    Require(SameText(stored.GetAR_Ref(), GetAR_Ref()), Id::AR_Ref);
    Require(stored.GetAG_No1() == GetAG_No1(), Id::AG_No1);
    Require(stored.GetAG_No2() == GetAG_No2(), Id::AG_No2);
    CheckBeforeWrite(1);
}

void CFABOLIGNEAPPL::BeforeDelete()
{
    ABOLOCK abo(*this);
    CopyImageFrom(GetOldValue().GetImage());
    if (abo.Read(GetAB_No())) abo.Lock();
}

void CFABOLIGNEAPPL::DoEvalAuxData(VodexObjet::CVXRECORDAUX& aux, short field)
{
    EvalAuxData(&CINFOLIBREEVALFACTORY::CreateAboLigneEval, *this, aux, field);
}

#define LIGNE_RANGE(FIELD, LOW, HIGH)                                                                        \
    CIALRULES_RANGE_SETTER(CFABOLIGNEAPPL, CFABOLIGNE, FIELD, LOW, HIGH, FIELDMSG)
LIGNE_RANGE(AL_TRemPied, 0, 1)
LIGNE_RANGE(AL_TRemExep, 0, 2)
LIGNE_RANGE(AL_TypeTaux1, 0, 2)
LIGNE_RANGE(AL_TypeTaxe1, 0, 4)
LIGNE_RANGE(AL_TypeTaux2, 0, 2)
LIGNE_RANGE(AL_TypeTaxe2, 0, 4)
LIGNE_RANGE(AL_TTC, 0, 1)
LIGNE_RANGE(AL_TypeTaux3, 0, 2)
LIGNE_RANGE(AL_TypeTaxe3, 0, 4)
LIGNE_RANGE(AL_Period, 0, 2)
LIGNE_RANGE(AL_GestAnnee, 0, 1)
LIGNE_RANGE(AL_Prorata, 0, 4)
LIGNE_RANGE(AL_Reconduction, 0, 1)
LIGNE_RANGE(AL_Valorise, 0, 1)
LIGNE_RANGE(AL_FactPoids, 0, 1)
LIGNE_RANGE(AL_Escompte, 0, 1)
#undef LIGNE_RANGE

#define LIGNE_CODE(FIELD)                                                                                    \
    void CFABOLIGNEAPPL::Set##FIELD(const char* value)                                                       \
    {                                                                                                        \
        CheckCodeRef(value, 18, FIELDMSG, Id::FIELD);                                                        \
        CFABOLIGNE::Set##FIELD(value);                                                                       \
    }
LIGNE_CODE(AR_Ref)
LIGNE_CODE(AF_RefFourniss)
LIGNE_CODE(AR_RefCompose)
LIGNE_CODE(AC_RefClient)
#undef LIGNE_CODE

void CFABOLIGNEAPPL::SetCA_Num(const char* value)
{
    CheckAlnumText(value, 13, FIELDMSG, Id::CA_Num);
    CFABOLIGNE::SetCA_Num(value);
}

void CFABOLIGNEAPPL::SetAL_Debut(PACKEDDATE value)
{
    CheckDate(value, true, FIELDMSG, Id::AL_Debut);
    CFABOLIGNE::SetAL_Debut(value);
}

void CFABOLIGNEAPPL::SetAL_Fin(PACKEDDATE value)
{
    CheckDate(value, true, FIELDMSG, Id::AL_Fin);
    CFABOLIGNE::SetAL_Fin(value);
}

void CFABOREGLEMENTAPPL::ValidFields()
{
    const bool none = RealCompare(GetRA_VRepart(), 0) == 0;
    Require(GetRA_TRepart() == 1 ? none : !none, Id::RA_VRepart);
}

void CFABOREGLEMENTAPPL::BeforeWrite()
{
    ABOLOCK abo(*this);
    abo.Take(GetAB_No());
    if (!IndexOf<CIAL::CIAE_NO>(GetDatabase()).Exist(GetAB_No())) FailRule(CIALMSG_NOABOENTETE);
}

void CFABOREGLEMENTAPPL::BeforeUpdate()
{
    BeforeWrite();
}

void CFABOREGLEMENTAPPL::BeforeDelete()
{
    ABOLOCK abo(*this);
    CopyImageFrom(GetOldValue().GetImage());
    if (abo.Read(GetAB_No())) abo.Lock();
}

#define REGLEMENT_RANGE(FIELD, LOW, HIGH)                                                                    \
    CIALRULES_RANGE_SETTER(CFABOREGLEMENTAPPL, CFABOREGLEMENT, FIELD, LOW, HIGH, FIELDMSG)
REGLEMENT_RANGE(N_Reglement, 1, 30)
REGLEMENT_RANGE(RA_Condition, 0, 2)
REGLEMENT_RANGE(RA_NbJour, 0, 999)
REGLEMENT_RANGE(RA_TRepart, 0, 2)
#undef REGLEMENT_RANGE

void CFABOREGLEMENTAPPL::SetRA_JourTb(short i0, short value)
{
    CheckRange(value, 0, 31, FIELDMSG, Id::RA_JourTb);
    CFABOREGLEMENT::SetRA_JourTb(i0, value);
}

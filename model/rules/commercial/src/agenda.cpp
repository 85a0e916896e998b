// Agenda entries and events, counter-mark links, planned communications and
// the contacts of depots.
#include <cstring>
#include <memory>

#include "cial/f_agendadet_indexes.h"
#include "cial/f_article.h"
#include "cial/f_commplanifie_indexes.h"
#include "cial/f_depot.h"
#include "cial/f_docligne.h"
#include "cial/f_represent.h"
#include "cialrules/cialdatabase.h"
#include "cialrules/f_agendaappl.h"
#include "cialrules/f_agendadetappl.h"
#include "cialrules/f_cmlienappl.h"
#include "cialrules/f_commplanifieappl.h"
#include "cialrules/f_depotappl.h"
#include "cialrules/f_depotcontactappl.h"
#include "cialrules/p_agendasappl.h"
#include "cialrules/rulesupport.h"
#include "cpta/f_comptet.h"
#include "cptarules/cptadatabase.h"
#include "gxtk/text/realnum.h"

using namespace CialRules;

namespace {

enum : short {
    MSG_NOEVENT = 2434, // the event
};

// What AG_Interes names in each domain.
enum : short { AGENDA_DEPOT, AGENDA_CUSTOMER, AGENDA_SUPPLIER, AGENDA_SALESPERSON, AGENDA_ITEM };

// The number its leading digits write (none: 0).
long LeadingNumber(const char* text)
{
    long n = 0;
    for (; *text >= '0' && *text <= '9'; ++text) n = n * 10 + (*text - '0');
    return n;
}

bool IsSalesLine(short doType)
{
    return doType >= 1 && doType <= 6;
}

// A purchase line, or a line of a production or stock transfer document.
bool IsIncomingLine(short doType)
{
    return (doType >= 11 && doType <= 16) || doType == 24 || doType == 25 || doType == 26;
}

} // namespace

// ---- agenda ---------------------------------------------------------------------------------

void CFAGENDAAPPL::CheckBeforeWrite(bool update)
{
    CCIALDATABASEAPPL& db = GetRecordCialDatabase(*this);
    const CIAL::CFAGENDA* old = update ? &dynamic_cast<const CIAL::CFAGENDA&>(GetOldValue()) : nullptr;
    const char* interes = GetAG_Interes();
    if (!old || !SameText(old->GetAG_Interes(), interes)) {
        switch (GetAG_Domaine()) {
        case AGENDA_DEPOT:
            AddSharedFileLock(*this, db.GetFile(CIAL::CFDEPOT::FILE_NUMBER));
            if (!db.ReadDepot(LeadingNumber(interes))) FailRule(CIALMSG_NODEPOT);
            break;
        case AGENDA_CUSTOMER:
        case AGENDA_SUPPLIER:
            if (CCPTADATABASEAPPL* cpta = db.GetCptaBase()) {
                AddSharedFileLock(*this, cpta->GetFile(CPTA::CFCOMPTET::FILE_NUMBER));
                const short type = GetAG_Domaine() == AGENDA_CUSTOMER ? 0 : 1;
                if (!cpta->ReadCompteTNearest(interes, type)) FailRule(CIALMSG_NOCOMPTET, interes);
            }
            break;
        case AGENDA_SALESPERSON: {
            AddSharedFileLock(*this, db.GetFile(CIAL::CFREPRESENT::FILE_NUMBER));
            CIAL::CFREPRESENT r(&db);
            if (!db.ReadRepresent(LeadingNumber(interes), &r) || r.GetRE_Vendeur() == 0)
                FailRule(CIALMSG_NOREPRESENT);
            break;
        }
        case AGENDA_ITEM:
            AddSharedFileLock(*this, db.GetFile(CIAL::CFARTICLE::FILE_NUMBER));
            if (!db.ReadArticle(interes)) FailRule(CIALMSG_NOARTICLE, interes);
            break;
        }
    }
    const bool fieldChanged = old && old->GetAD_Champ() != GetAD_Champ();
    if (!old || fieldChanged || old->GetAG_Domaine() != GetAG_Domaine()) {
        // AD_Champ 0 has no definition: the parameter record's index check refuses it.
        std::unique_ptr<VodexObjet::CVXVRAC> stored(db.CreateVrac(CIAL::CPAGENDAS::VRAC_NUMBER));
        stored->Read();
        const auto& agendas = dynamic_cast<const CIAL::CPAGENDAS&>(*stored);
        if (agendas.GetA_Fichier(static_cast<short>(GetAD_Champ() - 1)) != GetAG_Domaine())
            Refuse(FIELD, Id::AG_Domaine);
    }
    if (old && !fieldChanged && SameText(old->GetAD_Evenem(), GetAD_Evenem())) return;
    auto& events = IndexOf<CIAL::CIAD_EVENEM>(db);
    if (!events.Exist(GetAD_Champ(), GetAD_Evenem())) FailRule(MSG_NOEVENT, GetAD_Evenem());
}

void CFAGENDAAPPL::BeforeWrite()
{
    CheckBeforeWrite(false);
}

void CFAGENDAAPPL::BeforeUpdate()
{
    CheckBeforeWrite(true);
}

void CFAGENDAAPPL::SetAD_Champ(short value)
{
    CheckRange(value, 0, 50, FIELD, Id::AD_Champ);
    CFAGENDA::SetAD_Champ(value);
}

void CFAGENDAAPPL::SetAD_Evenem(const char* value)
{
    CheckNonEmpty(value, FIELD, Id::AD_Evenem);
    CFAGENDA::SetAD_Evenem(value);
}

void CFAGENDAAPPL::SetAG_Domaine(short value)
{
    CheckRange(value, 0, 4, FIELD, Id::AG_Domaine);
    CFAGENDA::SetAG_Domaine(value);
}

void CFAGENDAAPPL::SetAG_Interes(const char* value)
{
    CheckNonEmpty(value, FIELD, Id::AG_Interes);
    CFAGENDA::SetAG_Interes(value);
}

void CFAGENDAAPPL::SetAG_Veille(short value)
{
    CheckRange(value, 0, 1, FIELD, Id::AG_Veille);
    CFAGENDA::SetAG_Veille(value);
}

void CFAGENDADETAPPL::SetAD_Champ(short value)
{
    CheckRange(value, 0, 50, FIELD, Id::AD_Champ);
    CFAGENDADET::SetAD_Champ(value);
}

void CFAGENDADETAPPL::SetAD_Evenem(const char* value)
{
    CheckNonEmpty(value, FIELD, Id::AD_Evenem);
    CFAGENDADET::SetAD_Evenem(value);
}

// ---- counter-mark links ---------------------------------------------------------------------

void CFCMLIENAPPL::CheckBeforeWrite()
{
    CCIALDATABASEAPPL& db = GetRecordCialDatabase(*this);
    AddSharedFileLock(*this, db.GetFile(CIAL::CFDOCLIGNE::FILE_NUMBER));
    CIAL::CFDOCLIGNE out(&db);
    CIAL::CFDOCLIGNE in(&db);
    if (!db.ReadDocLigne(GetDL_NoOut(), &out) || !db.ReadDocLigne(GetDL_NoIn(), &in))
        FailRule(CIALMSG_NOLIGNE);
    if (!SameText(out.GetAR_Ref(), in.GetAR_Ref())) Refuse(FIELD, CIAL::CFDOCLIGNE::Id::AR_Ref);
    if (!IsSalesLine(out.GetDO_Type()) || RealCompare(out.GetDL_Qte(), GetCM_Qte()) < 0)
        Refuse(FIELD, Id::DL_NoOut);
    if (!IsIncomingLine(in.GetDO_Type()) || RealCompare(in.GetDL_Qte(), GetCM_Qte()) < 0)
        Refuse(FIELD, Id::DL_NoIn);
}

void CFCMLIENAPPL::BeforeWrite()
{
    CheckBeforeWrite();
}

void CFCMLIENAPPL::BeforeUpdate()
{
    // A new quantity alone is not tested again.
    const auto& old = dynamic_cast<const CIAL::CFCMLIEN&>(GetOldValue());
    if (old.GetDL_NoOut() != GetDL_NoOut() || old.GetDL_NoIn() != GetDL_NoIn()) CheckBeforeWrite();
}

// ---- planned communications -----------------------------------------------------------------

void CFCOMMPLANIFIEAPPL::ValidFields()
{
    if (!*GetCP_Intitule()) Refuse(FIELD, Id::CP_Intitule);
}

void CFCOMMPLANIFIEAPPL::CheckBeforeWrite(bool update)
{
    CIAL::CFCOMMPLANIFIE other(&GetDatabase());
    auto& byTitle = IndexOf<CIAL::CICP_INTITULE>(GetDatabase());
    byTitle.ReadEqGreater(other, GetCP_Intitule(), 0);
    if (!byTitle.GetFI() && SameText(other.GetCP_Intitule(), GetCP_Intitule()) &&
        (!update || other.GetPos() != GetPos()))
        FailRule(CIALMSG_DUPNAME, GetCP_Intitule());
}

void CFCOMMPLANIFIEAPPL::BeforeWrite()
{
    CheckBeforeWrite(false);
}

void CFCOMMPLANIFIEAPPL::BeforeUpdate()
{
    CheckBeforeWrite(true);
}

#define COMMPLANIFIE_RANGE(FIELD_, LOW, HIGH)                                                                \
    CIALRULES_RANGE_SETTER(CFCOMMPLANIFIEAPPL, CFCOMMPLANIFIE, FIELD_, LOW, HIGH, FIELD)
COMMPLANIFIE_RANGE(CP_Type, 0, 1)
COMMPLANIFIE_RANGE(CP_Moyen, 0, 1)
COMMPLANIFIE_RANGE(CP_Frequence, 0, 3)
COMMPLANIFIE_RANGE(CP_Jour, 0, 0x7FFF)
COMMPLANIFIE_RANGE(CP_Demarrage, 0, 1)
COMMPLANIFIE_RANGE(CP_ValideArt, 0, 1)
COMMPLANIFIE_RANGE(CP_ValideCli, 0, 1)
COMMPLANIFIE_RANGE(CP_ValideInven, 0, 1)
COMMPLANIFIE_RANGE(CP_ValideRglt, 0, 1)
COMMPLANIFIE_RANGE(CP_TypeArt, 0, 3)
COMMPLANIFIE_RANGE(CP_Transmission, 0, 1)
COMMPLANIFIE_RANGE(CP_TypeInven, 0, 2)
COMMPLANIFIE_RANGE(CP_ReajusteInven, 0, 1)
COMMPLANIFIE_RANGE(CP_ArtRecept, 0, 1)
COMMPLANIFIE_RANGE(CP_CliRecept, 0, 1)
COMMPLANIFIE_RANGE(CP_ReajusteRecept, 0, 1)
COMMPLANIFIE_RANGE(CP_SuppRecept, 0, 1)
COMMPLANIFIE_RANGE(CP_TypeRglt, 0, 3)
COMMPLANIFIE_RANGE(CP_EtatRglt, 0, 2)
COMMPLANIFIE_RANGE(CP_TransBCRglt, 0, 1)
COMMPLANIFIE_RANGE(CP_SuppBCRglt, 0, 1)
COMMPLANIFIE_RANGE(CP_CptaRglt, 0, 1)
COMMPLANIFIE_RANGE(CP_Origine, 0, 1)
COMMPLANIFIE_RANGE(CP_EtatStockInven, 0, 1)
COMMPLANIFIE_RANGE(CP_TypeTransmissionInven, 0, 2)
#undef COMMPLANIFIE_RANGE

void CFCOMMPLANIFIEAPPL::SetCP_Intitule(const char* value)
{
    CheckNonEmpty(value, FIELD, Id::CP_Intitule);
    CFCOMMPLANIFIE::SetCP_Intitule(value);
}

// ---- depot contacts -------------------------------------------------------------------------

void CFDEPOTCONTACTAPPL::ValidFields()
{
    if (GetDE_No() == 0) Refuse(FIELD, Id::DE_No);
    if (!*GetDC_Nom()) Refuse(FIELD, Id::DC_Nom);
}

void CFDEPOTCONTACTAPPL::LockDepot(bool update)
{
    CCIALDATABASEAPPL& db = GetRecordCialDatabase(*this);
    CFDEPOTAPPL depot(&db);
    HELDLOCK depotLock(*this, depot);
    if (db.ReadDepot(GetDE_No(), &depot))
        depotLock.Take();
    else if (!update)
        FailRule(CIALMSG_NODEPOT);
}

void CFDEPOTCONTACTAPPL::CheckSameDepot(const CIAL::CFDEPOTCONTACT& old)
{
    if (old.GetDE_No() != GetDE_No()) Refuse(FIELD, Id::DE_No);
}

void CFDEPOTCONTACTAPPL::BeforeWrite()
{
    AddSharedFileLock(*this, GetDatabase().GetFile(CIAL::CFDEPOT::FILE_NUMBER));
    LockDepot(false);
}

void CFDEPOTCONTACTAPPL::BeforeUpdate()
{
    LockDepot(true);
    CheckSameDepot(dynamic_cast<const CIAL::CFDEPOTCONTACT&>(GetOldValue()));
}

void CFDEPOTCONTACTAPPL::BeforeDelete()
{
    CopyImageFrom(GetOldValue().GetImage());
    LockDepot(true);
}

void CFDEPOTCONTACTAPPL::SetN_Service(short value)
{
    CheckRange(value, 1, 30, FIELDMSG, Id::N_Service);
    CFDEPOTCONTACT::SetN_Service(value);
}

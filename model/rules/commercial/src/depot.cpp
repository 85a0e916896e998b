// Depots: unique names and codes, one principal, and the searches that keep
// a depot in use from being deleted.
#include <cstdio>
#include <cstring>

#include "cial/f_aboentete_indexes.h"
#include "cial/f_aboligne_indexes.h"
#include "cial/f_agenda_indexes.h"
#include "cial/f_artstock_indexes.h"
#include "cial/f_caisse_indexes.h"
#include "cial/f_depot_indexes.h"
#include "cial/f_depotcontact_indexes.h"
#include "cial/f_docentete_indexes.h"
#include "cial/f_docligne_indexes.h"
#include "cial/f_lotfifo_indexes.h"
#include "cial/f_lotserie_indexes.h"
#include "cial/f_nomenclat_indexes.h"
#include "cial/p_communication.h"
#include "cial/p_preferences.h"
#include "cialrules/cialdatabase.h"
#include "cialrules/f_depotappl.h"
#include "cialrules/rulesupport.h"
#include "cpta/f_comptet_indexes.h"
#include "cptarules/cptadatabase.h"

using namespace CialRules;
using namespace CIAL;

namespace {

enum : short {
    CIALMSG_DEPOTPRINCIPAL = 2467, // the principal depot while others exist
    CIALMSG_DEPOTSTOCK = 2468,     // stock in the depot: DE_Intitule, AR_Ref
    CIALMSG_DEPOTUSED = 2469,      // a contact, lot or component: DE_Intitule
    CIALMSG_DEPOTDOC = 2470,       // a document or line: DE_Intitule, DO_Piece
    CIALMSG_DEPOTABO = 2471,       // a subscription header or line: DE_Intitule
    CIALMSG_DEPOTCAISSE = 2472,    // a cash desk: DE_Intitule, CA_Intitule
    CIALMSG_DEPOTEMETTEUR = 2473,  // the issuing depot of the preferences: DE_Intitule
    CIALMSG_DEPOTAGENDA = 2474,    // an agenda entry: DE_Intitule
    CIALMSG_DEPOTTIERS = 2805,     // a third party's depot: DE_Intitule, CT_Num
    CIALMSG_DEPOTNAME = 2819,      // the name or code is taken: it
};

const short DOMAIN_STOCK = 2; // stock documents hold the other depot in DO_Tiers
const short AGENDA_DEPOTS = 0;

} // namespace

void CFDEPOTAPPL::ValidFields()
{
    if (!*GetDE_Intitule()) Refuse(FIELD, Id::DE_Intitule);
}

void CFDEPOTAPPL::Initialize()
{
    SetDE_CatCompta(1);
}

void CFDEPOTAPPL::CheckName()
{
    if (IndexOf<CIDE_INTITULE>(GetDatabase()).Exist(GetDE_Intitule()))
        FailRule(CIALMSG_DEPOTNAME, GetDE_Intitule());
}

void CFDEPOTAPPL::CheckCode()
{
    if (*GetDE_Code() && IndexOf<CIDE_CODE>(GetDatabase()).Exist(GetDE_Code()))
        FailRule(CIALMSG_DEPOTNAME, GetDE_Code());
}

void CFDEPOTAPPL::CheckPrincipal()
{
    if (GetDE_Principal() != 0 && IndexOf<CIDE_PRINCIPAL>(GetDatabase()).Exist(static_cast<short>(1)))
        Refuse(FIELD, Id::DE_Principal);
}

void CFDEPOTAPPL::BeforeWrite()
{
    CheckName();
    CheckCode();
    CheckPrincipal();
}

void CFDEPOTAPPL::BeforeUpdate()
{
    const auto& old = dynamic_cast<const CFDEPOT&>(GetOldValue());
    if (!SameText(GetDE_Intitule(), old.GetDE_Intitule())) CheckName();
    if (!SameText(GetDE_Code(), old.GetDE_Code())) CheckCode();
    if (GetDE_Principal() != old.GetDE_Principal()) CheckPrincipal();
}

void CFDEPOTAPPL::BeforeDelete()
{
    CCIALDATABASEAPPL& db = GetRecordCialDatabase(*this);
    LockFiles(*this, db,
              {CFARTSTOCK::FILE_NUMBER, CFDEPOTCONTACT::FILE_NUMBER, CFDOCENTETE::FILE_NUMBER,
               CFDOCLIGNE::FILE_NUMBER, CFLOTSERIE::FILE_NUMBER, CFLOTFIFO::FILE_NUMBER,
               CFABOENTETE::FILE_NUMBER, CFABOLIGNE::FILE_NUMBER, CFCAISSE::FILE_NUMBER,
               CFAGENDA::FILE_NUMBER, CFNOMENCLAT::FILE_NUMBER});
    CopyImageFrom(GetOldValue().GetImage());
    const long no = GetDE_No();
    const char* name = GetDE_Intitule();
    char noText[16];
    std::snprintf(noText, sizeof noText, "%ld", no);

    if (GetDE_Principal() != 0 && db.GetFile(FILE_NUMBER).GetNbElem() != 1) FailRule(CIALMSG_DEPOTPRINCIPAL);
    CFARTSTOCK stock(&db);
    if (ReadAtOrAfter<CIAS_NO>(stock, no, "") && stock.GetDE_No() == no)
        FailRule(CIALMSG_DEPOTSTOCK, name, stock.GetAR_Ref());
    CFDEPOTCONTACT contact(&db);
    if (ReadAtOrAfter<CIDC_NOM>(contact, no, "") && contact.GetDE_No() == no)
        FailRule(CIALMSG_DEPOTUSED, name);
    CFDOCENTETE doc(&db);
    if (ReadExact<CIDO_DEPOT>(doc, no)) FailRule(CIALMSG_DEPOTDOC, name, doc.GetDO_Piece());
    if (ReadAtOrAfter<CIDO_TIERS>(doc, DOMAIN_STOCK, noText, 0, 0, "") &&
        doc.GetDO_Domaine() == DOMAIN_STOCK && SameText(doc.GetDO_Tiers(), noText))
        FailRule(CIALMSG_DEPOTDOC, name, doc.GetDO_Piece());
    CFDOCLIGNE line(&db);
    if (ReadAtOrAfter<CIDL_STOCK>(line, no, "", 0, 0, 0, 0) && line.GetDE_No() == no)
        FailRule(CIALMSG_DEPOTDOC, name, line.GetDO_Piece());
    CFLOTSERIE lot(&db);
    if (ReadAtOrAfter<CILS_STOCK>(lot, no, "", 0, 0, "") && lot.GetDE_No() == no)
        FailRule(CIALMSG_DEPOTUSED, name);
    CFLOTFIFO fifo(&db);
    if (ReadAtOrAfter<CILF_STOCK>(fifo, no, "", 0, 0, 0, 0, 0, 0) && fifo.GetDE_No() == no)
        FailRule(CIALMSG_DEPOTUSED, name);
    if (IndexOf<CIAE_DEPOT>(db).Exist(no) || IndexOf<CIAL_DEPOT>(db).Exist(no))
        FailRule(CIALMSG_DEPOTABO, name);
    CFCAISSE caisse(&db);
    if (ReadExact<CICS_DEPOT>(caisse, no)) FailRule(CIALMSG_DEPOTCAISSE, name, caisse.GetCA_Intitule());
    auto& prefs = VracOf<CPPREFERENCES>(db);
    if (prefs.GetDE_No() == no) FailRule(CIALMSG_DEPOTEMETTEUR, name);
    auto& web = VracOf<CPCOMMUNICATION>(db);
    if (web.GetDE_No() == no) Refuse(FIELD, Id::DE_No);
    CFAGENDA agenda(&db);
    if (ReadAtOrAfter<CIAG_INTERES>(agenda, AGENDA_DEPOTS, noText, 0, 0) &&
        agenda.GetAG_Domaine() == AGENDA_DEPOTS && SameText(agenda.GetAG_Interes(), noText))
        FailRule(CIALMSG_DEPOTAGENDA, name);
    if (CCPTADATABASEAPPL* cpta = db.GetCptaBase()) {
        AddSharedFileLock(*this, cpta->GetFile(CPTA::CFCOMPTET::FILE_NUMBER));
        CPTA::CFCOMPTET tiers(cpta);
        if (ReadExact<CPTA::CICT_DENO>(tiers, no)) FailRule(CIALMSG_DEPOTTIERS, name, tiers.GetCT_Num());
    }
    if (IndexOf<CINO_DEPOT>(db).Exist(no)) FailRule(CIALMSG_DEPOTUSED, name);
}

void CFDEPOTAPPL::SetDE_Principal(short value)
{
    CheckRange(value, 0, 1, FIELD, Id::DE_Principal);
    CFDEPOT::SetDE_Principal(value);
}

void CFDEPOTAPPL::SetDE_CatCompta(short value)
{
    CheckRange(value, 1, 10, FIELD, Id::DE_CatCompta);
    CFDEPOT::SetDE_CatCompta(value);
}

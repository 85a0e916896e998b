// Deleting an item: refused at the first file, parameter record or agenda
// entry that still names it. Nothing is removed in cascade.
#include <cstring>

#include "cial/f_aboligne_indexes.h"
#include "cial/f_agenda_indexes.h"
#include "cial/f_artclient_indexes.h"
#include "cial/f_artcompo_indexes.h"
#include "cial/f_artcompta_indexes.h"
#include "cial/f_artenumref_indexes.h"
#include "cial/f_artfourniss_indexes.h"
#include "cial/f_artgamme_indexes.h"
#include "cial/f_artgloss_indexes.h"
#include "cial/f_article_indexes.h"
#include "cial/f_articlemedia_indexes.h"
#include "cial/f_artmodele_indexes.h"
#include "cial/f_artprix_indexes.h"
#include "cial/f_artstock_indexes.h"
#include "cial/f_cdeattligne_indexes.h"
#include "cial/f_clavier_indexes.h"
#include "cial/f_condition_indexes.h"
#include "cial/f_docligne_indexes.h"
#include "cial/f_gamstock_indexes.h"
#include "cial/f_lignearchive_indexes.h"
#include "cial/f_lotserie_indexes.h"
#include "cial/f_nomenclat_indexes.h"
#include "cial/f_tarif_indexes.h"
#include "cial/f_tarifcond_indexes.h"
#include "cial/f_tarifgam_indexes.h"
#include "cial/f_tarifqte_indexes.h"
#include "cial/f_tarifselect_indexes.h"
#include "cial/p_communication.h"
#include "cial/p_preferences.h"
#include "cialrules/f_articleappl.h"
#include "cialrules/rulesupport.h"
#include "vodex/intf/objdatabase.h"

using namespace CialRules;
using namespace CIAL;

namespace {

enum : short {
    CIALMSG_ITEMUSED = 2448,      // a sub-file, lot or linked file names the item: the reference
    CIALMSG_ITEMTARIF = 2449,     // a price list names it: TF_Intitule, the reference
    CIALMSG_ITEMDOCLIGNE = 2450,  // a document line: the reference
    CIALMSG_ITEMABOLIGNE = 2451,  // a subscription line: the reference
    CIALMSG_ITEMTICKET = 2452,    // an archived ticket line: the reference
    CIALMSG_ITEMCLAVIER = 2453,   // a keyboard shortcut: the reference
    CIALMSG_ITEMCDEATT = 2454,    // a pending order line: the reference, CE_Piece
    CIALMSG_ITEMSUBSTITUT = 2455, // another item's substitute: the reference, the other item
    CIALMSG_ITEMATTENTE = 2456,   // the waiting item of the web-shop settings
    CIALMSG_ITEMPORTEXO = 2457,   // their tax-exempt carriage item
    CIALMSG_ITEMPORTTVA = 2458,   // their taxed carriage item
    CIALMSG_ITEMESCOMPTE = 2459,  // the discount item of the preferences
    CIALMSG_ITEMTAXENP = 2460,    // their item of taxes not collected
    CIALMSG_ITEMAGENDA = 2461,    // an agenda entry of the items' domain: the reference
};

const short AGENDA_ITEMS = 4; // agenda domain of items
const short SCOPE_ITEM = 1;   // a price-list scope that names an item

template <class INDEX, class RECORD, class... REST>
bool HoldsItem(VodexObjet::CVXDATABASE& db, const char* ref, REST... rest)
{
    RECORD record(&db);
    return ReadAtOrAfter<INDEX>(record, ref, rest...) && SameText(record.GetAR_Ref(), ref);
}

} // namespace

void CFARTICLEAPPL::BeforeDelete()
{
    VodexObjet::CVXDATABASE& db = GetDatabase();
    LockFiles(*this, db, {CFARTGAMME::FILE_NUMBER,  CFARTENUMREF::FILE_NUMBER,  CFARTFOURNISS::FILE_NUMBER,
                          CFARTCLIENT::FILE_NUMBER, CFTARIFGAM::FILE_NUMBER,    CFTARIFQTE::FILE_NUMBER,
                          CFARTSTOCK::FILE_NUMBER,  CFGAMSTOCK::FILE_NUMBER,    CFNOMENCLAT::FILE_NUMBER,
                          CFCONDITION::FILE_NUMBER, CFTARIFCOND::FILE_NUMBER,   CFARTGLOSS::FILE_NUMBER,
                          CFARTCOMPTA::FILE_NUMBER, CFARTMODELE::FILE_NUMBER,   CFARTPRIX::FILE_NUMBER,
                          CFTARIF::FILE_NUMBER,     CFTARIFSELECT::FILE_NUMBER, CFDOCLIGNE::FILE_NUMBER,
                          CFLOTSERIE::FILE_NUMBER,  CFABOLIGNE::FILE_NUMBER,    CFLIGNEARCHIVE::FILE_NUMBER,
                          CFCLAVIER::FILE_NUMBER,   CFCDEATTLIGNE::FILE_NUMBER, CFARTICLEMEDIA::FILE_NUMBER,
                          CFARTCOMPO::FILE_NUMBER,  CFAGENDA::FILE_NUMBER});
    CopyImageFrom(GetOldValue().GetImage());
    const char* ref = GetAR_Ref();

    const bool subFile =
        HoldsItem<CIAG_REF, CFARTGAMME>(db, ref, 0, 0) ||
        HoldsItem<CIAE_GAMME1, CFARTENUMREF>(db, ref, 0, 0) ||
        HoldsItem<CIAF_REF, CFARTFOURNISS>(db, ref, "") || HoldsItem<CIAC_REF, CFARTCLIENT>(db, ref, 0) ||
        HoldsItem<CITG_CLFO, CFTARIFGAM>(db, ref, "", 0, 0) ||
        HoldsItem<CITQ_CLFO, CFTARIFQTE>(db, ref, "", 0.0) || HoldsItem<CIAS_REF, CFARTSTOCK>(db, ref, 0) ||
        HoldsItem<CIGS_NODEP, CFGAMSTOCK>(db, ref, 0, 0, 0) ||
        HoldsItem<CINO_REF, CFNOMENCLAT>(db, ref, "", 0, 0, "");
    if (subFile) FailRule(CIALMSG_ITEMUSED, ref);
    {
        CFNOMENCLAT component(&db);
        if (ReadAtOrAfter<CINO_REFDET>(component, ref, 0, 0) && SameText(component.GetNO_RefDet(), ref))
            FailRule(CIALMSG_ITEMUSED, ref);
    }
    const bool moreSubFiles =
        HoldsItem<CICO_ENUMERE, CFCONDITION>(db, ref, "", 0.0) ||
        HoldsItem<CITC_CLFO, CFTARIFCOND>(db, ref, "", 0) || HoldsItem<CIAGL_REF, CFARTGLOSS>(db, ref, 0) ||
        HoldsItem<CIACP_REF, CFARTCOMPTA>(db, ref, 0, 0, 0) ||
        HoldsItem<CIAM_CODE, CFARTMODELE>(db, ref, 0) || HoldsItem<CIAP_PRIX, CFARTPRIX>(db, ref, 0, 0);
    if (moreSubFiles) FailRule(CIALMSG_ITEMUSED, ref);

    CFTARIF tarif(&db);
    if (ReadAtOrAfter<CITF_REF>(tarif, ref) && SameText(tarif.GetAR_Ref(), ref))
        FailRule(CIALMSG_ITEMTARIF, tarif.GetTF_Intitule(), ref);
    CFTARIFSELECT scope(&db);
    if (ReadAtOrAfter<CITS_INTERES>(scope, SCOPE_ITEM, ref, 0) && scope.GetTS_Interes() == SCOPE_ITEM &&
        SameText(scope.GetTS_Ref(), ref)) {
        ReadAtOrAfter<CITF_NO>(tarif, scope.GetTF_No());
        FailRule(CIALMSG_ITEMTARIF, tarif.GetTF_Intitule(), ref);
    }

    if (HoldsItem<CIDL_ARTGAM, CFDOCLIGNE>(db, ref, 0, 0)) FailRule(CIALMSG_ITEMDOCLIGNE, ref);
    if (HoldsItem<CILS_SERIE, CFLOTSERIE>(db, ref, "", 0)) FailRule(CIALMSG_ITEMUSED, ref);
    if (HoldsItem<CIAL_ARTGAM, CFABOLIGNE>(db, ref, 0)) FailRule(CIALMSG_ITEMABOLIGNE, ref);
    if (HoldsItem<CILA_ARTGAM, CFLIGNEARCHIVE>(db, ref, 0)) FailRule(CIALMSG_ITEMTICKET, ref);
    if (HoldsItem<CICL_ARTICLE, CFCLAVIER>(db, ref)) FailRule(CIALMSG_ITEMCLAVIER, ref);
    CFCDEATTLIGNE orderLine(&db);
    if (ReadAtOrAfter<CICL_ARTGAM>(orderLine, ref, 0) && SameText(orderLine.GetAR_Ref(), ref))
        FailRule(CIALMSG_ITEMCDEATT, ref, orderLine.GetCE_Piece());
    if (HoldsItem<CIMEARTICLE_FICHIER, CFARTICLEMEDIA>(db, ref) ||
        HoldsItem<CIAT_REF, CFARTCOMPO>(db, ref, "", ""))
        FailRule(CIALMSG_ITEMUSED, ref);
    CFARTICLE other(&db);
    if (IndexOf<CIAR_SUBSTITUT>(db).ReadEqGreater(other, ref) == 0)
        FailRule(CIALMSG_ITEMSUBSTITUT, ref, other.GetAR_Ref());

    auto& web = VracOf<CPCOMMUNICATION>(db);
    if (SameText(web.GetAR_RefAttente(), ref)) FailRule(CIALMSG_ITEMATTENTE, ref);
    if (SameText(web.GetAR_RefExonere(), ref)) FailRule(CIALMSG_ITEMPORTEXO, ref);
    if (SameText(web.GetAR_RefTVA(), ref)) FailRule(CIALMSG_ITEMPORTTVA, ref);
    auto& prefs = VracOf<CPPREFERENCES>(db);
    if (SameText(prefs.GetPR_RefEsc(), ref)) FailRule(CIALMSG_ITEMESCOMPTE, ref);
    if (SameText(prefs.GetPR_RefTaxeNP(), ref)) FailRule(CIALMSG_ITEMTAXENP, ref);

    CFAGENDA agenda(&db);
    if (ReadAtOrAfter<CIAG_INTERES>(agenda, AGENDA_ITEMS, ref, 0, 0) &&
        agenda.GetAG_Domaine() == AGENDA_ITEMS && SameText(agenda.GetAG_Interes(), ref))
        FailRule(CIALMSG_ITEMAGENDA, ref);
}

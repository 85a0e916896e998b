// Accounts of third parties and the values of their statistics fields.
#include <cstring>

#include "cial/f_aboentete_indexes.h"
#include "cial/f_abonnement_indexes.h"
#include "cial/f_agenda_indexes.h"
#include "cial/f_artclient_indexes.h"
#include "cial/f_artfourniss_indexes.h"
#include "cial/f_caisse_indexes.h"
#include "cial/f_cdeattentete_indexes.h"
#include "cial/f_creglement_indexes.h"
#include "cial/f_depot_indexes.h"
#include "cial/f_docentete_indexes.h"
#include "cial/f_famclient_indexes.h"
#include "cial/f_famfourniss_indexes.h"
#include "cial/f_represent_indexes.h"
#include "cial/f_tarifselect_indexes.h"
#include "cial/f_ticketarchive_indexes.h"
#include "cial/p_preferences.h"
#include "cialrules/cialdatabase.h"
#include "cialrules/infolibre.h"
#include "cpta/f_banquet_indexes.h"
#include "cpta/f_comptea_indexes.h"
#include "cpta/f_compteg_indexes.h"
#include "cpta/f_comptet_indexes.h"
#include "cpta/f_comptetg_indexes.h"
#include "cpta/f_comptetmedia_indexes.h"
#include "cpta/f_comptetmodele_indexes.h"
#include "cpta/f_contactt_indexes.h"
#include "cpta/f_ecriturec_indexes.h"
#include "cpta/f_efinancier_indexes.h"
#include "cpta/f_livraison_indexes.h"
#include "cpta/f_modeleg_indexes.h"
#include "cpta/f_modeler_indexes.h"
#include "cpta/f_piece_indexes.h"
#include "cpta/f_reglementt_indexes.h"
#include "cpta/f_regtaxe_indexes.h"
#include "cptarule.h"
#include "cptarules/cptadatabase.h"
#include "cptarules/f_comptetappl.h"
#include "cptarules/f_enumstatappl.h"
#include "hookreads.h"
#include "shortcuts.h"

using namespace CPTA;
using namespace cptarule;

namespace {

enum : short {
    MSG_NOSECTION = 27702,     // no analytic section: the section
    MSG_STATCHANGED = 27713,   // a value moved to another statistics field
    MSG_NOBANQUET = 27751,     // no bank details of that number: the number
    MSG_NOPAYEUR = 27752,      // no paying account: the number
    MSG_NOREPRESENT = 27753,   // no representative: the number
    MSG_NODEPOT = 27754,       // no depot: the number
    MSG_NOCOMPTEG = 27793,     // no detail general account: the number
    MSG_NOMODELER = 27835,     // no payment model
    MSG_NOSECTIONIFRS = 28953, // no section of the second plan: the section
};

// Who still names an account of a third party: argument the account.
enum : short {
    USED_PAYEUR = 27755,
    USED_DOCENTETE = 27756,
    USED_TARIFSELECT = 27757,
    USED_AGENDA = 27758,
    USED_ECRITUREC = 27759,
    USED_REGTAXE = 27760,
    USED_BANQUET = 27761,
    USED_REGLEMENTT = 27762,
    USED_COMPTETG = 27763,
    USED_LIVRAISON = 27764,
    USED_CONTACTT = 27765,
    USED_MEDIA = 27766,
    USED_FAMFOURNISS = 27767,
    USED_FAMCLIENT = 27768,
    USED_ARTFOURNISS = 27769,
    USED_ARTCLIENT = 27770,
    USED_CREGLEMENT = 27771,
    USED_ABONNEMENT = 27772,
    USED_ABOENTETE = 27773,
    USED_CAISSE = 27774,
    USED_TICKET = 27775,
    USED_CDEATTENTE = 27776,
    USED_COMPTOIR = 27796,
    USED_EFINANCIER = 28918,
    USED_MODELE = 28954,
};

} // namespace

class COMPTETCHECKS {
public:
    COMPTETCHECKS(CFCOMPTETAPPL& account) : r(account), db(GetRecordCptaDatabase(account)) {}

    void LockReferred()
    {
        LockFiles(r, db,
                  {CFCOMPTEG::FILE_NUMBER, CFCOMPTEA::FILE_NUMBER, CFBANQUET::FILE_NUMBER,
                   CFPIECE::FILE_NUMBER, CFMODELEG::FILE_NUMBER});
    }
    void Payer(bool ownNumberPasses)
    {
        const char* payer = r.GetCT_NumPayeur();
        if (Empty(payer) || (ownNumberPasses && SameText(payer, r.GetCT_Num()))) return;
        if (!Exists<CICT_NUM>(db, payer)) Message(MSG_NOPAYEUR, payer);
    }
    // What both an insert and a rewrite test after the shortcut and payer.
    void References()
    {
        if (r.GetBT_Num() != 0 && !Exists<CIBT_NUM>(db, r.GetCT_Num(), r.GetBT_Num()))
            Message(MSG_NOBANQUET, int(r.GetBT_Num()));
        if (!Exists<CICG_TYPE>(db, short(0), r.GetCG_NumPrinc())) Message(MSG_NOCOMPTEG, r.GetCG_NumPrinc());
        if (!Empty(r.GetCA_Num()) && !Exists<CICA_TYPE>(db, r.GetN_Analytique(), short(0), r.GetCA_Num()))
            Message(MSG_NOSECTION, r.GetCA_Num());
        if (!Empty(r.GetCA_NumIFRS()) &&
            !Exists<CICA_TYPE>(db, r.GetN_AnalytiqueIFRS(), short(0), r.GetCA_NumIFRS()))
            Message(MSG_NOSECTIONIFRS, r.GetCA_NumIFRS());
        if (r.GetMR_No() != 0 && !Exists<CIMR_NO>(db, r.GetMR_No())) Message(MSG_NOMODELER);
        CCIALDATABASEAPPL* cial = db.GetCialBase();
        if (!cial) return;
        LockFiles(r, *cial, {CIAL::CFREPRESENT::FILE_NUMBER, CIAL::CFDEPOT::FILE_NUMBER});
        if (r.GetRE_No() != 0 && !Exists<CIAL::CIRE_NO>(*cial, r.GetRE_No()))
            Message(MSG_NOREPRESENT, int(r.GetRE_No()));
        if (r.GetDE_No() != 0 && !Exists<CIAL::CIDE_NO>(*cial, r.GetDE_No()))
            Message(MSG_NODEPOT, int(r.GetDE_No()));
    }

    void AccountingReferences()
    {
        const char* num = r.GetCT_Num();
        auto refuse = [num](short code) { Message(code, num); };
        auto sameCt = [num](const auto& x) { return SameText(x.GetCT_Num(), num); };
        {
            // The account may be its own payer, never another's.
            CFCOMPTET work(&db);
            const CICT_NUMPAYEUR& payers = IndexOf<CICT_NUMPAYEUR>(db);
            payers.ReadEqGreater(work, num);
            if (!payers.GetFI() && SameText(work.GetCT_NumPayeur(), num)) {
                if (!SameText(work.GetCT_Num(), num)) refuse(USED_PAYEUR);
                payers.Next(&work);
                if (!payers.GetFI() && SameText(work.GetCT_NumPayeur(), num)) refuse(USED_PAYEUR);
            }
        }
        if (FirstAtOrAfter<CIEC_CTNUM, CFECRITUREC>(db, sameCt, num, PACKEDDATE(0), short(0), ""))
            refuse(USED_ECRITUREC);
        if (Exists<CIRT_CTNUM>(db, num)) refuse(USED_REGTAXE);
        if (FirstAtOrAfter<CIBT_NUM, CFBANQUET>(db, sameCt, num, short(0))) refuse(USED_BANQUET);
        if (FirstAtOrAfter<CIRT_NBJOUR, CFREGLEMENTT>(db, sameCt, num, short(0), short(0)))
            refuse(USED_REGLEMENTT);
        if (FirstAtOrAfter<CICT_CTNUM, CFCOMPTETG>(db, sameCt, num, "")) refuse(USED_COMPTETG);
        if (FirstAtOrAfter<CILI_INT, CFLIVRAISON>(db, sameCt, num, "")) refuse(USED_LIVRAISON);
        if (FirstAtOrAfter<CICT_NOM, CFCONTACTT>(db, sameCt, num, "")) refuse(USED_CONTACTT);
        if (Exists<CIMECOMPTET_FICHIER>(db, num)) refuse(USED_MEDIA);
        if (FirstAtOrAfter<CICM_CREATOR, CFCOMPTETMODELE>(db, sameCt, num, 0L, short(0))) refuse(USED_MODELE);
        if (AnyRecord<CIEF_FINO, CFEFINANCIER>(db, sameCt)) refuse(USED_EFINANCIER);
    }

    void CommercialReferences(CCIALDATABASEAPPL& cial)
    {
        using namespace CIAL;
        LockFiles(r, cial,
                  {CFDOCENTETE::FILE_NUMBER, CFTARIFSELECT::FILE_NUMBER, CFAGENDA::FILE_NUMBER,
                   CFARTFOURNISS::FILE_NUMBER, CFFAMFOURNISS::FILE_NUMBER, CFARTCLIENT::FILE_NUMBER,
                   CFFAMCLIENT::FILE_NUMBER, CFCREGLEMENT::FILE_NUMBER, CFABONNEMENT::FILE_NUMBER,
                   CFABOENTETE::FILE_NUMBER, CFTICKETARCHIVE::FILE_NUMBER, CFCDEATTENTETE::FILE_NUMBER,
                   CFCAISSE::FILE_NUMBER});
        const char* num = r.GetCT_Num();
        auto refuse = [num](short code) { Message(code, num); };
        auto sameCt = [num](const auto& x) { return SameText(x.GetCT_Num(), num); };
        for (short domain : {0, 1, 3}) {
            auto same = [num, domain](const CFDOCENTETE& d) {
                return SameText(d.GetDO_Tiers(), num) && d.GetDO_Domaine() == domain;
            };
            if (FirstAtOrAfter<CIDO_TIERS, CFDOCENTETE>(cial, same, domain, num, PACKEDDATE(0), short(0), ""))
                refuse(USED_DOCENTETE);
        }
        auto samePayer = [num](const auto& x) { return SameText(x.GetCT_NumPayeur(), num); };
        if (FirstAtOrAfter<CIDO_NUM, CFDOCENTETE>(cial, samePayer, num)) refuse(USED_DOCENTETE);
        if (FirstAtOrAfter<CITS_INTERES, CFTARIFSELECT>(
                cial,
                [num](const CFTARIFSELECT& t) {
                    return SameText(t.GetTS_Ref(), num) && t.GetTS_Interes() == 3;
                },
                short(3), num, 0L))
            refuse(USED_TARIFSELECT);
        auto agenda = [&](short domain) {
            return FirstAtOrAfter<CIAG_INTERES, CFAGENDA>(
                cial,
                [num, domain](const CFAGENDA& a) {
                    return SameText(a.GetAG_Interes(), num) && a.GetAG_Domaine() == domain;
                },
                domain, num, PACKEDDATE(0), short(0));
        };
        auto subscription = [&](short kind) {
            return FirstAtOrAfter<CIAB_TIERS, CFABONNEMENT>(
                cial,
                [num, kind](const CFABONNEMENT& a) {
                    return SameText(a.GetCT_Num(), num) && a.GetAB_TypeTiers() == kind;
                },
                kind, num, "", short(0));
        };
        if (r.GetCT_Type() == 1) {
            if (FirstAtOrAfter<CIAF_FOURNISS, CFARTFOURNISS>(cial, sameCt, num, "")) refuse(USED_ARTFOURNISS);
            if (FirstAtOrAfter<CIFF_FOURNISS, CFFAMFOURNISS>(cial, sameCt, num)) refuse(USED_FAMFOURNISS);
            if (agenda(2)) refuse(USED_AGENDA);
            if (subscription(1)) refuse(USED_ABONNEMENT);
        } else if (r.GetCT_Type() == 0) {
            if (FirstAtOrAfter<CIAC_CLIREF, CFARTCLIENT>(cial, sameCt, num, "")) refuse(USED_ARTCLIENT);
            if (FirstAtOrAfter<CIFC_CLIFAM, CFFAMCLIENT>(cial, sameCt, num, "")) refuse(USED_FAMCLIENT);
            if (agenda(1)) refuse(USED_AGENDA);
            if (subscription(0)) refuse(USED_ABONNEMENT);
        }
        if (FirstAtOrAfter<CIRG_TYPEPAYEUR, CFCREGLEMENT>(cial, samePayer, num, short(0), short(0),
                                                          PACKEDDATE(0)))
            refuse(USED_CREGLEMENT);
        if (FirstAtOrAfter<CIRG_PAYEURORIG, CFCREGLEMENT>(
                cial, [num](const CFCREGLEMENT& g) { return SameText(g.GetCT_NumPayeurOrig(), num); }, num))
            refuse(USED_CREGLEMENT);
        if (FirstAtOrAfter<CIAE_NUM, CFABOENTETE>(cial, samePayer, num)) refuse(USED_ABOENTETE);
        if (FirstAtOrAfter<CITA_CLIENT, CFTICKETARCHIVE>(cial, sameCt, num)) refuse(USED_TICKET);
        if (FirstAtOrAfter<CICE_CLIENT, CFCDEATTENTETE>(cial, sameCt, num)) refuse(USED_CDEATTENTE);
        if (FirstAtOrAfter<CICS_TIERS, CFCAISSE>(cial, sameCt, num)) refuse(USED_CAISSE);
        const auto& prefs = VracOf<CPPREFERENCES>(cial);
        if (SameText(prefs.GetCT_Num(), num)) refuse(USED_COMPTOIR);
    }

private:
    CFCOMPTETAPPL& r;
    CCPTADATABASEAPPL& db;
};

void CFCOMPTETAPPL::ValidFields()
{
    if (Empty(GetCT_Num()) || Empty(GetCT_Intitule()) || Empty(GetCG_NumPrinc()))
        FailCoherErr(kLength, nullptr);
    if (GetCT_Type() != 0)
        RefuseIf(GetN_Risque() != 1 || GetRE_No() != 0 || GetN_CatTarif() != 1 || GetN_Period() != 1 ||
                 GetCT_Facture() != 1 || GetCT_BLFact() != 0 || GetCT_ControlEnc() != 0);
    if (GetCT_Type() != 1) RefuseIf(GetN_Expedition() != 1 || GetN_Condition() != 1);
    RefuseIf(!Empty(GetCA_Num()) && GetN_Analytique() == 0);
    RefuseIf(!Empty(GetCA_NumIFRS()) && GetN_AnalytiqueIFRS() == 0);
}

void CFCOMPTETAPPL::Initialize()
{
    InitializeWithPayer("");
}

void CFCOMPTETAPPL::InitializeWithPayer(const char* payer)
{
    Clear();
    CFCOMPTET::SetCT_NumPayeur(payer ? payer : "");
    CFCOMPTET::SetN_CatTarif(1);
    CFCOMPTET::SetN_CatCompta(1);
    CFCOMPTET::SetN_Period(1);
    CFCOMPTET::SetCT_Facture(1);
    CFCOMPTET::SetN_Expedition(1);
    CFCOMPTET::SetN_Condition(1);
    CFCOMPTET::SetN_Risque(1);
}

void CFCOMPTETAPPL::BeforeWrite()
{
    COMPTETCHECKS checks(*this);
    checks.LockReferred();
    // The payer is checked between the third parties' shortcuts and the
    // models'.
    CheckShortcutFree(GetDatabase(), GetCT_Raccourci(), {SHORTCUTOWNER::COMPTET});
    checks.Payer(true);
    CheckShortcutFree(GetDatabase(), GetCT_Raccourci(), {SHORTCUTOWNER::PIECE, SHORTCUTOWNER::MODELEG});
    checks.References();
}

void CFCOMPTETAPPL::BeforeUpdate()
{
    COMPTETCHECKS checks(*this);
    checks.LockReferred();
    const auto& old = dynamic_cast<const CFCOMPTET&>(GetOldValue());
    if (!SameText(GetCT_Raccourci(), old.GetCT_Raccourci()))
        CheckShortcutFree(GetDatabase(), GetCT_Raccourci(),
                          {SHORTCUTOWNER::COMPTET, SHORTCUTOWNER::PIECE, SHORTCUTOWNER::MODELEG});
    checks.Payer(false);
    checks.References();
}

void CFCOMPTETAPPL::BeforeDelete()
{
    CCPTADATABASEAPPL& db = GetRecordCptaDatabase(*this);
    LockFiles(*this, db,
              {CFCOMPTETG::FILE_NUMBER, CFBANQUET::FILE_NUMBER, CFREGLEMENTT::FILE_NUMBER,
               CFCONTACTT::FILE_NUMBER, CFLIVRAISON::FILE_NUMBER, CFCOMPTETMEDIA::FILE_NUMBER,
               CFECRITUREC::FILE_NUMBER, CFREGTAXE::FILE_NUMBER, CFEFINANCIER::FILE_NUMBER,
               CFCOMPTETMODELE::FILE_NUMBER});
    CopyImageFrom(GetOldValue().GetImage());
    COMPTETCHECKS checks(*this);
    checks.AccountingReferences();
    if (CCIALDATABASEAPPL* cial = db.GetCialBase()) checks.CommercialReferences(*cial);
}

void CFCOMPTETAPPL::DoEvalAuxData(VodexObjet::CVXRECORDAUX& aux, short field)
{
    EvalAuxData(&CINFOLIBREEVALFACTORY::CreateCompteTEval, *this, aux, field);
}

#define CFCOMPTETAPPL_RANGE(NAME, LO, HI)                                                                    \
    CIALRULES_RANGE_SETTER(CFCOMPTETAPPL, CFCOMPTET, NAME, LO, HI, FIELD)
#define CFCOMPTETAPPL_CODE(FIELD)                                                                            \
    void CFCOMPTETAPPL::Set##FIELD(const char* value)                                                        \
    {                                                                                                        \
        Alnum(value, Id::FIELD);                                                                             \
        CFCOMPTET::Set##FIELD(value);                                                                        \
    }
#define CFCOMPTETAPPL_LENGTH(FIELD, N)                                                                       \
    void CFCOMPTETAPPL::Set##FIELD(const char* value)                                                        \
    {                                                                                                        \
        MaxLength(value, N, Id::FIELD);                                                                      \
        CFCOMPTET::Set##FIELD(value);                                                                        \
    }
#define CFCOMPTETAPPL_DATE(FIELD)                                                                            \
    void CFCOMPTETAPPL::Set##FIELD(PACKEDDATE value)                                                         \
    {                                                                                                        \
        DateOrZero(value, Id::FIELD);                                                                        \
        CFCOMPTET::Set##FIELD(value);                                                                        \
    }

CFCOMPTETAPPL_CODE(CT_Num)
CFCOMPTETAPPL_RANGE(CT_Type, 0, 3)
CFCOMPTETAPPL_RANGE(BT_Num, 0, SHRT_MAX)
CFCOMPTETAPPL_RANGE(N_Devise, 0, 32)
CFCOMPTETAPPL_LENGTH(CT_Siret, 14)
CFCOMPTETAPPL_CODE(CT_NumPayeur)
CFCOMPTETAPPL_RANGE(N_Risque, 1, 10)
CFCOMPTETAPPL_RANGE(N_CatTarif, 1, 32)
CFCOMPTETAPPL_RANGE(N_CatCompta, 1, 10)
CFCOMPTETAPPL_RANGE(N_Period, 1, 10)
CFCOMPTETAPPL_RANGE(CT_Facture, 0, 99)
CFCOMPTETAPPL_RANGE(CT_BLFact, 0, 1)
CFCOMPTETAPPL_RANGE(CT_Langue, 0, 2)
CFCOMPTETAPPL_RANGE(N_Expedition, 1, 50)
CFCOMPTETAPPL_RANGE(N_Condition, 1, 30)
CFCOMPTETAPPL_DATE(CT_DateCreate)
CFCOMPTETAPPL_RANGE(CT_Saut, 0, 99)
CFCOMPTETAPPL_RANGE(CT_Lettrage, 0, 1)
CFCOMPTETAPPL_RANGE(CT_ValidEch, 0, 1)
CFCOMPTETAPPL_RANGE(CT_Sommeil, 0, 1)
CFCOMPTETAPPL_RANGE(CT_ControlEnc, 0, 2)
CFCOMPTETAPPL_RANGE(CT_NotRappel, 0, 1)
CFCOMPTETAPPL_RANGE(N_Analytique, 0, 11)
CFCOMPTETAPPL_CODE(CA_Num)
CFCOMPTETAPPL_RANGE(CT_Surveillance, 0, 1)
CFCOMPTETAPPL_DATE(CT_SvDateCreate)
CFCOMPTETAPPL_LENGTH(CT_SvFormeJuri, 32)
CFCOMPTETAPPL_LENGTH(CT_SvEffectif, 10)
CFCOMPTETAPPL_RANGE(CT_SvIncident, 0, 1)
CFCOMPTETAPPL_DATE(CT_SvDateIncid)
CFCOMPTETAPPL_RANGE(CT_SvPrivil, 0, 2)
CFCOMPTETAPPL_DATE(CT_SvDateMaj)
CFCOMPTETAPPL_LENGTH(CT_SvObjetMaj, 60)
CFCOMPTETAPPL_DATE(CT_SvDateBilan)
CFCOMPTETAPPL_RANGE(N_AnalytiqueIFRS, 0, 11)
CFCOMPTETAPPL_CODE(CA_NumIFRS)
CFCOMPTETAPPL_RANGE(CT_PrioriteLivr, 0, 999)
CFCOMPTETAPPL_RANGE(CT_LivrPartielle, 0, 1)

void CFCOMPTETAPPL::SetCG_NumPrinc(const char* value)
{
    AccountForm(value, Id::CG_NumPrinc);
    CFCOMPTET::SetCG_NumPrinc(value);
}

void CFCOMPTETAPPL::SetCT_Raccourci(const char* value)
{
    CheckShortcutForm(value, Id::CT_Raccourci);
    CFCOMPTET::SetCT_Raccourci(value);
}

void CFCOMPTETAPPL::SetCT_SvRegul(const char* value)
{
    MaxLength(value, 2, Id::CT_SvRegul);
    FieldIf(value && !StrIsDigits(value), Id::CT_SvRegul);
    CFCOMPTET::SetCT_SvRegul(value);
}

void CFCOMPTETAPPL::SetCT_SvCotation(const char* value)
{
    MaxLength(value, 4, Id::CT_SvCotation);
    Alnum(value, Id::CT_SvCotation);
    CFCOMPTET::SetCT_SvCotation(value);
}

void CFENUMSTATAPPL::Initialize()
{
    Clear();
    CFENUMSTAT::SetN_Statistique(1);
}

void CFENUMSTATAPPL::BeforeUpdate()
{
    const auto& old = dynamic_cast<const CFENUMSTAT&>(GetOldValue());
    if (old.GetN_Statistique() != GetN_Statistique()) Message(MSG_STATCHANGED);
}

void CFENUMSTATAPPL::SetN_Statistique(short value)
{
    Range(value, 1, 10, Id::N_Statistique);
    CFENUMSTAT::SetN_Statistique(value);
}

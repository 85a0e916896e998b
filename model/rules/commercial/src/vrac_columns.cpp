// The column states of the document, list and inquiry parameter records:
// new bases get the default-state functions' states; a state is 0 to 4.
#include "cialrules/colstates.h"
#include "cialrules/p_abocliappl.h"
#include "cialrules/p_abofourappl.h"
#include "cialrules/p_affaireappl.h"
#include "cialrules/p_cdeattenteappl.h"
#include "cialrules/p_cmdalivrerappl.h"
#include "cialrules/p_cmdarticlesappl.h"
#include "cialrules/p_cmddetailappl.h"
#include "cialrules/p_colreglementappl.h"
#include "cialrules/p_contremarquecomappl.h"
#include "cialrules/p_contremarquelivappl.h"
#include "cialrules/p_docaffaireappl.h"
#include "cialrules/p_interrocaisseappl.h"
#include "cialrules/p_interrodocrepresappl.h"
#include "cialrules/p_interronomenclappl.h"
#include "cialrules/p_interrorepresappl.h"
#include "cialrules/p_interroressappl.h"
#include "cialrules/p_interrostoappl.h"
#include "cialrules/p_interrostonomenclappl.h"
#include "cialrules/p_interrotarappl.h"
#include "cialrules/p_interrotarnomenclappl.h"
#include "cialrules/p_orgaachappl.h"
#include "cialrules/p_orgaartappl.h"
#include "cialrules/p_orgastoappl.h"
#include "cialrules/p_orgatiersappl.h"
#include "cialrules/p_orgavenappl.h"
#include "cialrules/p_reapproappl.h"
#include "cialrules/p_receptionappl.h"
#include "cialrules/p_rechdocappl.h"
#include "cialrules/p_rechligappl.h"
#include "cialrules/p_regulinvappl.h"
#include "cialrules/p_remisebanqueappl.h"
#include "cialrules/p_validplglobaleappl.h"
#include "cialrules/p_validplunitaireappl.h"
#include "cialrules/rulesupport.h"

using namespace CialRules;

namespace {

// The document slots: each slot's validated flag set, its columns from the
// record's default-state function, through the record's own setters.
template <class RECORD> void InitOrga(RECORD& r, short slots, short (*state)(short, short))
{
    r.Clear();
    for (short s = 0; s < slots; ++s) {
        r.SetD_Valide(s, 1);
        for (short c = 0; c < 117; ++c) r.SetD_Coche(s, c, state(s, c));
    }
}

} // namespace

// The three document records share their setters' rules, refused on the field.
#define ORGA_RECORD(CLASS, SLOTS, STATE)                                                                     \
    void CLASS::Initialize()                                                                                 \
    {                                                                                                        \
        InitOrga(*this, SLOTS, STATE);                                                                       \
    }                                                                                                        \
    void CLASS::SetD_Valide(short i0, short value)                                                           \
    {                                                                                                        \
        CheckRange(value, 0, 1, FIELDMSG, Id::D_Valide);                                                     \
        VRACAPPL::SetD_Valide(i0, value);                                                                    \
    }                                                                                                        \
    void CLASS::SetD_Coche(short i0, short i1, short value)                                                  \
    {                                                                                                        \
        CheckRange(value, 0, 4, FIELDMSG, Id::D_Coche);                                                      \
        VRACAPPL::SetD_Coche(i0, i1, value);                                                                 \
    }                                                                                                        \
    void CLASS::SetD_Saisie(short i0, short value)                                                           \
    {                                                                                                        \
        CheckRange(value, 0, 1, FIELDMSG, Id::D_Saisie);                                                     \
        VRACAPPL::SetD_Saisie(i0, value);                                                                    \
    }                                                                                                        \
    void CLASS::SetD_Confirme(short i0, short value)                                                         \
    {                                                                                                        \
        CheckRange(value, 0, 1, FIELDMSG, Id::D_Confirme);                                                   \
        VRACAPPL::SetD_Confirme(i0, value);                                                                  \
    }                                                                                                        \
    void CLASS::SetD_Defaut(short i0, short value)                                                           \
    {                                                                                                        \
        CheckRange(value, 0, 4, FIELDMSG, Id::D_Defaut);                                                     \
        VRACAPPL::SetD_Defaut(i0, value);                                                                    \
    }
ORGA_RECORD(CPORGAVENAPPL, 10, OrgaVenDefaultState)
ORGA_RECORD(CPORGAACHAPPL, 10, OrgaAchDefaultState)
ORGA_RECORD(CPORGASTOAPPL, 7, OrgaStoDefaultState)
#undef ORGA_RECORD

// A record of one array of column states: the first COUNT entries from the
// default-state function; a state outside 0 to 4 refused in the record's form.
#define COLUMN_RECORD(CLASS, ARRAY, COUNT, STATE, FORM)                                                      \
    void CLASS::Initialize()                                                                                 \
    {                                                                                                        \
        Clear();                                                                                             \
        for (short i = 0; i < COUNT; ++i) Set##ARRAY(i, STATE(i));                                           \
    }                                                                                                        \
    void CLASS::Set##ARRAY(short i0, short value)                                                            \
    {                                                                                                        \
        CheckRange(value, 0, 4, FORM, Id::ARRAY);                                                            \
        VRACAPPL::Set##ARRAY(i0, value);                                                                     \
    }
COLUMN_RECORD(CPORGATIERSAPPL, C_OrgaTiers, 123, OrgaTiersDefaultState, FIELD)
COLUMN_RECORD(CPORGAARTAPPL, C_OrgaArt, 123, OrgaArtDefaultState, PLAIN)
COLUMN_RECORD(CPREAPPROAPPL, C_Reappro, 20, ReapproDefaultState, PLAIN)
COLUMN_RECORD(CPABOCLIAPPL, C_AboCli, 117, AboCliDefaultState, PLAIN)
COLUMN_RECORD(CPABOFOURAPPL, C_AboFour, 117, AboFourDefaultState, PLAIN)
COLUMN_RECORD(CPCONTREMARQUECOMAPPL, C_ContremarqueCom, 19, ContremarqueComDefaultState, PLAIN)
COLUMN_RECORD(CPCONTREMARQUELIVAPPL, C_ContremarqueLiv, 22, ContremarqueLivDefaultState, PLAIN)
COLUMN_RECORD(CPINTERROSTOAPPL, C_InterroSto, 22, InterroStoDefaultState, PLAIN)
COLUMN_RECORD(CPINTERROTARAPPL, C_InterroTar, 19, InterroTarDefaultState, PLAIN)
COLUMN_RECORD(CPREGULINVAPPL, C_RegulInv, 17, RegulInvDefaultState, PLAIN)
COLUMN_RECORD(CPRECHDOCAPPL, C_RechDoc, 106, RechDocDefaultState, PLAIN)
COLUMN_RECORD(CPRECHLIGAPPL, C_RechLig, 118, RechLigDefaultState, PLAIN)
COLUMN_RECORD(CPAFFAIREAPPL, C_Affaire, 123, AffaireDefaultState, PLAIN)
COLUMN_RECORD(CPRECEPTIONAPPL, C_Reception, 117, ReceptionDefaultState, PLAIN)
COLUMN_RECORD(CPREMISEBANQUEAPPL, R_Remisebanque, 15, RemiseBanqueDefaultState, PLAIN)
COLUMN_RECORD(CPCDEATTENTEAPPL, C_CdeAttente, 9, CdeAttenteDefaultState, PLAIN)
COLUMN_RECORD(CPCMDALIVRERAPPL, C_CmdAlivrer, 103, DefaultCmdAlivrerColumn, PLAIN)
COLUMN_RECORD(CPCMDDETAILAPPL, C_CmdDetail, 110, DefaultCmdDetailColumn, PLAIN)
COLUMN_RECORD(CPCMDARTICLESAPPL, C_CmdArticles, 113, DefaultCmdArticlesColumn, PLAIN)
COLUMN_RECORD(CPVALIDPLUNITAIREAPPL, C_ValidPLUnitaire, 114, DefaultValidPLUnitaireColumn, PLAIN)
COLUMN_RECORD(CPVALIDPLGLOBALEAPPL, C_ValidPLGlobale, 117, DefaultValidPLGlobaleColumn, PLAIN)
COLUMN_RECORD(CPINTERROSTONOMENCLAPPL, C_InterroStoNomencl, 29, DefaultInterroStoNomenclColumn, PLAIN)
COLUMN_RECORD(CPINTERRONOMENCLAPPL, C_InterroNomencl, 123, DefaultInterroNomenclColumn, PLAIN)
COLUMN_RECORD(CPINTERROTARNOMENCLAPPL, C_InterroTarNomencl, 19, DefaultInterroTarNomenclColumn, PLAIN)
COLUMN_RECORD(CPINTERRORESSAPPL, C_InterroRess, 8, DefaultInterroRessColumn, PLAIN)
COLUMN_RECORD(CPDOCAFFAIREAPPL, C_DocAffaire, 81, DefaultDocAffaireColumn, PLAIN)
COLUMN_RECORD(CPINTERROREPRESAPPL, C_InterroRepres, 123, DefaultInterroRepresColumn, PLAIN)
COLUMN_RECORD(CPINTERRODOCREPRESAPPL, C_InterroDocRepres, 81, DefaultInterroDocRepresColumn, PLAIN)
#undef COLUMN_RECORD

void CPCOLREGLEMENTAPPL::Initialize()
{
    Clear();
    for (short i = 0; i < 23; ++i) SetCR_ColReglement(i, ColReglementDefaultState(i));
}

void CPCOLREGLEMENTAPPL::SetCR_ColReglement(short i0, short value)
{
    CheckRange(value, 0, 4, FIELDMSG, Id::CR_ColReglement);
    VRACAPPL::SetCR_ColReglement(i0, value);
}

void CPCOLREGLEMENTAPPL::SetCR_NumPiece(short i0, short value)
{
    CheckRange(value, 0, 1, FIELDMSG, Id::CR_NumPiece);
    VRACAPPL::SetCR_NumPiece(i0, value);
}

void CPCOLREGLEMENTAPPL::SetCR_Numero(short i0, const char* value)
{
    CheckAlnumText(value, 13, FIELDMSG, Id::CR_Numero);
    VRACAPPL::SetCR_Numero(i0, value);
}

void CPINTERROCAISSEAPPL::Initialize()
{
    Clear();
    for (short i = 0; i < 20; ++i) SetIC_ListeMvt(i, ListeMvtDefaultState(i));
    for (short i = 0; i < 11; ++i) SetIC_ListeDoc(i, ListeDocDefaultState(i));
    for (short i = 0; i < 29; ++i) SetIC_ListeLigne(i, ListeLigneDefaultState(i));
    for (short i = 0; i < 12; ++i) SetIC_ListeTicket(i, ListeTicketDefaultState(i));
}

void CPINTERROCAISSEAPPL::SetIC_ListeMvt(short i0, short value)
{
    CheckRange(value, 0, 4, FIELDMSG, Id::IC_ListeMvt);
    VRACAPPL::SetIC_ListeMvt(i0, value);
}

void CPINTERROCAISSEAPPL::SetIC_ListeDoc(short i0, short value)
{
    CheckRange(value, 0, 4, FIELDMSG, Id::IC_ListeDoc);
    VRACAPPL::SetIC_ListeDoc(i0, value);
}

void CPINTERROCAISSEAPPL::SetIC_ListeLigne(short i0, short value)
{
    CheckRange(value, 0, 4, FIELDMSG, Id::IC_ListeLigne);
    VRACAPPL::SetIC_ListeLigne(i0, value);
}

void CPINTERROCAISSEAPPL::SetIC_ListeTicket(short i0, short value)
{
    CheckRange(value, 0, 4, FIELDMSG, Id::IC_ListeTicket);
    VRACAPPL::SetIC_ListeTicket(i0, value);
}

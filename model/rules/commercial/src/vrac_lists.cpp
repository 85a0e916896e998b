// The enumerated lists: entries named once each, the tariff categories'
// count, the product categories' and shipping modes' rules.
#include <cstring>

#include "cial/f_article.h"
#include "cialrules/cialdatabase.h"
#include "cialrules/p_agendasappl.h"
#include "cialrules/p_arrondiappl.h"
#include "cialrules/p_catcomptaappl.h"
#include "cialrules/p_cattarifappl.h"
#include "cialrules/p_conditionnementappl.h"
#include "cialrules/p_condlivrappl.h"
#include "cialrules/p_expeditionappl.h"
#include "cialrules/p_gammeappl.h"
#include "cialrules/p_intstatartappl.h"
#include "cialrules/p_periodappl.h"
#include "cialrules/p_produitappl.h"
#include "cialrules/p_resiliationappl.h"
#include "cialrules/p_scdclavierappl.h"
#include "cialrules/p_scdreglementappl.h"
#include "cialrules/p_uniteappl.h"
#include "cialrules/rulesupport.h"

using namespace CialRules;

// A list of texts: named once each; a text refused in the record's form.
#define TEXT_LIST(CLASS, ARRAY, COUNT, MAX, FORM)                                                            \
    void CLASS::ValidFields()                                                                                \
    {                                                                                                        \
        CheckUniqueNames(COUNT, [this](int i) { return Get##ARRAY(static_cast<short>(i)); });                \
    }                                                                                                        \
    void CLASS::Set##ARRAY(short i0, const char* value)                                                      \
    {                                                                                                        \
        CheckMaxLength(value, MAX, FORM, Id::ARRAY);                                                         \
        VRACAPPL::Set##ARRAY(i0, value);                                                                     \
    }
TEXT_LIST(CPINTSTATARTAPPL, P_IntStatArt, 5, 35, PLAIN)
TEXT_LIST(CPUNITEAPPL, P_Unite, 30, 21, PLAIN)
TEXT_LIST(CPCONDITIONNEMENTAPPL, P_Conditionnement, 20, 35, PLAIN)
TEXT_LIST(CPPERIODAPPL, P_Period, 10, 35, PLAIN)
TEXT_LIST(CPRESILIATIONAPPL, R_Resiliation, 30, 35, PLAIN)
TEXT_LIST(CPSCDCLAVIERAPPL, C_Clavier, 10, 35, PLAIN)
#undef TEXT_LIST

// A setter of a value within a range, refused in the form given.
#define RANGE_SETTER(CLASS, FIELD, LOW, HIGH, FORM)                                                          \
    void CLASS::Set##FIELD(short i0, short value)                                                            \
    {                                                                                                        \
        CheckRange(value, LOW, HIGH, FORM, Id::FIELD);                                                       \
        VRACAPPL::Set##FIELD(i0, value);                                                                     \
    }
// A setter of a text of at most MAX characters, refused on the field.
#define TEXT_SETTER(CLASS, FIELD, MAX)                                                                       \
    void CLASS::Set##FIELD(short i0, const char* value)                                                      \
    {                                                                                                        \
        CheckMaxLength(value, MAX, FIELDMSG, Id::FIELD);                                                     \
        VRACAPPL::Set##FIELD(i0, value);                                                                     \
    }

RANGE_SETTER(CPARRONDIAPPL, AR_Type, 1, 6, FIELDMSG)

void CPGAMMEAPPL::Initialize()
{
    Clear();
}

void CPGAMMEAPPL::ValidFields()
{
    CheckUniqueNames(50, [this](int i) { return GetG_Intitule(static_cast<short>(i)); });
}
TEXT_SETTER(CPGAMMEAPPL, G_Intitule, 35)
RANGE_SETTER(CPGAMMEAPPL, G_Type, 0, 3, FIELDMSG)

void CPAGENDASAPPL::ValidFields()
{
    CheckUniqueNames(50, [this](int i) { return GetA_Intitule(static_cast<short>(i)); });
}
RANGE_SETTER(CPAGENDASAPPL, A_Fichier, 0, 4, FIELDMSG)

void CPCATTARIFAPPL::ValidFields()
{
    CheckUniqueNames(32, [this](int i) { return GetCT_Intitule(static_cast<short>(i)); });
}
TEXT_SETTER(CPCATTARIFAPPL, CT_Intitule, 35)
RANGE_SETTER(CPCATTARIFAPPL, CT_PrixTTC, 0, 1, FIELDMSG)

// Each of the three lists on its own: a name may be a sales and a purchase
// category at once.
void CPCATCOMPTAAPPL::ValidFields()
{
    CheckUniqueNames(10, [this](int i) { return GetCA_ComptaVen(static_cast<short>(i)); });
    CheckUniqueNames(10, [this](int i) { return GetCA_ComptaAch(static_cast<short>(i)); });
    CheckUniqueNames(10, [this](int i) { return GetCA_ComptaSto(static_cast<short>(i)); });
}
TEXT_SETTER(CPCATCOMPTAAPPL, CA_ComptaVen, 35)
TEXT_SETTER(CPCATCOMPTAAPPL, CA_ComptaAch, 35)
TEXT_SETTER(CPCATCOMPTAAPPL, CA_ComptaSto, 35)

void CPPRODUITAPPL::Initialize()
{
    Clear();
    for (short i = 0; i < 10; ++i) SetCP_Stock(i, 1);
}

void CPPRODUITAPPL::ValidFields()
{
    CheckUniqueNames(10, [this](int i) { return GetCP_Intitule(static_cast<short>(i)); });
}
RANGE_SETTER(CPPRODUITAPPL, CP_Stock, 0, 1, FIELDMSG)

// The item that carries each mode's fees must exist; the modes' names are
// tested entry by entry, after that entry's item.
void CPEXPEDITIONAPPL::ValidFields()
{
    CCIALDATABASEAPPL* db = GetVracCialDatabase(*this);
    AddSharedFileLock(*this, db->GetFile(CIAL::CFARTICLE::FILE_NUMBER));
    for (short i = 0; i < 50; ++i) {
        const char* ref = GetAR_Ref(i);
        if (*ref && !db->ReadArticle(ref)) FailRule(CIALMSG_NOARTICLE, ref);
        const char* name = GetE_Intitule(i);
        if (!*name) continue;
        for (short j = 0; j < 50; ++j)
            if (j != i && SameText(name, GetE_Intitule(j))) FailRule(CIALMSG_DUPNAME, name);
    }
}
TEXT_SETTER(CPEXPEDITIONAPPL, E_Intitule, 35)
TEXT_SETTER(CPEXPEDITIONAPPL, E_Mode, 3)
RANGE_SETTER(CPEXPEDITIONAPPL, E_TypeFrais, 0, 3, FIELDMSG)
RANGE_SETTER(CPEXPEDITIONAPPL, E_TypeLigneFrais, 0, 1, FIELDMSG)
RANGE_SETTER(CPEXPEDITIONAPPL, E_TypeFranco, 0, 1, FIELDMSG)
RANGE_SETTER(CPEXPEDITIONAPPL, E_TypeLigneFranco, 0, 1, FIELDMSG)

void CPEXPEDITIONAPPL::SetAR_Ref(short i0, const char* value)
{
    CheckCodeRef(value, 18, FIELDMSG, Id::AR_Ref);
    VRACAPPL::SetAR_Ref(i0, value);
}

void CPCONDLIVRAPPL::ValidFields()
{
    CheckUniqueNames(30, [this](int i) { return GetC_Intitule(static_cast<short>(i)); });
}
TEXT_SETTER(CPCONDLIVRAPPL, C_Intitule, 35)
TEXT_SETTER(CPCONDLIVRAPPL, C_Mode, 4)

RANGE_SETTER(CPSCDREGLEMENTAPPL, SCD_Reglement, 0, 3, PLAIN)
#undef RANGE_SETTER
#undef TEXT_SETTER

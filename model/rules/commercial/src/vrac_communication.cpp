// The exchange with the merchant web site: defaults, value rules, and the
// depot and items its orders use.
#include "cial/f_article.h"
#include "cial/f_depot.h"
#include "cialrules/cialdatabase.h"
#include "cialrules/p_communicationappl.h"
#include "cialrules/rulesupport.h"

using namespace CialRules;

void CPCOMMUNICATIONAPPL::Initialize()
{
    Clear();
    CPCOMMUNICATION::SetN_CatTarif(1);
    CPCOMMUNICATION::SetN_CatCompta(1);
    CPCOMMUNICATION::SetN_Condition(1);
    CPCOMMUNICATION::SetN_Expedition(1);
    CPCOMMUNICATION::SetN_Period(1);
    CPCOMMUNICATION::SetCO_Statut(2);
    CPCOMMUNICATION::SetCO_Regime(21);
    CPCOMMUNICATION::SetCO_Transaction(11);
    CPCOMMUNICATION::SetCO_NbFacture(1);
    CPCOMMUNICATION::SetCO_Colisage(1);
    CPCOMMUNICATION::SetCO_TypeColis(1);
}

void CPCOMMUNICATIONAPPL::ValidFields()
{
    CCIALDATABASEAPPL* db = GetVracCialDatabase(*this);
    LockFiles(*this, *db, {CIAL::CFARTICLE::FILE_NUMBER, CIAL::CFDEPOT::FILE_NUMBER});
    if (GetDE_No() != 0 && !db->ReadDepot(GetDE_No())) FailRule(CIALMSG_NODEPOT);
    for (const char* ref : {GetAR_RefAttente(), GetAR_RefExonere(), GetAR_RefTVA()})
        if (*ref && !db->ReadArticle(ref)) FailRule(CIALMSG_NOARTICLE, ref);
}

#define RANGE_SETTER(FIELD, LOW, HIGH)                                                                       \
    CIALRULES_RANGE_SETTER(CPCOMMUNICATIONAPPL, CPCOMMUNICATION, FIELD, LOW, HIGH, FIELDMSG)
#define TEXT_SETTER(FIELD, MAX)                                                                              \
    void CPCOMMUNICATIONAPPL::Set##FIELD(const char* value)                                                  \
    {                                                                                                        \
        CheckMaxLength(value, MAX, FIELDMSG, Id::FIELD);                                                     \
        CPCOMMUNICATION::Set##FIELD(value);                                                                  \
    }
// The item references: code characters; their length is the record layer's.
#define CODE_SETTER(FIELD)                                                                                   \
    void CPCOMMUNICATIONAPPL::Set##FIELD(const char* value)                                                  \
    {                                                                                                        \
        CheckCodeRef(value, Len::FIELD, FIELDMSG, Id::FIELD);                                                \
        CPCOMMUNICATION::Set##FIELD(value);                                                                  \
    }
RANGE_SETTER(N_CatTarif, 1, 32)
RANGE_SETTER(N_CatCompta, 1, 10)
RANGE_SETTER(N_Condition, 1, 30)
RANGE_SETTER(N_Expedition, 1, 50)
RANGE_SETTER(N_Period, 1, 10)
RANGE_SETTER(CO_SoucheSite, 0, 4)
RANGE_SETTER(CO_Accuse, 0, 1)
RANGE_SETTER(CO_Statut, 0, 2)
RANGE_SETTER(CO_Regime, 0, 99)
RANGE_SETTER(CO_Transaction, 0, 99)
RANGE_SETTER(CO_NbFacture, 0, 99)
RANGE_SETTER(CO_Colisage, 0, 999)
RANGE_SETTER(CO_TypeColis, 1, 10)
CODE_SETTER(AR_RefAttente)
CODE_SETTER(AR_RefExonere)
CODE_SETTER(AR_RefTVA)
TEXT_SETTER(CO_CdeLast, 17)
TEXT_SETTER(CO_Modele, 255)
TEXT_SETTER(CO_NomSite, 100)
TEXT_SETTER(CO_MotPasseSite, 20)
#undef RANGE_SETTER
#undef TEXT_SETTER
#undef CODE_SETTER

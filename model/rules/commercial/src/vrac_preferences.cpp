// The commercial preferences: defaults, value rules, and the depot, items
// and accounts they name.
#include "cial/f_article.h"
#include "cial/f_depot.h"
#include "cialrules/cialdatabase.h"
#include "cialrules/p_preferencesappl.h"
#include "cialrules/rulesupport.h"
#include "cpta/f_compteg.h"
#include "cpta/f_comptet.h"
#include "cptarules/cptadatabase.h"

using namespace CialRules;

void CPPREFERENCESAPPL::Initialize()
{
    Clear();
    CPPREFERENCES::SetPR_DelaiPreAlert(1);
    CPPREFERENCES::SetPR_Confirmation(1);
    CPPREFERENCES::SetPR_UnitePoids(2);
    CPPREFERENCES::SetN_Reglement(1);
}

void CPPREFERENCESAPPL::ValidFields()
{
    CCIALDATABASEAPPL* db = GetVracCialDatabase(*this);
    LockFiles(*this, *db, {CIAL::CFARTICLE::FILE_NUMBER, CIAL::CFDEPOT::FILE_NUMBER});
    if (GetDE_No() != 0 && !db->ReadDepot(GetDE_No())) FailRule(CIALMSG_NODEPOT);
    for (const char* ref : {GetPR_RefEsc(), GetPR_RefTaxeNP()})
        if (*ref && !db->ReadArticle(ref)) FailRule(CIALMSG_NOARTICLE, ref);

    CCPTADATABASEAPPL* cpta = db->GetCptaBase();
    if (!cpta) return;
    LockFiles(*this, *cpta, {CPTA::CFCOMPTEG::FILE_NUMBER, CPTA::CFCOMPTET::FILE_NUMBER});
    auto general = [cpta](const char* number) {
        if (*number && !cpta->ReadCompteGNearest(number, -1)) FailRule(CIALMSG_NOCOMPTEG, number);
    };
    general(GetCG_NumCli());
    general(GetCG_NumFrs());
    // The counter-sale customer is an account of a third party.
    if (*GetCT_Num() && !cpta->ReadCompteTNearest(GetCT_Num(), -1)) FailRule(CIALMSG_NOCOMPTET, GetCT_Num());
    general(GetCG_NumVirement());
    general(GetCG_NumComptoirDebit());
    general(GetCG_NumComptoirCredit());
}

#define RANGE_SETTER(FIELD, LOW, HIGH)                                                                       \
    CIALRULES_RANGE_SETTER(CPPREFERENCESAPPL, CPPREFERENCES, FIELD, LOW, HIGH, FIELDMSG)
#define ACCOUNT_SETTER(FIELD)                                                                                \
    void CPPREFERENCESAPPL::Set##FIELD(const char* value)                                                    \
    {                                                                                                        \
        CheckAccountForm(value, FIELDMSG, Id::FIELD);                                                        \
        CPPREFERENCES::Set##FIELD(value);                                                                    \
    }
// The item references: code characters; their length is the record layer's.
#define CODE_SETTER(FIELD)                                                                                   \
    void CPPREFERENCESAPPL::Set##FIELD(const char* value)                                                    \
    {                                                                                                        \
        CheckCodeRef(value, Len::FIELD, FIELDMSG, Id::FIELD);                                                \
        CPPREFERENCES::Set##FIELD(value);                                                                    \
    }
CODE_SETTER(PR_RefEsc)
CODE_SETTER(PR_RefTaxeNP)
RANGE_SETTER(PR_OuvSaisie, 0, 3)
RANGE_SETTER(PR_AlerteAg, 0, 1)
RANGE_SETTER(PR_Marge, 0, 1)
RANGE_SETTER(PR_CodeEAN, 0, 1)
RANGE_SETTER(PR_Prefixe20, 0, 1)
RANGE_SETTER(PR_UnitePrix, 0, 1)
RANGE_SETTER(PR_StockNeg, 0, 1)
RANGE_SETTER(PR_IdentifCaissier, 0, 1)
RANGE_SETTER(PR_PrixTTC, 0, 1)
RANGE_SETTER(PR_RecalculModele, 0, 1)
RANGE_SETTER(PR_DateFact, 0, 1)
RANGE_SETTER(PR_CliCaisse, 0, 1)
RANGE_SETTER(PR_DelaiPreAlert, 0, 999)
RANGE_SETTER(PR_LignesAfficheur, 0, 999)
RANGE_SETTER(PR_ColonnesAfficheur, 0, 999)
RANGE_SETTER(PR_Confirmation, 0, 2)
RANGE_SETTER(PR_ModifImport, 0, 2)
RANGE_SETTER(PR_DelaiLivr, 0, 2)
RANGE_SETTER(PR_RegroupRglt, 0, 2)
RANGE_SETTER(PR_CreeFrs, 0, 2)
RANGE_SETTER(PR_ChoixRemise, 0, 12)
RANGE_SETTER(PR_UnitePoids, 0, 4)
RANGE_SETTER(PR_Poids, 0, 4)
RANGE_SETTER(PR_Souche, 0, 4)
RANGE_SETTER(PR_MajPAFrs, 0, 4)
RANGE_SETTER(PR_RegroupTicket, 0, 3)
RANGE_SETTER(PR_ArtNonLivre, 0, 3)
RANGE_SETTER(N_Reglement, 1, 30)
ACCOUNT_SETTER(CG_NumCli)
ACCOUNT_SETTER(CG_NumFrs)
ACCOUNT_SETTER(CG_NumVirement)
ACCOUNT_SETTER(CG_NumComptoirDebit)
ACCOUNT_SETTER(CG_NumComptoirCredit)
#undef RANGE_SETTER
#undef ACCOUNT_SETTER
#undef CODE_SETTER

void CPPREFERENCESAPPL::SetCT_Num(const char* value)
{
    CheckAlnumText(value, 17, FIELDMSG, Id::CT_Num);
    CPPREFERENCES::SetCT_Num(value);
}

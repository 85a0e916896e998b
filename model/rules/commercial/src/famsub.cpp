// The customer discounts, accounts and document models of a family: the
// detail family held for modification, the accounts tested while an
// accounting base is linked.
#include "cial/f_modele_indexes.h"
#include "cial/p_parametrecial.h"
#include "cialrules/f_famclientappl.h"
#include "cialrules/f_famcomptaappl.h"
#include "cialrules/f_fammodeleappl.h"
#include "cpta/f_comptea.h"
#include "cpta/f_compteg.h"
#include "cpta/f_comptet.h"
#include "cpta/f_taxe.h"
#include "cptarules/cptadatabase.h"
#include "famguard.h"
#include "gxtk/text/realnum.h"

using namespace CialRules;

namespace {

const short COMPTET_CLIENT = 0;

} // namespace

void CFFAMCLIENTAPPL::ValidFields()
{
    if (!*GetCT_Num()) Refuse(FIELD, Id::CT_Num);
    if (RealCompare(GetFC_Remise(), 0) <= 0) Refuse(FIELD, Id::FC_Remise);
}

void CFFAMCLIENTAPPL::CheckReferences()
{
    FAMILYGUARD family(*this);
    family.AddLock();
    family.Require(GetFA_CodeFamille());
    CCPTADATABASEAPPL* cpta = family.Database().GetCptaBase();
    if (!cpta) return;
    AddSharedFileLock(*this, cpta->GetFile(CPTA::CFCOMPTET::FILE_NUMBER));
    if (!cpta->ReadCompteTNearest(GetCT_Num(), COMPTET_CLIENT)) FailRule(CIALMSG_NOCOMPTET, GetCT_Num());
}

void CFFAMCLIENTAPPL::BeforeWrite()
{
    CheckReferences();
}

void CFFAMCLIENTAPPL::BeforeUpdate()
{
    CheckReferences();
}

void CFFAMCLIENTAPPL::BeforeDelete()
{
    HoldFamilyForDelete(*this, [this] { CopyImageFrom(GetOldValue().GetImage()); });
}

void CFFAMCLIENTAPPL::SetFA_CodeFamille(const char* value)
{
    CheckFamilyCode(value, Id::FA_CodeFamille);
    CFFAMCLIENT::SetFA_CodeFamille(value);
}

void CFFAMCLIENTAPPL::SetCT_Num(const char* value)
{
    CheckAlnumText(value, 17, FIELDMSG, Id::CT_Num);
    CFFAMCLIENT::SetCT_Num(value);
}

void CFFAMCOMPTAAPPL::ValidFields()
{
    if (!*GetCPT_CompteG() && !*GetCPT_CompteA() && !*GetCPT_Taxe1() && !*GetCPT_Taxe2() && !*GetCPT_Taxe3())
        FailCoherErr(GXCore::VXERR_COHER, nullptr);
}

void CFFAMCOMPTAAPPL::CheckReferences()
{
    FAMILYGUARD family(*this);
    family.AddLock();
    CCIALDATABASEAPPL& db = family.Database();
    if (CCPTADATABASEAPPL* cpta = db.GetCptaBase()) {
        LockFiles(*this, *cpta,
                  {CPTA::CFCOMPTEG::FILE_NUMBER, CPTA::CFCOMPTEA::FILE_NUMBER, CPTA::CFTAXE::FILE_NUMBER});
        const char* general = GetCPT_CompteG();
        if (*general && !cpta->ReadCompteGNearest(general, -1)) FailRule(CIALMSG_NOCOMPTEG, general);
        const char* section = GetCPT_CompteA();
        if (*section) {
            CIAL::CPPARAMETRECIAL parameters(&db);
            parameters.Read();
            if (!cpta->ReadCompteANearest(section, parameters.GetP_ChpAnal(), 0))
                FailRule(CIALMSG_NOSECTION, section);
        }
        for (const char* tax : {GetCPT_Taxe1(), GetCPT_Taxe2(), GetCPT_Taxe3()})
            if (*tax && !cpta->ReadTaxeNearest(tax)) FailRule(CIALMSG_NOTAXE, tax);
    }
    family.Require(GetFA_CodeFamille());
}

void CFFAMCOMPTAAPPL::BeforeWrite()
{
    CheckReferences();
}

void CFFAMCOMPTAAPPL::BeforeUpdate()
{
    CheckReferences();
}

void CFFAMCOMPTAAPPL::BeforeDelete()
{
    HoldFamilyForDelete(*this, [this] { CopyImageFrom(GetOldValue().GetImage()); });
}

void CFFAMCOMPTAAPPL::SetFA_CodeFamille(const char* value)
{
    CheckFamilyCode(value, Id::FA_CodeFamille);
    CFFAMCOMPTA::SetFA_CodeFamille(value);
}

void CFFAMCOMPTAAPPL::SetFCP_Type(short value)
{
    CheckRange(value, 0, 2, FIELDMSG, Id::FCP_Type);
    CFFAMCOMPTA::SetFCP_Type(value);
}

void CFFAMCOMPTAAPPL::SetFCP_Champ(short value)
{
    CheckRange(value, 1, 10, FIELDMSG, Id::FCP_Champ);
    CFFAMCOMPTA::SetFCP_Champ(value);
}

void CFFAMCOMPTAAPPL::SetCPT_CompteG(const char* value)
{
    CheckAccountForm(value, FIELDMSG, Id::CPT_CompteG);
    CFFAMCOMPTA::SetCPT_CompteG(value);
}

void CFFAMCOMPTAAPPL::SetCPT_CompteA(const char* value)
{
    CheckAlnumText(value, Len::CPT_CompteA, FIELDMSG, Id::CPT_CompteA);
    CFFAMCOMPTA::SetCPT_CompteA(value);
}

void CFFAMCOMPTAAPPL::SetCPT_Taxe1(const char* value)
{
    CheckAlnumText(value, Len::CPT_Taxe1, FIELDMSG, Id::CPT_Taxe1);
    CFFAMCOMPTA::SetCPT_Taxe1(value);
}

void CFFAMCOMPTAAPPL::SetCPT_Taxe2(const char* value)
{
    CheckAlnumText(value, Len::CPT_Taxe2, FIELDMSG, Id::CPT_Taxe2);
    CFFAMCOMPTA::SetCPT_Taxe2(value);
}

void CFFAMCOMPTAAPPL::SetCPT_Taxe3(const char* value)
{
    CheckAlnumText(value, Len::CPT_Taxe3, FIELDMSG, Id::CPT_Taxe3);
    CFFAMCOMPTA::SetCPT_Taxe3(value);
}

void CFFAMCOMPTAAPPL::SetFCP_TypeFacture(short value)
{
    CheckRange(value, 0, 2, FIELDMSG, Id::FCP_TypeFacture);
    CFFAMCOMPTA::SetFCP_TypeFacture(value);
}

void CFFAMMODELEAPPL::CheckReferences()
{
    FAMILYGUARD family(*this);
    CCIALDATABASEAPPL& db = family.Database();
    LOCKREF models(db.GetFile(CIAL::CFMODELE::FILE_NUMBER).CreateLock(0, 1));
    family.AddLock();
    AddLock(models.Get());
    family.Require(GetFA_CodeFamille());
    if (!IndexOf<CIAL::CIMO_NO>(db).Exist(GetMO_No())) FailRule(CIALMSG_NOMODELE);
}

void CFFAMMODELEAPPL::BeforeWrite()
{
    CheckReferences();
}

void CFFAMMODELEAPPL::BeforeUpdate()
{
    CheckReferences();
}

void CFFAMMODELEAPPL::BeforeDelete()
{
    HoldFamilyForDelete(*this, [this] { CopyImageFrom(GetOldValue().GetImage()); });
}

void CFFAMMODELEAPPL::SetFA_CodeFamille(const char* value)
{
    CheckFamilyCode(value, Id::FA_CodeFamille);
    CFFAMMODELE::SetFA_CodeFamille(value);
}

void CFFAMMODELEAPPL::SetFM_Domaine(short value)
{
    CheckRange(value, 0, 5, FIELDMSG, Id::FM_Domaine);
    CFFAMMODELE::SetFM_Domaine(value);
}

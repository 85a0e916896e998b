// An item's accounting codes, glossary texts, linked files, document models
// and last prices: the item and what they name exist; none refuses a delete.
#include "cial/f_artgamme.h"
#include "cial/f_glossaire.h"
#include "cial/f_modele_indexes.h"
#include "cial/p_parametrecial.h"
#include "cialrules/cialdatabase.h"
#include "cialrules/f_artcomptaappl.h"
#include "cialrules/f_artglossappl.h"
#include "cialrules/f_articlemediaappl.h"
#include "cialrules/f_artmodeleappl.h"
#include "cialrules/f_artprixappl.h"
#include "cialrules/itemsublock.h"
#include "cpta/f_comptea.h"
#include "cpta/f_compteg.h"
#include "cpta/f_taxe.h"
#include "cptarules/cptadatabase.h"
#include "gxtk/text/textcheck.h"

using namespace CialRules;

void CFARTCOMPTAAPPL::ValidFields()
{
    if (!*GetCPT_CompteG() && !*GetCPT_CompteA() && !*GetCPT_Taxe1() && !*GetCPT_Taxe2() && !*GetCPT_Taxe3())
        FailCoherErr(GXCore::VXERR_COHER, nullptr);
}

void CFARTCOMPTAAPPL::CheckBeforeWrite()
{
    CCIALDATABASEAPPL& db = GetRecordCialDatabase(*this);
    ITEMSUBLOCK item(*this);
    item.Take(GetAR_Ref());
    CCPTADATABASEAPPL* cpta = db.GetCptaBase();
    if (!cpta) return;
    LockFiles(*this, *cpta,
              {CPTA::CFCOMPTEG::FILE_NUMBER, CPTA::CFCOMPTEA::FILE_NUMBER, CPTA::CFTAXE::FILE_NUMBER});
    if (*GetCPT_CompteG() && !cpta->ReadCompteGNearest(GetCPT_CompteG(), 0))
        FailRule(CIALMSG_NOCOMPTEG, GetCPT_CompteG());
    const short plan = VracOf<CIAL::CPPARAMETRECIAL>(db).GetP_ChpAnal();
    if (*GetCPT_CompteA() && !cpta->ReadCompteANearest(GetCPT_CompteA(), plan, 0))
        FailRule(CIALMSG_NOSECTION, GetCPT_CompteA());
    for (const char* tax : {GetCPT_Taxe1(), GetCPT_Taxe2(), GetCPT_Taxe3()})
        if (*tax && !cpta->ReadTaxeNearest(tax)) FailRule(CIALMSG_NOTAXE, tax);
}

void CFARTCOMPTAAPPL::BeforeWrite()
{
    CheckBeforeWrite();
}

void CFARTCOMPTAAPPL::BeforeUpdate()
{
    CheckBeforeWrite();
}

void CFARTCOMPTAAPPL::BeforeDelete()
{
    ITEMSUBLOCK item(*this);
    CopyImageFrom(GetOldValue().GetImage());
    item.TakeIfExists(GetAR_Ref());
}

void CFARTCOMPTAAPPL::SetAR_Ref(const char* value)
{
    CheckItemRef(value, Id::AR_Ref);
    CFARTCOMPTA::SetAR_Ref(value);
}

void CFARTCOMPTAAPPL::SetACP_Type(short value)
{
    CheckRange(value, 0, 2, FIELD, Id::ACP_Type);
    CFARTCOMPTA::SetACP_Type(value);
}

void CFARTCOMPTAAPPL::SetACP_Champ(short value)
{
    CheckRange(value, 1, 10, FIELD, Id::ACP_Champ);
    CFARTCOMPTA::SetACP_Champ(value);
}

void CFARTCOMPTAAPPL::SetCPT_CompteG(const char* value)
{
    CheckAccountForm(value, FIELD, Id::CPT_CompteG);
    CFARTCOMPTA::SetCPT_CompteG(value);
}

void CFARTCOMPTAAPPL::SetCPT_CompteA(const char* value)
{
    if (!StrIsAlnum(value)) Refuse(FIELD, Id::CPT_CompteA);
    CFARTCOMPTA::SetCPT_CompteA(value);
}

void CFARTCOMPTAAPPL::SetCPT_Taxe1(const char* value)
{
    if (!StrIsAlnum(value)) Refuse(FIELD, Id::CPT_Taxe1);
    CFARTCOMPTA::SetCPT_Taxe1(value);
}

void CFARTCOMPTAAPPL::SetCPT_Taxe2(const char* value)
{
    if (!StrIsAlnum(value)) Refuse(FIELD, Id::CPT_Taxe2);
    CFARTCOMPTA::SetCPT_Taxe2(value);
}

void CFARTCOMPTAAPPL::SetCPT_Taxe3(const char* value)
{
    if (!StrIsAlnum(value)) Refuse(FIELD, Id::CPT_Taxe3);
    CFARTCOMPTA::SetCPT_Taxe3(value);
}

void CFARTCOMPTAAPPL::SetACP_TypeFacture(short value)
{
    CheckRange(value, 0, 2, FIELD, Id::ACP_TypeFacture);
    CFARTCOMPTA::SetACP_TypeFacture(value);
}

void CFARTGLOSSAPPL::CheckBeforeWrite()
{
    CCIALDATABASEAPPL& db = GetRecordCialDatabase(*this);
    ITEMSUBLOCK item(*this);
    AddSharedFileLock(*this, db.GetFile(CIAL::CFGLOSSAIRE::FILE_NUMBER));
    item.Take(GetAR_Ref());
    CIAL::CFGLOSSAIRE text(&db);
    if (!db.ReadGlossaire(GetGL_No(), &text) || text.GetGL_DocLigne() != 0 || text.GetGL_Domaine() != 0)
        FailRule(CIALMSG_BADGLOSSAIRE);
}

void CFARTGLOSSAPPL::BeforeWrite()
{
    CheckBeforeWrite();
}

void CFARTGLOSSAPPL::BeforeUpdate()
{
    CheckBeforeWrite();
}

void CFARTGLOSSAPPL::BeforeDelete()
{
    ITEMSUBLOCK item(*this);
    CopyImageFrom(GetOldValue().GetImage());
    item.TakeIfExists(GetAR_Ref());
}

void CFARTGLOSSAPPL::SetAR_Ref(const char* value)
{
    CheckItemRef(value, Id::AR_Ref);
    CFARTGLOSS::SetAR_Ref(value);
}

void CFARTICLEMEDIAAPPL::CheckBeforeWrite()
{
    ITEMSUBLOCK item(*this);
    item.Take(GetAR_Ref());
}

void CFARTICLEMEDIAAPPL::BeforeWrite()
{
    CheckBeforeWrite();
}

void CFARTICLEMEDIAAPPL::BeforeUpdate()
{
    CheckBeforeWrite();
}

void CFARTICLEMEDIAAPPL::BeforeDelete()
{
    ITEMSUBLOCK item(*this);
    CopyImageFrom(GetOldValue().GetImage());
    item.TakeIfExists(GetAR_Ref());
}

void CFARTICLEMEDIAAPPL::SetAR_Ref(const char* value)
{
    CheckItemRef(value, Id::AR_Ref);
    CFARTICLEMEDIA::SetAR_Ref(value);
}

void CFARTMODELEAPPL::CheckBeforeWrite()
{
    CCIALDATABASEAPPL& db = GetRecordCialDatabase(*this);
    ITEMSUBLOCK item(*this);
    AddSharedFileLock(*this, db.GetFile(CIAL::CFMODELE::FILE_NUMBER));
    item.Take(GetAR_Ref());
    if (!IndexOf<CIAL::CIMO_NO>(db).Exist(GetMO_No())) FailRule(CIALMSG_NOMODELE);
}

void CFARTMODELEAPPL::BeforeWrite()
{
    CheckBeforeWrite();
}

void CFARTMODELEAPPL::BeforeUpdate()
{
    CheckBeforeWrite();
}

void CFARTMODELEAPPL::BeforeDelete()
{
    ITEMSUBLOCK item(*this);
    CopyImageFrom(GetOldValue().GetImage());
    item.TakeIfExists(GetAR_Ref());
}

void CFARTMODELEAPPL::SetAR_Ref(const char* value)
{
    CheckItemRef(value, Id::AR_Ref);
    CFARTMODELE::SetAR_Ref(value);
}

void CFARTMODELEAPPL::SetAM_Domaine(short value)
{
    CheckRange(value, 0, 5, FIELD, Id::AM_Domaine);
    CFARTMODELE::SetAM_Domaine(value);
}

void CFARTPRIXAPPL::CheckBeforeWrite()
{
    CCIALDATABASEAPPL& db = GetRecordCialDatabase(*this);
    ITEMSUBLOCK item(*this);
    AddSharedFileLock(*this, db.GetFile(CIAL::CFARTGAMME::FILE_NUMBER));
    item.Take(GetAR_Ref());
    CheckItemRanges(item.Item(), GetAG_No1(), GetAG_No2());
}

void CFARTPRIXAPPL::BeforeWrite()
{
    CheckBeforeWrite();
}

void CFARTPRIXAPPL::BeforeUpdate()
{
    CheckBeforeWrite();
}

void CFARTPRIXAPPL::BeforeDelete()
{
    ITEMSUBLOCK item(*this);
    CopyImageFrom(GetOldValue().GetImage());
    item.TakeIfExists(GetAR_Ref());
}

void CFARTPRIXAPPL::SetAR_Ref(const char* value)
{
    CheckItemRef(value, Id::AR_Ref);
    CFARTPRIX::SetAR_Ref(value);
}

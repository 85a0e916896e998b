// Items' customer, category and supplier conditions.
#include <cstring>

#include "cial/f_artclient_indexes.h"
#include "cial/f_artfourniss_indexes.h"
#include "cial/f_tarifcond_indexes.h"
#include "cial/f_tarifgam_indexes.h"
#include "cial/f_tarifqte_indexes.h"
#include "cial/p_gamme.h"
#include "cialrules/cialdatabase.h"
#include "cialrules/f_artclientappl.h"
#include "cialrules/f_artfournissappl.h"
#include "cialrules/f_articleappl.h"
#include "cialrules/itemsublock.h"
#include "cialrules/rulesupport.h"
#include "cpta/f_comptet.h"
#include "cptarules/cptadatabase.h"
#include "gxtk/base/restext.h"
#include "gxtk/text/realnum.h"

using namespace CialRules;
using namespace CIAL;

namespace {

enum : short {
    CIALMSG_CLIENTPRICES = 2435, // prices for the customer: CT_Num, AR_Ref
    CIALMSG_CATPRICES = 2436,    // prices for the category: its code, AR_Ref
    CIALMSG_FOURNPRICES = 2437,  // prices for the supplier: CT_Num, AR_Ref
    CIALMSG_FOURNREF = 2440,     // the supplier's reference names another item: it, AR_Ref
    CIALMSG_FOURNBARCODE = 2441, // the supplier's bar code names another item: it, AR_Ref
    CIALMSG_CATLINKED = 2812,    // the item has conditions for the category: its code
    CIALMSG_CLIENTLINKED = 2813, // ... for the customer, or its reference is taken: CT_Num
    CIALMSG_FOURNLINKED = 2817,  // ... for the supplier: CT_Num
};

const short TIERS_CLIENT = 0;
const short TIERS_FOURNISSEUR = 1;
const unsigned short STR_CATTARIF_CODES = 4090; // string n: the code of category n

// The kind of a quantity/amount range: 1 to 3, or a refusal on field.
short QuantityRangeType(VodexObjet::CVXDATABASE& db, short champ, unsigned short field)
{
    auto& gammes = VracOf<CPGAMME>(db);
    const short type = gammes.GetG_Type(static_cast<short>(champ - 1));
    if (type < 1 || type > 3) Refuse(FIELD, field);
    return type;
}

// The supplier or customer account, only while an accounting base is linked.
void CheckTiers(VodexObjet::CVXRECORD& record, const char* ctNum, short type)
{
    CCPTADATABASEAPPL* cpta = GetRecordCialDatabase(record).GetCptaBase();
    if (!cpta) return;
    AddSharedFileLock(record, cpta->GetFile(CPTA::CFCOMPTET::FILE_NUMBER));
    if (!cpta->ReadCompteTNearest(ctNum, type)) FailRule(CIALMSG_NOCOMPTET, ctNum);
}

// A range, quantity or packaging price of the item for this account or
// category code.
template <class INDEX, class RECORD, class... REST>
bool HasPrice(VodexObjet::CVXDATABASE& db, const char* ref, const char* refCF,
              const char* (RECORD::*refOf)() const, REST... rest)
{
    RECORD price(&db);
    return ReadAtOrAfter<INDEX>(price, ref, refCF, rest...) && SameText(price.GetAR_Ref(), ref) &&
           SameText((price.*refOf)(), refCF);
}

} // namespace

void CFARTCLIENTAPPL::ValidFields()
{
    if (GetAC_Devise() != 0) {
        if (GetAC_PrixTTC() != 0) Refuse(FIELD, Id::AC_PrixTTC);
        if (GetAC_Arrondi() != 0) Refuse(FIELD, Id::AC_Arrondi);
        if (RealCompare(GetAC_PrixVen(), 0) != 0) Refuse(FIELD, Id::AC_PrixVen);
        if (RealCompare(GetAC_Coef(), 0) != 0) Refuse(FIELD, Id::AC_Coef);
    } else if (RealCompare(GetAC_PrixDev(), 0) != 0) {
        Refuse(FIELD, Id::AC_PrixDev);
    }
    // A customer or a category, never both nor neither.
    if ((*GetCT_Num() != 0) == (GetAC_Categorie() != 0)) Refuse(FIELD, Id::AC_Categorie);
}

void CFARTCLIENTAPPL::CheckBeforeWrite()
{
    ITEMSUBLOCK itemLock(*this);
    itemLock.Take(GetAR_Ref());
    if (GetEG_Champ() != 0)
        CFARTCLIENT::SetAC_QteMont(QuantityRangeType(GetDatabase(), GetEG_Champ(), Id::EG_Champ));
    if (*GetCT_Num()) CheckTiers(*this, GetCT_Num(), TIERS_CLIENT);
}

void CFARTCLIENTAPPL::BeforeWrite()
{
    CheckBeforeWrite();
    VodexObjet::CVXDATABASE& db = GetDatabase();
    if (*GetCT_Num()) {
        if (IndexOf<CIAC_CLI>(db).Exist(GetAR_Ref(), GetCT_Num()))
            FailRule(CIALMSG_CLIENTLINKED, GetCT_Num());
        if (*GetAC_RefClient() && IndexOf<CIAC_TIERSREF>(db).Exist(GetCT_Num(), GetAC_RefClient()))
            FailRule(CIALMSG_CLIENTLINKED, GetCT_Num());
    } else if (IndexOf<CIAC_REF>(db).Exist(GetAR_Ref(), GetAC_Categorie())) {
        char code[32];
        FailRule(CIALMSG_CATLINKED, ResGetIndString(nullptr, STR_CATTARIF_CODES,
                                                    static_cast<unsigned short>(GetAC_Categorie()), code));
    }
}

void CFARTCLIENTAPPL::BeforeUpdate()
{
    CheckBeforeWrite();
    if (!*GetCT_Num() || !*GetAC_RefClient()) return;
    auto& byTiersRef = IndexOf<CIAC_TIERSREF>(GetDatabase());
    if (!byTiersRef.Exist(GetCT_Num(), GetAC_RefClient())) return;
    CFARTCLIENT other(&GetDatabase());
    byTiersRef.ReadEqual(other, GetCT_Num(), GetAC_RefClient());
    if (other.GetPos() != GetPos()) FailRule(CIALMSG_CLIENTLINKED, GetCT_Num());
}

void CFARTCLIENTAPPL::BeforeDelete()
{
    VodexObjet::CVXDATABASE& db = GetDatabase();
    CFARTICLEAPPL item(&db);
    HELDLOCK itemLock(*this, item);
    LockFiles(*this, db, {CFTARIFGAM::FILE_NUMBER, CFTARIFQTE::FILE_NUMBER, CFTARIFCOND::FILE_NUMBER});
    CopyImageFrom(GetOldValue().GetImage());
    const char* ref = GetAR_Ref();
    if (GetRecordCialDatabase(*this).ReadArticle(ref, &item)) itemLock.Take();
    char code[32];
    const bool customer = *GetCT_Num() != 0;
    const char* refCF = customer ? GetCT_Num()
                                 : ResGetIndString(nullptr, STR_CATTARIF_CODES,
                                                   static_cast<unsigned short>(GetAC_Categorie()), code);
    if (HasPrice<CITG_CLFO>(db, ref, refCF, &CFTARIFGAM::GetTG_RefCF, 0, 0) ||
        HasPrice<CITQ_CLFO>(db, ref, refCF, &CFTARIFQTE::GetTQ_RefCF, 0.0) ||
        HasPrice<CITC_CLFO>(db, ref, refCF, &CFTARIFCOND::GetTC_RefCF, 0))
        FailRule(customer ? CIALMSG_CLIENTPRICES : CIALMSG_CATPRICES, refCF, ref);
}

void CFARTFOURNISSAPPL::ValidFields()
{
    const double colisage = GetAF_Colisage();
    const double mini = GetAF_QteMini();
    if (RealCompare(colisage, 0) != 0 && RealCompare(mini, 0) != 0 && RealCompare(mini, colisage) < 0)
        FailCoherErr(GXCore::VXERR_COHER, nullptr);
}

void CFARTFOURNISSAPPL::CheckBeforeWrite(short update)
{
    VodexObjet::CVXDATABASE& db = GetDatabase();
    const auto* old = update ? &dynamic_cast<const CFARTFOURNISS&>(GetOldValue()) : nullptr;
    auto changedText = [old](const char* now, const char* (CFARTFOURNISS::*was)() const) {
        return !old || !SameText(now, (old->*was)());
    };
    ITEMSUBLOCK itemLock(*this);
    itemLock.Take(GetAR_Ref());
    if (!update) CheckTiers(*this, GetCT_Num(), TIERS_FOURNISSEUR);
    if (GetEG_Champ() != 0 && (!old || GetEG_Champ() != old->GetEG_Champ()))
        CFARTFOURNISS::SetAF_QteMont(QuantityRangeType(db, GetEG_Champ(), Id::EG_Champ));
    CFARTFOURNISS other(&db);
    if (*GetAF_RefFourniss() && changedText(GetAF_RefFourniss(), &CFARTFOURNISS::GetAF_RefFourniss) &&
        ReadExact<CIAF_FOURNISS>(other, GetCT_Num(), GetAF_RefFourniss()))
        FailRule(CIALMSG_FOURNREF, GetAF_RefFourniss(), other.GetAR_Ref());
    // Checked on every call: one principal supplier per item.
    if (GetAF_Principal() != 0 && ReadExact<CIAF_PRINCIPAL>(other, GetAR_Ref(), GetAF_Principal()) &&
        other.GetPos() != GetPos())
        Refuse(FIELD, Id::AF_Principal);
    if (*GetAF_CodeBarre() && changedText(GetAF_CodeBarre(), &CFARTFOURNISS::GetAF_CodeBarre) &&
        ReadExact<CIAF_TIERSBARRE>(other, GetCT_Num(), GetAF_CodeBarre()))
        FailRule(CIALMSG_FOURNBARCODE, GetAF_CodeBarre(), other.GetAR_Ref());
}

void CFARTFOURNISSAPPL::BeforeWrite()
{
    if (IndexOf<CIAF_REF>(GetDatabase()).Exist(GetAR_Ref(), GetCT_Num()))
        FailRule(CIALMSG_FOURNLINKED, GetCT_Num());
    CheckBeforeWrite(0);
}

void CFARTFOURNISSAPPL::BeforeUpdate()
{
    CheckBeforeWrite(1);
}

void CFARTFOURNISSAPPL::BeforeDelete()
{
    VodexObjet::CVXDATABASE& db = GetDatabase();
    CFARTICLEAPPL item(&db);
    HELDLOCK itemLock(*this, item);
    LockFiles(*this, db, {CFTARIFGAM::FILE_NUMBER, CFTARIFQTE::FILE_NUMBER});
    CopyImageFrom(GetOldValue().GetImage());
    const char* ref = GetAR_Ref();
    if (GetRecordCialDatabase(*this).ReadArticle(ref, &item)) itemLock.Take();
    // Packaging prices belong to customers and categories only.
    if (HasPrice<CITG_CLFO>(db, ref, GetCT_Num(), &CFTARIFGAM::GetTG_RefCF, 0, 0) ||
        HasPrice<CITQ_CLFO>(db, ref, GetCT_Num(), &CFTARIFQTE::GetTQ_RefCF, 0.0))
        FailRule(CIALMSG_FOURNPRICES, GetCT_Num(), ref);
}

#define LINK_SETTER(CLASS, BASE, NAME, TYPE, CHECK)                                                          \
    void CLASS::Set##NAME(TYPE value)                                                                        \
    {                                                                                                        \
        CHECK;                                                                                               \
        BASE::Set##NAME(value);                                                                              \
    }
#define CLIENT_RANGE(NAME, LOW, HIGH)                                                                        \
    LINK_SETTER(CFARTCLIENTAPPL, CFARTCLIENT, NAME, short, CheckRange(value, LOW, HIGH, FIELD, Id::NAME))
#define FOURN_RANGE(NAME, LOW, HIGH)                                                                         \
    LINK_SETTER(CFARTFOURNISSAPPL, CFARTFOURNISS, NAME, short, CheckRange(value, LOW, HIGH, FIELD, Id::NAME))
#define FOURN_NOTNEGATIVE(NAME)                                                                              \
    LINK_SETTER(CFARTFOURNISSAPPL, CFARTFOURNISS, NAME, double,                                              \
                if (RealCompare(value, 0) < 0) Refuse(FIELD, Id::NAME))

LINK_SETTER(CFARTCLIENTAPPL, CFARTCLIENT, AR_Ref, const char*, CheckNonEmpty(value, FIELD, Id::AR_Ref);
            CheckCodeRef(value, 18, FIELD, Id::AR_Ref))
CLIENT_RANGE(AC_Categorie, 0, 32)
CLIENT_RANGE(AC_PrixTTC, 0, 1)
CLIENT_RANGE(AC_Arrondi, 0, 10)
CLIENT_RANGE(AC_QteMont, 0, 3)
CLIENT_RANGE(EG_Champ, 0, 50)
CLIENT_RANGE(AC_Devise, 0, 32)
LINK_SETTER(CFARTCLIENTAPPL, CFARTCLIENT, CT_Num, const char*, CheckAlnumText(value, 17, FIELD, Id::CT_Num))
CLIENT_RANGE(AC_Calcul, 0, 1)
CLIENT_RANGE(AC_TypeRem, 0, 1)
LINK_SETTER(CFARTCLIENTAPPL, CFARTCLIENT, AC_RefClient, const char*,
            CheckCodeRef(value, 18, FIELD, Id::AC_RefClient))

LINK_SETTER(CFARTFOURNISSAPPL, CFARTFOURNISS, AR_Ref, const char*, CheckNonEmpty(value, FIELD, Id::AR_Ref);
            CheckCodeRef(value, 18, FIELD, Id::AR_Ref))
LINK_SETTER(CFARTFOURNISSAPPL, CFARTFOURNISS, CT_Num, const char*, CheckNonEmpty(value, FIELD, Id::CT_Num);
            CheckAlnumText(value, 17, FIELD, Id::CT_Num))
LINK_SETTER(CFARTFOURNISSAPPL, CFARTFOURNISS, AF_RefFourniss, const char*,
            CheckCodeRef(value, 18, FIELD, Id::AF_RefFourniss))
FOURN_RANGE(AF_Unite, 1, 30)
FOURN_NOTNEGATIVE(AF_Conversion)
FOURN_NOTNEGATIVE(AF_Colisage)
FOURN_NOTNEGATIVE(AF_QteMini)
FOURN_RANGE(AF_DelaiAppro, 0, 999)
FOURN_RANGE(AF_Garantie, 0, 9999)
FOURN_RANGE(AF_QteMont, 0, 3)
FOURN_RANGE(EG_Champ, 0, 50)
FOURN_RANGE(AF_Principal, 0, 1)
FOURN_RANGE(AF_Devise, 0, 32)
FOURN_RANGE(AF_TypeRem, 0, 1)
LINK_SETTER(CFARTFOURNISSAPPL, CFARTFOURNISS, AF_CodeBarre, const char*,
            CheckCodeRef(value, 18, FIELD, Id::AF_CodeBarre))

// Item families: neutral settings of grouping families, the centralising
// family, and the references that keep a family from being deleted.
#include "cial/f_article_indexes.h"
#include "cial/f_famclient_indexes.h"
#include "cial/f_famcompta_indexes.h"
#include "cial/f_famfourniss_indexes.h"
#include "cial/f_famille_indexes.h"
#include "cial/f_fammodele_indexes.h"
#include "cial/f_famtarif_indexes.h"
#include "cial/f_famtarifqte_indexes.h"
#include "cial/f_tarif.h"
#include "cial/f_tarifselect_indexes.h"
#include "cial/p_preferences.h"
#include "cialrules/f_familleappl.h"
#include "famguard.h"
#include "gxtk/text/realnum.h"

using namespace CialRules;

namespace {

enum : short {
    MSG_NOCENTRAL = 2478,   // no centralising family of that code: the code
    MSG_FAMILLEUSED = 2479, // a sub-record names the family: the code
    MSG_FAMARTICLE = 2480,  // an item is filed under it: AR_Ref, the code
    MSG_FAMTARIF = 2481,    // a price list's scope names it: the code, TF_Intitule
    MSG_CENTRALUSED = 2482, // a detail family centralises on it: the code, that family's code
};

const short FAMILLE_DETAIL = 0;
const short FAMILLE_CENTRAL = 2;
const short SCOPE_FAMILLE = 0; // the kind of a price-list scope on a family

} // namespace

void CFFAMILLEAPPL::ValidFields()
{
    Require(*GetFA_CodeFamille() != 0, Id::FA_CodeFamille);
    if (GetFA_Type() == FAMILLE_DETAIL) return;
    // A grouping family is no item's family: its item settings stay neutral.
    Require(GetFA_UniteVen() == 1, Id::FA_UniteVen);
    Require(GetFA_CatProduit() == 1, Id::FA_CatProduit);
    Require(RealCompare(GetFA_Coef(), 0) == 0, Id::FA_Coef);
    Require(GetFA_SuiviStock() == 0, Id::FA_SuiviStock);
    Require(GetFA_Garantie() == 0, Id::FA_Garantie);
    Require(*GetFA_Central() == 0, Id::FA_Central);
    Require(*GetFA_Pays() == 0, Id::FA_Pays);
    Require(*GetFA_CodeFiscal() == 0, Id::FA_CodeFiscal);
    for (short i = 0; i < 5; ++i) Require(*GetFA_Stat(i) == 0, Id::FA_Stat);
    Require(GetFA_Escompte() == 0, Id::FA_Escompte);
    Require(GetFA_Delai() == 0, Id::FA_Delai);
    Require(GetFA_HorsStat() == 0, Id::FA_HorsStat);
    Require(GetFA_VteDebit() == 0, Id::FA_VteDebit);
    Require(GetFA_NotImp() == 0, Id::FA_NotImp);
    Require(GetFA_Contremarque() == 0, Id::FA_Contremarque);
    Require(GetFA_FactPoids() == 0, Id::FA_FactPoids);
    Require(GetFA_FactForfait() == 0, Id::FA_FactForfait);
    Require(GetFA_Publie() == 0, Id::FA_Publie);
}

void CFFAMILLEAPPL::Initialize()
{
    Clear();
    CIAL::CPPREFERENCES preferences(&GetDatabase());
    preferences.Read();
    CFFAMILLE::SetFA_UnitePoids(preferences.GetPR_UnitePoids());
    CFFAMILLE::SetFA_UniteVen(1);
    CFFAMILLE::SetFA_CatProduit(1);
}

void CFFAMILLEAPPL::CheckCentral()
{
    const char* central = GetFA_Central();
    if (*central && !GetRecordCialDatabase(*this).ReadFamille(central, FAMILLE_CENTRAL))
        FailRule(MSG_NOCENTRAL, central);
}

void CFFAMILLEAPPL::BeforeWrite()
{
    CheckCentral();
}

void CFFAMILLEAPPL::BeforeUpdate()
{
    CheckCentral();
}

void CFFAMILLEAPPL::BeforeDelete()
{
    CCIALDATABASEAPPL& db = GetRecordCialDatabase(*this);
    LockFiles(*this, db,
              {CIAL::CFFAMFOURNISS::FILE_NUMBER, CIAL::CFFAMTARIF::FILE_NUMBER,
               CIAL::CFFAMCLIENT::FILE_NUMBER, CIAL::CFFAMTARIFQTE::FILE_NUMBER,
               CIAL::CFFAMCOMPTA::FILE_NUMBER, CIAL::CFFAMMODELE::FILE_NUMBER, CIAL::CFARTICLE::FILE_NUMBER,
               CIAL::CFTARIFSELECT::FILE_NUMBER});
    CopyImageFrom(GetOldValue().GetImage());
    const char* code = GetFA_CodeFamille();

    if (GetFA_Type() == FAMILLE_DETAIL) {
        // Each search starts at this code: a longer code that begins with it
        // sorts after and is another family's.
        CIAL::CFFAMFOURNISS supplier(&db);
        if (ReadAtOrAfter<CIAL::CIFF_REF>(supplier, code, "") && SameText(supplier.GetFA_CodeFamille(), code))
            FailRule(MSG_FAMILLEUSED, code);
        CIAL::CFFAMTARIF category(&db);
        if (ReadAtOrAfter<CIAL::CIFT_REF>(category, code, short(0)) &&
            SameText(category.GetFA_CodeFamille(), code))
            FailRule(MSG_FAMILLEUSED, code);
        CIAL::CFFAMCLIENT customer(&db);
        if (ReadAtOrAfter<CIAL::CIFC_FAMCLI>(customer, code, "") &&
            SameText(customer.GetFA_CodeFamille(), code))
            FailRule(MSG_FAMILLEUSED, code);
        CIAL::CFFAMTARIFQTE band(&db);
        if (ReadAtOrAfter<CIAL::CIFQ_CLFO>(band, code, "", 0.0) && SameText(band.GetFA_CodeFamille(), code))
            FailRule(MSG_FAMILLEUSED, code);
        CIAL::CFFAMCOMPTA accounts(&db);
        if (ReadAtOrAfter<CIAL::CIFCP_CODE>(accounts, code, short(0), short(0), short(0)) &&
            SameText(accounts.GetFA_CodeFamille(), code))
            FailRule(MSG_FAMILLEUSED, code);
        CIAL::CFFAMMODELE model(&db);
        if (ReadAtOrAfter<CIAL::CIFM_CODE>(model, code, short(0)) &&
            SameText(model.GetFA_CodeFamille(), code))
            FailRule(MSG_FAMILLEUSED, code);
        CIAL::CFARTICLE item(&db);
        if (ReadAtOrAfter<CIAL::CIAR_FAMILLE>(item, code, "") && SameText(item.GetFA_CodeFamille(), code))
            FailRule(MSG_FAMARTICLE, item.GetAR_Ref(), code);
        CIAL::CFTARIFSELECT scope(&db);
        if (ReadAtOrAfter<CIAL::CITS_INTERES>(scope, SCOPE_FAMILLE, code, 0L) &&
            scope.GetTS_Interes() == SCOPE_FAMILLE && SameText(scope.GetTS_Ref(), code)) {
            CIAL::CFTARIF list(&db);
            db.ReadTarif(scope.GetTF_No(), &list);
            FailRule(MSG_FAMTARIF, code, list.GetTF_Intitule());
        }
    } else if (GetFA_Type() == FAMILLE_CENTRAL) {
        CFFAMILLE detail(&db);
        if (ReadAtOrAfter<CIAL::CIFA_CENTRAL>(detail, code, FAMILLE_DETAIL, " ") &&
            SameText(detail.GetFA_Central(), code) && detail.GetFA_Type() == FAMILLE_DETAIL)
            FailRule(MSG_CENTRALUSED, code, detail.GetFA_CodeFamille());
    }
}

void CFFAMILLEAPPL::SetFA_CodeFamille(const char* value)
{
    CheckFamilyCode(value, Id::FA_CodeFamille);
    CFFAMILLE::SetFA_CodeFamille(value);
}

void CFFAMILLEAPPL::SetFA_Type(short value)
{
    CheckRange(value, 0, 2, FIELDMSG, Id::FA_Type);
    CFFAMILLE::SetFA_Type(value);
}

void CFFAMILLEAPPL::SetFA_Intitule(const char* value)
{
    CheckNonEmpty(value, FIELDMSG, Id::FA_Intitule);
    CFFAMILLE::SetFA_Intitule(value);
}

void CFFAMILLEAPPL::SetFA_Central(const char* value)
{
    CheckAlnumText(value, 10, FIELDMSG, Id::FA_Central);
    CFFAMILLE::SetFA_Central(value);
}

#define RANGE_SETTER(FIELD, LOW, HIGH)                                                                       \
    CIALRULES_RANGE_SETTER(CFFAMILLEAPPL, CFFAMILLE, FIELD, LOW, HIGH, FIELDMSG)
RANGE_SETTER(FA_UniteVen, 1, 30)
RANGE_SETTER(FA_CatProduit, 1, 10)
RANGE_SETTER(FA_SuiviStock, 0, 5)
RANGE_SETTER(FA_Garantie, 0, 9999)
RANGE_SETTER(FA_UnitePoids, 0, 4)
RANGE_SETTER(FA_Escompte, 0, 1)
RANGE_SETTER(FA_Delai, 0, 999)
RANGE_SETTER(FA_HorsStat, 0, 1)
RANGE_SETTER(FA_VteDebit, 0, 1)
RANGE_SETTER(FA_NotImp, 0, 1)
RANGE_SETTER(FA_Contremarque, 0, 1)
RANGE_SETTER(FA_FactPoids, 0, 1)
RANGE_SETTER(FA_FactForfait, 0, 1)
RANGE_SETTER(FA_Publie, 0, 1)
#undef RANGE_SETTER

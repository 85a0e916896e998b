// Items: fields, defaults, the references of a new item, the bar code of a
// changed one, and the lock a sub-record takes on its item.
#include <cstring>

#include "cial/f_artenumref_indexes.h"
#include "cial/f_article_indexes.h"
#include "cial/f_famille.h"
#include "cial/p_gamme.h"
#include "cial/p_preferences.h"
#include "cialrules/cialdatabase.h"
#include "cialrules/f_articleappl.h"
#include "cialrules/infolibre.h"
#include "cialrules/rulesupport.h"
#include "gxtk/text/dates.h"

using namespace CialRules;

namespace {

// Business codes of the item rules (table 23000).
enum : short {
    CIALMSG_ITEMEXISTS = 2856,  // the reference is taken: the reference
    CIALMSG_ITEMRANGE = 2858,   // a range is no defined range of type 0: the reference
    CIALMSG_ITEMBARCODE = 2859, // the bar code is taken: the bar code
};

PACKEDDATE Today()
{
    return DateToday(nullptr, nullptr);
}

} // namespace

void CFARTICLEAPPL::ValidFields()
{
    Require(*GetAR_Ref() != 0, Id::AR_Ref);
    Require(!SameText(GetAR_Substitut(), GetAR_Ref()), Id::AR_Substitut);
    Require(GetAR_Gamme1() != 0 || GetAR_Gamme2() == 0, Id::AR_Gamme2);
    // Ranges and packaging exclude each other.
    Require(GetAR_Gamme1() == 0 || GetAR_Condition() == 0, Id::AR_Condition);
    const short suivi = GetAR_SuiviStock();
    if (GetAR_Gamme1() != 0 || GetAR_Condition() != 0) Require(suivi != 1 && suivi != 5, Id::AR_SuiviStock);
    if (GetAR_Nomencl() == 2 || GetAR_Nomencl() == 3) Require(suivi == 0, Id::AR_SuiviStock);
    Require(*GetAR_Substitut() == 0 || GetAR_Gamme1() == 0, Id::AR_Substitut);
    Require(GetAR_VteDebit() == 0 || (GetAR_Gamme1() == 0 && GetAR_Condition() == 0), Id::AR_VteDebit);
}

void CFARTICLEAPPL::Initialize()
{
    Clear();
    auto& prefs = VracOf<CIAL::CPPREFERENCES>(GetDatabase());
    CFARTICLE::SetAR_UnitePoids(prefs.GetPR_UnitePoids());
    CFARTICLE::SetAR_UniteVen(1);
    CFARTICLE::SetAR_DateCreation(Today());
    CFARTICLE::SetAR_DateModif(Today());
}

int CFARTICLEAPPL::ExistRaccourci(const char* raccourci)
{
    return IndexOf<CIAL::CIAR_RACC>(GetDatabase()).Exist(raccourci);
}

void CFARTICLEAPPL::CheckBarCode()
{
    const char* barCode = GetAR_CodeBarre();
    if (IndexOf<CIAL::CIAR_CBARRE>(GetDatabase()).Exist(barCode)) FailRule(CIALMSG_ITEMBARCODE, barCode);
    if (IndexOf<CIAL::CIAE_CBARRE>(GetDatabase()).Exist(barCode)) FailRule(CIALMSG_ITEMBARCODE, barCode);
}

void CFARTICLEAPPL::BeforeWrite()
{
    CCIALDATABASEAPPL& db = GetRecordCialDatabase(*this);
    LockFiles(*this, db, {CIAL::CFFAMILLE::FILE_NUMBER, CIAL::CFARTENUMREF::FILE_NUMBER});
    if (!DateIsValid(GetAR_DateCreation())) CFARTICLE::SetAR_DateCreation(Today());
    if (db.ReadArticle(GetAR_Ref())) FailRule(CIALMSG_ITEMEXISTS, GetAR_Ref());
    if (!db.ReadFamille(GetFA_CodeFamille(), 0)) FailRule(CIALMSG_NOFAMILLE, GetFA_CodeFamille());
    if (*GetAR_Substitut() && !db.ReadArticle(GetAR_Substitut()))
        FailRule(CIALMSG_NOARTICLE, GetAR_Substitut());
    if (*GetAR_Raccourci() && ExistRaccourci(GetAR_Raccourci()))
        FailRule(CIALMSG_SHORTCUTUSED, GetAR_Raccourci());
    auto& gammes = VracOf<CIAL::CPGAMME>(db);
    for (short gamme : {GetAR_Gamme1(), GetAR_Gamme2()}) {
        if (gamme == 0) continue;
        const short n = static_cast<short>(gamme - 1);
        if (!*gammes.GetG_Intitule(n) || gammes.GetG_Type(n) != 0) FailRule(CIALMSG_ITEMRANGE, GetAR_Ref());
    }
    if (*GetAR_CodeBarre()) CheckBarCode();
}

void CFARTICLEAPPL::BeforeUpdate()
{
    AddSharedFileLock(*this, GetDatabase().GetFile(CIAL::CFARTENUMREF::FILE_NUMBER));
    CFARTICLE::SetAR_DateModif(Today());
    // Family, substitute, shortcut and ranges are not tested again.
    const auto& old = dynamic_cast<const CIAL::CFARTICLE&>(GetOldValue());
    if (*GetAR_CodeBarre() && !SameText(GetAR_CodeBarre(), old.GetAR_CodeBarre())) CheckBarCode();
}

void CFARTICLEAPPL::DoEvalAuxData(VodexObjet::CVXRECORDAUX& aux, short field)
{
    EvalAuxData(&CINFOLIBREEVALFACTORY::CreateArticleEval, *this, aux, field);
}

#define ITEM_RANGE_SETTER(NAME, LOW, HIGH)                                                                   \
    CIALRULES_RANGE_SETTER(CFARTICLEAPPL, CFARTICLE, NAME, LOW, HIGH, FIELD)

ITEM_RANGE_SETTER(AR_Garantie, 0, 9999)
ITEM_RANGE_SETTER(AR_UnitePoids, 0, 4)
ITEM_RANGE_SETTER(AR_UniteVen, 1, 30)
ITEM_RANGE_SETTER(AR_Gamme1, 0, 50)
ITEM_RANGE_SETTER(AR_Gamme2, 0, 50)
ITEM_RANGE_SETTER(AR_SuiviStock, 0, 5)
ITEM_RANGE_SETTER(AR_Nomencl, 0, 4)
ITEM_RANGE_SETTER(AR_Delai, 0, 999)
ITEM_RANGE_SETTER(AR_Escompte, 0, 1)
ITEM_RANGE_SETTER(AR_HorsStat, 0, 1)
ITEM_RANGE_SETTER(AR_VteDebit, 0, 1)
ITEM_RANGE_SETTER(AR_NotImp, 0, 1)
ITEM_RANGE_SETTER(AR_Sommeil, 0, 1)
ITEM_RANGE_SETTER(AR_Condition, 0, 20)
ITEM_RANGE_SETTER(AR_Contremarque, 0, 1)
ITEM_RANGE_SETTER(AR_FactPoids, 0, 1)
ITEM_RANGE_SETTER(AR_FactForfait, 0, 1)
ITEM_RANGE_SETTER(AR_SaisieVar, 0, 1)
ITEM_RANGE_SETTER(AR_Transfere, 0, 1)
ITEM_RANGE_SETTER(AR_Publie, 0, 1)
#undef ITEM_RANGE_SETTER

void CFARTICLEAPPL::SetAR_Ref(const char* value)
{
    CheckNonEmpty(value, FIELD, Id::AR_Ref);
    CheckCodeRef(value, 18, FIELD, Id::AR_Ref);
    CFARTICLE::SetAR_Ref(value);
}

void CFARTICLEAPPL::SetAR_Design(const char* value)
{
    CheckNonEmpty(value, FIELD, Id::AR_Design);
    CFARTICLE::SetAR_Design(value);
}

void CFARTICLEAPPL::SetFA_CodeFamille(const char* value)
{
    CheckNonEmpty(value, FIELD, Id::FA_CodeFamille);
    CheckAlnumText(value, 10, FIELD, Id::FA_CodeFamille);
    CFARTICLE::SetFA_CodeFamille(value);
}

void CFARTICLEAPPL::SetAR_Substitut(const char* value)
{
    CheckCodeRef(value, 18, FIELD, Id::AR_Substitut);
    CFARTICLE::SetAR_Substitut(value);
}

void CFARTICLEAPPL::SetAR_Raccourci(const char* value)
{
    CheckAlnumText(value, 6, FIELD, Id::AR_Raccourci);
    CFARTICLE::SetAR_Raccourci(value);
}

void CFARTICLEAPPL::SetAR_CodeBarre(const char* value)
{
    CheckCodeRef(value, 18, FIELD, Id::AR_CodeBarre);
    CFARTICLE::SetAR_CodeBarre(value);
}

void CFARTICLEAPPL::SetAR_DateCreation(PACKEDDATE value)
{
    CheckNotZero(value, FIELD, Id::AR_DateCreation);
    CFARTICLE::SetAR_DateCreation(value);
}

void CFARTICLEAPPL::SetAR_DateModif(PACKEDDATE value)
{
    CheckNotZero(value, FIELD, Id::AR_DateModif);
    CFARTICLE::SetAR_DateModif(value);
}

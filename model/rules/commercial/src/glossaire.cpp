// The glossary, the document models and the users of the commercial base.
#include <cstring>

#include "cial/f_artgloss_indexes.h"
#include "cial/f_artmodele_indexes.h"
#include "cial/f_eprotcial_indexes.h"
#include "cial/f_fammodele_indexes.h"
#include "cial/f_glossaire_indexes.h"
#include "cialrules/f_glossaireappl.h"
#include "cialrules/f_modeleappl.h"
#include "cialrules/f_protcialappl.h"
#include "cialrules/rulesupport.h"
#include "gxtk/base/restext.h"
#include "gxtk/text/dates.h"
#include "vodex/intf/objdatabase.h"

using namespace CialRules;

namespace {

enum : short {
    MSG_USERHASRIGHTS = 2422, // no argument
    MSG_RESERVEDUSER = 2423,  // no argument
    MSG_TITLEUSED = 2484,     // the title
    MSG_GLOSSARYUSED = 2485,  // the title, the item's reference
    MSG_MODELITEM = 2488,     // the title, the item's reference
    MSG_MODELFAMILY = 2489,   // the title, the family's code
    STR_RESERVEDUSER = 23012, // the user no rule may delete
};

const short DOMAINE_LINEONLY = 2; // the domain of line texts only

} // namespace

void CFGLOSSAIREAPPL::ValidFields()
{
    const PACKEDDATE from = GetGL_PeriodeDeb();
    const PACKEDDATE to = GetGL_PeriodeFin();
    Require(from == 0 || DateIsValid(from), Id::GL_PeriodeDeb);
    Require(to == 0 || DateIsValid(to), Id::GL_PeriodeFin);
    if (GetGL_DocLigne() != 0) {
        Require(*GetGL_Intitule() == 0, Id::GL_Intitule);
        Require(*GetGL_Raccourci() == 0, Id::GL_Raccourci);
        Require(from == 0, Id::GL_PeriodeDeb);
        Require(to == 0, Id::GL_PeriodeFin);
        Require(GetGL_Domaine() == DOMAINE_LINEONLY, Id::GL_Domaine);
        return;
    }
    Require(*GetGL_Intitule() != 0, Id::GL_Intitule);
    Require(GetGL_Domaine() != DOMAINE_LINEONLY, Id::GL_Domaine);
    if (from != 0 && to != 0) Require(to >= from, Id::GL_PeriodeDeb);
}

void CFGLOSSAIREAPPL::CheckTitle()
{
    const char* title = GetGL_Intitule();
    if (*title && IndexOf<CIAL::CIGL_INTITULE>(GetDatabase()).Exist(GetGL_DocLigne(), title, GetGL_Domaine()))
        FailRule(MSG_TITLEUSED, title);
}

void CFGLOSSAIREAPPL::CheckShortcut()
{
    const char* shortcut = GetGL_Raccourci();
    if (*shortcut && IndexOf<CIAL::CIGL_RACC>(GetDatabase()).Exist(shortcut))
        FailRule(CIALMSG_SHORTCUTUSED, shortcut);
}

void CFGLOSSAIREAPPL::BeforeWrite()
{
    CheckTitle();
    CheckShortcut();
}

void CFGLOSSAIREAPPL::BeforeUpdate()
{
    const auto& old = dynamic_cast<const CIAL::CFGLOSSAIRE&>(GetOldValue());
    // A change of domain alone keeps the title unchecked.
    if (!SameText(old.GetGL_Intitule(), GetGL_Intitule())) CheckTitle();
    if (!SameText(old.GetGL_Raccourci(), GetGL_Raccourci())) CheckShortcut();
}

void CFGLOSSAIREAPPL::BeforeDelete()
{
    AddSharedFileLock(*this, GetDatabase().GetFile(CIAL::CFARTGLOSS::FILE_NUMBER));
    CopyImageFrom(GetOldValue().GetImage());
    CIAL::CFARTGLOSS link(&GetDatabase());
    if (ReadAtOrAfter<CIAL::CIAGL_NO>(link, GetGL_No(), "") && link.GetGL_No() == GetGL_No())
        FailRule(MSG_GLOSSARYUSED, GetGL_Intitule(), link.GetAR_Ref());
}

void CFGLOSSAIREAPPL::SetGL_Domaine(short value)
{
    CheckRange(value, 0, 2, FIELDMSG, Id::GL_Domaine);
    CFGLOSSAIRE::SetGL_Domaine(value);
}

void CFGLOSSAIREAPPL::SetGL_Raccourci(const char* value)
{
    CheckAlnumText(value, 6, FIELDMSG, Id::GL_Raccourci);
    CFGLOSSAIRE::SetGL_Raccourci(value);
}

void CFGLOSSAIREAPPL::SetGL_DocLigne(short value)
{
    CheckRange(value, 0, 1, FIELDMSG, Id::GL_DocLigne);
    CFGLOSSAIRE::SetGL_DocLigne(value);
}

void CFMODELEAPPL::ValidFields()
{
    Require(*GetMO_Intitule() != 0, Id::MO_Intitule);
}

void CFMODELEAPPL::BeforeDelete()
{
    VodexObjet::CVXDATABASE& db = GetDatabase();
    LockFiles(*this, db, {CIAL::CFARTMODELE::FILE_NUMBER, CIAL::CFFAMMODELE::FILE_NUMBER});
    CopyImageFrom(GetOldValue().GetImage());
    CIAL::CFARTMODELE item(&db);
    if (ReadAtOrAfter<CIAL::CIAM_MODELE>(item, GetMO_No(), "", 0) && item.GetMO_No() == GetMO_No())
        FailRule(MSG_MODELITEM, GetMO_Intitule(), item.GetAR_Ref());
    CIAL::CFFAMMODELE family(&db);
    if (ReadAtOrAfter<CIAL::CIFM_MODELE>(family, GetMO_No(), "", 0) && family.GetMO_No() == GetMO_No())
        FailRule(MSG_MODELFAMILY, GetMO_Intitule(), family.GetFA_CodeFamille());
}

void CFPROTCIALAPPL::ValidFields()
{
    if (*GetPR_Nom() == 0) Refuse(FIELDMSG, Id::PR_Nom);
}

void CFPROTCIALAPPL::BeforeDelete()
{
    CopyImageFrom(GetOldValue().GetImage());
    char reserved[kResTextSize];
    if (SameText(GetPR_Nom(), ResGetString(STR_RESERVEDUSER, reserved))) FailRule(MSG_RESERVEDUSER);
    CIAL::CFEPROTCIAL rights(&GetDatabase());
    if (ReadAtOrAfter<CIAL::CIEPCIAL_NOM>(rights, GetPR_Nom(), 0) &&
        SameText(rights.GetPR_Nom(), GetPR_Nom()))
        FailRule(MSG_USERHASRIGHTS);
}

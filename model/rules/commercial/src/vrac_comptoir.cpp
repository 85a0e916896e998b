// The counter-sale screens: defaults by model, distinct names, value rules.
#include "cialrules/colstates.h"
#include "cialrules/p_comptoirappl.h"
#include "cialrules/rulesupport.h"

using namespace CialRules;

void CPCOMPTOIRAPPL::Initialize()
{
    Clear();
    for (short i = 0; i < 10; ++i) {
        const short model = GetC_Modele(i);
        for (short j = 0; j < 35; ++j) {
            char caption[16];
            short function;
            SetC_Affiche(i, j, ComptoirAfficheDefault(model, j));
            ComptoirButtonDefault(model, j, caption, &function);
            SetC_BtnTexte(i, j, caption);
            SetC_BtnFonction(i, j, function);
        }
        for (short j = 0; j < 91; ++j) SetC_Colonne(i, j, ComptoirColonneDefault(model, j));
    }
}

void CPCOMPTOIRAPPL::ValidFields()
{
    CheckUniqueNames(10, [this](int i) { return GetC_Intitule(static_cast<short>(i)); });
}

void CPCOMPTOIRAPPL::SetC_Intitule(short i0, const char* value)
{
    CheckMaxLength(value, 35, FIELDMSG, Id::C_Intitule);
    CPCOMPTOIR::SetC_Intitule(i0, value);
}

void CPCOMPTOIRAPPL::SetC_Modele(short i0, short value)
{
    CheckRange(value, 0, 3, FIELDMSG, Id::C_Modele);
    CPCOMPTOIR::SetC_Modele(i0, value);
}

void CPCOMPTOIRAPPL::SetC_Affiche(short i0, short i1, short value)
{
    CheckRange(value, 0, 4, FIELDMSG, Id::C_Affiche);
    CPCOMPTOIR::SetC_Affiche(i0, i1, value);
}

void CPCOMPTOIRAPPL::SetC_Colonne(short i0, short i1, short value)
{
    CheckRange(value, 0, 4, FIELDMSG, Id::C_Colonne);
    CPCOMPTOIR::SetC_Colonne(i0, i1, value);
}

void CPCOMPTOIRAPPL::SetC_TypeDoc(short i0, short value)
{
    CheckRange(value, 0, 9, FIELDMSG, Id::C_TypeDoc);
    CPCOMPTOIR::SetC_TypeDoc(i0, value);
}

void CPCOMPTOIRAPPL::SetC_BtnTexte(short i0, short i1, const char* value)
{
    CheckMaxLength(value, 14, FIELDMSG, Id::C_BtnTexte);
    CPCOMPTOIR::SetC_BtnTexte(i0, i1, value);
}

void CPCOMPTOIRAPPL::SetC_BtnFonction(short i0, short i1, short value)
{
    CheckRange(value, 0, 45, FIELDMSG, Id::C_BtnFonction);
    CPCOMPTOIR::SetC_BtnFonction(i0, i1, value);
}

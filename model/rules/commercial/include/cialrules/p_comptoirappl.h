// P_COMPTOIR: the ten counter-sale entry screens.
#pragma once

#include "cial/p_comptoir.h"
#include "cialrules/vracappl.h"

class CPCOMPTOIRAPPL : public VRACAPPL<CIAL::CPCOMPTOIR> {
public:
    using VRACAPPL::VRACAPPL;

    void Initialize() override;
    void ValidFields() override;
    void SetC_Intitule(short i0, const char* value) override;
    void SetC_Modele(short i0, short value) override;
    void SetC_Affiche(short i0, short i1, short value) override;
    void SetC_Colonne(short i0, short i1, short value) override;
    void SetC_TypeDoc(short i0, short value) override;
    void SetC_BtnTexte(short i0, short i1, const char* value) override;
    void SetC_BtnFonction(short i0, short i1, short value) override;
};

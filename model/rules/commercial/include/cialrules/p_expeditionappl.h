// P_EXPEDITION: the shipping modes and their fee items.
#pragma once

#include "cial/p_expedition.h"
#include "cialrules/vracappl.h"

class CPEXPEDITIONAPPL : public VRACAPPL<CIAL::CPEXPEDITION> {
public:
    using VRACAPPL::VRACAPPL;

    void ValidFields() override;
    void SetE_Intitule(short i0, const char* value) override;
    void SetE_Mode(short i0, const char* value) override;
    void SetAR_Ref(short i0, const char* value) override;
    void SetE_TypeFrais(short i0, short value) override;
    void SetE_TypeLigneFrais(short i0, short value) override;
    void SetE_TypeFranco(short i0, short value) override;
    void SetE_TypeLigneFranco(short i0, short value) override;
};

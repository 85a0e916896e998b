// P_CONDLIVR: the delivery conditions.
#pragma once

#include "cial/p_condlivr.h"
#include "cialrules/vracappl.h"

class CPCONDLIVRAPPL : public VRACAPPL<CIAL::CPCONDLIVR> {
public:
    using VRACAPPL::VRACAPPL;

    void ValidFields() override;
    void SetC_Intitule(short i0, const char* value) override;
    void SetC_Mode(short i0, const char* value) override;
};

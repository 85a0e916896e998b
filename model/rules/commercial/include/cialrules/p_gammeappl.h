// P_GAMME: the ranges.
#pragma once

#include "cial/p_gamme.h"
#include "cialrules/vracappl.h"

class CPGAMMEAPPL : public VRACAPPL<CIAL::CPGAMME> {
public:
    using VRACAPPL::VRACAPPL;

    void Initialize() override;
    void ValidFields() override;
    void SetG_Intitule(short i0, const char* value) override;
    void SetG_Type(short i0, short value) override;
};

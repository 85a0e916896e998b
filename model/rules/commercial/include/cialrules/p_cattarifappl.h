// P_CATTARIF: the tariff categories.
#pragma once

#include "cial/p_cattarif.h"
#include "cialrules/vracappl.h"

class CPCATTARIFAPPL : public VRACAPPL<CIAL::CPCATTARIF> {
public:
    using VRACAPPL::VRACAPPL;

    void ValidFields() override;
    void SetCT_Intitule(short i0, const char* value) override;
    void SetCT_PrixTTC(short i0, short value) override;
};

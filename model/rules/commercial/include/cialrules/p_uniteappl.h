// P_UNITE: the sales units.
#pragma once

#include "cial/p_unite.h"
#include "cialrules/vracappl.h"

class CPUNITEAPPL : public VRACAPPL<CIAL::CPUNITE> {
public:
    using VRACAPPL::VRACAPPL;

    void ValidFields() override;
    void SetP_Unite(short i0, const char* value) override;
};

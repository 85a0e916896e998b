// P_REAPPRO: the column states of the list of replenishment.
#pragma once

#include "cial/p_reappro.h"
#include "cialrules/vracappl.h"

class CPREAPPROAPPL : public VRACAPPL<CIAL::CPREAPPRO> {
public:
    using VRACAPPL::VRACAPPL;

    void Initialize() override;
    void SetC_Reappro(short i0, short value) override;
};

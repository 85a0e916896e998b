// P_REGULINV: the column states of the list of inventory adjustment.
#pragma once

#include "cial/p_regulinv.h"
#include "cialrules/vracappl.h"

class CPREGULINVAPPL : public VRACAPPL<CIAL::CPREGULINV> {
public:
    using VRACAPPL::VRACAPPL;

    void Initialize() override;
    void SetC_RegulInv(short i0, short value) override;
};

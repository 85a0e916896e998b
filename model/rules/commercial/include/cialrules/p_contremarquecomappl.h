// P_CONTREMARQUECOM: the column states of the list of counter-mark supplier orders.
#pragma once

#include "cial/p_contremarquecom.h"
#include "cialrules/vracappl.h"

class CPCONTREMARQUECOMAPPL : public VRACAPPL<CIAL::CPCONTREMARQUECOM> {
public:
    using VRACAPPL::VRACAPPL;

    void Initialize() override;
    void SetC_ContremarqueCom(short i0, short value) override;
};

// P_CONTREMARQUELIV: the column states of the list of counter-mark supplier deliveries.
#pragma once

#include "cial/p_contremarqueliv.h"
#include "cialrules/vracappl.h"

class CPCONTREMARQUELIVAPPL : public VRACAPPL<CIAL::CPCONTREMARQUELIV> {
public:
    using VRACAPPL::VRACAPPL;

    void Initialize() override;
    void SetC_ContremarqueLiv(short i0, short value) override;
};

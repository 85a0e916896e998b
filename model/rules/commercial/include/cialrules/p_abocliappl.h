// P_ABOCLI: the column states of the list of customer subscriptions.
#pragma once

#include "cial/p_abocli.h"
#include "cialrules/vracappl.h"

class CPABOCLIAPPL : public VRACAPPL<CIAL::CPABOCLI> {
public:
    using VRACAPPL::VRACAPPL;

    void Initialize() override;
    void SetC_AboCli(short i0, short value) override;
};

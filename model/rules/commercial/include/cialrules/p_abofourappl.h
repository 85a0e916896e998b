// P_ABOFOUR: the column states of the list of supplier subscriptions.
#pragma once

#include "cial/p_abofour.h"
#include "cialrules/vracappl.h"

class CPABOFOURAPPL : public VRACAPPL<CIAL::CPABOFOUR> {
public:
    using VRACAPPL::VRACAPPL;

    void Initialize() override;
    void SetC_AboFour(short i0, short value) override;
};

// P_PERIOD: the periodicities.
#pragma once

#include "cial/p_period.h"
#include "cialrules/vracappl.h"

class CPPERIODAPPL : public VRACAPPL<CIAL::CPPERIOD> {
public:
    using VRACAPPL::VRACAPPL;

    void ValidFields() override;
    void SetP_Period(short i0, const char* value) override;
};

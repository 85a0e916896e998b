// P_RESILIATION: the termination reasons.
#pragma once

#include "cial/p_resiliation.h"
#include "cialrules/vracappl.h"

class CPRESILIATIONAPPL : public VRACAPPL<CIAL::CPRESILIATION> {
public:
    using VRACAPPL::VRACAPPL;

    void ValidFields() override;
    void SetR_Resiliation(short i0, const char* value) override;
};

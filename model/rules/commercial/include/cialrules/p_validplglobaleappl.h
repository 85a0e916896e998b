// P_VALIDPLGLOBALE: the column states of the list of the global validation of preparations.
#pragma once

#include "cial/p_validplglobale.h"
#include "cialrules/vracappl.h"

class CPVALIDPLGLOBALEAPPL : public VRACAPPL<CIAL::CPVALIDPLGLOBALE> {
public:
    using VRACAPPL::VRACAPPL;

    void Initialize() override;
    void SetC_ValidPLGlobale(short i0, short value) override;
};

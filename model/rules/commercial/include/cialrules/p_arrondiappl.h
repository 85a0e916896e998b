// P_ARRONDI: the rounding modes.
#pragma once

#include "cial/p_arrondi.h"
#include "cialrules/vracappl.h"

class CPARRONDIAPPL : public VRACAPPL<CIAL::CPARRONDI> {
public:
    using VRACAPPL::VRACAPPL;

    void SetAR_Type(short i0, short value) override;
};

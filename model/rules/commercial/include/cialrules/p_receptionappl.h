// P_RECEPTION: the column states of the list of supplier receptions.
#pragma once

#include "cial/p_reception.h"
#include "cialrules/vracappl.h"

class CPRECEPTIONAPPL : public VRACAPPL<CIAL::CPRECEPTION> {
public:
    using VRACAPPL::VRACAPPL;

    void Initialize() override;
    void SetC_Reception(short i0, short value) override;
};

// P_INTERROTAR: the column states of the list of the item tariff inquiry.
#pragma once

#include "cial/p_interrotar.h"
#include "cialrules/vracappl.h"

class CPINTERROTARAPPL : public VRACAPPL<CIAL::CPINTERROTAR> {
public:
    using VRACAPPL::VRACAPPL;

    void Initialize() override;
    void SetC_InterroTar(short i0, short value) override;
};

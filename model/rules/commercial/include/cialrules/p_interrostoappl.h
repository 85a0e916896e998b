// P_INTERROSTO: the column states of the list of the item stock inquiry.
#pragma once

#include "cial/p_interrosto.h"
#include "cialrules/vracappl.h"

class CPINTERROSTOAPPL : public VRACAPPL<CIAL::CPINTERROSTO> {
public:
    using VRACAPPL::VRACAPPL;

    void Initialize() override;
    void SetC_InterroSto(short i0, short value) override;
};

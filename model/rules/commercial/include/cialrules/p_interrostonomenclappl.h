// P_INTERROSTONOMENCL: the column states of the list of the stock inquiry of bills of materials.
#pragma once

#include "cial/p_interrostonomencl.h"
#include "cialrules/vracappl.h"

class CPINTERROSTONOMENCLAPPL : public VRACAPPL<CIAL::CPINTERROSTONOMENCL> {
public:
    using VRACAPPL::VRACAPPL;

    void Initialize() override;
    void SetC_InterroStoNomencl(short i0, short value) override;
};

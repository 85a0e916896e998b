// P_INTERROTARNOMENCL: the column states of the list of the price inquiry of bills of materials.
#pragma once

#include "cial/p_interrotarnomencl.h"
#include "cialrules/vracappl.h"

class CPINTERROTARNOMENCLAPPL : public VRACAPPL<CIAL::CPINTERROTARNOMENCL> {
public:
    using VRACAPPL::VRACAPPL;

    void Initialize() override;
    void SetC_InterroTarNomencl(short i0, short value) override;
};

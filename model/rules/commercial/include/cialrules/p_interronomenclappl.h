// P_INTERRONOMENCL: the column states of the list of the commercial inquiry of bills of materials.
#pragma once

#include "cial/p_interronomencl.h"
#include "cialrules/vracappl.h"

class CPINTERRONOMENCLAPPL : public VRACAPPL<CIAL::CPINTERRONOMENCL> {
public:
    using VRACAPPL::VRACAPPL;

    void Initialize() override;
    void SetC_InterroNomencl(short i0, short value) override;
};

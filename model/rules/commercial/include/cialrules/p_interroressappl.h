// P_INTERRORESS: the column states of the list of the loads of a resource.
#pragma once

#include "cial/p_interroress.h"
#include "cialrules/vracappl.h"

class CPINTERRORESSAPPL : public VRACAPPL<CIAL::CPINTERRORESS> {
public:
    using VRACAPPL::VRACAPPL;

    void Initialize() override;
    void SetC_InterroRess(short i0, short value) override;
};

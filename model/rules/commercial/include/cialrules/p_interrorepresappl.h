// P_INTERROREPRES: the column states of the list of the commercial inquiry of representatives.
#pragma once

#include "cial/p_interrorepres.h"
#include "cialrules/vracappl.h"

class CPINTERROREPRESAPPL : public VRACAPPL<CIAL::CPINTERROREPRES> {
public:
    using VRACAPPL::VRACAPPL;

    void Initialize() override;
    void SetC_InterroRepres(short i0, short value) override;
};

// P_INTERRODOCREPRES: the column states of the list of the documents of representatives.
#pragma once

#include "cial/p_interrodocrepres.h"
#include "cialrules/vracappl.h"

class CPINTERRODOCREPRESAPPL : public VRACAPPL<CIAL::CPINTERRODOCREPRES> {
public:
    using VRACAPPL::VRACAPPL;

    void Initialize() override;
    void SetC_InterroDocRepres(short i0, short value) override;
};

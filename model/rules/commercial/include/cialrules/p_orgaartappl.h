// P_ORGAART: the column states of the list of the commercial inquiry on items.
#pragma once

#include "cial/p_orgaart.h"
#include "cialrules/vracappl.h"

class CPORGAARTAPPL : public VRACAPPL<CIAL::CPORGAART> {
public:
    using VRACAPPL::VRACAPPL;

    void Initialize() override;
    void SetC_OrgaArt(short i0, short value) override;
};

// P_REMISEBANQUE: the column states of the list of bank remittance.
#pragma once

#include "cial/p_remisebanque.h"
#include "cialrules/vracappl.h"

class CPREMISEBANQUEAPPL : public VRACAPPL<CIAL::CPREMISEBANQUE> {
public:
    using VRACAPPL::VRACAPPL;

    void Initialize() override;
    void SetR_Remisebanque(short i0, short value) override;
};

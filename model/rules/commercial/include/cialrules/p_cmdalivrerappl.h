// P_CMDALIVRER: the column states of the list of orders to deliver.
#pragma once

#include "cial/p_cmdalivrer.h"
#include "cialrules/vracappl.h"

class CPCMDALIVRERAPPL : public VRACAPPL<CIAL::CPCMDALIVRER> {
public:
    using VRACAPPL::VRACAPPL;

    void Initialize() override;
    void SetC_CmdAlivrer(short i0, short value) override;
};

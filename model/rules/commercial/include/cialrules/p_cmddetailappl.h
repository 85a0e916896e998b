// P_CMDDETAIL: the column states of the list of the detail of orders to deliver.
#pragma once

#include "cial/p_cmddetail.h"
#include "cialrules/vracappl.h"

class CPCMDDETAILAPPL : public VRACAPPL<CIAL::CPCMDDETAIL> {
public:
    using VRACAPPL::VRACAPPL;

    void Initialize() override;
    void SetC_CmdDetail(short i0, short value) override;
};

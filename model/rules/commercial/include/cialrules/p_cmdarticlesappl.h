// P_CMDARTICLES: the column states of the list of the items of the orders to deliver.
#pragma once

#include "cial/p_cmdarticles.h"
#include "cialrules/vracappl.h"

class CPCMDARTICLESAPPL : public VRACAPPL<CIAL::CPCMDARTICLES> {
public:
    using VRACAPPL::VRACAPPL;

    void Initialize() override;
    void SetC_CmdArticles(short i0, short value) override;
};

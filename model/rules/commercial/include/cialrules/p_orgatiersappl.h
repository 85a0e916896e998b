// P_ORGATIERS: the column states of the list of the commercial inquiry on third parties.
#pragma once

#include "cial/p_orgatiers.h"
#include "cialrules/vracappl.h"

class CPORGATIERSAPPL : public VRACAPPL<CIAL::CPORGATIERS> {
public:
    using VRACAPPL::VRACAPPL;

    void Initialize() override;
    void SetC_OrgaTiers(short i0, short value) override;
};

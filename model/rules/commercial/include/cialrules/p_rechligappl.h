// P_RECHLIG: the column states of the list of the document line search.
#pragma once

#include "cial/p_rechlig.h"
#include "cialrules/vracappl.h"

class CPRECHLIGAPPL : public VRACAPPL<CIAL::CPRECHLIG> {
public:
    using VRACAPPL::VRACAPPL;

    void Initialize() override;
    void SetC_RechLig(short i0, short value) override;
};

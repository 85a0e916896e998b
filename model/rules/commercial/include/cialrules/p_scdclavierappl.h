// P_SCDCLAVIER: the keyboards of the cash desk.
#pragma once

#include "cial/p_scdclavier.h"
#include "cialrules/vracappl.h"

class CPSCDCLAVIERAPPL : public VRACAPPL<CIAL::CPSCDCLAVIER> {
public:
    using VRACAPPL::VRACAPPL;

    void ValidFields() override;
    void SetC_Clavier(short i0, const char* value) override;
};

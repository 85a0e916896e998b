// P_INTSTATART: the names of the items' statistical fields.
#pragma once

#include "cial/p_intstatart.h"
#include "cialrules/vracappl.h"

class CPINTSTATARTAPPL : public VRACAPPL<CIAL::CPINTSTATART> {
public:
    using VRACAPPL::VRACAPPL;

    void ValidFields() override;
    void SetP_IntStatArt(short i0, const char* value) override;
};

// P_SCDREGLEMENT: the payment types of the cash desk.
#pragma once

#include "cial/p_scdreglement.h"
#include "cialrules/vracappl.h"

class CPSCDREGLEMENTAPPL : public VRACAPPL<CIAL::CPSCDREGLEMENT> {
public:
    using VRACAPPL::VRACAPPL;

    void SetSCD_Reglement(short i0, short value) override;
};

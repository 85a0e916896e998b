// P_CDEATTENTE: the column states of the list of pending orders.
#pragma once

#include "cial/p_cdeattente.h"
#include "cialrules/vracappl.h"

class CPCDEATTENTEAPPL : public VRACAPPL<CIAL::CPCDEATTENTE> {
public:
    using VRACAPPL::VRACAPPL;

    void Initialize() override;
    void SetC_CdeAttente(short i0, short value) override;
};

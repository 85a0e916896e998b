// The revision filters (parameter record 14).
#pragma once

#include "cialrules/vracappl.h"
#include "cpta/p_filtrerev.h"

class CPFILTREREVAPPL : public VRACAPPL<CPTA::CPFILTREREV> {
public:
    explicit CPFILTREREVAPPL(VodexObjet::CVXDATABASE* database) : VRACAPPL<CPTA::CPFILTREREV>(database) {}

    void SetF_FiltreRev(short i0, short value) override;
};

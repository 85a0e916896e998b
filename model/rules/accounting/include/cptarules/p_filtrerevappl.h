// The revision filters (parameter record 14).
#pragma once

#include "cpta/p_filtrerev.h"

class CPFILTREREVAPPL : public CPTA::CPFILTREREV {
public:
    explicit CPFILTREREVAPPL(VodexObjet::CVXDATABASE* database) : CPTA::CPFILTREREV(database) {}

    void SetF_FiltreRev(short i0, short value) override;
};

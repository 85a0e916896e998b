// The names of the analysis levels (parameter record 2).
#pragma once

#include "cialrules/vracappl.h"
#include "cpta/p_analyse.h"

class CPANALYSEAPPL : public VRACAPPL<CPTA::CPANALYSE> {
public:
    explicit CPANALYSEAPPL(VodexObjet::CVXDATABASE* database) : VRACAPPL<CPTA::CPANALYSE>(database) {}

    void ValidFields() override;
};

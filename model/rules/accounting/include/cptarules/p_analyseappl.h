// The names of the analysis levels (parameter record 2).
#pragma once

#include "cpta/p_analyse.h"

class CPANALYSEAPPL : public CPTA::CPANALYSE {
public:
    explicit CPANALYSEAPPL(VodexObjet::CVXDATABASE* database) : CPTA::CPANALYSE(database) {}

    void ValidFields() override;
};

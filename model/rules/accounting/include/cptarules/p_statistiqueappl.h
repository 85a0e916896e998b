// The names of the statistical fields (parameter record 3).
#pragma once

#include "cpta/p_statistique.h"

class CPSTATISTIQUEAPPL : public CPTA::CPSTATISTIQUE {
public:
    explicit CPSTATISTIQUEAPPL(VodexObjet::CVXDATABASE* database) : CPTA::CPSTATISTIQUE(database) {}

    void ValidFields() override;
};

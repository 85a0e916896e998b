// The names of the statistical fields (parameter record 3).
#pragma once

#include "cialrules/vracappl.h"
#include "cpta/p_statistique.h"

class CPSTATISTIQUEAPPL : public VRACAPPL<CPTA::CPSTATISTIQUE> {
public:
    explicit CPSTATISTIQUEAPPL(VodexObjet::CVXDATABASE* database) : VRACAPPL<CPTA::CPSTATISTIQUE>(database) {}

    void ValidFields() override;
};

// P_AFFAIRE: the column states of the list of the commercial inquiry on projects.
#pragma once

#include "cial/p_affaire.h"
#include "cialrules/vracappl.h"

class CPAFFAIREAPPL : public VRACAPPL<CIAL::CPAFFAIRE> {
public:
    using VRACAPPL::VRACAPPL;

    void Initialize() override;
    void SetC_Affaire(short i0, short value) override;
};

// P_VALIDPLUNITAIRE: the column states of the list of the validation of preparations one by one.
#pragma once

#include "cial/p_validplunitaire.h"
#include "cialrules/vracappl.h"

class CPVALIDPLUNITAIREAPPL : public VRACAPPL<CIAL::CPVALIDPLUNITAIRE> {
public:
    using VRACAPPL::VRACAPPL;

    void Initialize() override;
    void SetC_ValidPLUnitaire(short i0, short value) override;
};

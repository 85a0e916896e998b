// The reminder levels (parameter record 6): day ranges that never touch.
#pragma once

#include "cialrules/vracappl.h"
#include "cpta/p_rappel.h"

class CPRAPPELAPPL : public VRACAPPL<CPTA::CPRAPPEL> {
public:
    explicit CPRAPPELAPPL(VodexObjet::CVXDATABASE* database) : VRACAPPL<CPTA::CPRAPPEL>(database) {}

    void ValidFields() override;
    void SetR_Debut(short i0, short value) override;
    void SetR_Fin(short i0, short value) override;
};

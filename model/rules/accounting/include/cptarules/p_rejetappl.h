// The rejection reasons (parameter record 11).
#pragma once

#include "cialrules/vracappl.h"
#include "cpta/p_rejet.h"

class CPREJETAPPL : public VRACAPPL<CPTA::CPREJET> {
public:
    explicit CPREJETAPPL(VodexObjet::CVXDATABASE* database) : VRACAPPL<CPTA::CPREJET>(database) {}

    void ValidFields() override;
    void SetR_Code(short i0, const char* value) override;
};

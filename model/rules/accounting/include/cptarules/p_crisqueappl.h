// The credit-risk codes (parameter record 12): amount ranges that never
// touch.
#pragma once

#include "cialrules/vracappl.h"
#include "cpta/p_crisque.h"

class CPCRISQUEAPPL : public VRACAPPL<CPTA::CPCRISQUE> {
public:
    explicit CPCRISQUEAPPL(VodexObjet::CVXDATABASE* database) : VRACAPPL<CPTA::CPCRISQUE>(database) {}

    void ValidFields() override;
    void SetR_Type(short i0, short value) override;
};

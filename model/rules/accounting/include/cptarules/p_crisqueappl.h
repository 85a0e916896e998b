// The credit-risk codes (parameter record 12): amount ranges that never
// touch.
#pragma once

#include "cpta/p_crisque.h"

class CPCRISQUEAPPL : public CPTA::CPCRISQUE {
public:
    explicit CPCRISQUEAPPL(VodexObjet::CVXDATABASE* database) : CPTA::CPCRISQUE(database) {}

    void ValidFields() override;
    void SetR_Type(short i0, short value) override;
};

// The rejection reasons (parameter record 11).
#pragma once

#include "cpta/p_rejet.h"

class CPREJETAPPL : public CPTA::CPREJET {
public:
    explicit CPREJETAPPL(VodexObjet::CVXDATABASE* database) : CPTA::CPREJET(database) {}

    void ValidFields() override;
    void SetR_Code(short i0, const char* value) override;
};

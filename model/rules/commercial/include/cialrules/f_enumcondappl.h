// F_ENUMCOND: the packaging values, each with its quantity.
#pragma once

#include "cial/f_enumcond.h"

class CFENUMCONDAPPL : public CIAL::CFENUMCOND {
public:
    using CFENUMCOND::CFENUMCOND;

    void ValidFields() override;
    void SetEC_Champ(short value) override;
    void SetEC_Quantite(double value) override;
};

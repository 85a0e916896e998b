// F_ENUMSTAT: statistic enumerations carry a title.
#pragma once

#include "cpta/f_enumstat.h"

class CFENUMSTATAPPL : public CPTA::CFENUMSTAT {
public:
    using CFENUMSTAT::CFENUMSTAT;

    void ValidFields() override;
};

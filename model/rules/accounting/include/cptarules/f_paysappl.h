// F_PAYS: countries; the two-letter ISO code.
#pragma once

#include "cpta/f_pays.h"

class CFPAYSAPPL : public CPTA::CFPAYS {
public:
    using CFPAYS::CFPAYS;

    void SetPA_CodeISO2(const char* value) override;
};

// F_ENUMSTATART: the values of the item statistics fields.
#pragma once

#include "cial/f_enumstatart.h"

class CFENUMSTATARTAPPL : public CIAL::CFENUMSTATART {
public:
    using CFENUMSTATART::CFENUMSTATART;

    void ValidFields() override;
    void SetSA_Champ(short value) override;
};

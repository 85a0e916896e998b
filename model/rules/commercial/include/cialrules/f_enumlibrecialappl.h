// F_ENUMLIBRECIAL: the values of the enumerated free fields of items,
// document headers and document lines.
#pragma once

#include "cial/f_enumlibrecial.h"

class CFENUMLIBRECIALAPPL : public CIAL::CFENUMLIBRECIAL {
public:
    using CFENUMLIBRECIAL::CFENUMLIBRECIAL;

    void ValidFields() override;
    void SetN_Info(short value) override;
    void SetN_File(short value) override;
};

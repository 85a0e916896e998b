// P_CONDITIONNEMENT: the packagings.
#pragma once

#include "cial/p_conditionnement.h"
#include "cialrules/vracappl.h"

class CPCONDITIONNEMENTAPPL : public VRACAPPL<CIAL::CPCONDITIONNEMENT> {
public:
    using VRACAPPL::VRACAPPL;

    void ValidFields() override;
    void SetP_Conditionnement(short i0, const char* value) override;
};

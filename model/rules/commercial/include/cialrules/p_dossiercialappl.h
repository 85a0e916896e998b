// P_DOSSIERCIAL: the company: name, number pictures and currencies.
#pragma once

#include "cial/p_dossiercial.h"
#include "cialrules/vracappl.h"

class CPDOSSIERCIALAPPL : public VRACAPPL<CIAL::CPDOSSIERCIAL> {
public:
    using VRACAPPL::VRACAPPL;

    void Initialize() override;
    void SetD_RaisonS(const char* value) override;
    void SetD_FormatQte(const char* value) override;
    void SetD_FormatPrix(const char* value) override;
    void SetN_DeviseCompte(short value) override;
    void SetN_DeviseEquival(short value) override;
};

// P_INTERNE: the six internal document kinds.
#pragma once

#include "cial/p_interne.h"
#include "cialrules/vracappl.h"

class CPINTERNEAPPL : public VRACAPPL<CIAL::CPINTERNE> {
public:
    using VRACAPPL::VRACAPPL;

    void Initialize() override;
    void SetD_MvtStock(short i0, short value) override;
    void SetD_Valide(short i0, short value) override;
    void SetD_Coche(short i0, short i1, short value) override;
    void SetD_Saisie(short i0, short value) override;
    void SetD_Confirme(short i0, short value) override;
    void SetD_Defaut(short i0, short value) override;
    void SetDE_No(short i0, long value) override;
};

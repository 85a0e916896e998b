// P_AGENDAS: the agendas.
#pragma once

#include "cial/p_agendas.h"
#include "cialrules/vracappl.h"

class CPAGENDASAPPL : public VRACAPPL<CIAL::CPAGENDAS> {
public:
    using VRACAPPL::VRACAPPL;

    void ValidFields() override;
    void SetA_Fichier(short i0, short value) override;
};

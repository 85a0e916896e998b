// The contact services (parameter record 17).
#pragma once

#include "cialrules/vracappl.h"
#include "cpta/p_servicecpta.h"

class CPSERVICECPTAAPPL : public VRACAPPL<CPTA::CPSERVICECPTA> {
public:
    explicit CPSERVICECPTAAPPL(VodexObjet::CVXDATABASE* database) : VRACAPPL<CPTA::CPSERVICECPTA>(database) {}

    void ValidFields() override;
    void SetS_Abrege(short i0, const char* value) override;
};

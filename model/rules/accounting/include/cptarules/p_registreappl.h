// The register choices (parameter record 9).
#pragma once

#include "cialrules/vracappl.h"
#include "cpta/p_registre.h"

class CPREGISTREAPPL : public VRACAPPL<CPTA::CPREGISTRE> {
public:
    explicit CPREGISTREAPPL(VodexObjet::CVXDATABASE* database) : VRACAPPL<CPTA::CPREGISTRE>(database) {}

    void ValidFields() override;
    void SetR_Registre(short i0, short value) override;
    void SetR_Registre(const short* buffer) override;
};

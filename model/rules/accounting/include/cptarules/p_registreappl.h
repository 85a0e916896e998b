// The register choices (parameter record 9).
#pragma once

#include "cpta/p_registre.h"

class CPREGISTREAPPL : public CPTA::CPREGISTRE {
public:
    explicit CPREGISTREAPPL(VodexObjet::CVXDATABASE* database) : CPTA::CPREGISTRE(database) {}

    void ValidFields() override;
    void SetR_Registre(short i0, short value) override;
    void SetR_Registre(const short* buffer) override;
};

// P_PARAMETRELIVR: the delivery-preparation parameters.
#pragma once

#include "cial/p_parametrelivr.h"
#include "cialrules/vracappl.h"

class CPPARAMETRELIVRAPPL : public VRACAPPL<CIAL::CPPARAMETRELIVR> {
public:
    using VRACAPPL::VRACAPPL;

    void Initialize() override;
    void SetPL_Priorite1(short value) override;
    void SetPL_Priorite2(short value) override;
    void SetPL_Priorite3(short value) override;
    void SetPL_Duree(short value) override;
    void SetPL_TypeDuree(short value) override;
    void SetPL_Reliquat(short value) override;
    void SetPL_Quantite(short value) override;
    void SetPL_Generation(short value) override;
    void SetPL_Statut(short value) override;
};

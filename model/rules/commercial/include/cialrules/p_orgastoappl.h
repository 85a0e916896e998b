// P_ORGASTO: the document column states of the stock documents, seven slots.
#pragma once

#include "cial/p_orgasto.h"
#include "cialrules/vracappl.h"

class CPORGASTOAPPL : public VRACAPPL<CIAL::CPORGASTO> {
public:
    using VRACAPPL::VRACAPPL;

    void Initialize() override;
    void SetD_Valide(short i0, short value) override;
    void SetD_Coche(short i0, short i1, short value) override;
    void SetD_Saisie(short i0, short value) override;
    void SetD_Confirme(short i0, short value) override;
    void SetD_Defaut(short i0, short value) override;
};

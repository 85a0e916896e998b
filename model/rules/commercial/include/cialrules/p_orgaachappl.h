// P_ORGAACH: the document column states of the purchase documents, ten slots.
#pragma once

#include "cial/p_orgaach.h"
#include "cialrules/vracappl.h"

class CPORGAACHAPPL : public VRACAPPL<CIAL::CPORGAACH> {
public:
    using VRACAPPL::VRACAPPL;

    void Initialize() override;
    void SetD_Valide(short i0, short value) override;
    void SetD_Coche(short i0, short i1, short value) override;
    void SetD_Saisie(short i0, short value) override;
    void SetD_Confirme(short i0, short value) override;
    void SetD_Defaut(short i0, short value) override;
};

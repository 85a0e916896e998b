// P_PRODUIT: the product categories.
#pragma once

#include "cial/p_produit.h"
#include "cialrules/vracappl.h"

class CPPRODUITAPPL : public VRACAPPL<CIAL::CPPRODUIT> {
public:
    using VRACAPPL::VRACAPPL;

    void Initialize() override;
    void ValidFields() override;
    void SetCP_Stock(short i0, short value) override;
};

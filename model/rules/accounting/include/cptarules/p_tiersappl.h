// The kinds of third parties (parameter record 8): collective accounts and
// numbering.
#pragma once

#include "cialrules/vracappl.h"
#include "cpta/p_tiers.h"

class CPTIERSAPPL : public VRACAPPL<CPTA::CPTIERS> {
public:
    explicit CPTIERSAPPL(VodexObjet::CVXDATABASE* database) : VRACAPPL<CPTA::CPTIERS>(database) {}

    void ValidFields() override;
    void Initialize() override;
    void SetT_Principal(short i0, short value) override;
    void SetT_TCompte(short i0, short i1, short value) override;
    void SetT_Compte(short i0, short i1, const char* value) override;
    void SetT_Numerotation(short i0, short value) override;
    void SetT_Lg(short i0, short value) override;
    void SetT_Racine(short i0, const char* value) override;
};

// The euro-conversion progress flags (parameter record 16).
#pragma once

#include "cialrules/vracappl.h"
#include "cpta/p_conveurocpta.h"

class CPCONVEUROCPTAAPPL : public VRACAPPL<CPTA::CPCONVEUROCPTA> {
public:
    explicit CPCONVEUROCPTAAPPL(VodexObjet::CVXDATABASE* database) : VRACAPPL<CPTA::CPCONVEUROCPTA>(database)
    {
    }

    void SetC_Devises(short value) override;
    void SetC_Tiers(short value) override;
    void SetC_Banques(short value) override;
    void SetC_InfosL(short value) override;
    void SetC_DeviseCompte(short value) override;
};

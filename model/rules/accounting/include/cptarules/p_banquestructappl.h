// The layouts of bank account numbers (parameter record 15).
#pragma once

#include "cialrules/vracappl.h"
#include "cpta/p_banquestruct.h"

class CPBANQUESTRUCTAPPL : public VRACAPPL<CPTA::CPBANQUESTRUCT> {
public:
    explicit CPBANQUESTRUCTAPPL(VodexObjet::CVXDATABASE* database) : VRACAPPL<CPTA::CPBANQUESTRUCT>(database)
    {
    }

    void Initialize() override;
    void ValidFields() override;
    void SetB_Edi(short i0, short value) override;
    void SetB_LBanque(short i0, short value) override;
    void SetB_TBanque(short i0, short value) override;
    void SetB_LGuichet(short i0, short value) override;
    void SetB_TGuichet(short i0, short value) override;
    void SetB_LCompte(short i0, short value) override;
    void SetB_TCompte(short i0, short value) override;
    void SetB_LCle(short i0, short value) override;
    void SetB_TCle(short i0, short value) override;
    void SetB_Controle(short i0, short value) override;
};

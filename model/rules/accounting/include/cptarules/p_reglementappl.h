// The payment methods (parameter record 5).
#pragma once

#include "cialrules/vracappl.h"
#include "cpta/p_reglement.h"

class CPREGLEMENTAPPL : public VRACAPPL<CPTA::CPREGLEMENT> {
public:
    explicit CPREGLEMENTAPPL(VodexObjet::CVXDATABASE* database) : VRACAPPL<CPTA::CPREGLEMENT>(database) {}

    void ValidFields() override;
    void SetR_ModePaieDebit(short i0, short value) override;
    void SetR_ModePaieCredit(short i0, short value) override;
};

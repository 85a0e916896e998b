// P_COLREGLEMENT: the column states of the payment entry, with its piece numbering.
#pragma once

#include "cial/p_colreglement.h"
#include "cialrules/vracappl.h"

class CPCOLREGLEMENTAPPL : public VRACAPPL<CIAL::CPCOLREGLEMENT> {
public:
    using VRACAPPL::VRACAPPL;

    void Initialize() override;
    void SetCR_NumPiece(short i0, short value) override;
    void SetCR_Numero(short i0, const char* value) override;
    void SetCR_ColReglement(short i0, short value) override;
};

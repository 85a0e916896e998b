// F_TARIFREMISE: the quantity or amount bands of a price list, which exists
// and is not of the kind that carries its own discounts.
#pragma once

#include "cial/f_tarifremise.h"

class CFTARIFREMISEAPPL : public CIAL::CFTARIFREMISE {
public:
    using CFTARIFREMISE::CFTARIFREMISE;

    void BeforeWrite() override;
    void BeforeUpdate() override;
    void BeforeDelete() override;
    void SetTR_Remise(short i0, const CIAL::RemiseEntry& value) override;
    void SetREM_Type(short i0, short value) override;
    // forDelete: the stored record, and a missing list refuses nothing.
    virtual void CheckTarif(short forDelete);
};

// F_TARIFQTE: the quantity steps of an item's price for a holder whose
// conditions on the item price by quantities or amounts.
#pragma once

#include "cial/f_tarifqte.h"

class CFTARIFQTEAPPL : public CIAL::CFTARIFQTE {
public:
    using CFTARIFQTE::CFTARIFQTE;

    void BeforeWrite() override;
    void BeforeUpdate() override;
    void BeforeDelete() override;
    void SetAR_Ref(const char* value) override;
    void SetREM_Type(short i0, short value) override;
    virtual void CheckBeforeWrite();
};

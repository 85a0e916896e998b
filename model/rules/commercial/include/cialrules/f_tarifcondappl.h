// F_TARIFCOND: the price of one of an item's packagings for a customer or
// a tariff category that already has conditions on the item.
#pragma once

#include "cial/f_tarifcond.h"

class CFTARIFCONDAPPL : public CIAL::CFTARIFCOND {
public:
    using CFTARIFCOND::CFTARIFCOND;

    void BeforeWrite() override;
    void BeforeUpdate() override;
    void BeforeDelete() override;
    void SetAR_Ref(const char* value) override;
    virtual void CheckBeforeWrite();
};

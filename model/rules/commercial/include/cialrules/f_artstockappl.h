// F_ARTSTOCK: an item's stock in a depot. Made for an existing item and
// depot; deleted only when every quantity and the stock value are nil.
#pragma once

#include "cial/f_artstock.h"

class CFARTSTOCKAPPL : public CIAL::CFARTSTOCK {
public:
    using CFARTSTOCK::CFARTSTOCK;

    void BeforeWrite() override;
    void BeforeUpdate() override;
    void BeforeDelete() override;
    void SetAR_Ref(const char* value) override;
    void SetAS_Principal(short value) override;
    virtual void CheckBeforeWrite();
};

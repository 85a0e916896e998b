// F_ARTPRIX: an item's last purchase price and standard cost for one
// combination of its range elements.
#pragma once

#include "cial/f_artprix.h"

class CFARTPRIXAPPL : public CIAL::CFARTPRIX {
public:
    using CFARTPRIX::CFARTPRIX;

    void BeforeWrite() override;
    void BeforeUpdate() override;
    void BeforeDelete() override;
    void SetAR_Ref(const char* value) override;
    // The combination fits the item's ranges, on every write and rewrite.
    virtual void CheckBeforeWrite();
};

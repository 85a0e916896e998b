// F_GAMSTOCK: an item's stock for one range combination in a depot. Made
// for an existing item, combination and depot; deleted only when every
// quantity and the stock value are nil.
#pragma once

#include "cial/f_gamstock.h"

class CFGAMSTOCKAPPL : public CIAL::CFGAMSTOCK {
public:
    using CFGAMSTOCK::CFGAMSTOCK;

    void BeforeWrite() override;
    void BeforeUpdate() override;
    void BeforeDelete() override;
    void SetAR_Ref(const char* value) override;
    // The item, and a second element when it has a second range.
    virtual void CheckBeforeWrite();
};

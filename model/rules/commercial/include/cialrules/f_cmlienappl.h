// F_CMLIEN: a counter-mark link binds a quantity of a sales line to a
// purchase or production line of the same item, each holding at least that
// quantity. An update that keeps both lines is not tested again.
#pragma once

#include "cial/f_cmlien.h"

class CFCMLIENAPPL : public CIAL::CFCMLIEN {
public:
    using CFCMLIEN::CFCMLIEN;

    void BeforeWrite() override;
    void BeforeUpdate() override;

private:
    void CheckBeforeWrite();
};

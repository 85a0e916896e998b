// F_COMPTETMEDIA: files attached to an account of a third party, written
// only for an existing account, which they keep.
#pragma once

#include "cpta/f_comptetmedia.h"

class CFCOMPTETMEDIAAPPL : public CPTA::CFCOMPTETMEDIA {
public:
    using CFCOMPTETMEDIA::CFCOMPTETMEDIA;

    void ValidFields() override;
    void BeforeWrite() override;
    void BeforeUpdate() override;
    void BeforeDelete() override;
    void SetCT_Num(const char* value) override;
};

// F_ARTENUMREF: a combination of range elements of an item, with its own
// reference and bar code, each unique across items, packaging and
// combinations.
#pragma once

#include "cial/f_artenumref.h"

class CFARTENUMREFAPPL : public CIAL::CFARTENUMREF {
public:
    using CFARTENUMREF::CFARTENUMREF;

    void BeforeWrite() override;
    void BeforeUpdate() override;
    void BeforeDelete() override;
    void SetAR_Ref(const char* value) override;
    void SetAG_No1(long value) override;
    void SetAE_Ref(const char* value) override;
    void SetAE_CodeBarre(const char* value) override;
    // update 0 on a write, 1 on a rewrite: a field counts as changed when
    // it differs from the stored record, and always on a write.
    virtual void CheckBeforeWrite(short update);
};

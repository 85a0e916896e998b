// F_ARTICLEMEDIA: the files linked to an item.
#pragma once

#include "cial/f_articlemedia.h"

class CFARTICLEMEDIAAPPL : public CIAL::CFARTICLEMEDIA {
public:
    using CFARTICLEMEDIA::CFARTICLEMEDIA;

    void BeforeWrite() override;
    void BeforeUpdate() override;
    void BeforeDelete() override;
    void SetAR_Ref(const char* value) override;
    virtual void CheckBeforeWrite();
};

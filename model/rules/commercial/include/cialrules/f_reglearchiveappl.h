// F_REGLEARCHIVE: the payments of an archived ticket, which is held for
// modification while a payment is written or deleted.
#pragma once

#include "cial/f_reglearchive.h"

class CFREGLEARCHIVEAPPL : public CIAL::CFREGLEARCHIVE {
public:
    using CFREGLEARCHIVE::CFREGLEARCHIVE;

    void ValidFields() override;
    void BeforeWrite() override;
    void BeforeUpdate() override;
    void BeforeDelete() override;
    void SetN_Devise(short value) override;
    void SetN_Reglement(short value) override;
    virtual void CheckReferences();
};

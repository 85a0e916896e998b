// F_FAMCLIENT: a family's discount for one customer. The detail family is
// held for modification while the discount is written or deleted.
#pragma once

#include "cial/f_famclient.h"

class CFFAMCLIENTAPPL : public CIAL::CFFAMCLIENT {
public:
    using CFFAMCLIENT::CFFAMCLIENT;

    void ValidFields() override;
    void BeforeWrite() override;
    void BeforeUpdate() override;
    void BeforeDelete() override;
    void SetFA_CodeFamille(const char* value) override;
    void SetCT_Num(const char* value) override;
    virtual void CheckReferences();
};

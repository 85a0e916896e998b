// F_REPCOM: a salesperson's commission price lists. Both ends are held
// for modification while a link is written or deleted.
#pragma once

#include "cial/f_repcom.h"

class CFREPCOMAPPL : public CIAL::CFREPCOM {
public:
    using CFREPCOM::CFREPCOM;

    void ValidFields() override;
    void BeforeWrite() override;
    void BeforeUpdate() override;
    void BeforeDelete() override;
    void SetTF_Interes(short value) override;
    virtual void CheckReferences();
};

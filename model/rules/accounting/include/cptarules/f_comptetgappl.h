// F_COMPTETG: the general accounts an account of a third party may use
// besides its principal one; the principal one's link stays while others
// remain.
#pragma once

#include "cpta/f_comptetg.h"

class CFCOMPTETGAPPL : public CPTA::CFCOMPTETG {
public:
    using CFCOMPTETG::CFCOMPTETG;

    void ValidFields() override;
    void BeforeWrite() override;
    void BeforeUpdate() override;
    void BeforeDelete() override;
    void SetCT_Num(const char* value) override;
    void SetCG_Num(const char* value) override;
};

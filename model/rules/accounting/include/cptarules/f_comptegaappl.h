// F_COMPTEGA: the analytic distribution of a general detail account over
// sections of a plan; it stays on its account and plan.
#pragma once

#include "cpta/f_comptega.h"

class CFCOMPTEGAAPPL : public CPTA::CFCOMPTEGA {
public:
    using CFCOMPTEGA::CFCOMPTEGA;

    void ValidFields() override;
    void Initialize() override;
    void BeforeWrite() override;
    void BeforeUpdate() override;
    void BeforeDelete() override;
    void SetCG_Num(const char* value) override;
    void SetN_Analytique(short value) override;
    void SetCA_Num(const char* value) override;
    void SetCG_ATRepart(short value) override;
};

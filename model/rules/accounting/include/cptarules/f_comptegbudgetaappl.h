// F_COMPTEGBUDGETA: the analytic distribution of a general account's
// budget, column by column; it stays on its account and plan.
#pragma once

#include "cpta/f_comptegbudgeta.h"

class CFCOMPTEGBUDGETAAPPL : public CPTA::CFCOMPTEGBUDGETA {
public:
    using CFCOMPTEGBUDGETA::CFCOMPTEGBUDGETA;

    void ValidFields() override;
    void Initialize() override;
    void BeforeWrite() override;
    void BeforeUpdate() override;
    void BeforeDelete() override;
    void SetCG_Num(const char* value) override;
    void SetN_Analytique(short value) override;
    void SetCA_Num(const char* value) override;
    void SetCG_BATRepart(short i0, short value) override;
};

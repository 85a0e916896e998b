// F_COMPTEGBUDGET: the budget of a general detail account; not deleted
// while its analytic distribution remains.
#pragma once

#include "cpta/f_comptegbudget.h"

class CFCOMPTEGBUDGETAPPL : public CPTA::CFCOMPTEGBUDGET {
public:
    using CFCOMPTEGBUDGET::CFCOMPTEGBUDGET;

    void ValidFields() override;
    void BeforeWrite() override;
    void BeforeUpdate() override;
    void BeforeDelete() override;
    void SetCG_Num(const char* value) override;
    void SetCG_BSens(short value) override;
};

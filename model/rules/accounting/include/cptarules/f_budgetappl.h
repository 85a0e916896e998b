// F_BUDGET, F_EBUDGET: budgets. A budget's centralising budget and spread
// (section or statistic enumeration) exist; a budget with lines, or that
// another centralises into, is kept. A line attaches a detail general
// account once per spread, under an existing budget that it holds while it
// is written; it never changes budget or account.
#pragma once

#include "cpta/f_budget.h"
#include "cpta/f_ebudget.h"

class CFBUDGETAPPL : public CPTA::CFBUDGET {
public:
    using CFBUDGET::CFBUDGET;

    void ValidFields() override;
    void BeforeWrite() override;
    void BeforeUpdate() override;
    void BeforeDelete() override;
    void SetBD_Num(const char* value) override;
    void SetBD_Type(short value) override;
    void SetBD_Sens(short value) override;
    void SetBD_NumCentr(const char* value) override;
    void SetBD_TRepart(short value) override;
};

class CFEBUDGETAPPL : public CPTA::CFEBUDGET {
public:
    using CFEBUDGET::CFEBUDGET;

    void ValidFields() override;
    void BeforeWrite() override;
    void BeforeUpdate() override;
    void BeforeDelete() override;
    void SetCG_Num(const char* value) override;
};

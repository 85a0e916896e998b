// F_COMPTEABUDGET: the budget of a detail section, held with its section;
// a budget still distributed over general accounts is kept.
#pragma once

#include "cpta/f_compteabudget.h"

class CFCOMPTEABUDGETAPPL : public CPTA::CFCOMPTEABUDGET {
public:
    using CFCOMPTEABUDGET::CFCOMPTEABUDGET;

    void ValidFields() override;
    void BeforeWrite() override;
    void BeforeUpdate() override;
    void BeforeDelete() override;
    void SetN_Analytique(short value) override;
    void SetCA_Num(const char* value) override;
    void SetCA_BSens(short value) override;
};

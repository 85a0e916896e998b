// F_COMPTEABUDGETG: a section budget distributed over detail general
// accounts, each column's value agreeing with its type; a line keeps its
// section and plan.
#pragma once

#include "cpta/f_compteabudgetg.h"

class CFCOMPTEABUDGETGAPPL : public CPTA::CFCOMPTEABUDGETG {
public:
    using CFCOMPTEABUDGETG::CFCOMPTEABUDGETG;

    void ValidFields() override;
    void BeforeWrite() override;
    void BeforeUpdate() override;
    void BeforeDelete() override;
    void SetN_Analytique(short value) override;
    void SetCA_Num(const char* value) override;
    void SetCG_Num(const char* value) override;
    void SetCA_BGTRepart(short i0, short value) override;
};

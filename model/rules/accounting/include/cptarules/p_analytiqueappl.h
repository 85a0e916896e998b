// The analytic plans (parameter record 1): consistent plans, and no change
// that contradicts the sections already entered.
#pragma once

#include "cialrules/vracappl.h"
#include "cpta/p_analytique.h"

class CPANALYTIQUEAPPL : public VRACAPPL<CPTA::CPANALYTIQUE> {
public:
    explicit CPANALYTIQUEAPPL(VodexObjet::CVXDATABASE* database) : VRACAPPL<CPTA::CPANALYTIQUE>(database) {}

    void ValidFields() override;
    // Sets nothing: a new record has no plan.
    void Initialize() override;
    void BeforeWrite() override;
    void SetA_Lg(short i0, short i1, short value) override;
    void SetA_Type(short i0, short i1, short value) override;
    void SetCA_Num(short i0, const char* value) override;
    void SetA_Colonne(short i0, short value) override;
    void SetA_Imputation(short i0, short value) override;
};

// The number of analytic plans in use: loops and lists over plans stop there.
inline short GetNbPlansAna()
{
    return 11;
}

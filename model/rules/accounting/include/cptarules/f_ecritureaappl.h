// F_ECRITUREA: the analytic lines of a general entry, on an existing entry
// and detail section of their plan; the entry and its period are held
// while a line is written or deleted, and a line keeps its entry and plan.
#pragma once

#include "cpta/f_ecriturea.h"

class CFECRITUREAAPPL : public CPTA::CFECRITUREA {
public:
    using CFECRITUREA::CFECRITUREA;

    void ValidFields() override;
    void Initialize() override;
    void BeforeWrite() override;
    void BeforeUpdate() override;
    void BeforeDelete() override;
    void SetN_Analytique(short value) override;
    void SetEA_Ligne(short value) override;
    void SetCA_Num(const char* value) override;
    void SetEA_Montant(double value) override;
};

// F_COMPTEA: analytic sections. A total section carries no shortcut nor
// carry-forward; a detail section that entries, models, budgets, general
// accounts or third parties name, or the waiting section of its plan, is
// kept; only detail sections evaluate their calculated free fields.
#pragma once

#include "cpta/f_comptea.h"

class CFCOMPTEAAPPL : public CPTA::CFCOMPTEA {
public:
    using CFCOMPTEA::CFCOMPTEA;

    void ValidFields() override;
    void Initialize() override;
    void BeforeWrite() override;
    void BeforeUpdate() override;
    void BeforeDelete() override;
    void DoEvalAuxData(VodexObjet::CVXRECORDAUX& aux, short field) override;
    void SetN_Analytique(short value) override;
    void SetCA_Num(const char* value) override;
    void SetCA_Type(short value) override;
    void SetCA_Raccourci(const char* value) override;
    void SetCA_Report(short value) override;
    void SetN_Analyse(short value) override;
    void SetCA_Saut(short value) override;
    void SetCA_Sommeil(short value) override;
    void SetCA_DateCreate(PACKEDDATE value) override;
    void SetCA_Domaine(short value) override;
};

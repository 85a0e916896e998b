// F_CYCLEOBS, F_REGROUPOBS, F_CYCLECONS, F_ETABLEAU: the working papers of
// the year-end revision. Field checks; a record keeps its cycle, grouping,
// table, fiscal year and line once written.
#pragma once

#include "cpta/f_cyclecons.h"
#include "cpta/f_cycleobs.h"
#include "cpta/f_etableau.h"
#include "cpta/f_regroupobs.h"

class CFCYCLEOBSAPPL : public CPTA::CFCYCLEOBS {
public:
    using CFCYCLEOBS::CFCYCLEOBS;

    void ValidFields() override;
    void BeforeUpdate() override;
    void SetCY_Num(const char* value) override;
    void SetCO_Exercice(short value) override;
    void SetCO_Obs(const char* value) override;
};

class CFREGROUPOBSAPPL : public CPTA::CFREGROUPOBS {
public:
    using CFREGROUPOBS::CFREGROUPOBS;

    void ValidFields() override;
    void BeforeUpdate() override;
    void SetCY_Num(const char* value) override;
    void SetRG_Num(const char* value) override;
    void SetRO_Exercice(short value) override;
    void SetRO_Obs(const char* value) override;
};

class CFCYCLECONSAPPL : public CPTA::CFCYCLECONS {
public:
    using CFCYCLECONS::CFCYCLECONS;

    void ValidFields() override;
    void BeforeUpdate() override;
    void SetCY_Num(const char* value) override;
    void SetCC_Exercice(short value) override;
    void SetCO_Num(const char* value) override;
    void SetCC_DateRevis(PACKEDDATE value) override;
    void SetCC_DateControl(PACKEDDATE value) override;
    void SetCC_Annexe(short value) override;
    void SetCC_Reponse(short value) override;
};

class CFETABLEAUAPPL : public CPTA::CFETABLEAU {
public:
    using CFETABLEAU::CFETABLEAU;

    void ValidFields() override;
    void BeforeUpdate() override;
    void SetCY_Num(const char* value) override;
    void SetTB_Num(const char* value) override;
    void SetET_Exercice(short value) override;
    void SetET_Ligne(short value) override;
    void SetET_Colonne(short i0, const CPTA::ColonneEntry& value) override;
    void SetET_Date(short i0, PACKEDDATE value) override;
};

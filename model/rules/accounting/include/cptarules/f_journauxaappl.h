// F_JOURNAUXA, F_ECRITURER, F_ENUMANAL: analytic journals, analytic
// miscellaneous entries and analytic enumerations. An entry names an
// existing detail account, detail section and journal and keeps what
// identifies it; a journal in use stays, and its reservation to the
// international standard follows its entries and the company's settings.
#pragma once

#include "cpta/f_ecriturer.h"
#include "cpta/f_enumanal.h"
#include "cpta/f_journauxa.h"

class CFJOURNAUXAAPPL : public CPTA::CFJOURNAUXA {
public:
    using CFJOURNAUXA::CFJOURNAUXA;

    void ValidFields() override;
    void BeforeWrite() override;
    void BeforeUpdate() override;
    void BeforeDelete() override;
    void SetJA_Num(const char* value) override;
    void SetJA_Sommeil(short value) override;
    void SetJA_IFRS(short value) override;
};

class CFECRITURERAPPL : public CPTA::CFECRITURER {
public:
    using CFECRITURER::CFECRITURER;

    void ValidFields() override;
    void Initialize() override;
    void BeforeWrite() override;
    void BeforeUpdate() override;
    void SetER_Date(PACKEDDATE value) override;
    void SetCG_Num(const char* value) override;
    void SetN_Analytique(short value) override;
    void SetCA_Num(const char* value) override;
    void SetER_Sens(short value) override;
    void SetER_MontantA(double value) override;
    void SetER_Type(short value) override;
    void SetJA_Num(const char* value) override;
    void SetER_Piece(const char* value) override;
    void SetER_Norme(short value) override;
};

class CFENUMANALAPPL : public CPTA::CFENUMANAL {
public:
    using CFENUMANAL::CFENUMANAL;

    void ValidFields() override;
    void Initialize() override;
    void BeforeUpdate() override;
    void SetN_Analytique(short value) override;
    void SetEA_Rupture(short value) override;
    void SetEA_Num(const char* value) override;
};

// F_MODELEA, F_EMODELEA: recurring models. A model names an existing
// journal, kept for life, and an entry model of that journal's type; a
// model with occurrences is kept. An occurrence belongs to an existing
// model that it holds while it is written and never leaves.
#pragma once

#include "cpta/f_emodelea.h"
#include "cpta/f_modelea.h"

class CFMODELEAAPPL : public CPTA::CFMODELEA {
public:
    using CFMODELEA::CFMODELEA;

    void ValidFields() override;
    void Initialize() override;
    void BeforeWrite() override;
    void BeforeUpdate() override;
    void BeforeDelete() override;
    void SetJO_Num(const char* value) override;
    void SetMA_Debut(PACKEDDATE value) override;
    void SetMA_Fin(PACKEDDATE value) override;
    void SetMA_TPeriod(short value) override;
    void SetMA_VPeriod(short value) override;
    void SetPI_No(long value) override;
    void SetMA_Piece(const char* value) override;
};

class CFEMODELEAAPPL : public CPTA::CFEMODELEA {
public:
    using CFEMODELEA::CFEMODELEA;

    void BeforeWrite() override;
    void BeforeUpdate() override;
    void BeforeDelete() override;
    void SetEA_Date(PACKEDDATE value) override;
    void SetEA_Generation(short value) override;
};

// F_JOURNAUX: a journal's type decides the options it may carry; a
// treasury journal keeps its account once it has periods, a journal turns
// IFRS only with entries of that standard, and a journal that parameter
// records or other files name is kept.
#pragma once

#include "cpta/f_journaux.h"

class CFJOURNAUXAPPL : public CPTA::CFJOURNAUX {
public:
    using CFJOURNAUX::CFJOURNAUX;

    void ValidFields() override;
    void BeforeWrite() override;
    void BeforeUpdate() override;
    void BeforeDelete() override;
    void SetJO_Num(const char* value) override;
    void SetCG_Num(const char* value) override;
    void SetJO_Type(short value) override;
    void SetJO_NumPiece(short value) override;
    void SetJO_Contrepartie(short value) override;
    void SetJO_SaisAnal(short value) override;
    void SetJO_NotCalcTot(short value) override;
    void SetJO_Rappro(short value) override;
    void SetJO_Sommeil(short value) override;
    void SetJO_IFRS(short value) override;
};

// F_MODELEG, F_EMODELEG: distribution models. A model's shortcut is free in
// the shortcut set and its type stays; a model with lines is kept. A line
// spreads over a detail general account or section, under an existing
// model that it holds while it is written and never leaves.
#pragma once

#include "cpta/f_emodeleg.h"
#include "cpta/f_modeleg.h"

class CFMODELEGAPPL : public CPTA::CFMODELEG {
public:
    using CFMODELEG::CFMODELEG;

    void ValidFields() override;
    void BeforeWrite() override;
    void BeforeUpdate() override;
    void BeforeDelete() override;
    void SetMG_Type(short value) override;
    void SetMG_Raccourci(const char* value) override;
};

class CFEMODELEGAPPL : public CPTA::CFEMODELEG {
public:
    using CFEMODELEG::CFEMODELEG;

    void ValidFields() override;
    void BeforeWrite() override;
    void BeforeUpdate() override;
    void BeforeDelete() override;
    void SetN_Analytique(short value) override;
    void SetCX_Num(const char* value) override;
    void SetEG_TRepart(short value) override;
};

// F_COMPTEGNOTE: the note of a general detail account.
#pragma once

#include "cpta/f_comptegnote.h"

class CFCOMPTEGNOTEAPPL : public CPTA::CFCOMPTEGNOTE {
public:
    using CFCOMPTEGNOTE::CFCOMPTEGNOTE;

    void ValidFields() override;
    void BeforeWrite() override;
    void BeforeUpdate() override;
    void BeforeDelete() override;
    void SetCG_Num(const char* value) override;
};

// F_COMPTER: reporting accounts; a detail account named by a general
// account is kept.
#pragma once

#include "cpta/f_compter.h"

class CFCOMPTERAPPL : public CPTA::CFCOMPTER {
public:
    using CFCOMPTER::CFCOMPTER;

    void ValidFields() override;
    void BeforeWrite() override;
    void BeforeDelete() override;
    void SetCR_Num(const char* value) override;
    void SetCR_Type(short value) override;
    void SetCR_Saut(short value) override;
};

// F_ARTGLOSS: the glossary texts of an item, item texts only (domain 0,
// not a document-line text).
#pragma once

#include "cial/f_artgloss.h"

class CFARTGLOSSAPPL : public CIAL::CFARTGLOSS {
public:
    using CFARTGLOSS::CFARTGLOSS;

    void BeforeWrite() override;
    void BeforeUpdate() override;
    void BeforeDelete() override;
    void SetAR_Ref(const char* value) override;
    virtual void CheckBeforeWrite();
};

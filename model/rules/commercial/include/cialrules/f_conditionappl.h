// F_CONDITION: the packagings of an item. A packaging's own reference is
// used by no other packaging and no range combination.
#pragma once

#include "cial/f_condition.h"

class CFCONDITIONAPPL : public CIAL::CFCONDITION {
public:
    using CFCONDITION::CFCONDITION;

    void BeforeWrite() override;
    void BeforeUpdate() override;
    void BeforeDelete() override;
    void SetAR_Ref(const char* value) override;
    void SetCO_Ref(const char* value) override;
    virtual void CheckBeforeWrite();
};

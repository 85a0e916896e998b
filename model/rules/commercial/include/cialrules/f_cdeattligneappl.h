// F_CDEATTLIGNE: a line of a pending order. Its header exists and stays
// locked; its item and range elements fit and, with its piece number, are
// fixed once written.
#pragma once

#include "cial/f_cdeattligne.h"

class CFCDEATTLIGNEAPPL : public CIAL::CFCDEATTLIGNE {
public:
    using CFCDEATTLIGNE::CFCDEATTLIGNE;

    void BeforeWrite() override;
    void BeforeUpdate() override;
    void BeforeDelete() override;
    void SetAR_Ref(const char* value) override;
};

// A company made for a window test (tradestatetest::COMPANYTEST) held by the
// test's fixture, which opens it after the toolkit and closes it last.
#pragma once

#include "companytest.h"

class COMPANYHOST : public tradestatetest::COMPANYTEST {
public:
    // The bases go to the shell's window-test folder under the prefix.
    explicit COMPANYHOST(const char* prefix) : COMPANYTEST("tradeshell_ui_work", prefix) {}
    void Open() { SetUp(); }
    void Close() { TearDown(); }
    using COMPANYTEST::Cial;
    using COMPANYTEST::Cpta;

private:
    void TestBody() override {}
};

// A company made for a test: a started engine with the application resource
// module in the resource search, a new commercial base and a new accounting
// base in a working folder, opened on the program's two database objects,
// attached to each other, their handles set and their parameter caches
// loaded as the company opening leaves them. A test that changes stored
// parameter records calls LoadCaches again.
#pragma once

#include <string>

#include "cialrules/cialdatabase.h"
#include "cptarules/cptadatabase.h"
#include "recordtest.h"

namespace tradestatetest {

class COMPANYTEST : public vxmodeltest::EngineTest {
protected:
    // The bases go to folder\<prefix>_cial.vdx and <prefix>_cpta.vdx; each
    // test program names its own folder, each fixture its own prefix.
    COMPANYTEST(const char* folder, const char* prefix);
    void SetUp() override;
    void TearDown() override;

    CCIALDATABASEAPPL& Cial();
    CCPTADATABASEAPPL& Cpta();
    // Both caches from the stored parameter records, and the pictures.
    void LoadCaches();

private:
    std::string folder_;
    std::string prefix_;
};

} // namespace tradestatetest

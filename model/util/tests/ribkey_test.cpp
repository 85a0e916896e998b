// The key of bank details by the control kind of their structure.
#include <gtest/gtest.h>

#include "bizutil/ribkey.h"

namespace {

TEST(RibKey, EachControlKindTestsItsKeyAndAnEmptyKeyAlwaysPasses)
{
    struct CASE {
        const char* bank;
        const char* branch;
        const char* account;
        const char* key;
        short kind;
        bool valid;
    };
    const CASE cases[] = {
        {"30002", "00550", "0000157845Z", "02", 1, true}, {"30002", "00550", "0000157845Z", "03", 1, false},
        {"30002", "00550", "0000157845Z", "", 1, true},   {"30002", "00550", "0000157845Z", "03", 0, true},
        {"30002", "00550", "0000157845Z", "03", 5, true}, {"539", "", "0075470", "34", 4, true},
        {"539", "", "0075470", "35", 4, false},           {"2100", "0418", "0200051332", "45", 3, true},
        {"2100", "0418", "0200051332", "46", 3, false},
    };
    for (const CASE& c : cases)
        EXPECT_EQ(CheckRibKey(c.bank, c.branch, c.account, c.key, c.kind) == 0, c.valid)
            << c.bank << " " << c.account << " " << c.key << " kind " << c.kind;
}

} // namespace

// What the company file's parameters bound in the user's preferences.
#include <gtest/gtest.h>

#include "tradeshell/company.h"

namespace {

TEST(CompanyPreferences, TheFilesConfirmationBoundsTheUsers)
{
    const struct {
        short preference, file, result;
    } cases[] = {
        {0, 1, 1}, {1, 1, 1}, {2, 1, 1}, // 1: always 1
        {0, 2, 2}, {1, 2, 1}, {2, 2, 2}, // 2: only a 0 becomes 2
        {0, 0, 0}, {1, 0, 1}, {2, 0, 2}, // 0: as the user set it
    };
    for (const auto& c : cases)
        EXPECT_EQ(BoundDeletionConfirmation(c.preference, c.file), c.result) << c.preference << "/" << c.file;
}

} // namespace

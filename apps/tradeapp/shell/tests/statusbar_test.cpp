// The item of list 29954 that formats a list's counts in the status bar.
#include <gtest/gtest.h>

#include "tradeshell/statusbar.h"

namespace {

TEST(StatusBar, TheCountsTextFollowsTheRowsAndTheSelection)
{
    const struct {
        long rows, selected;
        int item;
    } cases[] = {{1, 0, 1}, {1, 1, 1}, {0, 0, 1}, {2, 2, 3}, {2, 1, 2}, {5, 0, 2}, {-1, -1, 0}, {-1, 3, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(StatusCountItem(c.rows, c.selected), c.item) << c.rows << "/" << c.selected;
}

} // namespace

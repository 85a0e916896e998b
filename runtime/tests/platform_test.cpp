// The whole suite is tested under the French user locale: texts, numbers and
// dates depend on it, so a run that silently fell back to another locale
// would prove nothing.
#include <windows.h>

#include <gtest/gtest.h>

TEST(Platform, RunsUnderTheFrenchLocale)
{
    EXPECT_EQ(GetUserDefaultLCID(), 0x040Cu) << "is the Linux locale fr_FR.UTF-8 generated?";
    EXPECT_EQ(GetACP(), 1252u);
    EXPECT_EQ(GetOEMCP(), 850u);
}

// vodexspx.dll lies beside the engine, but the NetWare client libraries it
// imports do not: the engine leaves it out and a base that asks for it is
// refused.
#include "support/engine.h"

using namespace clienttest;

TEST(SpxMissing, EngineLeavesTheSpxBackEndOutAndRefusesABaseAskingForIt)
{
    EndAll();
    SetRegistryDefault(nullptr);
    ASSERT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesA((ExeFolder() + "\\vodexspx.dll").c_str()));
    ASSERT_EQ(0, VX_Init(&RecordingProc, 100, "Tests client", VX_INTF_VERSION));
    for (short i = 0; i < VX_GetNbImplementation(); ++i) EXPECT_NE(4, VX_GetImplementationAcces(i));
    EXPECT_EQ(0, VX_IsImplementationValid(4));
    // An application that names it as its own implementation is refused,
    // and so is making it the default.
    EXPECT_EQ(-2631, VX_SetApplImplementation(4));
    EXPECT_EQ(-2631, VX_SetDefaultImplementation(4));
    EndAll();
    // A default that names it is read as the local back-end.
    SetRegistryDefault("NetWare");
    ASSERT_EQ(0, VX_Init(&RecordingProc, 100, "Tests client", VX_INTF_VERSION));
    EXPECT_EQ(1, VX_GetDefaultImplementation());
    EndAll();
    SetRegistryDefault(nullptr);
}

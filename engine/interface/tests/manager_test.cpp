// The back-end manager: starts and ends, the implementation list, faulting
// and missing back-ends, the default and application implementations.
#include "intf_test_util.h"

using namespace intftest;

namespace {

constexpr const char* REGKEY = "Software\\Quor\\Vodex";

void SetRegistryDefault(const char* id)
{
    HKEY k = nullptr;
    ASSERT_EQ(
        RegCreateKeyExA(HKEY_LOCAL_MACHINE, REGKEY, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr),
        ERROR_SUCCESS);
    if (id)
        RegSetValueExA(k, "Implementation", 0, REG_SZ, reinterpret_cast<const BYTE*>(id),
                       DWORD(strlen(id) + 1));
    else
        RegDeleteValueA(k, "Implementation");
    RegCloseKey(k);
}

std::string RegistryDefault()
{
    char buf[256] = {};
    DWORD size = sizeof buf - 1, type = 0;
    HKEY k = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, REGKEY, 0, KEY_QUERY_VALUE, &k) != ERROR_SUCCESS) return "<none>";
    LONG e = RegQueryValueExA(k, "Implementation", nullptr, &type, reinterpret_cast<BYTE*>(buf), &size);
    RegCloseKey(k);
    return e == ERROR_SUCCESS ? buf : "<none>";
}

class Manager : public ::testing::Test {
protected:
    void SetUp() override
    {
        EndAll();
        SetRegistryDefault(nullptr);
        VodexIntfSetImplementationFolder(NoImplFolder().c_str());
    }
    void TearDown() override
    {
        EndAll();
        SetRegistryDefault(nullptr);
        VodexIntfSetImplementationFolder(NoImplFolder().c_str());
    }
};

std::vector<short> ImplementationNumbers()
{
    std::vector<short> v;
    for (short i = 0; i < VX_GetNbImplementation(); ++i) v.push_back(VX_GetImplementationAcces(i));
    return v;
}

} // namespace

TEST_F(Manager, InitChecksTheInterfaceVersionThenCountsStarts)
{
    EXPECT_EQ(VX_Init(nullptr, 100, "x", 0x30000), -2603);
    EXPECT_EQ(VX_IsImplementationValid(1), 0) << "a refused start starts nothing";

    ASSERT_EQ(VX_Init(nullptr, 100, "x", VX_INTF_VERSION), 0);
    ASSERT_EQ(VX_Init(nullptr, 100, "x", 0x30000), 0) << "a later start only counts";
    short base = -1;
    ASSERT_EQ(CreateBase(BasePath("count.vdb")), 0);
    ASSERT_EQ(OpenBase(BasePath("count.vdb"), 1, &base), 0);

    VX_End(); // the first end closes nothing
    short n = 0;
    VX_GetNbOpenBase(&n);
    EXPECT_EQ(n, 1);
    short mode = -1;
    EXPECT_EQ(VX_GetBaseMode(base, &mode), 0);

    VX_End(); // the last end closes the base left open
    VX_GetNbOpenBase(&n);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(VX_GetBaseMode(base, &mode), -2013);
    EXPECT_EQ(VX_IsImplementationValid(1), 0) << "a new manager after the end has nothing started";

    // The base was closed properly: it opens again.
    ASSERT_EQ(VX_Init(nullptr, 100, "x", VX_INTF_VERSION), 0);
    EXPECT_EQ(OpenBase(BasePath("count.vdb"), 1, &base), 0);
}

TEST_F(Manager, EndWithoutInitLeavesNothingLoaded)
{
    VX_End();
    EXPECT_EQ(VX_GetNbImplementation(), 0);
    EXPECT_EQ(VX_GetApplImplementation(), 0);
    short base = -1;
    EXPECT_EQ(OpenBase(BasePath("none.vdb"), 1, &base), -2631);
}

TEST_F(Manager, OnlyTheLocalBackEndWhenNoOtherIsPresent)
{
    ASSERT_EQ(VX_Init(nullptr, 100, "x", VX_INTF_VERSION), 0);
    ASSERT_EQ(VX_GetNbImplementation(), 1);
    EXPECT_EQ(VX_GetImplementationAcces(0), 1);
    char text[256] = {};
    EXPECT_EQ(VX_GetImplementationIdentifier(0, text), 0);
    EXPECT_STREQ(text, "local");
    EXPECT_EQ(VX_GetImplementationDescription(0, text), 0);
    EXPECT_STREQ(text, "Acc\xE8s sans Serveur Quor");
    EXPECT_EQ(VX_GetImplementationVersionIntf(0), 0x10000u);
    EXPECT_EQ(VX_GetImplementationIdentifier(1, text), -2631);
    EXPECT_EQ(VX_GetImplementationIdentifier(-1, text), -2631);
    EXPECT_EQ(VX_GetImplementationVersion(1), 0u);
    EXPECT_EQ(VX_GetImplementationAcces(1), 0);
    EXPECT_EQ(VX_GetApplImplementation(), 1);
    EXPECT_EQ(VX_GetDefaultImplementation(), 1);
    EXPECT_EQ(VX_GetImplementationCurrentVersionIntf(), 0x10000u);
    EXPECT_EQ(VX_GetVers(), 0x60000u);
    EXPECT_EQ(VX_GetVersInterface(), 0x40000u);
}

TEST_F(Manager, WithoutTheSqlLibraryItsNumberIsRefused)
{
    ASSERT_EQ(VX_Init(nullptr, 100, "x", VX_INTF_VERSION), 0);
    EXPECT_EQ(VX_IsImplementationValid(5), 0);
    EXPECT_EQ(VX_SetApplImplementation(5), -2631);
}

TEST_F(Manager, StandInsAreLoadedInOrderAndAFaultingOneIsLeftOut)
{
    VodexIntfSetImplementationFolder(TestImplFolder().c_str());
    ASSERT_EQ(VX_Init(nullptr, 100, "x", VX_INTF_VERSION), 0);
    // vodexspx.dll faults in GetInstance: left out, the process goes on.
    EXPECT_EQ(ImplementationNumbers(), (std::vector<short>{1, 3, 5}));
    EXPECT_EQ(VX_IsImplementationValid(3), 1);
    EXPECT_EQ(VX_IsImplementationValid(4), 0);
    EXPECT_EQ(VX_SetApplImplementation(4), -2631);
    char text[256] = {};
    EXPECT_EQ(VX_GetImplementationIdentifier(1, text), 0);
    EXPECT_STREQ(text, "nt");
    EXPECT_EQ(VX_GetImplementationVersion(1), 0x10001u);

    // A second start tries the missing ones again, still without a crash.
    ASSERT_EQ(VX_Init(nullptr, 100, "x", VX_INTF_VERSION), 0);
    EXPECT_EQ(VX_GetNbImplementation(), 3);
}

TEST_F(Manager, TheEndDestroysTheStartedBackEnds)
{
    VodexIntfSetImplementationFolder(TestImplFolder().c_str());
    ASSERT_EQ(VX_Init(nullptr, 100, "x", VX_INTF_VERSION), 0);
    ResetJournal();
    VX_End();
    EXPECT_EQ(Journal(), "End;Destroyed;");
}

TEST_F(Manager, RegistryDefaultIsHonouredWithoutRegardToCase)
{
    VodexIntfSetImplementationFolder(TestImplFolder().c_str());
    struct CASE {
        const char* value;
        short expected;
    } cases[] = {{"NT", 3}, {"SQLSERVER", 5}, {"netware", 1}, {"nttcp", 1}, {"", 1}};
    for (const CASE& c : cases) {
        SetRegistryDefault(c.value);
        ASSERT_EQ(VX_Init(nullptr, 100, "x", VX_INTF_VERSION), 0);
        EXPECT_EQ(VX_GetDefaultImplementation(), c.expected) << c.value;
        EXPECT_EQ(VX_GetApplImplementation(), c.expected) << c.value;
        VX_End();
    }
}

TEST_F(Manager, SetDefaultImplementationWritesTheIdentifier)
{
    VodexIntfSetImplementationFolder(TestImplFolder().c_str());
    ASSERT_EQ(VX_Init(nullptr, 100, "x", VX_INTF_VERSION), 0);
    EXPECT_EQ(VX_SetDefaultImplementation(2), -2631);
    EXPECT_EQ(RegistryDefault(), "<none>") << "a refused number leaves the registry untouched";
    EXPECT_EQ(VX_SetDefaultImplementation(3), 0);
    EXPECT_EQ(RegistryDefault(), "nt");
    EXPECT_EQ(VX_GetDefaultImplementation(), 3);
    EXPECT_EQ(VX_SetApplImplementation(5), 0);
    EXPECT_EQ(VX_GetApplImplementation(), 5);
}

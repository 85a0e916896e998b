// With the NetWare client libraries present, the engine loads vodexspx and
// the SPX manager answers its contract.
#include "gxcore/boundary.h"
#include "spx/netware.h"
#include "vodex/client/spximpl.h"
#include "vodex/core/vodexerr.h"

using namespace clienttest;
using namespace VodexCore;
using namespace VodexCore::VodexClient;

TEST(SpxLoad, EngineLoadsTheSpxBackEndBeforeTheOthers)
{
    spxtest::SetNetWare(spxtest::Bindery(1));
    EndAll();
    SetRegistryDefault(nullptr);
    ASSERT_EQ(0, VX_Init(&RecordingProc, 100, "Tests client", VX_INTF_VERSION));
    std::vector<short> order;
    for (short i = 0; i < VX_GetNbImplementation(); ++i) {
        order.push_back(VX_GetImplementationAcces(i));
        if (order.back() != 4) continue;
        char id[256] = {}, desc[256] = {};
        VX_GetImplementationIdentifier(i, id);
        VX_GetImplementationDescription(i, desc);
        EXPECT_STREQ("netware", id);
        EXPECT_STREQ("Acc\xE8s avec Serveur Quor Netware", desc);
        EXPECT_EQ(0x10001u, VX_GetImplementationVersion(i));
    }
    ASSERT_GE(order.size(), 4u);
    order.resize(4);
    EXPECT_EQ((std::vector<short>{1, 4, 7, 3}), order);
    EXPECT_EQ(1, VX_IsImplementationValid(4));
    EndAll();
    // A default that names it, in any case, is the SPX back-end.
    SetRegistryDefault("NetWare");
    ASSERT_EQ(0, VX_Init(&RecordingProc, 100, "Tests client", VX_INTF_VERSION));
    EXPECT_EQ(4, VX_GetDefaultImplementation());
    EndAll();
    SetRegistryDefault(nullptr);
}

TEST(SpxLoad, ManagerAnswersItsContractAndStartsTheNetWareClient)
{
    VODEXIMPLMANAGER* m = VodexImplSpx::VODEXIMPLMANAGER::GetInstance();
    EXPECT_EQ(m, VodexImplSpx::VODEXIMPLMANAGER::GetInstance());
    EXPECT_EQ(4, m->GetAcces());
    EXPECT_EQ(0, GXCore::Boundary([&] { m->Load(); }));
    EXPECT_EQ(VXERR_BADFUNCTION, GXCore::Boundary([&] { m->GetFactory()->NewConnection(nullptr); }));
    CVODEX* vx = m->GetFactory()->NewBase(4, nullptr);
    ASSERT_NE(nullptr, vx);
    EXPECT_EQ(m, vx->GetImplManager());
    delete vx;
    delete m;
    // A NetWare client that does not start keeps the back-end out: code 1.
    spxtest::SetNetWare("nostart\n");
    m = VodexImplSpx::VODEXIMPLMANAGER::GetInstance();
    EXPECT_EQ(1, GXCore::Boundary([&] { m->Load(); }));
    delete m;
}

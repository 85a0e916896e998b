// The suites of suites/ over SPX on the NetWare stand-ins: the client
// engine object's protocol against a scripted peer, a base of the test set
// and a commercial base giving what they give locally, and two stations
// sharing a base.
#include "gxcore/boundary.h"
#include "support/clientfix.h"
#include "support/routes.h"
#include "vodex/client/spximpl.h"

using namespace clienttest;
using namespace VodexCore::VodexClient;

namespace {

std::unique_ptr<CVXCLIENT> NewSpxClient(VodexCore::VODEXNOTIFMANAGERINTF* notif)
{
    VodexCore::VODEXIMPLMANAGER* m = VodexImplSpx::VODEXIMPLMANAGER::GetInstance();
    GXCore::Boundary([&] { m->Load(); });
    m->Init(0x40000, 0x10000, "TESTAPP", 50);
    return std::make_unique<VodexImplSpx::CVXSPXCLIENT>(0, notif);
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Routes, Served, ::testing::Values(ROUTE::SPX), RouteName);
INSTANTIATE_TEST_SUITE_P(Routes, Stations, ::testing::Values(ROUTE::SPX), RouteName);
INSTANTIATE_TEST_SUITE_P(Routes, ClientTest,
                         ::testing::Values(CLIENTROUTE{ROUTE::SPX, &NewSpxClient,
                                                       short(SPXSTATUS_CONNECTIONFAILED)}),
                         ClientRouteName);

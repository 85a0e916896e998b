// The suites of suites/ over TCP/IP and the engine's pipe; the SPX program
// runs them over SPX.
#include "support/clientfix.h"
#include "support/routes.h"
#include "vodex/client/tcpimpl.h"

using namespace clienttest;
using namespace VodexCore::VodexClient;

namespace {

std::unique_ptr<CVXCLIENT> NewTcpClient(VodexCore::VODEXNOTIFMANAGERINTF* notif)
{
    VodexImplTcp::VODEXIMPLMANAGER::GetInstance()->Init(0x40000, 0x10000, "TESTAPP", 50);
    return std::make_unique<CVXCLIENT>(0, notif, NETKIND_TCP, &VodexImplTcp::VODEXIMPLMANAGER::GetInstance);
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Routes, Served, ::testing::Values(ROUTE::TCP, ROUTE::PIPE), RouteName);
INSTANTIATE_TEST_SUITE_P(Routes, Stations, ::testing::Values(ROUTE::TCP, ROUTE::PIPE), RouteName);
INSTANTIATE_TEST_SUITE_P(Routes, ClientTest,
                         ::testing::Values(CLIENTROUTE{ROUTE::TCP, &NewTcpClient, NET_PEERCLOSED}),
                         ClientRouteName);

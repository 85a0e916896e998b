// The served suites (suites/) over TCP/IP and the engine's pipe; the SPX
// program runs them over SPX.
#include "support/routes.h"

using namespace clienttest;

INSTANTIATE_TEST_SUITE_P(Routes, Served, ::testing::Values(ROUTE::TCP, ROUTE::PIPE), RouteName);
INSTANTIATE_TEST_SUITE_P(Routes, Stations, ::testing::Values(ROUTE::TCP, ROUTE::PIPE), RouteName);

// The served suites (suites/) over SPX on the NetWare stand-ins: a base of
// the test set and a commercial base giving what they give locally, and two
// stations sharing a base.
#include "support/routes.h"

using namespace clienttest;

INSTANTIATE_TEST_SUITE_P(Routes, Served, ::testing::Values(ROUTE::SPX), RouteName);
INSTANTIATE_TEST_SUITE_P(Routes, Stations, ::testing::Values(ROUTE::SPX), RouteName);

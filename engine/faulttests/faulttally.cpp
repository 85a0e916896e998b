#include "faulttally.h"

namespace {
// Registered before main runs the tests (gtest_main).
::testing::Environment* const g_printer = ::testing::AddGlobalTestEnvironment(new faulttest::TALLYPRINTER);
} // namespace

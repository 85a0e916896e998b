// Replaces the nothrow operator new of the test executable that links it;
// any call to FailNextNothrowNew pulls this unit, and so the replacement, in.
#include "failnew.h"

#include <cstdlib>
#include <new>

namespace {
bool g_failNothrowNew = false;
} // namespace

namespace vxmodeltest {
void FailNextNothrowNew(bool fail)
{
    g_failNothrowNew = fail;
}
bool NothrowNewFailurePending()
{
    return g_failNothrowNew;
}
} // namespace vxmodeltest

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    if (g_failNothrowNew) {
        g_failNothrowNew = false;
        return nullptr;
    }
    return std::malloc(size ? size : 1);
}
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}

// For the factories' tests: the next nothrow allocation fails, as a program
// out of memory would see it (the factories allocate only that way).
#pragma once

namespace vxmodeltest {
void FailNextNothrowNew(bool fail = true);
bool NothrowNewFailurePending();
} // namespace vxmodeltest

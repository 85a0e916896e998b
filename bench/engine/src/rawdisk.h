#pragma once

#include <string>

#include "stats.h"

namespace vxbench {

PHASE RawFlushLimit(const std::string& folder, int count);
// The same for a number of seconds.
PHASE RawFlushFor(const std::string& folder, int seconds);

} // namespace vxbench

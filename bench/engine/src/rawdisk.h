#pragma once

#include <string>

#include "stats.h"

namespace vxbench {

PHASE RawFlushLimit(const std::string& folder, int count);

} // namespace vxbench

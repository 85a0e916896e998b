// Writing a new local base file from a prepared description.
#pragma once

#include <cstdint>
#include <functional>

#include "vodex/core/description.h"

namespace VodexCore::VodexFile {

// Writes the whole base file at `path` from `desc` (made by
// CDESCRIPTION::CreateFromResource, which has already checked the version and
// the size): description sections, zero tables, the dynamic block, zero data
// pages and one empty root page per index, then commits and closes it.
//
// `step` is called before each full zero page and each root page; it throws
// (-2602) to cancel. The file is built under a temporary name beside `path`
// and moved over `path` only once complete, so a failed creation leaves no new
// file and never destroys an existing base.
void LocalCreateBase(const char* path, const VodexCore::CDESCRIPTION& desc, uint16_t creatMode,
                     const uint8_t guid[16], const std::function<void()>& step);

} // namespace VodexCore::VodexFile

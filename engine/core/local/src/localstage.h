// The state of a growth staged ahead of the change that makes it (localio.h,
// StageGrowth; the log's side of it is described in locallog.cpp).
#pragma once

#include <cstdint>
#include <unordered_map>

#include "extents.h"
#include "localio.h"

namespace VodexCore::VodexFile {

struct CLOCALFILE::STAGE {
    uint32_t oldLen = 0, newLen = 0;                // the growth staged
    uint32_t low = 0;                               // lowest address of the area when the stage began
    uint32_t zeroFrom = 0, zeroEnd = 0, zeroTo = 0; // the zeros, staged up to zeroTo
    uint32_t cursor = 0;                            // where the pass over the area goes on
    uint32_t areaLow = 0;                           // the lowest address of the area staged by now
    uint32_t commits = 0;                           // commits that staged
    bool restage = true;                            // the next record starts the stage afresh
    bool apply = false;                             // the next record applies what was staged
    CRANGES clean;                                  // addresses of the area staged and unchanged since
    CRANGES cooling; // of those, written again soon after they were staged again
    CRANGES fresh;   // of those, written since the last commit
    std::unordered_map<uint32_t, uint32_t> restaged; // page -> the commit that staged it again
    CEXTENTS bytes;                                  // the staged bytes where the growth puts them
    CRANGES logZeros, logBytes;                      // staged since the last record, where they go
    uint64_t applied = 0;                            // bytes the growth took from the stage
    uint32_t Delta() const { return newLen - oldLen; }
};

} // namespace VodexCore::VodexFile

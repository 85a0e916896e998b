// The state of a growth staged ahead of the change that makes it (localio.h,
// StageGrowth; the log's side of it is described in locallog.cpp).
#pragma once

#include <cstdint>

#include "extents.h"
#include "localio.h"

namespace VodexCore::VodexFile {

struct CLOCALFILE::STAGE {
    uint32_t oldLen = 0, newLen = 0;                // the growth staged
    uint32_t low = 0;                               // lowest address of the area when the stage began
    uint32_t zeroFrom = 0, zeroEnd = 0, zeroTo = 0; // the zeros, staged up to zeroTo
    uint32_t cursor = 0;                            // where the pass over the area goes on
    bool restage = true;                            // the next record starts the stage afresh
    bool apply = false;                             // the next record applies what was staged
    CRANGES clean;                                  // addresses of the area staged and unchanged since
    CEXTENTS bytes;                                 // the staged bytes where the growth puts them
    CRANGES logZeros, logBytes;                     // staged since the last record, where they go
    uint64_t applied = 0;                           // bytes the growth took from the stage
    uint32_t Delta() const { return newLen - oldLen; }
};

} // namespace VodexCore::VodexFile

// The state of a growth staged ahead of the change that makes it (localio.h,
// StageGrowth; the log's side of it is described in locallog.cpp).
#pragma once

#include <cstdint>
#include <vector>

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
    // Per page of the area, by its distance from the old end: the commit
    // that staged it again (0: none). One block, so that neither its growth
    // nor its end costs a node per page.
    std::vector<uint32_t> restaged;
    uint32_t& RestagedAt(uint32_t page)
    {
        const size_t k = (oldLen - page) / 512 - 1;
        if (k >= restaged.size()) restaged.resize(k + 1 + restaged.size() / 2);
        return restaged[k];
    }
    CEXTENTS bytes;              // the staged bytes where the growth puts them
    CRANGES logZeros, logBytes;  // staged since the last record, where they go
    uint64_t applied = 0;        // bytes the growth took from the stage
    std::vector<uint8_t> joined; // staged bytes joined to a neighbour (localstage.cpp)
    uint32_t Delta() const { return newLen - oldLen; }
    // The first pass is over: the zeros, the pages the area took below
    // itself since the stage began (low is its lowest address now) and the
    // area as it was, each staged once.
    bool Passed(uint32_t areaBottom, uint32_t grownLen) const
    {
        const bool lowZeros = areaBottom < zeroFrom && zeroFrom <= grownLen - (oldLen - areaBottom);
        return zeroTo >= zeroEnd && !lowZeros && areaBottom >= areaLow && cursor >= oldLen;
    }
};

} // namespace VodexCore::VodexFile

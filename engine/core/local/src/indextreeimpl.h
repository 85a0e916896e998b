// Internals shared by the sources of CVXINDEXTREE (indextree.h).
#pragma once

#include <cstdint>

#include "gxcore/failinfo.h"
#include "indextree.h"

namespace VodexCore::VodexFile {

// Deeper than any tree met in a base: a descent that goes further walks a
// loop. Trees of short keys stay below 25 levels; keys over 118 bytes (two
// entries a page) grow much deeper.
constexpr uint32_t MAXDEPTH = 256;

// The pages an insertion descends through, root first, with their bytes used.
struct CVXINDEXTREE::PATH {
    uint32_t depth = 0;
    uint32_t addr[MAXDEPTH + 1];
    uint32_t used[MAXDEPTH + 1];

    void Push(uint32_t a, uint32_t u)
    {
        addr[depth] = a;
        used[depth] = u;
        ++depth;
    }
};

} // namespace VodexCore::VodexFile

// What a run must leave in its base, whatever the timing: every counter of
// the range file given once, every insert a station saw there exactly once
// (and nothing else), and the shared stock equal to the increments the
// stations rewrote under their locks.
#pragma once

#include <vector>

#include "mix.h"

namespace vxsqlbench {

struct CHECKS {
    bool read = false; // the base could be read through
    bool countersUnique = false;
    bool insertsOnce = false;
    bool noLostWrite = false;
    bool Passed() const { return read && countersUnique && insertsOnce && noLostWrite; }
};

// Reads the base and prints each check with what it compared.
CHECKS CheckBase(short base, const SHAPE& shape, const MIXRESULT& all, const char* label);

} // namespace vxsqlbench

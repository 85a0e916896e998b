// The figures of a round: per operation, operations per second and the
// 50th, 95th and 99th percentile latencies; then the lock refusals and the
// repeats.
#pragma once

#include <string>

#include "mix.h"

namespace vxsqlbench {

struct REPEATS {
    long long deadlocks = -1; // the server's count for the base's database (-1: not read)
};

void PrintRound(const std::string& title, const MIXRESULT& r, const REPEATS& repeats);

} // namespace vxsqlbench

// The station processes of a round: this program again, each opening the
// base through the C API, telling it is ready, starting on one signal for
// all, and leaving what it measured in a file of its own.
#pragma once

#include <string>
#include <vector>

#include "mix.h"

namespace vxsqlbench {

struct ROUNDPARAMS {
    std::string basePath;
    std::string folder; // where the stations leave their results
    int stations = 1;
    MIXPARAMS mix; // round, ops, seconds, shape; station and seed per station
};

// Runs the round; false when a station did not start, open, finish in time
// or leave its results (the reason printed). The results are merged into `all`.
bool RunRound(const ROUNDPARAMS& p, MIXRESULT& all);

// The body of a station process: its arguments after "--station"; the
// process's exit code.
int StationMain(int argc, char** argv);

} // namespace vxsqlbench

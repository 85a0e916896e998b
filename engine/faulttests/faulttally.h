// Totals of the fault and crash runs, printed when the test program ends:
// runs, faults injected, bases damaged, damage detected, records lost.
#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "faultbase.h"

namespace faulttest {

struct TALLY {
    uint32_t runs = 0, injected = 0, damaged = 0, detected = 0, lost = 0;
    void Add(bool fault, const VERDICT& v)
    {
        runs++;
        injected += fault;
        damaged += v.Damaged();
        detected += v.Detected();
        lost += v.lost;
    }
};

inline std::map<std::string, TALLY>& Tallies()
{
    static std::map<std::string, TALLY> t;
    return t;
}

inline TALLY& Tally(const std::string& what)
{
    return Tallies()[what];
}

class TALLYPRINTER : public ::testing::Environment {
public:
    void TearDown() override
    {
        for (const auto& t : Tallies())
            std::printf("[ totals   ] %s: runs %u, faults injected %u, bases damaged %u, damage detected %u, "
                        "records lost %u\n",
                        t.first.c_str(), t.second.runs, t.second.injected, t.second.damaged,
                        t.second.detected, t.second.lost);
    }
};

} // namespace faulttest

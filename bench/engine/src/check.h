// Cross-checks of the benchmark, so that a short run catches real faults:
//
// 1. Every record a side reads is checked against what it must be: records
//    are made from their number and version alone (benchrow.h), and the
//    checker keeps which ones exist, at which version, under which counter.
// 2. Ordered reads come in their index's order, each existing record once.
// 3. What each side read, step by step (counters, records found, rows per
//    scan in their order, range and rank reads, counts), is kept as a trace;
//    every SQLite side's trace must equal the engine's, step for step.
//
// Checking happens outside the timed calls. Each difference is printed to
// stderr with the side, the step and what differs.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "benchrow.h"

namespace vxbench {

constexpr uint32_t NONE = 0xFFFFFFFFu; // no record: not found, or the end of a range

// What one side read in one step of the run.
struct TRACE {
    std::string label;
    bool numbers = false; // items are counters, not record numbers
    bool counted = false; // count holds the base's own count after the step
    uint32_t count = 0;
    std::vector<uint32_t> items; // in the order read
};

class CHECKER {
public:
    // reference: the engine's traces, to compare with step by step (none for the engine).
    CHECKER(const std::string& side, uint32_t n, const std::vector<TRACE>* reference);

    // A new step: what follows goes to its trace; the previous one is compared.
    void Step(const std::string& label, bool numbers = false);
    void EndStep();

    // The base's own record count, checked against the records that exist.
    void Count(uint32_t count);

    // Changes made, as the model sees them.
    void Inserted(uint32_t i, int32_t counter);
    void Rewritten(uint32_t i, uint32_t version) { m_version[i] = version; }
    void Deleted(uint32_t i) { m_alive[i] = 0; }

    // A read where record want (NONE: any existing one) is expected, op the
    // call's rank in the step; returns the record number read.
    uint32_t Read(bool found, const ROW& row, uint32_t want, uint64_t op);
    // A record read where none should be (past the end of a range).
    void Extra(const ROW& row, uint64_t op);
    void RangeEnd() { Trace().items.push_back(NONE); }

    // Full ordered reads: each row in turn, then the end.
    void ScanBegin(int index);
    void ScanRow(const ROW& row);
    void ScanEnd();

    // Existing records in reference order (range and rank expectations).
    std::vector<uint32_t> AliveByRef() const;
    uint32_t Alive() const;

    uint32_t Errors() const { return m_errors; }
    const std::vector<TRACE>& Traces() const { return m_traces; }

private:
    TRACE& Trace();
    void Error(const std::string& what);
    std::string Describe(uint32_t i) const;
    void Compare(const TRACE& ref, const TRACE& mine);

    std::string m_side;
    uint32_t m_n;
    const std::vector<TRACE>* m_reference;
    std::unordered_map<std::string, uint32_t> m_byRef;
    std::vector<uint32_t> m_refOrder; // every record number, in reference order
    std::vector<uint8_t> m_alive;
    std::vector<uint32_t> m_version;
    std::vector<int32_t> m_counter;
    std::vector<TRACE> m_traces;
    bool m_open = false;
    uint32_t m_errors = 0, m_stepErrors = 0;

    // The scan under way.
    int m_index = 0;
    uint32_t m_rows = 0, m_last = NONE;
    ROW m_lastRow;
    std::vector<uint8_t> m_seen;
    size_t m_scanStart = 0;              // its first item in the trace
    std::vector<std::string> m_scanKeys; // the key of each row read
};

} // namespace vxbench

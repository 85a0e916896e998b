// One contestant of the benchmark: the engine through its C API, or SQLite
// in one of its durability settings. The driver (main.cpp) runs the same
// phases on each and times every call.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "benchrow.h"

namespace vxbench {

// File-system work seen by a side since it started.
struct IOSTATS {
    uint64_t flushes = 0, writes = 0, reads = 0;
};

class SIDE {
public:
    virtual ~SIDE() = default;
    virtual std::string Name() const = 0;
    // False for a setting that does not make each change durable on return.
    virtual bool DurablePerChange() const { return true; }

    virtual void Create() = 0; // a new empty base with the table and its indexes
    virtual void Close() = 0;
    virtual void Reopen() = 0; // close and open again (caches emptied)
    virtual void EndPhase() {} // commits what a batching side still holds

    virtual void Insert(ROW& row) = 0; // row.no receives the counter
    virtual bool Lookup(const std::string& ref, ROW& out) = 0;
    // Ordered reads: index 0 counter, 1 reference, 2 category, 3 date
    // descending. First/Range position and read; Next reads on.
    virtual bool First(int index, ROW& out) = 0;
    virtual bool RangeFrom(const std::string& ref, ROW& out) = 0;
    virtual bool Next(ROW& out) = 0;
    // Reads the record of a reference and rewrites it with the row's values;
    // keyChange tells that the category and the date (two keys) change.
    virtual void Rewrite(const ROW& row, bool keyChange) = 0;
    virtual void Delete(const std::string& ref) = 0;
    // The record of rank k (1-based) in reference order.
    virtual bool Rank(uint32_t k, ROW& out) = 0;
    // Records in the table, as the base itself counts them.
    virtual uint32_t Count() = 0;

    virtual uint64_t FileBytes() const = 0;
    virtual IOSTATS Io() const = 0;
    // Longest automatic growth of the base so far, in microseconds, and how many.
    virtual double LongestGrowth(uint32_t* count) const
    {
        *count = 0;
        return 0;
    }
    // What the side's page cache holds by level, in words ("" when not known).
    virtual std::string CacheLevels() const { return ""; }
    // The reads since the last call by kind, per operation of ops, in words
    // ("" when not known or ops is 0).
    virtual std::string TakeReadKinds(uint64_t ops)
    {
        (void)ops;
        return "";
    }
    // The same since the last call (for one phase).
    virtual double TakeGrowth(uint32_t* count)
    {
        *count = 0;
        return 0;
    }
};

std::unique_ptr<SIDE> MakeEngineSide(const std::string& folder, uint32_t initialSize);
enum class SQLMODE { WAL, JOURNAL, BATCH };
std::unique_ptr<SIDE> MakeSqliteSide(const std::string& folder, SQLMODE mode);

// Cache budget given to every side, in bytes: what the engine holds, its
// largest index-page cache (1950 pages of 512 bytes) and the cache of the
// open base's bytes (16 blocks of 16 KB and 1536 branch pages of 512 bytes).
constexpr int CACHE_PAGES = 1950;
constexpr int ENGINE_BLOCK_CACHE = 16 * 16 * 1024 + 1536 * 512;
constexpr int CACHE_BYTES = CACHE_PAGES * 512 + ENGINE_BLOCK_CACHE;

// A failed call ends the run with where and what.
[[noreturn]] void Die(const std::string& side, const char* what, long code);

} // namespace vxbench

// The work of one station on an open base of the commercial set: key reads
// of articles, walks of 20 articles, inserts of article ranges (numbered by
// their counter index), read-modify-writes of a few shared stock records
// under record locks, notices to the other stations and polls. What each
// operation took and what it left behind is kept for the report and the
// checks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vxsqlbench {

enum OPKIND { OP_READ, OP_WALK, OP_INSERT, OP_RMW, OP_NOTIFY, OP_POLL, OP_COUNT };

const char* OpName(int kind);

// The records every station shares: articles to read and walk, stock
// records to increment.
struct SHAPE {
    int articles = 500;
    int hot = 8;
};

struct MIXPARAMS {
    SHAPE shape;
    int round = 0;       // names the inserts apart across rounds
    int station = 0;     // and across the stations of a round
    int ops = 1000;      // at most this many operations
    double seconds = 60; // and for at most this long
    uint32_t seed = 1;
};

// An insert as its station saw it: the text naming it and the counter given.
struct INSERTED {
    std::string name;
    int32_t number = 0;
};

struct MIXRESULT {
    std::vector<float> latency[OP_COUNT]; // microseconds, one per operation done
    uint32_t failed[OP_COUNT] = {};       // calls answering an unexpected code
    std::vector<INSERTED> inserts;
    uint32_t rmwDone = 0;      // increments rewritten under their lock
    uint32_t lockRefusals = 0; // record locks refused (each tried again)
    uint32_t waitSteps = 0;    // server waits repeated (the back-end's wait messages)
    uint32_t notices = 0;      // notices delivered by this station's polls
    double elapsed = 0;        // microseconds from the start to the last operation
    std::string firstFailure;  // the first unexpected code, with its call

    void Merge(const MIXRESULT& other);
    // One line per figure and per insert, latencies as whole tenths of a microsecond.
    bool Write(const std::string& path) const;
    bool Read(const std::string& path);
};

// Text of article i ("BA00042").
std::string ArticleRef(int i);

// Creates the shared records on an empty base: 0 or the failing call's code,
// and its name in `what`.
short Seed(short base, const SHAPE& shape, std::string& what);

// Registers for the range file's notices, then runs the mix; the base stays open.
void RunMix(short base, const MIXPARAMS& p, MIXRESULT& out);

// The message procedure of every base the benchmark opens: counts the
// notices delivered and the server waits repeated.
void ResetMessageCounts();
uint32_t NoticesDelivered();
uint32_t WaitStepsSeen();
short InitEngine(const char* name);

} // namespace vxsqlbench

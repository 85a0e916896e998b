// vxbench: the engine against SQLite on the same work (README.md).
//
//   vxbench [-n N] [--dir FOLDER] [--sides engine,wal,journal,batch]
//           [--lookups L] [--raw R] [--initial BYTES]
//
// Every side runs the same phases on the same records in its own folder
// under FOLDER; each call is timed on its own. The figures go to stdout.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "rawdisk.h"
#include "side.h"
#include "stats.h"

namespace vxbench {

void Die(const std::string& side, const char* what, long code)
{
    std::fflush(stdout);
    std::fprintf(stderr, "vxbench: %s: %s failed (%ld)\n", side.c_str(), what, code);
    std::exit(2);
}

namespace {

struct OPTIONS {
    uint32_t n = 100000;
    uint32_t lookups = 0; // 0: n
    int raw = 2000;
    uint32_t initial = 256 * 1024;
    std::string dir = "vxbench-work";
    std::vector<std::string> sides = {"engine", "wal", "journal", "batch"};
};

const char* const kScanNames[4] = {"scan by counter", "scan by reference (unique)",
                                   "scan by category (non-unique)", "scan by date (descending)"};

enum PHASEID {
    P_CREATE,
    P_INSERT,
    P_LOOKUP,
    P_LOOKUP_REOPEN,
    P_SCAN0,
    P_SCAN3 = P_SCAN0 + 3,
    P_RANGE,
    P_REWRITE,
    P_REWRITE_KEYS,
    P_DELETE,
    P_RANK,
    P_COUNT
};

std::vector<std::string> PhaseNames(const OPTIONS& o)
{
    std::vector<std::string> names(P_COUNT);
    names[P_CREATE] = "creation (empty base, table and 4 indexes)";
    names[P_INSERT] = "insert, one change per commit";
    names[P_LOOKUP] = "point lookup by reference, warm";
    names[P_LOOKUP_REOPEN] = "point lookup by reference, after reopen";
    for (int k = 0; k < 4; ++k) names[P_SCAN0 + k] = std::string("full ") + kScanNames[k] + " (per record)";
    names[P_RANGE] = "range read, 100 records from a reference (per range)";
    names[P_REWRITE] = "rewrite, no key change";
    names[P_REWRITE_KEYS] = "rewrite, category and date change (2 keys)";
    names[P_DELETE] = "delete half the records";
    names[P_RANK] = "rank access by reference (engine rank read, SQLite OFFSET)";
    return names;
}

// A random order of n numbers taken from [0, range) by a fixed seed.
std::vector<uint32_t> Sample(uint32_t n, uint32_t range, uint32_t seed, bool distinct)
{
    std::mt19937 rng(seed);
    std::vector<uint32_t> v;
    if (distinct) {
        v.resize(range);
        for (uint32_t i = 0; i < range; ++i) v[i] = i;
        std::shuffle(v.begin(), v.end(), rng);
        v.resize(std::min(n, range));
    } else {
        std::uniform_int_distribution<uint32_t> d(0, range - 1);
        for (uint32_t i = 0; i < n; ++i) v.push_back(d(rng));
    }
    return v;
}

class RUNNER {
public:
    RUNNER(SIDE& side, std::vector<PHASE>& out) : m_side(side), m_out(out) {}

    // Runs ops calls of fn(k), timing each; the phase gets the figures.
    template <class FN> void Phase(int id, uint64_t ops, FN fn)
    {
        IOSTATS io0 = m_side.Io();
        TIMER t;
        t.Reserve(size_t(ops));
        double start = Now();
        for (uint64_t k = 0; k < ops; ++k) {
            double t0 = Now();
            fn(k);
            t.Add(Now() - t0);
        }
        m_side.EndPhase();
        double seconds = (Now() - start) / 1e6;
        Close(id, t, seconds, io0);
    }
    // A full ordered read: every record is one timed step.
    void Scan(int id, int index, uint32_t expect)
    {
        IOSTATS io0 = m_side.Io();
        TIMER t;
        t.Reserve(expect + 1);
        ROW row;
        double start = Now();
        double t0 = Now();
        bool more = m_side.First(index, row);
        while (more) {
            t.Add(Now() - t0);
            t0 = Now();
            more = m_side.Next(row);
        }
        double seconds = (Now() - start) / 1e6;
        if (t.Count() != expect) m_errors++;
        Close(id, t, seconds, io0);
    }
    uint32_t errors() const { return m_errors; }
    void Error() { m_errors++; }
    double longest = 0; // longest single change

private:
    void Close(int id, TIMER& t, double seconds, const IOSTATS& io0)
    {
        PHASE& p = m_out[id];
        IOSTATS io = m_side.Io();
        t.Finish(p, seconds);
        if (p.ops) {
            p.flushes = double(io.flushes - io0.flushes) / double(p.ops);
            p.writes = double(io.writes - io0.writes) / double(p.ops);
            p.reads = double(io.reads - io0.reads) / double(p.ops);
        }
        p.fileBytes = m_side.FileBytes();
        if (id == P_INSERT || id == P_REWRITE || id == P_REWRITE_KEYS || id == P_DELETE)
            longest = std::max(longest, p.max);
    }
    SIDE& m_side;
    std::vector<PHASE>& m_out;
    uint32_t m_errors = 0;
};

void RunSide(SIDE& side, const OPTIONS& o, std::vector<PHASE>& out, std::string& notes)
{
    RUNNER run(side, out);
    const uint32_t n = o.n, lookups = o.lookups ? o.lookups : n;
    std::fprintf(stderr, "  %s: creation and %u inserts\n", side.Name().c_str(), n);
    run.Phase(P_CREATE, 1, [&](uint64_t) { side.Create(); });
    run.Phase(P_INSERT, n, [&](uint64_t k) {
        ROW r = MakeRow(uint32_t(k), 0);
        side.Insert(r);
    });

    std::fprintf(stderr, "  %s: reads\n", side.Name().c_str());
    auto lookup = [&](const std::vector<uint32_t>& which) {
        return [&side, &run, &which](uint64_t k) {
            ROW r;
            if (!side.Lookup(RefOf(which[k]), r) || r.texte.size() < 150) run.Error();
        };
    };
    std::vector<uint32_t> warm = Sample(lookups, n, 11, false), cold = Sample(lookups, n, 12, false);
    run.Phase(P_LOOKUP, warm.size(), lookup(warm));
    side.Reopen();
    run.Phase(P_LOOKUP_REOPEN, cold.size(), lookup(cold));
    for (int k = 0; k < 4; ++k) run.Scan(P_SCAN0 + k, k, n);
    std::vector<uint32_t> starts = Sample(std::max(n / 100, 10u), n, 13, false);
    run.Phase(P_RANGE, starts.size(), [&](uint64_t k) {
        ROW r;
        bool more = side.RangeFrom(RefOf(starts[k]), r);
        for (int i = 1; i < 100 && more; ++i) more = side.Next(r);
    });

    std::fprintf(stderr, "  %s: rewrites and deletes\n", side.Name().c_str());
    std::vector<uint32_t> rw = Sample(std::max(n / 10, 1u) * 2, n, 14, true);
    size_t half = rw.size() / 2;
    run.Phase(P_REWRITE, half, [&](uint64_t k) { side.Rewrite(MakeRow(rw[k], 2), false); });
    run.Phase(P_REWRITE_KEYS, rw.size() - half,
              [&](uint64_t k) { side.Rewrite(MakeRow(rw[half + k], 1), true); });
    std::vector<uint32_t> del = Sample(n / 2, n / 2, 15, true);
    run.Phase(P_DELETE, del.size(), [&](uint64_t k) { side.Delete(RefOf(del[k] * 2)); });

    uint32_t left = n - uint32_t(del.size());
    std::vector<uint32_t> ranks = Sample(std::min(200u, left), left, 16, false);
    run.Phase(P_RANK, ranks.size(), [&](uint64_t k) {
        ROW r;
        if (!side.Rank(ranks[k] + 1, r)) run.Error();
    });
    side.Close();

    uint32_t growths = 0;
    double growth = side.LongestGrowth(&growths);
    char line[256];
    std::snprintf(line, sizeof line, "  %-24s longest change %.1f ms", side.Name().c_str(),
                  run.longest / 1000);
    notes += line;
    if (growths) {
        std::snprintf(line, sizeof line, "; %u automatic growths, longest %.1f ms", growths, growth / 1000);
        notes += line;
    }
    if (run.errors()) {
        std::snprintf(line, sizeof line, "; %u READS WRONG OR MISSING", run.errors());
        notes += line;
    }
    notes += "\n";
}

double Rate(const PHASE& p)
{
    return p.seconds > 0 ? double(p.ops) / p.seconds : 0;
}

OPTIONS Parse(int argc, char** argv)
{
    OPTIONS o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "vxbench: %s needs a value\n", a.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "-n")
            o.n = uint32_t(std::strtoul(next().c_str(), nullptr, 10));
        else if (a == "--lookups")
            o.lookups = uint32_t(std::strtoul(next().c_str(), nullptr, 10));
        else if (a == "--raw")
            o.raw = std::atoi(next().c_str());
        else if (a == "--initial")
            o.initial = uint32_t(std::strtoul(next().c_str(), nullptr, 10));
        else if (a == "--dir")
            o.dir = next();
        else if (a == "--sides") {
            o.sides.clear();
            std::string s = next();
            for (size_t p = 0; p <= s.size();) {
                size_t c = s.find(',', p);
                if (c == std::string::npos) c = s.size();
                if (c > p) o.sides.push_back(s.substr(p, c - p));
                p = c + 1;
            }
        } else {
            std::fprintf(
                stderr,
                "usage: vxbench [-n N] [--dir FOLDER] [--sides engine,wal,journal,batch] [--lookups L]\n"
                "               [--raw R] [--initial BYTES]\n");
            std::exit(2);
        }
    }
    if (o.n < 100) o.n = 100;
    return o;
}

} // namespace
} // namespace vxbench

int main(int argc, char** argv)
{
    using namespace vxbench;
    OPTIONS o = Parse(argc, argv);
    CreateDirectoryA(o.dir.c_str(), nullptr);
    char full[MAX_PATH];
    GetFullPathNameA(o.dir.c_str(), MAX_PATH, full, nullptr);
    std::string dir = full;

    std::printf("vxbench: %u records of 302 bytes (long text 150-240 characters), 4 indexes\n", o.n);
    std::printf("folder %s; cache budget %d KB for every side\n", dir.c_str(), CACHE_BYTES / 1024);
    PHASE raw = RawFlushLimit(dir, o.raw);
    std::printf("disk limit: %.0f writes+flushes/s (p50 %.1f us, p99 %.1f us)\n", Rate(raw), raw.p50,
                raw.p99);

    // The engine always runs first: it is the reference of the last column.
    std::vector<std::string> names;
    std::vector<std::vector<PHASE>> results;
    std::string notes;
    std::vector<std::string> order = {"engine", "wal", "journal", "batch"};
    for (const std::string& s : order) {
        bool wanted = std::find(o.sides.begin(), o.sides.end(), s) != o.sides.end();
        if (!wanted && s != "engine") continue;
        std::string folder = dir + "\\" + s;
        CreateDirectoryA(folder.c_str(), nullptr);
        std::unique_ptr<SIDE> side;
        if (s == "engine")
            side = MakeEngineSide(folder, o.initial);
        else
            side = MakeSqliteSide(folder, s == "wal"       ? SQLMODE::WAL
                                          : s == "journal" ? SQLMODE::JOURNAL
                                                           : SQLMODE::BATCH);
        names.push_back(side->Name());
        results.emplace_back(P_COUNT);
        if (wanted) RunSide(*side, o, results.back(), notes);
    }

    PrintTable(names, PhaseNames(o), results);
    std::printf("\nlongest pause (single change, any write phase)\n%s", notes.c_str());
    std::printf("* not durable per change: 1000 changes per transaction\n");

    // The goals, when the engine and SQLite WAL both ran.
    const std::vector<PHASE>& eng = results[0];
    auto wal = std::find(names.begin(), names.end(), "sqlite WAL full");
    if (eng[P_INSERT].ran && wal != names.end()) {
        const std::vector<PHASE>& w = results[size_t(wal - names.begin())];
        std::printf("\ngoals\n");
        std::printf("  durable inserts vs SQLite WAL full: %.2f (goal 1.5)\n",
                    Rate(eng[P_INSERT]) / Rate(w[P_INSERT]));
        std::printf("  durable inserts vs disk limit:      %.0f%% of %.0f/s\n",
                    100 * Rate(eng[P_INSERT]) / Rate(raw), Rate(raw));
        std::printf("  lookups vs SQLite WAL:              warm %.2f, after reopen %.2f (goal 1.0)\n",
                    Rate(eng[P_LOOKUP]) / Rate(w[P_LOOKUP]),
                    Rate(eng[P_LOOKUP_REOPEN]) / Rate(w[P_LOOKUP_REOPEN]));
        std::printf("  scans vs SQLite WAL:               ");
        for (int k = 0; k < 4; ++k) std::printf(" %.2f", Rate(eng[P_SCAN0 + k]) / Rate(w[P_SCAN0 + k]));
        std::printf(" (goal 1.0)\n");
        double flushShare =
            eng[P_INSERT].flushes * raw.p50 / (eng[P_INSERT].seconds * 1e6 / double(eng[P_INSERT].ops));
        std::printf("  engine insert: %.1f writes and %.2f flushes per insert; flushing is about %.0f%% of "
                    "its time\n",
                    eng[P_INSERT].writes, eng[P_INSERT].flushes, 100 * flushShare);
    }
    return 0;
}

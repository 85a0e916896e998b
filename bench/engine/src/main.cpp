// vxbench: the engine against SQLite on the same work (README.md).
//
//   vxbench [-n N] [--dir FOLDER] [--sides engine,wal,journal,batch]
//           [--lookups L] [--raw R] [--probe SECONDS] [--initial BYTES]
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

#include "check.h"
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
    int probeSeconds = 20; // the disk alone at the end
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

double Rate(const PHASE& p)
{
    return p.seconds > 0 ? double(p.ops) / p.seconds : 0;
}

bool WritePhase(int id)
{
    return id == P_INSERT || id == P_REWRITE || id == P_REWRITE_KEYS || id == P_DELETE;
}

class RUNNER {
public:
    RUNNER(SIDE& side, std::vector<PHASE>& out, const std::string& dir, int raw)
        : m_side(side), m_out(out), m_dir(dir), m_raw(raw)
    {
    }

    // Runs ops calls of op(k), timing each, then check(k) outside the
    // timing; the phase gets the figures. A phase of changes first measures
    // the disk's limit, which the disk varies from one minute to the next.
    template <class OP, class CHECK> void Phase(int id, uint64_t ops, OP op, CHECK check)
    {
        if (WritePhase(id)) m_out[id].diskLimit = Rate(RawFlushLimit(m_dir, std::max(m_raw / 4, 10)));
        uint32_t ignored = 0;
        m_side.TakeGrowth(&ignored);
        m_side.TakeReadKinds(0);
        IOSTATS io0 = m_side.Io();
        TIMER t;
        t.Reserve(size_t(ops));
        double start = Now(), checking = 0;
        for (uint64_t k = 0; k < ops; ++k) {
            double t0 = Now();
            op(k);
            double t1 = Now();
            t.Add(t1 - t0);
            check(k);
            checking += Now() - t1;
        }
        m_side.EndPhase();
        double seconds = (Now() - start - checking) / 1e6;
        Close(id, t, seconds, io0);
    }
    // A full ordered read: every record is one timed step; each row is
    // checked between the steps.
    void Scan(int id, int index, CHECKER& check)
    {
        IOSTATS io0 = m_side.Io();
        TIMER t;
        t.Reserve(check.Alive() + 1);
        check.ScanBegin(index);
        ROW row;
        double start = Now(), checking = 0;
        double t0 = Now();
        bool more = m_side.First(index, row);
        while (more) {
            double t1 = Now();
            t.Add(t1 - t0);
            check.ScanRow(row);
            t0 = Now();
            checking += t0 - t1;
            more = m_side.Next(row);
        }
        double seconds = (Now() - start - checking) / 1e6;
        check.ScanEnd();
        Close(id, t, seconds, io0);
    }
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
        p.growthMax = m_side.TakeGrowth(&p.growths);
        p.readKinds = m_side.TakeReadKinds(p.ops);
        if (WritePhase(id)) longest = std::max(longest, p.max);
    }
    SIDE& m_side;
    std::vector<PHASE>& m_out;
    std::string m_dir;
    int m_raw;
};

// An untimed full read by an index, checked like the timed ones.
void VerifyScan(SIDE& side, int index, CHECKER& check)
{
    check.ScanBegin(index);
    ROW row;
    for (bool more = side.First(index, row); more; more = side.Next(row)) check.ScanRow(row);
    check.ScanEnd();
}

// Runs every phase on a side. Reads are checked against the records that
// must exist (and, through the checker, against the engine's reads).
void RunSide(SIDE& side, const OPTIONS& o, const std::string& dir, std::vector<PHASE>& out,
             std::string& notes, CHECKER& check)
{
    RUNNER run(side, out, dir, o.raw);
    const std::vector<std::string> names = PhaseNames(o);
    const uint32_t n = o.n, lookups = o.lookups ? o.lookups : n;
    auto none = [](uint64_t) {};
    std::fprintf(stderr, "  %s: creation and %u inserts\n", side.Name().c_str(), n);
    check.Step(names[P_CREATE]);
    run.Phase(
        P_CREATE, 1, [&](uint64_t) { side.Create(); }, none);
    check.Count(side.Count());
    check.Step(names[P_INSERT], true);
    ROW ins;
    run.Phase(
        P_INSERT, n,
        [&](uint64_t k) {
            ins = MakeRow(uint32_t(k), 0);
            side.Insert(ins);
        },
        [&](uint64_t k) { check.Inserted(uint32_t(k), ins.no); });
    const std::string afterInserts = side.CacheLevels();

    std::fprintf(stderr, "  %s: reads\n", side.Name().c_str());
    ROW r;
    bool found = false;
    auto lookup = [&](const std::vector<uint32_t>& which) {
        return [&side, &r, &found, &which](uint64_t k) { found = side.Lookup(RefOf(which[k]), r); };
    };
    auto looked = [&](const std::vector<uint32_t>& which) {
        return [&check, &r, &found, &which](uint64_t k) { check.Read(found, r, which[k], k); };
    };
    std::vector<uint32_t> warm = Sample(lookups, n, 11, false), cold = Sample(lookups, n, 12, false);
    check.Step(names[P_LOOKUP]);
    run.Phase(P_LOOKUP, warm.size(), lookup(warm), looked(warm));
    // Counting reads a whole index into SQLite's cache: each count comes
    // after the timed reads it would warm, at a point where nothing changed.
    check.Step("count after the inserts");
    check.Count(side.Count());
    side.Reopen();
    check.Step(names[P_LOOKUP_REOPEN]);
    run.Phase(P_LOOKUP_REOPEN, cold.size(), lookup(cold), looked(cold));
    check.Step("count after reopen");
    check.Count(side.Count());
    for (int k = 0; k < 4; ++k) {
        check.Step(names[P_SCAN0 + k]);
        run.Scan(P_SCAN0 + k, k, check);
    }

    // Each range: up to 100 rows read straight into a buffer, checked after.
    std::vector<uint32_t> starts = Sample(std::max(n / 100, 10u), n, 13, false);
    std::vector<uint32_t> byRef = check.AliveByRef();
    std::vector<ROW> range(100);
    size_t got = 0;
    check.Step(names[P_RANGE]);
    run.Phase(
        P_RANGE, starts.size(),
        [&](uint64_t k) {
            got = 0;
            bool more = side.RangeFrom(RefOf(starts[k]), range[0]);
            while (more && ++got < range.size()) more = side.Next(range[got]);
        },
        [&](uint64_t k) {
            // The first record at or after the start, then the next ones by reference.
            std::string from = RefOf(starts[k]);
            size_t at =
                size_t(std::lower_bound(byRef.begin(), byRef.end(), from,
                                        [](uint32_t i, const std::string& s) { return RefOf(i) < s; }) -
                       byRef.begin());
            size_t want = std::min(range.size(), byRef.size() - at);
            for (size_t j = 0; j < std::max(got, want); ++j) {
                uint64_t op = k * range.size() + j;
                if (j < want)
                    check.Read(j < got, range[j], byRef[at + j], op);
                else
                    check.Extra(range[j], op);
            }
            check.RangeEnd();
        });

    std::fprintf(stderr, "  %s: rewrites and deletes\n", side.Name().c_str());
    std::vector<uint32_t> rw = Sample(std::max(n / 10, 1u) * 2, n, 14, true);
    size_t half = rw.size() / 2;
    check.Step(names[P_REWRITE]);
    run.Phase(
        P_REWRITE, half, [&](uint64_t k) { side.Rewrite(MakeRow(rw[k], 2), false); },
        [&](uint64_t k) { check.Rewritten(rw[k], 2); });
    check.Step(names[P_REWRITE_KEYS]);
    run.Phase(
        P_REWRITE_KEYS, rw.size() - half, [&](uint64_t k) { side.Rewrite(MakeRow(rw[half + k], 1), true); },
        [&](uint64_t k) { check.Rewritten(rw[half + k], 1); });
    std::vector<uint32_t> del = Sample(n / 2, n / 2, 15, true);
    check.Step(names[P_DELETE]);
    run.Phase(
        P_DELETE, del.size(), [&](uint64_t k) { side.Delete(RefOf(del[k] * 2)); },
        [&](uint64_t k) { check.Deleted(del[k] * 2); });
    const std::string afterDeletes = side.CacheLevels();

    uint32_t left = n - uint32_t(del.size());
    std::vector<uint32_t> ranks = Sample(std::min(200u, left), left, 16, false);
    byRef = check.AliveByRef();
    check.Step(names[P_RANK]);
    run.Phase(
        P_RANK, ranks.size(), [&](uint64_t k) { found = side.Rank(ranks[k] + 1, r); },
        [&](uint64_t k) { check.Read(found, r, byRef[ranks[k]], k); });
    check.Step("count after the deletes");
    check.Count(side.Count());

    // What the changes left must still be there, by every index, once reopened.
    side.Reopen();
    check.Step("reopen after the changes");
    check.Count(side.Count());
    for (int k = 0; k < 4; ++k) {
        check.Step(std::string(kScanNames[k]) + " after reopen");
        VerifyScan(side, k, check);
    }
    check.EndStep();
    side.Close();

    uint32_t growths = 0;
    double growth = side.LongestGrowth(&growths);
    char line[256];
    std::snprintf(line, sizeof line, "  %-24s longest change %.1f ms (", side.Name().c_str(),
                  run.longest / 1000);
    notes += line;
    // Per phase of changes: the longest change, and the longest growth.
    const char* sep = "";
    for (int id : {P_INSERT, P_REWRITE, P_REWRITE_KEYS, P_DELETE}) {
        const PHASE& p = out[id];
        std::snprintf(line, sizeof line, "%s%s %.1f", sep,
                      id == P_INSERT         ? "inserts"
                      : id == P_REWRITE      ? "rewrites"
                      : id == P_REWRITE_KEYS ? "key rewrites"
                                             : "deletes",
                      p.max / 1000);
        notes += line;
        if (p.over20ms) {
            std::snprintf(line, sizeof line, " (%llu over 20 ms)",
                          static_cast<unsigned long long>(p.over20ms));
            notes += line;
        }
        if (p.growths) {
            std::snprintf(line, sizeof line, ", growth %.1f", p.growthMax / 1000);
            notes += line;
        }
        sep = "; ";
    }
    notes += ")";
    if (growths) {
        std::snprintf(line, sizeof line, "; %u automatic growths, longest %.1f ms", growths, growth / 1000);
        notes += line;
    }
    for (int id : {P_INSERT, P_REWRITE, P_REWRITE_KEYS, P_DELETE})
        if (!out[id].readKinds.empty())
            notes += "\n    reads per op, " + names[id] + ": " + out[id].readKinds;
    if (!afterInserts.empty())
        notes += "\n    index-page cache after the inserts: " + afterInserts +
                 "; after the deletes: " + afterDeletes;
    if (check.Errors()) {
        std::snprintf(line, sizeof line, "; %u READS WRONG OR MISSING", check.Errors());
        notes += line;
    }
    notes += "\n";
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
        else if (a == "--probe")
            o.probeSeconds = std::atoi(next().c_str());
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
                "               [--raw R] [--probe SECONDS] [--initial BYTES]\n");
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
    std::printf(
        "disk limit: %.0f writes+flushes/s (p50 %.1f us, p99 %.1f us, max %.1f us); measured again before "
        "each\n"
        "phase of changes (disk/s), disk%% = ops/s x flush/op over it: near 100 the disk bounds the phase\n",
        Rate(raw), raw.p50, raw.p99, raw.max);

    // The engine always runs first: it is the reference of the last column.
    std::vector<std::string> names;
    std::vector<std::vector<PHASE>> results;
    std::string notes;
    std::vector<TRACE> engineTraces;
    uint32_t errors = 0;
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
        if (!wanted) continue;
        CHECKER check(side->Name(), o.n, engineTraces.empty() ? nullptr : &engineTraces);
        RunSide(*side, o, dir, results.back(), notes, check);
        errors += check.Errors();
        if (s == "engine") engineTraces = check.Traces();
    }

    PrintTable(names, PhaseNames(o), results);
    std::printf("\nlongest pause (single change, any write phase)\n%s", notes.c_str());
    std::printf("* not durable per change: 1000 changes per transaction\n");
    if (o.probeSeconds > 0) {
        // The disk alone, with nothing of the sides open: its own longest
        // write+flush, against which no side's longest change can be shorter.
        PHASE probe = RawFlushFor(dir, o.probeSeconds);
        std::printf("\ndisk alone for %d s, 512-byte write + flush: %llu of them, %.0f/s, p50 %.1f us, "
                    "p99 %.1f us, max %.1f ms, %llu over 20 ms\n",
                    o.probeSeconds, static_cast<unsigned long long>(probe.ops), Rate(probe), probe.p50,
                    probe.p99, probe.max / 1000, static_cast<unsigned long long>(probe.over20ms));
    }

    // The goals, when the engine and SQLite WAL both ran.
    const std::vector<PHASE>& eng = results[0];
    auto wal = std::find(names.begin(), names.end(), "sqlite WAL full");
    if (eng[P_INSERT].ran && wal != names.end()) {
        const std::vector<PHASE>& w = results[size_t(wal - names.begin())];
        std::printf("\ngoals\n");
        std::printf("  durable inserts vs SQLite WAL full: %.2f (goal 1.5)\n",
                    Rate(eng[P_INSERT]) / Rate(w[P_INSERT]));
        std::printf("  durable inserts vs disk limit:      %.0f%% of %.0f/s (measured before the inserts)\n",
                    100 * Rate(eng[P_INSERT]) / eng[P_INSERT].diskLimit, eng[P_INSERT].diskLimit);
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
    if (errors) {
        std::fflush(stdout);
        std::fprintf(stderr, "vxbench: %u reads wrong, missing or differing between the sides\n", errors);
        return 1;
    }
    return 0;
}

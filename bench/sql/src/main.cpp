// vxsqlbench: several processes on one base of the commercial set on the
// SQL back-end, against the same work on a local base in one process. See
// README.md for what is measured and what is checked.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include <windows.h>

#include "check.h"
#include "mix.h"
#include "report.h"
#include "server.h"
#include "stations.h"
#include "vodex/intf/vodexintf.h"

using namespace vxsqlbench;

namespace {

constexpr short kSet = 2000;
constexpr uint32_t kType = 0x4349414C;    // "CIAL"
constexpr uint32_t kCreator = 0x51554F52; // "QUOR"
constexpr int kMaxStations = 16;
// Open modes: shared on a SQL server, shared on a local file.
constexpr short kSqlShared = 3;
constexpr short kLocalShared = 0;

struct OPTIONS {
    std::vector<int> stations{1, 2, 4, 8};
    int ops = 5000;
    double seconds = 60;
    SHAPE shape;
    std::string folder = "vxsqlbench-work";
    bool local = true;
    bool keep = false;
};

void Usage()
{
    std::fprintf(
        stderr,
        "usage: vxsqlbench [--procs 1,2,4,8] [--ops 5000] [--seconds 60] [--articles 500] [--hot 8]\n"
        "                  [--dir vxsqlbench-work] [--no-local] [--keep]\n"
        "  --procs    station processes of each round (1 to %d each)\n"
        "  --ops      operations of each station, at most; --seconds bounds each station too\n"
        "  --keep     leaves the SQL base's database on the server\n",
        kMaxStations);
}

bool Parse(int argc, char** argv, OPTIONS& o)
{
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool more = i + 1 < argc;
        if (a == "--procs" && more) {
            o.stations.clear();
            std::stringstream in(argv[++i]);
            for (std::string n; std::getline(in, n, ',');) {
                const int k = std::atoi(n.c_str());
                if (k < 1 || k > kMaxStations) return false;
                o.stations.push_back(k);
            }
            if (o.stations.empty()) return false;
        } else if (a == "--ops" && more) {
            o.ops = std::atoi(argv[++i]);
        } else if (a == "--seconds" && more) {
            o.seconds = std::atof(argv[++i]);
        } else if (a == "--articles" && more) {
            o.shape.articles = std::atoi(argv[++i]);
        } else if (a == "--hot" && more) {
            o.shape.hot = std::atoi(argv[++i]);
        } else if (a == "--dir" && more) {
            o.folder = argv[++i];
        } else if (a == "--no-local") {
            o.local = false;
        } else if (a == "--keep") {
            o.keep = true;
        } else {
            return false;
        }
    }
    return o.ops > 0 && o.seconds > 0 && o.shape.articles >= 20 && o.shape.hot > 0 &&
           o.shape.hot <= o.shape.articles;
}

tagPATHREF PathRef(const std::string& path)
{
    tagPATHREF p = {};
    path.copy(p.szPath, sizeof p.szPath - 1);
    return p;
}

std::string FullPath(const std::string& path)
{
    char full[MAX_PATH] = {};
    return GetFullPathNameA(path.c_str(), sizeof full, full, nullptr) ? full : path;
}

// Creates a base of the set with the implementation and opens it shared,
// both in the mode that names that implementation, then makes its shared records;
// -1 (printed) when something failed.
short MakeBase(short implementation, short openMode, const std::string& path, const SHAPE& shape)
{
    const HINSTANCE self = GetModuleHandleA(nullptr);
    const tagPATHREF p = PathRef(path);
    short base = -1;
    short r = VX_SetApplImplementation(implementation);
    if (r == 0) r = VX_Create(self, &p, openMode, kType, kCreator, 1u << 22, kSet);
    if (r) {
        std::printf("creating %s failed: %d\n", path.c_str(), r);
        return -1;
    }
    if ((r = VX_Ouvre(self, &p, openMode, kSet, &base)) != 0) {
        std::printf("opening %s failed: %d\n", path.c_str(), r);
        return -1;
    }
    std::string what;
    if ((r = Seed(base, shape, what)) != 0) {
        std::printf("making the shared records failed: %s %d\n", what.c_str(), r);
        VX_Ferme(base);
        return -1;
    }
    return base;
}

// The rounds on the server's base; false when a round could not be run.
bool SqlRounds(const OPTIONS& o, SERVER& server, const std::string& basePath, const std::string& database,
               MIXRESULT& everything, bool& callsFailed)
{
    for (size_t i = 0; i < o.stations.size(); ++i) {
        ROUNDPARAMS p;
        p.basePath = basePath;
        p.folder = o.folder;
        p.stations = o.stations[i];
        p.mix.shape = o.shape;
        p.mix.round = int(i) + 1;
        p.mix.ops = o.ops;
        p.mix.seconds = o.seconds;
        p.mix.seed = 1000u * unsigned(i + 1);
        const long long before = server.Deadlocks(database);
        MIXRESULT round;
        const bool ran = RunRound(p, round);
        // The server counts a session's deadlocks once it has ended.
        const long long after = server.Deadlocks(database);
        REPEATS repeats;
        if (before >= 0 && after >= 0) repeats.deadlocks = after - before;
        char title[160];
        std::snprintf(title, sizeof title,
                      "SQL base, %d station process%s, at most %d operations or %.0f s each", p.stations,
                      p.stations > 1 ? "es" : "", o.ops, o.seconds);
        PrintRound(title, round, repeats);
        everything.Merge(round);
        for (uint32_t f : round.failed) callsFailed = callsFailed || f > 0;
        if (!ran) return false;
    }
    return true;
}

// The same work in this process on a local base, for scale; its checks too.
bool LocalRound(const OPTIONS& o, bool& callsFailed)
{
    const std::string path = FullPath(o.folder + "\\vxsqlbench-local.vdb");
    DeleteFileA(path.c_str());
    const short base = MakeBase(VXACCES_LOCAL, kLocalShared, path, o.shape);
    if (base < 0) return false;
    MIXPARAMS m;
    m.shape = o.shape;
    m.round = 1;
    m.ops = o.ops;
    m.seconds = o.seconds;
    m.seed = 1000;
    MIXRESULT r;
    RunMix(base, m, r);
    PrintRound("Local base, the same work in this process", r, REPEATS{});
    for (uint32_t f : r.failed) callsFailed = callsFailed || f > 0;
    const CHECKS c = CheckBase(base, o.shape, r, "local base");
    VX_Ferme(base);
    DeleteFileA(path.c_str());
    return c.Passed();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--station") == 0) return StationMain(argc - 2, argv + 2);
    OPTIONS o;
    if (!Parse(argc, argv, o)) {
        Usage();
        return 2;
    }
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    CreateDirectoryA(o.folder.c_str(), nullptr);
    o.folder = FullPath(o.folder);
    std::printf("vxsqlbench: %lu processor cores\n", GetActiveProcessorCount(ALL_PROCESSOR_GROUPS));

    SERVER server;
    std::string why;
    if (!server.Connect(why)) {
        std::printf("%s\n", why.c_str());
        return 2;
    }
    // Only a server on this machine: the figures are the back-end's, and no
    // other server receives the load.
    const std::string address = server.Address();
    if (address != "127.0.0.1") {
        std::printf("data source %s leads to %s, not 127.0.0.1: nothing run\n", server.DataSource().c_str(),
                    address.c_str());
        return 2;
    }
    std::printf("data source %s on %s\n", server.DataSource().c_str(), address.c_str());
    if (short r = InitEngine("vxsqlbench")) {
        std::printf("VX_Init failed: %d\n", r);
        return 2;
    }

    const std::string database = "VXSB" + std::to_string(GetCurrentProcessId());
    const std::string basePath = o.folder + "\\" + database + ".vsq";
    DeleteFileA(basePath.c_str());
    // Process numbers come again: a database of an earlier run that ended
    // early may bear this one's name.
    server.Drop(database);
    bool callsFailed = false, checked = false;
    const short base = MakeBase(VXACCES_SQLSERVER, kSqlShared, basePath, o.shape);
    if (base >= 0) {
        MIXRESULT everything;
        std::printf("SQL base %s: %d articles, %d shared stock records\n", database.c_str(), o.shape.articles,
                    o.shape.hot);
        const bool ran = SqlRounds(o, server, basePath, database, everything, callsFailed);
        checked = CheckBase(base, o.shape, everything, "SQL base, every round").Passed();
        VX_Ferme(base);
        if (!ran) callsFailed = true;
    } else {
        callsFailed = true;
    }
    if (!o.keep) {
        if (short r = server.Drop(database))
            std::printf("dropping database %s failed: %d\n", database.c_str(), r);
        DeleteFileA(basePath.c_str());
    }
    if (o.local) {
        const bool localChecked = LocalRound(o, callsFailed);
        checked = checked && localChecked;
    }
    VX_End();
    std::printf("\n%s\n", callsFailed ? "FAILED: a call or a station failed"
                          : checked   ? "every check passed"
                                      : "FAILED: a check did not pass");
    return callsFailed ? 2 : checked ? 0 : 1;
}

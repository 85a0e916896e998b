#include "stations.h"

#include <cstdio>
#include <cstdlib>

#include <windows.h>

#include "vodex/intf/vodexintf.h"

namespace vxsqlbench {

namespace {

constexpr short kSet = 2000;
// Shared, on a SQL server.
constexpr short kSqlShared = 3;
// A station waits this long for the start, and the round this long past
// its bound in seconds before it gives up on a station.
constexpr DWORD kStartWaitMs = 300000;
constexpr DWORD kGraceMs = 180000;
constexpr int kStartTries = 3;
constexpr DWORD kStartPauseMs = 200;

std::string SyncName(const char* what)
{
    return "vxsqlbench-" + std::to_string(GetCurrentProcessId()) + "-" + what;
}

std::string ResultPath(const ROUNDPARAMS& p, int station)
{
    return p.folder + "\\round" + std::to_string(p.mix.round) + "-station" + std::to_string(station) + ".txt";
}

struct HANDLES {
    std::vector<HANDLE> list;
    ~HANDLES()
    {
        for (HANDLE h : list)
            if (h) CloseHandle(h);
    }
};

HANDLE StartStation(const ROUNDPARAMS& p, int station, const std::string& ready, const std::string& go)
{
    char exe[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, exe, sizeof exe);
    char args[1024];
    std::snprintf(args, sizeof args, "\"%s\" --station \"%s\" \"%s\" %s %s %d %d %d %.0f %u %d %d", exe,
                  p.basePath.c_str(), ResultPath(p, station).c_str(), ready.c_str(), go.c_str(), p.mix.round,
                  station, p.mix.ops, p.mix.seconds, p.mix.seed + 7919u * unsigned(station),
                  p.mix.shape.articles, p.mix.shape.hot);
    // Wine now and then fails a process start on a loaded machine (1359): a
    // start is tried again before the round gives up.
    for (int attempt = 1;; ++attempt) {
        STARTUPINFOA si = {};
        si.cb = sizeof si;
        PROCESS_INFORMATION pi = {};
        if (CreateProcessA(nullptr, args, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
            CloseHandle(pi.hThread);
            return pi.hProcess;
        }
        const DWORD error = GetLastError();
        if (attempt == kStartTries) return nullptr;
        std::printf("  station %d did not start (%lu), tried again\n", station, error);
        Sleep(kStartPauseMs);
    }
}

// Ends the stations still running: they are this round's own processes.
void StopStations(const std::vector<HANDLE>& stations)
{
    for (HANDLE h : stations)
        if (WaitForSingleObject(h, 0) == WAIT_TIMEOUT) TerminateProcess(h, 9);
}

} // namespace

bool RunRound(const ROUNDPARAMS& p, MIXRESULT& all)
{
    const std::string readyName = SyncName("ready"), goName = SyncName("go");
    HANDLES sync, stations;
    HANDLE ready = CreateSemaphoreA(nullptr, 0, p.stations, readyName.c_str());
    HANDLE go = CreateEventA(nullptr, TRUE, FALSE, goName.c_str());
    sync.list = {ready, go};
    if (!ready || !go) {
        std::printf("  the round's start signals could not be made (%lu)\n", GetLastError());
        return false;
    }
    for (int s = 0; s < p.stations; ++s) {
        DeleteFileA(ResultPath(p, s).c_str());
        HANDLE h = StartStation(p, s, readyName, goName);
        if (!h) {
            std::printf("  station %d did not start (%lu)\n", s, GetLastError());
            StopStations(stations.list);
            return false;
        }
        stations.list.push_back(h);
    }
    // Every station has opened the base before any starts: the opens are
    // not what is measured.
    std::vector<HANDLE> waits{ready};
    waits.insert(waits.end(), stations.list.begin(), stations.list.end());
    for (int n = 0; n < p.stations; ++n) {
        const DWORD w = WaitForMultipleObjects(DWORD(waits.size()), waits.data(), FALSE, kStartWaitMs);
        if (w != WAIT_OBJECT_0) {
            DWORD code = 0;
            if (w > WAIT_OBJECT_0 && w < WAIT_OBJECT_0 + waits.size()) GetExitCodeProcess(waits[w], &code);
            std::printf("  a station ended (%lu) or hung before it was ready (wait %lu)\n", code, w);
            StopStations(stations.list);
            return false;
        }
    }
    SetEvent(go);
    const DWORD bound = DWORD(p.mix.seconds * 1000) + kGraceMs;
    if (WaitForMultipleObjects(DWORD(stations.list.size()), stations.list.data(), TRUE, bound) !=
        WAIT_OBJECT_0) {
        std::printf("  the stations did not end within %lu s\n", bound / 1000);
        StopStations(stations.list);
        return false;
    }
    bool ok = true;
    for (int s = 0; s < p.stations; ++s) {
        DWORD code = 1;
        GetExitCodeProcess(stations.list[size_t(s)], &code);
        MIXRESULT r;
        if (!r.Read(ResultPath(p, s))) {
            std::printf("  station %d left no results (exit code %lu)\n", s, code);
            ok = false;
            continue;
        }
        DeleteFileA(ResultPath(p, s).c_str());
        if (code != 0) {
            std::printf("  station %d ended with %lu: %s\n", s, code, r.firstFailure.c_str());
            ok = false;
        }
        all.Merge(r);
    }
    return ok;
}

int StationMain(int argc, char** argv)
{
    if (argc < 11) return 2;
    const std::string path = argv[0], result = argv[1];
    HANDLE ready = OpenSemaphoreA(SEMAPHORE_MODIFY_STATE, FALSE, argv[2]);
    HANDLE go = OpenEventA(SYNCHRONIZE, FALSE, argv[3]);
    MIXPARAMS m;
    m.round = std::atoi(argv[4]);
    m.station = std::atoi(argv[5]);
    m.ops = std::atoi(argv[6]);
    m.seconds = std::atof(argv[7]);
    m.seed = uint32_t(std::strtoul(argv[8], nullptr, 10));
    m.shape.articles = std::atoi(argv[9]);
    m.shape.hot = std::atoi(argv[10]);
    if (!ready || !go || m.shape.articles <= 0 || m.shape.hot <= 0) return 2;

    MIXRESULT out;
    short r = InitEngine("vxsqlbench station");
    if (r == 0) r = VX_SetApplImplementation(VXACCES_SQLSERVER);
    short base = -1;
    tagPATHREF p = {};
    path.copy(p.szPath, sizeof p.szPath - 1);
    if (r == 0) r = VX_Ouvre(GetModuleHandleA(nullptr), &p, kSqlShared, kSet, &base);
    ReleaseSemaphore(ready, 1, nullptr);
    if (r) {
        std::fprintf(stderr, "station %d: the base did not open (%d)\n", m.station, r);
        out.firstFailure = "open " + std::to_string(r);
        out.Write(result);
        return 3;
    }
    if (WaitForSingleObject(go, kStartWaitMs) == WAIT_OBJECT_0) RunMix(base, m, out);
    const short closed = VX_Ferme(base);
    if (closed && out.firstFailure.empty()) out.firstFailure = "VX_Ferme " + std::to_string(closed);
    VX_End();
    CloseHandle(ready);
    CloseHandle(go);
    return out.Write(result) ? 0 : 2;
}

} // namespace vxsqlbench

// vodexcrash_child.exe BASE MAPPING SEED FIRSTID KILLATWRITE [CACHEMODE]
//
// Opens BASE (mode 2: a base left open by the previous child) and inserts
// and rewrites records until it is killed: by its parent at a random time,
// or by itself just before its KILLATWRITE-th file write (0: never); with a
// "b" after the number, only the writes to the base file count, not those
// to its redo log (the base is written only by checkpoints). With an "s",
// writes count from the second operation that finds the free space within
// the last half of the next automatic growth (while the engine stages that
// growth ahead in its log); with a "g", from the operation that finds it
// below the growth's threshold (the one that makes the growth). Each operation
// is journalled in the shared mapping before and after it runs. The index
// pages go through the cache in CACHEMODE (1 when not given).
#include <algorithm>
#include <cstdlib>
#include <cwchar>
#include <mutex>
#include <random>

#include "crashlog.h"
#include "faultbase.h"
#include "fileioprobe.h"
#include "vodex/intf/vodexintf.h"

using namespace faulttest;

namespace {

LONG g_killAt = 0;
LONG g_writes = 0;
bool g_baseOnly = false;
char g_arm = 0; // 's' or 'g': writes count once armed
volatile bool g_armed = true;

// Below this much free space an insert grows the base first.
const uint32_t kGrowBelow = 51200;

// Whether the free space of the base is where the unit arms the count.
bool InWindow(short base, char unit)
{
    uint32_t free = 0, len = 0, step = 0;
    if (VX_GetBaseFree(base, &free) || VX_GetBaseLen(base, &len) || VX_GetGrowSize(base, &step)) return false;
    const uint32_t growth = std::max<uint32_t>(step, uint32_t(uint64_t(len) * 5 / 100));
    return unit == 'g' ? free < kGrowBelow : free < kGrowBelow + std::max(growth / 2, kGrowBelow);
}

// True for a handle on a redo log (its name ends in ".vxlog").
bool IsLog(HANDLE h)
{
    static HANDLE known[8];
    static bool log[8];
    for (int k = 0; k < 8; ++k)
        if (known[k] == h) return log[k];
    union {
        FILE_NAME_INFO info;
        char bytes[sizeof(FILE_NAME_INFO) + MAX_PATH * sizeof(WCHAR)];
    } name = {};
    bool isLog = false;
    if (GetFileInformationByHandleEx(h, FileNameInfo, &name, sizeof name)) {
        const size_t n = name.info.FileNameLength / sizeof(WCHAR);
        isLog = n >= 6 && std::wmemcmp(name.info.FileName + n - 6, L".vxlog", 6) == 0;
    }
    static int next = 0;
    known[next] = h;
    log[next] = isLog;
    next = (next + 1) % 8;
    return isLog;
}

short CALLBACK KillHook(int kind, HANDLE h, DWORD*, void*)
{
    if (kind != VXFILEIO_WRITE || !g_armed) return 0;
    // The base's own thread writes checkpoint slices beside the caller's.
    static std::mutex mutex;
    std::lock_guard<std::mutex> lock(mutex);
    if (g_baseOnly && IsLog(h)) return 0;
    if (++g_writes == g_killAt) TerminateProcess(GetCurrentProcess(), 9);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 6 && argc != 7) return 2;
    const short cache = argc == 7 ? short(std::atoi(argv[6])) : 1;
    HANDLE map = OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, argv[2]);
    if (!map) return 3;
    auto* log = static_cast<CRASHLOG*>(MapViewOfFile(map, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(CRASHLOG)));
    if (!log) return 3;
    std::mt19937 rng(uint32_t(std::strtoul(argv[3], nullptr, 10)));
    uint32_t nextId = uint32_t(std::strtoul(argv[4], nullptr, 10));
    char* unit = nullptr;
    g_killAt = LONG(std::strtol(argv[5], &unit, 10));
    g_baseOnly = unit && *unit == 'b';
    if (unit && (*unit == 's' || *unit == 'g')) {
        g_arm = *unit;
        g_armed = false;
    }

    if (VX_Init(nullptr, 100, "Panne brutale", VX_INTF_VERSION)) return 4;
    short base = -1;
    if (OpenBase(argv[1], 2, &base)) return 5;
    if (VX_ICache(base, cache)) return 5;
    if (g_killAt) FileIoSetHook(&KillHook, nullptr);
    InterlockedExchange(&log->ready, 1);

    int inWindow = 0;
    for (LONG n = 0; n < CRASHLOG_MAX; ++n) {
        if (!g_armed && InWindow(base, g_arm) && ++inWindow == (g_arm == 's' ? 2 : 1)) g_armed = true;
        CRASHENTRY& e = log->entries[n];
        bool rewrite = nextId > 0 && rng() % 4 == 0;
        e.kind = rewrite ? 'R' : 'I';
        e.id = rewrite ? rng() % nextId : nextId++;
        e.version = rewrite ? 1 + rng() % 1000 : 0;
        e.state = OP_STARTED;
        InterlockedExchange(&log->count, n + 1);
        short r = rewrite ? Rewrite(base, e.id, e.version) : Insert(base, e.id, 0);
        e.code = r;
        InterlockedExchange(&e.state, r ? OP_FAILED : OP_DONE);
    }
    VX_Ferme(base);
    VX_End();
    return 0;
}

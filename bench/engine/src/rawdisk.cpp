// The disk's own limit: a 512-byte write followed by FlushFileBuffers, as
// many times as possible, in the folder the bases live in.
#include "rawdisk.h"

#include <string>

#include "side.h"
#include "stats.h"

namespace vxbench {

namespace {

// count probes, or as many as fit in seconds when count is 0.
PHASE RawFlush(const std::string& folder, int count, double seconds)
{
    std::string path = folder + "\\rawflush.bin";
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) Die("raw disk", "CreateFile", long(GetLastError()));
    char block[512];
    for (int i = 0; i < 512; ++i) block[i] = char(i);
    PHASE p;
    p.name = "raw 512-byte write + flush";
    TIMER t;
    t.Reserve(count ? size_t(count) : 100000);
    const double start = Now(), until = start + seconds * 1e6;
    for (int i = 0; count ? i < count : Now() < until; ++i) {
        double t0 = Now();
        LARGE_INTEGER at;
        at.QuadPart = LONGLONG(i % 64) * 512;
        DWORD put = 0;
        if (!SetFilePointerEx(h, at, nullptr, FILE_BEGIN) || !WriteFile(h, block, 512, &put, nullptr) ||
            !FlushFileBuffers(h))
            Die("raw disk", "write + flush", long(GetLastError()));
        t.Add(Now() - t0);
    }
    t.Finish(p, (Now() - start) / 1e6);
    p.flushes = 1;
    p.writes = 1;
    p.fileBytes = 64 * 512;
    CloseHandle(h);
    DeleteFileA(path.c_str());
    return p;
}

} // namespace

PHASE RawFlushLimit(const std::string& folder, int count)
{
    return RawFlush(folder, count, 0);
}

PHASE RawFlushFor(const std::string& folder, int seconds)
{
    return RawFlush(folder, 0, seconds);
}

} // namespace vxbench

// Latency recording and the comparison table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <windows.h>

namespace vxbench {

inline double Now()
{
    static double tick = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return 1e6 / double(f.QuadPart);
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return double(t.QuadPart) * tick; // microseconds
}

struct PHASE {
    std::string name;
    uint64_t ops = 0;
    double seconds = 0;
    double p50 = 0, p99 = 0, max = 0;          // microseconds per operation
    uint64_t over20ms = 0;                     // operations that took longer than 20 ms
    double flushes = 0, writes = 0, reads = 0; // file calls per operation
    uint64_t fileBytes = 0;
    // The disk's write+flush rate measured in the same folder just before
    // the phase (0 when not measured: phases that flush nothing).
    double diskLimit = 0;
    // Automatic growths of the base during the phase, the longest in microseconds.
    uint32_t growths = 0;
    double growthMax = 0;
    std::string readKinds; // the reads per operation by kind, when the side tells them
    bool ran = false;
};

// Latencies of one phase; Finish sorts them and fills the figures.
class TIMER {
public:
    void Reserve(size_t n) { m_lat.reserve(n); }
    void Add(double us) { m_lat.push_back(float(us)); }
    size_t Count() const { return m_lat.size(); }
    void Finish(PHASE& p, double seconds);

private:
    std::vector<float> m_lat;
};

// results[side][phase]; side 0 is the engine, the last column its rate over the row's.
void PrintTable(const std::vector<std::string>& sides, const std::vector<std::string>& phases,
                const std::vector<std::vector<PHASE>>& results);

} // namespace vxbench

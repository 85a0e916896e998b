#include "stats.h"

#include <algorithm>
#include <cstdio>

namespace vxbench {

void TIMER::Finish(PHASE& p, double seconds)
{
    p.ran = true;
    p.ops = m_lat.size();
    p.seconds = seconds;
    if (m_lat.empty()) return;
    std::sort(m_lat.begin(), m_lat.end());
    auto at = [&](double q) {
        return double(m_lat[std::min(m_lat.size() - 1, size_t(q * double(m_lat.size())))]);
    };
    p.p50 = at(0.50);
    p.p99 = at(0.99);
    p.max = m_lat.back();
    p.over20ms = uint64_t(m_lat.end() - std::upper_bound(m_lat.begin(), m_lat.end(), 20000.0f));
    m_lat.clear();
}

void PrintTable(const std::vector<std::string>& sides, const std::vector<std::string>& phases,
                const std::vector<std::vector<PHASE>>& results)
{
    auto rate = [](const PHASE& p) { return p.seconds > 0 ? double(p.ops) / p.seconds : 0.0; };
    for (size_t ph = 0; ph < phases.size(); ++ph) {
        std::printf("\n%s\n", phases[ph].c_str());
        std::printf("  %-22s %9s %10s %9s %9s %10s %8s %8s %8s %9s %9s %8s %6s %11s\n", "side", "ops",
                    "ops/s", "p50 us", "p99 us", "max us", "flush/op", "write/op", "read/op", "file KB",
                    "eng/side", "disk/s", "disk%", "growth max");
        const PHASE& eng = results[0][ph];
        for (size_t s = 0; s < sides.size(); ++s) {
            const PHASE& p = results[s][ph];
            if (!p.ran) continue;
            char ratio[32] = "";
            if (s > 0 && eng.ran && rate(p) > 0 && rate(eng) > 0)
                std::snprintf(ratio, sizeof ratio, "%.2f", rate(eng) / rate(p));
            // The disk bounds a phase at its write+flush rate over the flushes
            // each operation needs: disk% is how much of that bound it reached.
            char disk[32] = "-", share[32] = "-", growth[32] = "-";
            if (p.diskLimit > 0) {
                std::snprintf(disk, sizeof disk, "%.0f", p.diskLimit);
                if (p.flushes > 0)
                    std::snprintf(share, sizeof share, "%.0f", 100 * rate(p) * p.flushes / p.diskLimit);
            }
            if (p.growths) std::snprintf(growth, sizeof growth, "%u: %.1f ms", p.growths, p.growthMax / 1000);
            std::printf("  %-22s %9llu %10.0f %9.1f %9.1f %10.1f %8.2f %8.1f %8.1f %9llu %9s %8s %6s %11s\n",
                        sides[s].c_str(), (unsigned long long)p.ops, rate(p), p.p50, p.p99, p.max, p.flushes,
                        p.writes, p.reads, (unsigned long long)(p.fileBytes / 1024), ratio, disk, share,
                        growth);
        }
    }
}

} // namespace vxbench

#include "report.h"

#include <algorithm>
#include <cstdio>

namespace vxsqlbench {

namespace {

double Percentile(const std::vector<float>& sorted, double q)
{
    if (sorted.empty()) return 0;
    size_t rank = size_t(q * double(sorted.size()) + 0.999999);
    rank = std::min(std::max<size_t>(rank, 1), sorted.size());
    return sorted[rank - 1];
}

} // namespace

void PrintRound(const std::string& title, const MIXRESULT& r, const REPEATS& repeats)
{
    const double seconds = r.elapsed / 1e6;
    size_t total = 0;
    for (const auto& l : r.latency) total += l.size();
    std::printf("\n%s: %zu operations in %.2f s, %.0f operations/s\n", title.c_str(), total, seconds,
                seconds > 0 ? double(total) / seconds : 0.0);
    std::printf("  %-18s %8s %9s %9s %9s %9s %7s\n", "operation", "ops", "ops/s", "p50 ms", "p95 ms",
                "p99 ms", "failed");
    for (int k = 0; k < OP_COUNT; ++k) {
        std::vector<float> l = r.latency[k];
        std::sort(l.begin(), l.end());
        std::printf("  %-18s %8zu %9.1f %9.2f %9.2f %9.2f %7u\n", OpName(k), l.size(),
                    seconds > 0 ? double(l.size()) / seconds : 0.0, Percentile(l, 0.50) / 1000,
                    Percentile(l, 0.95) / 1000, Percentile(l, 0.99) / 1000, r.failed[k]);
    }
    std::printf("  lock refusals %u, server waits repeated %u", r.lockRefusals, r.waitSteps);
    if (repeats.deadlocks >= 0) std::printf(", deadlocks repeated %lld", repeats.deadlocks);
    std::printf(", notices delivered %u\n", r.notices);
    if (!r.firstFailure.empty()) std::printf("  first failure: %s\n", r.firstFailure.c_str());
}

} // namespace vxsqlbench

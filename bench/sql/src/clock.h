// The benchmark's clock: microseconds from the performance counter.
#pragma once

#include <windows.h>

namespace vxsqlbench {

inline double Now()
{
    static const double tick = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return 1e6 / double(f.QuadPart);
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return double(t.QuadPart) * tick;
}

} // namespace vxsqlbench

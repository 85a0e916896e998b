// The report of a failure caught at a procedure's boundary (procguard.h).
#include "gxtk/base/procguard.h"

#include <cstdio>
#include <iostream>

#include <windows.h>

namespace {

// Callbacks of other threads report too: one line at a time into the log.
SRWLOCK ReportLock = SRWLOCK_INIT;

} // namespace

void GxProcReport(const char* proc, const GXCore::FAILINFO& fail) noexcept
{
    char text[512] = {};
    if (fail.GetText() && fail.GetText()[0])
        snprintf(text, sizeof text, "%s", fail.GetText());
    else
        GXCore::LoadFailText(fail.GetMsg() ? fail.GetMsg() : fail.GetErreur(), text, sizeof text);
    char line[640];
    int n = snprintf(line, sizeof line, "%s: failure %d%s%s\n", proc ? proc : "?", fail.GetErreur(),
                     text[0] ? ": " : "", text);
    if (n < 0) return;
    if (n >= static_cast<int>(sizeof line)) n = static_cast<int>(sizeof line) - 1;
    AcquireSRWLockExclusive(&ReportLock);
    try {
        std::cout.write(line, n);
        std::cout.flush();
    } catch (...) {
        // The log is all the report there is.
    }
    ReleaseSRWLockExclusive(&ReportLock);
}

// Timers around the steps of a commit, printed for every change over 10 ms
// when VX_COMMIT_TRACE is set. A measuring aid, kept out of the main line.
#pragma once

#include <cstdio>
#include <cstdlib>

#include <windows.h>

namespace VodexCore::VodexFile::Trace {

enum STEP {
    S_COMMIT,
    S_STAGE,
    S_BUILD,
    S_LOGWRITE,
    S_LOGFLUSH,
    S_MERGE,
    S_SLICE,
    S_SLICEWAIT,
    S_DRAINWAIT,
    S_DRAIN,
    S_IDENT,
    S_BASEFLUSH,
    S_HEADER,
    S_GROW,
    S_APPLY,
    S_READ,
    S_WRITE,
    S_COUNT
};

inline const char* const kNames[S_COUNT] = {
    "commit", "stage", "build",     "logwrite", "logflush", "merge", "slice", "slicewait", "drainwait",
    "drain",  "ident", "baseflush", "header",   "grow",     "apply", "read",  "write"};

struct STATE {
    bool on = getenv("VX_COMMIT_TRACE") != nullptr;
    double freq = 0;
    long long last = 0;
    unsigned long long logMax = 0;
    double us[S_COUNT] = {};
    unsigned n[S_COUNT] = {};
    unsigned long long bytes[S_COUNT] = {};
    STATE()
    {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        freq = double(f.QuadPart) / 1e6;
    }
};

inline STATE& State()
{
    static thread_local STATE s;
    return s;
}

inline long long Now()
{
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return t.QuadPart;
}

class TIMER {
public:
    TIMER(STEP s, unsigned long long bytes = 0) : m_step(s), m_start(State().on ? Now() : 0)
    {
        if (m_start) State().bytes[s] += bytes;
    }
    ~TIMER()
    {
        if (!m_start) return;
        STATE& st = State();
        st.us[m_step] += double(Now() - m_start) / st.freq;
        ++st.n[m_step];
    }

private:
    STEP m_step;
    long long m_start;
};

// At the end of a commit: the change took the time since the last one ended.
inline void EndChange()
{
    STATE& st = State();
    if (!st.on) return;
    const long long now = Now();
    const double total = st.last ? double(now - st.last) / st.freq : 0;
    if (total > 10000) {
        char line[1024];
        int at = snprintf(line, sizeof line, "trace %.1f ms: rest %.1f", total / 1000,
                          (total - st.us[S_COMMIT] - st.us[S_GROW]) / 1000);
        for (int k = 0; k < S_COUNT && at < int(sizeof line) - 64; ++k)
            if (st.n[k])
                at += snprintf(line + at, sizeof line - size_t(at), " | %s %.1f/%u/%lluK", kNames[k],
                               st.us[k] / 1000, st.n[k], st.bytes[k] / 1024);
        fprintf(stderr, "%s\n", line);
        fflush(stderr);
    }
    for (int k = 0; k < S_COUNT; ++k) st.us[k] = 0, st.n[k] = 0, st.bytes[k] = 0;
    st.last = Now();
}

} // namespace VodexCore::VodexFile::Trace

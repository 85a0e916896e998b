// The journal a crash child keeps in memory shared with its parent, so that
// the parent knows, after killing it, which operations had returned and
// which one was under way.
#pragma once

#include <cstdint>

#include <windows.h>

namespace faulttest {

enum CRASHSTATE : LONG { OP_STARTED = 1, OP_DONE = 2, OP_FAILED = 3 };

struct CRASHENTRY {
    char kind; // 'I' insert, 'R' rewrite
    uint32_t id, version;
    volatile LONG state;
    short code;
};

struct CRASHLOG {
    volatile LONG ready; // the base is open, writes begin
    volatile LONG count; // entries written, the last one possibly under way
    CRASHENTRY entries[20000];
};

constexpr LONG CRASHLOG_MAX = 20000;

} // namespace faulttest

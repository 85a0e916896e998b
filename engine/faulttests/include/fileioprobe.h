// Snapshots of the file layer's I/O counters. vodexlocal.dll carries the one
// copy of the layer (vodexintf.dll forwards its File... exports there), so
// the counters and the failure plan called here are the engine's own.
#pragma once

#include <windows.h>

#include "vodex/files/vxfileio.h"

namespace vxio {

// The counters at one moment, for the operations of one stretch of work.
struct IOCOUNTS {
    DWORD n[VXFILEIO_KINDS] = {};
    static IOCOUNTS Take()
    {
        IOCOUNTS c;
        for (int k = 0; k < VXFILEIO_KINDS; ++k) c.n[k] = FileIoGetCount(k);
        return c;
    }
    DWORD Since(const IOCOUNTS& before, int kind) const { return n[kind] - before.n[kind]; }
};

} // namespace vxio

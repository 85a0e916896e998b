// A VFS over SQLite's own Win32 VFS that counts what reaches the system:
// every xSync is one FlushFileBuffers.
#pragma once

#include <cstdint>

namespace vxbench {

struct SQLITEIO {
    uint64_t syncs = 0, writes = 0, reads = 0;
};

// Registers the counting VFS under this name (once).
const char* CountingVfs();
const SQLITEIO& SqliteIo();

} // namespace vxbench

#include "sqlitevfs.h"

#include <cstdlib>

#include "sqlite3.h"

namespace vxbench {

namespace {

SQLITEIO g_io;
sqlite3_vfs* g_real = nullptr;
sqlite3_vfs g_vfs;

// Our file object; the real VFS's object follows it in the same allocation.
struct SHIMFILE {
    sqlite3_file base;
    sqlite3_file* real;
};

sqlite3_file* Real(sqlite3_file* f)
{
    return reinterpret_cast<SHIMFILE*>(f)->real;
}

int Close(sqlite3_file* f)
{
    return Real(f)->pMethods->xClose(Real(f));
}
int Read(sqlite3_file* f, void* b, int n, sqlite3_int64 off)
{
    ++g_io.reads;
    return Real(f)->pMethods->xRead(Real(f), b, n, off);
}
int Write(sqlite3_file* f, const void* b, int n, sqlite3_int64 off)
{
    ++g_io.writes;
    return Real(f)->pMethods->xWrite(Real(f), b, n, off);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size)
{
    return Real(f)->pMethods->xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags)
{
    ++g_io.syncs;
    return Real(f)->pMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size)
{
    return Real(f)->pMethods->xFileSize(Real(f), size);
}
int Lock(sqlite3_file* f, int l)
{
    return Real(f)->pMethods->xLock(Real(f), l);
}
int Unlock(sqlite3_file* f, int l)
{
    return Real(f)->pMethods->xUnlock(Real(f), l);
}
int CheckReservedLock(sqlite3_file* f, int* out)
{
    return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg)
{
    return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int SectorSize(sqlite3_file* f)
{
    return Real(f)->pMethods->xSectorSize(Real(f));
}
int DeviceCharacteristics(sqlite3_file* f)
{
    return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}
int ShmMap(sqlite3_file* f, int pg, int sz, int ext, void volatile** pp)
{
    return Real(f)->pMethods->xShmMap(Real(f), pg, sz, ext, pp);
}
int ShmLock(sqlite3_file* f, int off, int n, int flags)
{
    return Real(f)->pMethods->xShmLock(Real(f), off, n, flags);
}
void ShmBarrier(sqlite3_file* f)
{
    Real(f)->pMethods->xShmBarrier(Real(f));
}
int ShmUnmap(sqlite3_file* f, int del)
{
    return Real(f)->pMethods->xShmUnmap(Real(f), del);
}
int Fetch(sqlite3_file* f, sqlite3_int64 off, int n, void** pp)
{
    return Real(f)->pMethods->xFetch(Real(f), off, n, pp);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 off, void* p)
{
    return Real(f)->pMethods->xUnfetch(Real(f), off, p);
}

// One method table per version of the real file's methods, so that SQLite
// sees exactly the abilities of the real file (no shared memory for a
// version-1 file).
sqlite3_io_methods g_methods[3];

void InitMethods()
{
    for (int v = 1; v <= 3; ++v) {
        sqlite3_io_methods& m = g_methods[v - 1];
        m = sqlite3_io_methods{};
        m.iVersion = v;
        m.xClose = Close;
        m.xRead = Read;
        m.xWrite = Write;
        m.xTruncate = Truncate;
        m.xSync = Sync;
        m.xFileSize = FileSize;
        m.xLock = Lock;
        m.xUnlock = Unlock;
        m.xCheckReservedLock = CheckReservedLock;
        m.xFileControl = FileControl;
        m.xSectorSize = SectorSize;
        m.xDeviceCharacteristics = DeviceCharacteristics;
        if (v >= 2) {
            m.xShmMap = ShmMap;
            m.xShmLock = ShmLock;
            m.xShmBarrier = ShmBarrier;
            m.xShmUnmap = ShmUnmap;
        }
        if (v >= 3) {
            m.xFetch = Fetch;
            m.xUnfetch = Unfetch;
        }
    }
}

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags)
{
    SHIMFILE* s = reinterpret_cast<SHIMFILE*>(f);
    s->real = reinterpret_cast<sqlite3_file*>(s + 1);
    s->base.pMethods = nullptr;
    int rc = g_real->xOpen(g_real, name, s->real, flags, outFlags);
    if (s->real->pMethods) {
        int v = s->real->pMethods->iVersion;
        s->base.pMethods = &g_methods[(v < 1 ? 1 : v > 3 ? 3 : v) - 1];
    }
    return rc;
}

} // namespace

const char* CountingVfs()
{
    if (!g_real) {
        g_real = sqlite3_vfs_find(nullptr);
        InitMethods();
        g_vfs = *g_real; // everything but opening goes to the real VFS as it is
        g_vfs.zName = "vxcount";
        g_vfs.szOsFile = int(sizeof(SHIMFILE)) + g_real->szOsFile;
        g_vfs.xOpen = Open;
        sqlite3_vfs_register(&g_vfs, 0);
    }
    return g_vfs.zName;
}

const SQLITEIO& SqliteIo()
{
    return g_io;
}

} // namespace vxbench

// File-group and record locks. A change that touches several files of one
// base locks the whole group first, in the order of its list, and releases
// it in the reverse order:
//
//     FailCbErr(LockFiles(base, VXLOCK_EX, 36, 37, -1));
//     ... read, write, VX_Notify ...
//     UnlockFiles(base, VXLOCK_EX, 36, 37, -1);
//
//  1. LockFiles leaves nothing locked when it fails: the files locked before
//     the refused one are released, last first; the refused one and those
//     after it are not touched.
//  2. UnlockFiles releases every file of its list, last first, whatever a
//     release answers, and reports the first refusal it met.
//  3. A list is file numbers passed as int, ended by -1.
// On a single-user local base the engine grants every lock.
#pragma once

#include "vodex/intf/objfile.h"

// 0, or the status of the first lock refused.
short LockFiles(short base, short kind, ...);
// 0, or the first nonzero status of the releases.
short UnlockFiles(short base, short kind, ...);

// One record at a saved position: a modify lock (kind 3) when modify is set,
// else a read lock (kind 4); released with the same flag.
short LockRecordAt(short base, short file, int modify, uint32_t position);
short UnlockRecordAt(short base, short file, int modify, uint32_t position);

// A shared lock of one file through the object API, released at the end of
// the holder's scope (also when a failure unwinds it).
class ScopedFileLock {
public:
    explicit ScopedFileLock(VodexObjet::CVXFILE& file);
    ~ScopedFileLock();
    ScopedFileLock(const ScopedFileLock&) = delete;
    ScopedFileLock& operator=(const ScopedFileLock&) = delete;
    void Release() noexcept;

private:
    int32_t held_ = 0;
    VodexObjet::CVXFILE& file_;
};

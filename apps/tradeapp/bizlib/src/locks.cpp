#include "tradebiz/locks.h"

#include <cstdarg>
#include <vector>

#include "vodex/intf/vodexintf.h"

namespace {

std::vector<short> FileList(va_list args)
{
    std::vector<short> files;
    for (;;) {
        const int file = va_arg(args, int);
        if (file == -1) break;
        files.push_back(short(file));
    }
    return files;
}

} // namespace

short LockFiles(short base, short kind, ...)
{
    va_list args;
    va_start(args, kind);
    const std::vector<short> files = FileList(args);
    va_end(args);
    for (size_t i = 0; i < files.size(); ++i) {
        const short status = VX_LockFile(base, files[i], kind);
        if (status == 0) continue;
        for (size_t j = i; j-- > 0;) VX_UnLockFile(base, files[j], kind);
        return status;
    }
    return 0;
}

short UnlockFiles(short base, short kind, ...)
{
    va_list args;
    va_start(args, kind);
    const std::vector<short> files = FileList(args);
    va_end(args);
    short kept = 0;
    for (size_t j = files.size(); j-- > 0;) {
        const short status = VX_UnLockFile(base, files[j], kind);
        if (kept == 0) kept = status;
    }
    return kept;
}

short LockRecordAt(short base, short file, int modify, uint32_t position)
{
    return VX_LockRecord(base, file, modify ? VXLOCK_MO : VXLOCK_RD, position);
}

short UnlockRecordAt(short base, short file, int modify, uint32_t position)
{
    return VX_UnLockRecord(base, file, modify ? VXLOCK_MO : VXLOCK_RD, position);
}

ScopedFileLock::ScopedFileLock(VodexObjet::CVXFILE& file) : file_(file)
{
    file_.Lock(VXLOCK_SH);
    held_ = 1;
}

ScopedFileLock::~ScopedFileLock()
{
    Release();
}

void ScopedFileLock::Release() noexcept
{
    if (!held_) return;
    held_ = 0;
    try {
        file_.Unlock(VXLOCK_SH);
    } catch (...) {
        // A release refused at the end of a scope has nothing left to undo.
    }
}

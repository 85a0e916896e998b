// Shared helpers of the file layer: code conversion, the boundary guard and
// bounded path texts.
#pragma once

#include <string>

#include <windows.h>

#include <gxcore/boundary.h>
#include <gxcore/failinfo.h>

#include "vodex/files/vxfile.h"

namespace VodexFiles {

// Win32 error e to the suite's code -s - 3000 (s = low word of e, signed).
inline short SysCode(DWORD e)
{
    return static_cast<short>(-static_cast<int>(static_cast<short>(e & 0xFFFF)) - 3000);
}

[[noreturn]] inline void ThrowSys(DWORD e)
{
    GXCore::ThrowFail(SysCode(e ? e : ERROR_GEN_FAILURE));
}

[[noreturn]] inline void ThrowLastError()
{
    ThrowSys(GetLastError());
}

inline void Check(short code)
{
    if (code != 0) GXCore::ThrowFail(code);
}

inline void CheckWin(BOOL ok)
{
    if (!ok) ThrowLastError();
}

// Runs the work of an exported function at the boundary: every failure
// becomes its code (a failed allocation VXFILE_ERR_MEMORY).
template <class F> short Guard(F&& work) noexcept
{
    static_assert(GXCore::ErrCodes::GXERR_NOMEMORY == VXFILE_ERR_MEMORY,
                  "the boundary's allocation failure is the layer's");
    return GXCore::Boundary([&] { work(); });
}

// The same for functions that answer a question: any failure answers 0.
template <class F> short GuardBool(F&& work) noexcept
{
    bool yes = false;
    short code = GXCore::Boundary([&] { yes = static_cast<bool>(work()); });
    return code == 0 && yes ? 1 : 0;
}

// Codes for input that does not fit its holder or is not acceptable.
const short kErrTooLong = SysCode(ERROR_FILENAME_EXCED_RANGE);    // -3206
const short kErrBadParam = SysCode(ERROR_INVALID_PARAMETER);      // -3087
const short kErrBadName = SysCode(ERROR_INVALID_NAME);            // -3123
const short kErrTextTooLong = SysCode(ERROR_INSUFFICIENT_BUFFER); // -3122
const short kErrShortWrite = SysCode(ERROR_DISK_FULL);            // -3112

// An input path text: null is empty; longer than 259 characters fails.
std::string InPath(const char* path);
// Copies a path into a VXFILE_MAXPATH buffer; too long fails, out untouched.
void OutPath(char* out, const std::string& path);
// System full-path conversion; an empty path stays empty.
std::string FullPath(const std::string& path);
// Folder of the full path with its trailing backslash.
std::string FolderOf(const std::string& path);
// Text after the last '\', else after the last ':', else the whole text.
std::string NameOf(const std::string& path);
// Folder joined with a name, with one backslash between them.
std::string JoinPath(const std::string& folder, const std::string& name);

} // namespace VodexFiles

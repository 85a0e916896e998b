// What the toolkit knows of the system it runs on, read once at start.
#pragma once

#include <cstdint>

#include <windows.h>

#include <shlwapi.h>

struct SYSINFO {
    int32_t majorVersion;
    int32_t minorVersion;
    int32_t kind; // OSKIND, 0 when not recognised
    int32_t not95;
    int32_t processorType;
    int32_t memoryKb;
    int32_t commonControlsVersion; // major << 16 | minor
    int32_t shellVersion;
    int32_t shellUtilitiesVersion; // 0: shlwapi.dll absent
};

enum OSKIND : int32_t {
    OSKIND_WIN32S = 1,
    OSKIND_WIN95 = 2,
    OSKIND_NT4 = 3,
    OSKIND_WIN98 = 4,
    OSKIND_WIN2000 = 5,
    OSKIND_WIN2000_WORKSTATION = 6,
    OSKIND_WIN2000_SERVER = 7,
    OSKIND_WINME = 8,
    OSKIND_NT_LATER = 9,
    OSKIND_NT_WORKSTATION = 10,
    OSKIND_NT_PERSONAL = 11,
};

extern SYSINFO SysInfo;

void SysInfoInit() noexcept;
// 0, or the failure's code (thrown inside, answered here).
short SysGetDllVersion(const char* dllName, DLLVERSIONINFO* version) noexcept;

// The kind of a system from its version record; productType is 0 when the
// extended record was not read.
int32_t SysKindOf(DWORD platform, DWORD major, DWORD minor, BYTE productType, WORD suiteMask) noexcept;
bool SysIsWin95Family() noexcept;

// The version rules of the toolkit start: 0, GXERR_OLDCOMCTL32, GXERR_OLDSHELL32 or GXERR_OLDSHLWAPI.
short SysCheckVersions(int32_t commonControls, int32_t shell, int32_t shellUtilities) noexcept;

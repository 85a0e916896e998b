// System information read at toolkit start, and the rules applied to it.
#include "gxtk/text/sysinfo.h"

#include <shlwapi.h>

#include "gxcore/boundary.h"
#include "gxcore/errcodes.h"

using namespace GXCore::ErrCodes;

SYSINFO SysInfo{};

namespace {
constexpr int32_t Version(int major, int minor)
{
    return (major << 16) | minor;
}
// Oldest common controls and shell the toolkit's controls work with.
constexpr int32_t kMinCommonControls = Version(5, 80);
constexpr int32_t kMinShell = Version(4, 72);
constexpr WORD kSuitePersonal = 0x200;
} // namespace

int32_t SysKindOf(DWORD platform, DWORD major, DWORD minor, BYTE productType, WORD suiteMask) noexcept
{
    switch (platform) {
    case VER_PLATFORM_WIN32s:
        return OSKIND_WIN32S;
    case VER_PLATFORM_WIN32_WINDOWS:
        if (major < 4 || (major == 4 && minor == 0)) return OSKIND_WIN95;
        if (major == 4 && minor < 90) return OSKIND_WIN98;
        return OSKIND_WINME;
    case VER_PLATFORM_WIN32_NT:
        if (major <= 4) return OSKIND_NT4;
        if (major == 5 && minor == 0) {
            if (productType == VER_NT_WORKSTATION) return OSKIND_WIN2000_WORKSTATION;
            if (productType == VER_NT_DOMAIN_CONTROLLER || productType == VER_NT_SERVER)
                return OSKIND_WIN2000_SERVER;
            return OSKIND_WIN2000;
        }
        if (productType == VER_NT_WORKSTATION)
            return (suiteMask & kSuitePersonal) ? OSKIND_NT_PERSONAL : OSKIND_NT_WORKSTATION;
        return OSKIND_NT_LATER;
    default:
        return 0;
    }
}

bool SysIsWin95Family() noexcept
{
    return SysInfo.kind == OSKIND_WIN95 || SysInfo.kind == OSKIND_WIN98 || SysInfo.kind == OSKIND_WINME;
}

short SysCheckVersions(int32_t commonControls, int32_t shell, int32_t shellUtilities) noexcept
{
    if (commonControls < kMinCommonControls) return GXERR_OLDCOMCTL32;
    if (shell < kMinShell && shellUtilities < kMinShell) return GXERR_OLDSHELL32;
    // A shell utilities library that answered must be recent enough itself.
    if (shellUtilities != 0 && shellUtilities < kMinShell) return GXERR_OLDSHLWAPI;
    return 0;
}

short SysGetDllVersion(const char* dllName, DLLVERSIONINFO* version) noexcept
{
    return GXCore::Boundary([&] {
        HMODULE dll = LoadLibraryA(dllName);
        FailLastError(dll != nullptr);
        auto get = reinterpret_cast<DLLGETVERSIONPROC>(
            reinterpret_cast<void*>(GetProcAddress(dll, "DllGetVersion")));
        HRESULT hr = E_NOTIMPL;
        if (get) {
            ZeroMemory(version, sizeof *version);
            version->cbSize = sizeof *version;
            hr = get(version);
        }
        FreeLibrary(dll);
        if (FAILED(hr)) FailOLEErr(hr);
    });
}

void SysInfoInit() noexcept
{
    SysInfo = SYSINFO{};
    OSVERSIONINFOEXA vx{};
    vx.dwOSVersionInfoSize = sizeof vx;
    bool extended = GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&vx)) != 0;
    if (!extended) {
        vx.dwOSVersionInfoSize = sizeof(OSVERSIONINFOA);
        GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&vx));
    }
    SysInfo.majorVersion = static_cast<int32_t>(vx.dwMajorVersion);
    SysInfo.minorVersion = static_cast<int32_t>(vx.dwMinorVersion);
    SysInfo.kind = SysKindOf(vx.dwPlatformId, vx.dwMajorVersion, vx.dwMinorVersion,
                             extended ? vx.wProductType : 0, extended ? vx.wSuiteMask : 0);
    SysInfo.not95 = SysInfo.kind != OSKIND_WIN95;
    SYSTEM_INFO si{};
    GetSystemInfo(&si);
    SysInfo.processorType = static_cast<int32_t>(si.dwProcessorType);
    MEMORYSTATUSEX ms{};
    ms.dwLength = sizeof ms;
    if (GlobalMemoryStatusEx(&ms)) SysInfo.memoryKb = static_cast<int32_t>(ms.ullTotalPhys / 1024);

    DLLVERSIONINFO v;
    auto version = [&](const char* dll, int32_t absent) {
        return SysGetDllVersion(dll, &v) == 0
                   ? static_cast<int32_t>((v.dwMajorVersion << 16) | (v.dwMinorVersion & 0xFFFF))
                   : absent;
    };
    SysInfo.commonControlsVersion = version("comctl32.dll", Version(4, 0));
    SysInfo.shellVersion = version("shell32.dll", Version(4, 0));
    SysInfo.shellUtilitiesVersion = version("shlwapi.dll", 0);
}

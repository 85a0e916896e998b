// Registry access, units and machine-wide values of the settings store.
#include <cstdio>
#include <cstring>

#include "gxcore/errcodes.h"
#include "gxtk/base/restext.h"
#include "gxtk/ids.h"
#include "gxtk/settings/settings.h"
#include "gxtk/text/realnum.h"
#include "settings/settings_internal.h"
#include "vodex/files/vxfile.h"

using namespace GXCore::ErrCodes;

namespace settings {

bool RegKey::Open(const char* userKey, unsigned short sub, bool create) noexcept
{
    char name[kResTextSize];
    char path[2 * kResTextSize + 2];
    ResGetString(sub, name);
    snprintf(path, sizeof path, "%s\\%s", userKey ? userKey : "", name);
    if (h) RegCloseKey(h);
    h = nullptr;
    LONG rc =
        create ? RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &h, nullptr)
               : RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_READ, &h);
    if (rc != ERROR_SUCCESS) h = nullptr;
    return h != nullptr;
}

bool EnumName(HKEY key, DWORD index, char* name) noexcept
{
    DWORD size = 16;
    return RegEnumValueA(key, index, name, &size, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

void Dpi(int* x, int* y) noexcept
{
    *x = *y = 96;
    ScreenGetDpi(x, y);
}

} // namespace settings

short ScreenGetDpi(int* x, int* y) noexcept
{
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc) return GXERR_NOMEMORY;
    if (x) *x = GetDeviceCaps(dc, LOGPIXELSX);
    if (y) *y = GetDeviceCaps(dc, LOGPIXELSY);
    DeleteDC(dc);
    return 0;
}

// Kept in 32 bits: a coordinate of 32768 units or more (4369 pixels at 96
// dpi) is a real position on a large or multi-monitor desktop, not a wrap.
long SettingsToUnits(long pixels, int dpi) noexcept
{
    if (dpi <= 0) return pixels;
    return static_cast<long>(RealRound(pixels * 720.0 / dpi, 0));
}

long SettingsToPixels(long units, int dpi) noexcept
{
    return static_cast<long>(RealRound(units * static_cast<double>(dpi) / 720.0, 0));
}

int SettingsReadMachineValue(unsigned short keyId, unsigned short valueId, void* buffer, DWORD* size) noexcept
{
    char keyName[kResTextSize], valueName[kResTextSize];
    ResGetString(keyId, keyName);
    ResGetString(valueId, valueName);
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, keyName, 0, KEY_READ, &key) != ERROR_SUCCESS) return 0;
    LONG rc = RegQueryValueExA(key, valueName, nullptr, nullptr, static_cast<BYTE*>(buffer), size);
    RegCloseKey(key);
    return rc == ERROR_SUCCESS ? 1 : 0;
}

static int MachineFolder(unsigned short keyId, unsigned short valueId, char* path) noexcept
{
    char folder[MAX_PATH + 1] = "";
    DWORD size = MAX_PATH;
    if (!SettingsReadMachineValue(keyId, valueId, folder, &size)) return 0;
    folder[MAX_PATH] = 0;
    FileMakePath("", folder, path);
    return 1;
}

int SettingsGetDocFolder(char* path) noexcept
{
    return MachineFolder(IDS_KEY_DOC, IDS_VALUE_DOCFOLDER, path);
}

int SettingsGetCommFolder(char* path) noexcept
{
    return MachineFolder(IDS_KEY_COMM, IDS_VALUE_COMMFOLDER, path);
}

int SettingsGetEngineCache(DWORD* value) noexcept
{
    DWORD size = sizeof *value;
    return SettingsReadMachineValue(IDS_KEY_ENGINECACHE, IDS_VALUE_ENGINECACHE, value, &size);
}

short SettingsGetOptionsFolder(HMODULE module, char* path) noexcept
{
    char folder[MAX_PATH];
    char name[kResTextSize];
    if (short rc = FileGetApplPath(module, folder)) return rc;
    ResGetString(IDS_OPTIONSFOLDER, name);
    return FileMakePath(folder, name, path);
}

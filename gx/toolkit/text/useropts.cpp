// Class ids, the Windows family, and the user's tooltip options.
#include <objbase.h>

#include "gxtk/text/textcheck.h"

namespace {

// Both on at start; the application loads and saves them with its
// preferences.
BOOL ShowTooltips = TRUE;
BOOL ShowShortcutKeys = TRUE;

} // namespace

bool ProgIdToClsid(const char* progId, CLSID* clsid) noexcept
{
    if (!progId || !clsid) return false;
    WCHAR wide[256];
    if (!MultiByteToWideChar(CP_ACP, 0, progId, -1, wide, 256)) return false;
    return SUCCEEDED(CLSIDFromProgID(wide, clsid));
}

bool OsIsNT() noexcept
{
    OSVERSIONINFOA v = {};
    v.dwOSVersionInfoSize = sizeof v;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    if (!GetVersionExA(&v)) return false;
#pragma GCC diagnostic pop
    return v.dwPlatformId == VER_PLATFORM_WIN32_NT;
}

void SetShowTooltips(BOOL show) noexcept
{
    ShowTooltips = show;
}
BOOL GetShowTooltips() noexcept
{
    return ShowTooltips;
}
void SetShowShortcutKeys(BOOL show) noexcept
{
    ShowShortcutKeys = show;
}
BOOL GetShowShortcutKeys() noexcept
{
    return ShowShortcutKeys;
}

// The main window's placement and the vertical bar's width and visibility.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "gxcore/errcodes.h"
#include "gxtk/bars/outlook.h"
#include "gxtk/base/restext.h"
#include "gxtk/ids.h"
#include "gxtk/settings/settings.h"
#include "gxtk/toolkit.h"
#include "settings/settings_internal.h"

using namespace GXCore::ErrCodes;

using settings::RegKey;

void SettingsPlaceInWorkArea(const MAINPLACEMENT& stored, const RECT& work, int* showCmd, RECT* rect) noexcept
{
    int dx, dy;
    settings::Dpi(&dx, &dy);
    if (*showCmd == SW_SHOWNORMAL) *showCmd = stored.showCmd;
    RECT r{SettingsToPixels(stored.left, dx) + work.left, SettingsToPixels(stored.top, dy) + work.top,
           SettingsToPixels(stored.right, dx) + work.left, SettingsToPixels(stored.bottom, dy) + work.top};
    // Pull back what passes the bottom right, then push down what lies above
    // or left, then cut to the work area.
    if (r.right > work.right) OffsetRect(&r, work.right - r.right, 0);
    if (r.bottom > work.bottom) OffsetRect(&r, 0, work.bottom - r.bottom);
    if (r.left < work.left) OffsetRect(&r, work.left - r.left, 0);
    if (r.top < work.top) OffsetRect(&r, 0, work.top - r.top);
    if (r.right > work.right) r.right = work.right;
    if (r.bottom > work.bottom) r.bottom = work.bottom;
    *rect = r;
}

void SettingsReadMainPlacement(const char* key, int* showCmd, RECT* rect) noexcept
{
    RECT work;
    if (!SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0))
        work = RECT{0, 0, GetSystemMetrics(SM_CXFULLSCREEN), GetSystemMetrics(SM_CYFULLSCREEN)};
    *rect = work;
    RegKey k;
    if (!k.Open(key, IDS_KEY_MAIN, false)) return;
    char name[16];
    MAINPLACEMENT stored{};
    DWORD size = sizeof stored, type = 0;
    if (!settings::EnumName(k.h, 0, name)) return;
    if (RegQueryValueExA(k.h, name, nullptr, &type, reinterpret_cast<BYTE*>(&stored), &size) !=
            ERROR_SUCCESS ||
        size != sizeof stored)
        return;
    SettingsPlaceInWorkArea(stored, work, showCmd, rect);
}

static void WriteDecimal(HKEY key, unsigned short valueId, long value) noexcept
{
    char name[kResTextSize], text[32];
    ResGetString(valueId, name);
    snprintf(text, sizeof text, "%ld", value);
    RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                   static_cast<DWORD>(strlen(text) + 1));
}

void SettingsSaveMainPlacement(const char* key) noexcept
{
    HWND main = ModGetMainWindow();
    if (!main || !IsWindow(main)) return;
    WINDOWPLACEMENT wp{};
    wp.length = sizeof wp;
    if (!GetWindowPlacement(main, &wp)) return;
    int dx, dy;
    settings::Dpi(&dx, &dy);
    MAINPLACEMENT m{static_cast<int32_t>(wp.showCmd), SettingsToUnits(wp.rcNormalPosition.left, dx),
                    SettingsToUnits(wp.rcNormalPosition.top, dy),
                    SettingsToUnits(wp.rcNormalPosition.right, dx),
                    SettingsToUnits(wp.rcNormalPosition.bottom, dy)};
    {
        RegKey k;
        if (!k.Open(key, IDS_KEY_MAIN, true)) return;
        RegSetValueExA(k.h, "0", 0, REG_BINARY, reinterpret_cast<const BYTE*>(&m), sizeof m);
    }
    HWND bar = OutbGetWindow();
    if (!bar) return;
    RegKey k;
    if (!k.Open(key, IDS_KEY_VERTICALBAR, true)) return;
    RECT r;
    GetWindowRect(bar, &r);
    WriteDecimal(k.h, IDS_VALUE_WIDTH, SettingsToUnits(r.right - r.left, dx));
    WriteDecimal(k.h, IDS_VALUE_VISIBLE, OutbIsShown() ? 1 : 0);
}

static bool ReadDecimal(HKEY key, unsigned short valueId, long* value) noexcept
{
    char name[kResTextSize], text[256] = "";
    ResGetString(valueId, name);
    DWORD size = 255;
    if (RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size) != ERROR_SUCCESS)
        return false;
    *value = strtol(text, nullptr, 10);
    return true;
}

short SettingsReadVerticalBar(const char* key, int* visible, int* width) noexcept
{
    *visible = 1;
    *width = 20 * LOWORD(GetDialogBaseUnits());
    RegKey k;
    long v = 0;
    if (!k.Open(key, IDS_KEY_VERTICALBAR, false) || !ReadDecimal(k.h, IDS_VALUE_VISIBLE, &v))
        return GXERR_NOMEMORY;
    *visible = static_cast<int>(v);
    if (!v) return 0;
    long units = 0;
    if (!ReadDecimal(k.h, IDS_VALUE_WIDTH, &units)) return GXERR_NOMEMORY;
    int dx, dy;
    settings::Dpi(&dx, &dy);
    *width = static_cast<int>(SettingsToPixels(units, dx));
    return 0;
}

// The user's keyboard shortcuts, kept through the command-state table.
#include <cstring>
#include <vector>

#include "gxcore/errcodes.h"
#include "gxtk/commands/cmdstate.h"
#include "gxtk/ids.h"
#include "gxtk/settings/settings.h"
#include "gxtk/toolkit.h"
#include "settings/settings_internal.h"

using namespace GXCore::ErrCodes;

using settings::RegKey;

short ShortcutsLoad(const char* key) noexcept
{
    RegKey k;
    if (!k.Open(key, IDS_KEY_SHORTCUTS, false)) return GXERR_NOMEMORY;
    char name[16];
    if (!settings::EnumName(k.h, 0, name)) return GXERR_NOMEMORY;
    DWORD size = 0;
    if (RegQueryValueExA(k.h, name, nullptr, nullptr, nullptr, &size) != ERROR_SUCCESS || size == 0)
        return GXERR_NOMEMORY;
    std::vector<SHORTCUTENTRY> entries(size / sizeof(SHORTCUTENTRY) + 1);
    if (RegQueryValueExA(k.h, name, nullptr, nullptr, reinterpret_cast<BYTE*>(entries.data()), &size) !=
        ERROR_SUCCESS)
        return GXERR_NOMEMORY;
    size_t n = size / sizeof(SHORTCUTENTRY);
    if (n == 0) return GXERR_NOMEMORY;

    HDLARRAY custom = CmdListCustomShortcut();
    if (!custom) return GXERR_NOMEMORY;
    for (long i = 0, c = HdlArrayCount(custom); i < c; ++i) {
        WORD id = 0;
        HdlArrayGet(custom, i, &id);
        CmdSetShortcut(id, -1, 0);
    }
    HdlArrayFree(custom);
    for (size_t i = 0; i < n; ++i) {
        const SHORTCUTENTRY& e = entries[i];
        WORD id = static_cast<WORD>(e.command);
        if (CmdIsKnown(id)) CmdSetShortcut(id, e.key, e.modifiers);
    }
    MenuShowShortcuts();
    if (HACCEL table = CmdBuildAccelerators()) AccelInstall(table);
    return 0;
}

short ShortcutsSave(const char* key) noexcept
{
    RegKey k;
    if (!k.Open(key, IDS_KEY_SHORTCUTS, true)) return GXERR_NOMEMORY;
    HDLARRAY custom = CmdListCustomShortcut();
    if (!custom) return GXERR_NOMEMORY;
    std::vector<SHORTCUTENTRY> entries;
    for (long i = 0, c = HdlArrayCount(custom); i < c; ++i) {
        WORD id = 0;
        short keyCode = -1, modifiers = 0;
        HdlArrayGet(custom, i, &id);
        if (CmdGetShortcut(id, &keyCode, &modifiers) || keyCode == -1) continue;
        entries.push_back(SHORTCUTENTRY{static_cast<int16_t>(id), keyCode, modifiers});
    }
    HdlArrayFree(custom);
    LONG rc = RegSetValueExA(k.h, "0", 0, REG_BINARY, reinterpret_cast<const BYTE*>(entries.data()),
                             static_cast<DWORD>(entries.size() * sizeof(SHORTCUTENTRY)));
    return rc == ERROR_SUCCESS ? 0 : GXERR_NOMEMORY;
}

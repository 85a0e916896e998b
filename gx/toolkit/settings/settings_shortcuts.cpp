// The user's keyboard shortcuts, kept through the command-state table.
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "gxcore/errcodes.h"
#include "gxtk/commands/cmdstate.h"
#include "gxtk/ids.h"
#include "gxtk/settings/settings.h"
#include "gxtk/toolkit.h"
#include "settings/settings_internal.h"

using namespace GXCore::ErrCodes;

using settings::RegKey;

namespace {
// One entry per command id: a longer value is no stored form of shortcuts.
constexpr DWORD kStoredMax = 65536;
} // namespace

short ShortcutsLoad(const char* key) noexcept
{
    RegKey k;
    if (!k.Open(key, IDS_KEY_SHORTCUTS, false)) return GXERR_NOMEMORY;
    char name[16];
    if (!settings::EnumName(k.h, 0, name)) return GXERR_NOMEMORY;
    DWORD size = 0;
    if (RegQueryValueExA(k.h, name, nullptr, nullptr, nullptr, &size) != ERROR_SUCCESS || size == 0 ||
        size > kStoredMax * sizeof(SHORTCUTENTRY))
        return GXERR_NOMEMORY;
    std::unique_ptr<BYTE[]> stored(new (std::nothrow) BYTE[size]);
    if (!stored || RegQueryValueExA(k.h, name, nullptr, nullptr, stored.get(), &size) != ERROR_SUCCESS)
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
        SHORTCUTENTRY e;
        memcpy(&e, stored.get() + i * sizeof e, sizeof e);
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
    long count = std::max(HdlArrayCount(custom), 0L);
    std::unique_ptr<SHORTCUTENTRY[]> entries(new (std::nothrow) SHORTCUTENTRY[count + 1]);
    DWORD n = 0;
    for (long i = 0; entries && i < count; ++i) {
        WORD id = 0;
        short keyCode = -1, modifiers = 0;
        HdlArrayGet(custom, i, &id);
        if (CmdGetShortcut(id, &keyCode, &modifiers) || keyCode == -1) continue;
        entries[n++] = SHORTCUTENTRY{static_cast<int16_t>(id), keyCode, modifiers};
    }
    HdlArrayFree(custom);
    if (!entries) return GXERR_NOMEMORY;
    LONG rc = RegSetValueExA(k.h, "0", 0, REG_BINARY, reinterpret_cast<const BYTE*>(entries.get()),
                             static_cast<DWORD>(n * sizeof(SHORTCUTENTRY)));
    return rc == ERROR_SUCCESS ? 0 : GXERR_NOMEMORY;
}

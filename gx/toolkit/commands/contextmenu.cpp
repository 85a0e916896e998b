// Context menus built from "CONTEXTMENU" resources (layout in menu.h), and
// the tracking of pop-up menus.
#include <cstdio>
#include <cstring>

#include <windowsx.h>

#include "gxtk/bars/palette.h"
#include "gxtk/base/ressearch.h"
#include "gxtk/commands/menu.h"
#include "gxtk/ids.h"
#include "gxtk/settings/dlgperso.h"
#include "gxtk/toolkit.h"
#include "gxtk/window/windesk.h"
#include "gxtk/window/winstate.h"

namespace {

HWND ContextWindow = nullptr;

// Item n of the window-list pop of the palette tool bars, and whether it is
// the pop's current item. The tool bars are not built yet: no pop is found.
bool WindowListItem(int, char*, bool*)
{
    return false;
}

bool HasText(HMENU menu, int position)
{
    return GetMenuStringA(menu, static_cast<UINT>(position), nullptr, 0, MF_BYPOSITION) > 0;
}

} // namespace

void MenuSetContextWindow(HWND window) noexcept
{
    ContextWindow = window;
}

HMENU MenuBuildContext(HINSTANCE module, WORD id) noexcept
{
    HMENU menu = CreatePopupMenu();
    if (!menu) return nullptr;
    DWORD size = 0;
    HGLOBAL res = ResLoadEx(module, "CONTEXTMENU", id, &size);
    auto* p = res ? static_cast<const BYTE*>(LockResource(res)) : nullptr;
    if (!p) {
        DestroyMenu(menu);
        return nullptr;
    }
    bool popupActive = WinIsPopup(WinGetActive());
    const BYTE* end = p + size;
    bool ok = true;
    while (ok && p + sizeof(WORD) < end) {
        WORD command;
        memcpy(&command, p, sizeof command);
        const char* text = reinterpret_cast<const char*>(p + sizeof command);
        size_t len = strnlen(text, static_cast<size_t>(end - p - sizeof command));
        p += sizeof command + len + 1;
        if (command == 0 && len == 0) break;
        char item[256];
        snprintf(item, sizeof item, "%.*s", static_cast<int>(len), text);
        if (len == 0) {
            ok = AppendMenuA(menu, MF_SEPARATOR, 0, nullptr) != FALSE;
        } else if (command < IDM_WINDOWLIST || command > IDM_WINDOWLISTLAST) {
            UINT flags = MF_STRING;
            if (command >= IDM_LISTADD && command <= IDM_LISTLAST && !PaletteIsCommandEnabled(command))
                flags |= MF_GRAYED;
            ok = AppendMenuA(menu, flags, command, item) != FALSE;
            if (ok && command == IDM_LISTOPEN) SetMenuDefaultItem(menu, command, FALSE);
        } else if (!popupActive) {
            bool current = false;
            if (WindowListItem(command - IDM_WINDOWLIST, item, &current))
                ok = AppendMenuA(menu, MF_STRING | (current ? MF_CHECKED : 0), command, item) != FALSE;
        }
    }
    if (!ok) {
        DestroyMenu(menu);
        return nullptr;
    }
    // One tidy pass: the first separator after another, or at the end.
    int count = GetMenuItemCount(menu);
    for (int pos = 1; pos < count; ++pos) {
        if (HasText(menu, pos)) continue;
        if (!HasText(menu, pos - 1) || pos == count - 1) {
            DeleteMenu(menu, static_cast<UINT>(pos), MF_BYPOSITION);
            break;
        }
    }
    DWORD at = GetMessagePos();
    CustAddContextItems(menu, POINT{GET_X_LPARAM(at), GET_Y_LPARAM(at)}, ContextWindow);
    return menu;
}

void MenuTrackContext(HMENU menu, int x, int y) noexcept
{
    MenuTrackPopup(ModGetMainWindow(), menu, x, y);
}

void MenuTrackPopup(HWND window, HMENU menu, int x, int y) noexcept
{
    if (!IsMenu(menu)) return;
    MenuCleanup(menu);
    TrackPopupMenu(menu, TPM_RIGHTBUTTON, x, y, 0, window, nullptr);
    DestroyMenu(menu);
}

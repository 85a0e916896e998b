// Operations on any menu: lookup, greying, and the cleanup that drops empty
// pop-ups and extra separators.
#include "commands/menufind_internal.h"
#include "gxtk/commands/menu.h"

namespace {

MENUITEMINFOA ItemInfo(HMENU menu, int position)
{
    MENUITEMINFOA info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_ID | MIIM_SUBMENU | MIIM_FTYPE;
    if (!GetMenuItemInfoA(menu, static_cast<UINT>(position), TRUE, &info)) info.cbSize = 0;
    return info;
}

} // namespace

void MenuGreyItem(HMENU menu, WORD id) noexcept
{
    if (menu) EnableMenuItem(menu, id, MF_BYCOMMAND | MF_GRAYED);
}

HMENU MenuFindPopupOf(HMENU menu, WORD id) noexcept
{
    if (!menu) return nullptr;
    int count = GetMenuItemCount(menu);
    for (int pos = 0; pos < count; ++pos) {
        MENUITEMINFOA info = ItemInfo(menu, pos);
        if (!info.cbSize) continue;
        if (info.wID == id) return menu;
        if (info.hSubMenu)
            if (HMENU found = MenuFindPopupOf(info.hSubMenu, id)) return found;
    }
    return nullptr;
}

int MenuGetPopupItemId(HMENU menu, HMENU popup) noexcept
{
    if (!menu) return -1;
    int count = GetMenuItemCount(menu);
    for (int pos = 0; pos < count; ++pos) {
        MENUITEMINFOA info = ItemInfo(menu, pos);
        if (!info.cbSize || !info.hSubMenu) continue;
        if (info.hSubMenu == popup) return static_cast<int>(info.wID);
        int id = MenuGetPopupItemId(info.hSubMenu, popup);
        if (id != -1) return id;
    }
    return -1;
}

bool MenuAllGrayed(HMENU menu) noexcept
{
    int count = GetMenuItemCount(menu);
    for (int pos = 0; pos < count; ++pos)
        if (!(GetMenuState(menu, static_cast<UINT>(pos), MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED)))
            return false;
    return true;
}

bool MenuIsSeparator(HMENU menu, int position) noexcept
{
    MENUITEMINFOA info = ItemInfo(menu, position);
    return info.cbSize && (info.fType & (MFT_SEPARATOR | MFT_MENUBARBREAK | MFT_MENUBREAK));
}

void MenuCleanup(HMENU menu) noexcept
{
    if (!menu) return;
    for (int pos = 0; pos < GetMenuItemCount(menu);) {
        int count = GetMenuItemCount(menu);
        MENUITEMINFOA info = ItemInfo(menu, pos);
        bool remove = false;
        if (info.cbSize && info.hSubMenu) {
            MenuCleanup(info.hSubMenu);
            remove = GetMenuItemCount(info.hSubMenu) == 0;
        } else if (MenuIsSeparator(menu, pos)) {
            remove = pos == 0 || pos == count - 1 || MenuIsSeparator(menu, pos + 1);
        } else if (info.cbSize) {
            MenuUpdateParents(static_cast<WORD>(info.wID));
        }
        if (remove) {
            DeleteMenu(menu, static_cast<UINT>(pos), MF_BYPOSITION);
            if (pos > 0) --pos;
        } else {
            ++pos;
        }
    }
}

void MenuCleanupWindow(HWND window) noexcept
{
    HMENU bar = window ? GetMenu(window) : nullptr;
    if (!bar) return;
    int count = GetMenuItemCount(bar);
    for (int pos = 0; pos < count; ++pos)
        if (HMENU sub = GetSubMenu(bar, pos)) MenuCleanup(sub);
}

bool MenuFindItemDeep(HMENU menu, WORD id, bool popups, HMENU* holder, int* position) noexcept
{
    if (!menu) return false;
    int count = GetMenuItemCount(menu);
    for (int pos = 0; pos < count; ++pos) {
        MENUITEMINFOA info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_ID | MIIM_SUBMENU;
        if (!GetMenuItemInfoA(menu, static_cast<UINT>(pos), TRUE, &info)) continue;
        if (info.wID == id && (popups || !info.hSubMenu)) {
            *holder = menu;
            *position = pos;
            return true;
        }
        if (info.hSubMenu && MenuFindItemDeep(info.hSubMenu, id, popups, holder, position)) return true;
    }
    return false;
}

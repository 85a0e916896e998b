// Operations on the main window's menu bar. A pop-up's title is greyed
// with its last enabled command and enabled again with its first.
#include <cstring>

#include "commands/menufind_internal.h"
#include "gxtk/commands/menu.h"
#include "gxtk/toolkit.h"

namespace {

HMENU MainMenu()
{
    HWND main = ModGetMainWindow();
    return main ? GetMenu(main) : nullptr;
}

bool Greyed(UINT state)
{
    return (state & (MF_GRAYED | MF_DISABLED)) != 0;
}

// The item of a command: the menu that holds it and its position there.
bool FindItem(HMENU menu, WORD id, HMENU* holder, int* position)
{
    return MenuFindItemDeep(menu, id, false, holder, position);
}

// The menu and position of the item that opens popup; false at the top.
bool FindOpener(HMENU menu, HMENU popup, HMENU* holder, int* position)
{
    int count = GetMenuItemCount(menu);
    for (int pos = 0; pos < count; ++pos) {
        HMENU sub = GetSubMenu(menu, pos);
        if (!sub) continue;
        if (sub == popup) {
            *holder = menu;
            *position = pos;
            return true;
        }
        if (FindOpener(sub, popup, holder, position)) return true;
    }
    return false;
}

int ItemId(HMENU menu, int position)
{
    MENUITEMINFOA info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_ID;
    return GetMenuItemInfoA(menu, static_cast<UINT>(position), TRUE, &info) ? static_cast<int>(info.wID) : -1;
}

// Changes an item only when its state differs, then its pop-up titles.
void SetGreyed(WORD id, bool grey)
{
    HMENU menu = MainMenu();
    HMENU holder;
    int pos;
    if (!menu || !FindItem(menu, id, &holder, &pos)) return;
    if (Greyed(GetMenuState(holder, static_cast<UINT>(pos), MF_BYPOSITION)) == grey) return;
    EnableMenuItem(holder, static_cast<UINT>(pos), MF_BYPOSITION | (grey ? MF_GRAYED : MF_ENABLED));
    MenuUpdateParents(id);
}

} // namespace

UINT MenuHasCommand(WORD id) noexcept
{
    HMENU menu = MainMenu();
    HMENU holder;
    int pos;
    return menu && FindItem(menu, id, &holder, &pos) ? 1 : 0;
}

bool MenuIsCommandEnabled(WORD id) noexcept
{
    HMENU menu = MainMenu();
    HMENU holder;
    int pos;
    if (!menu || !FindItem(menu, id, &holder, &pos)) return false;
    return !Greyed(GetMenuState(holder, static_cast<UINT>(pos), MF_BYPOSITION));
}

void MenuEnableCommand(WORD id) noexcept
{
    SetGreyed(id, false);
}

void MenuDisableCommand(WORD id) noexcept
{
    SetGreyed(id, true);
}

void MenuUpdateParents(WORD id) noexcept
{
    HMENU bar = MainMenu();
    HMENU holder;
    int pos;
    if (!bar || !FindItem(bar, id, &holder, &pos)) return;
    bool enabled = !Greyed(GetMenuState(holder, static_cast<UINT>(pos), MF_BYPOSITION));
    // Titles are found by their pop-up rather than by id: the items that
    // open pop-ups often share id 0.
    HMENU popup = holder;
    HMENU opener;
    int at;
    while (popup != bar && FindOpener(bar, popup, &opener, &at)) {
        bool titleEnabled = !Greyed(GetMenuState(opener, static_cast<UINT>(at), MF_BYPOSITION));
        bool changed = false;
        if (enabled && !titleEnabled) {
            EnableMenuItem(opener, static_cast<UINT>(at), MF_BYPOSITION | MF_ENABLED);
            changed = true;
        } else if (!enabled && titleEnabled && MenuAllGrayed(popup)) {
            EnableMenuItem(opener, static_cast<UINT>(at), MF_BYPOSITION | MF_GRAYED);
            changed = true;
        }
        if (changed && opener == bar) DrawMenuBar(ModGetMainWindow());
        popup = opener;
    }
}

void MenuDeleteCommand(WORD id) noexcept
{
    MenuDisableCommand(id);
    HMENU menu = MainMenu();
    HMENU holder;
    int pos;
    if (menu && FindItem(menu, id, &holder, &pos)) DeleteMenu(holder, static_cast<UINT>(pos), MF_BYPOSITION);
}

void MenuCheckCommand(WORD id, BOOL check) noexcept
{
    if (HMENU menu = MainMenu()) CheckMenuItem(menu, id, MF_BYCOMMAND | (check ? MF_CHECKED : MF_UNCHECKED));
}

char* MenuGetItemText(WORD id, char* buffer) noexcept
{
    buffer[0] = '\0';
    if (HMENU menu = MainMenu()) GetMenuStringA(menu, id, buffer, 256, MF_BYCOMMAND);
    return buffer;
}

void MenuSetItemText(WORD id, const char* text) noexcept
{
    HMENU menu = MainMenu();
    if (!menu) return;
    // Only the text changes: the state and the rest of the item stay.
    MENUITEMINFOA info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STRING;
    info.dwTypeData = const_cast<char*>(text);
    SetMenuItemInfoA(menu, id, FALSE, &info);
}

void MenuSetShortcutText(WORD id, const char* shortcut) noexcept
{
    if (!MenuHasCommand(id)) return;
    char text[512];
    MenuGetItemText(id, text);
    char* tab = strrchr(text, '\t');
    if (shortcut && *shortcut) {
        if (tab)
            tab[1] = '\0';
        else
            strcat(text, "\t");
        strncat(text, shortcut, sizeof text - 1 - strlen(text));
    } else if (tab) {
        *tab = '\0';
    }
    MenuSetItemText(id, text);
}

int MenuGetParentId(WORD id) noexcept
{
    HMENU bar = MainMenu();
    HMENU holder, opener;
    int pos, at;
    if (!bar || !FindItem(bar, id, &holder, &pos)) return 0;
    if (holder == bar) return -1;
    return FindOpener(bar, holder, &opener, &at) ? ItemId(opener, at) : 0;
}

HMENU MenuGetSubMenu(WORD id) noexcept
{
    HMENU bar = MainMenu();
    if (!bar) return nullptr;
    // Depth-first over the items that open pop-ups.
    struct Walk {
        static HMENU Find(HMENU menu, WORD id)
        {
            int count = GetMenuItemCount(menu);
            for (int pos = 0; pos < count; ++pos) {
                HMENU sub = GetSubMenu(menu, pos);
                if (!sub) continue;
                if (ItemId(menu, pos) == id) return sub;
                if (HMENU found = Find(sub, id)) return found;
            }
            return nullptr;
        }
    };
    return Walk::Find(bar, id);
}

int MenuGetSubItemId(WORD id, int position) noexcept
{
    HMENU sub = MenuGetSubMenu(id);
    if (!sub || position < 0 || position >= GetMenuItemCount(sub)) return -1;
    return ItemId(sub, position);
}

int MenuGetSubItemCount(WORD id) noexcept
{
    HMENU sub = MenuGetSubMenu(id);
    return sub ? GetMenuItemCount(sub) : 0;
}

void MenuDeleteSubItem(WORD id, int position) noexcept
{
    if (HMENU sub = MenuGetSubMenu(id)) DeleteMenu(sub, static_cast<UINT>(position), MF_BYPOSITION);
}

void MenuDeleteSubItems(WORD id, int position, int count) noexcept
{
    if (HMENU sub = MenuGetSubMenu(id))
        for (int i = 0; i < count; ++i) DeleteMenu(sub, static_cast<UINT>(position), MF_BYPOSITION);
}

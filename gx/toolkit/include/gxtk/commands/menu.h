// Menus of the main window and pop-up menus: titles greyed with their last
// command, empty pop-ups and extra separators removed, shortcut texts behind
// a tab, context menus from "CONTEXTMENU" resources.
//
// "CONTEXTMENU": entries of an uint16 command and a zero-terminated text;
// an empty text is a separator; id 0 with an empty text ends it. Ids
// IDM_LISTADD to IDM_LISTLAST are the standard list commands, IDM_WINDOWLIST
// to IDM_WINDOWLISTLAST the window list.
#pragma once

#include <windows.h>

// On the main window's menu.
UINT MenuHasCommand(WORD id) noexcept;
bool MenuIsCommandEnabled(WORD id) noexcept;
void MenuEnableCommand(WORD id) noexcept;
void MenuDisableCommand(WORD id) noexcept;
void MenuUpdateParents(WORD id) noexcept;
void MenuDeleteCommand(WORD id) noexcept;
void MenuCheckCommand(WORD id, BOOL check) noexcept;
char* MenuGetItemText(WORD id, char* buffer) noexcept; // 256 bytes
void MenuSetItemText(WORD id, const char* text) noexcept;
void MenuSetShortcutText(WORD id, const char* shortcut) noexcept;
int MenuGetParentId(WORD id) noexcept;
HMENU MenuGetSubMenu(WORD id) noexcept;
int MenuGetSubItemId(WORD id, int position) noexcept;
int MenuGetSubItemCount(WORD id) noexcept;
void MenuDeleteSubItem(WORD id, int position) noexcept;
void MenuDeleteSubItems(WORD id, int position, int count) noexcept;

// On any menu.
void MenuGreyItem(HMENU menu, WORD id) noexcept;
HMENU MenuFindPopupOf(HMENU menu, WORD id) noexcept;
int MenuGetPopupItemId(HMENU menu, HMENU popup) noexcept;
bool MenuAllGrayed(HMENU menu) noexcept;
bool MenuIsSeparator(HMENU menu, int position) noexcept;
void MenuCleanup(HMENU menu) noexcept;
void MenuCleanupWindow(HWND window) noexcept;
void MenuSetContextWindow(HWND window) noexcept;
HMENU MenuBuildContext(HINSTANCE module, WORD id) noexcept;
void MenuTrackContext(HMENU menu, int x, int y) noexcept;
void MenuTrackPopup(HWND window, HMENU menu, int x, int y) noexcept;

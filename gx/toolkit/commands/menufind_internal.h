// The lookup of a menu item by id through a menu's pop-ups, shared by the
// menu bar's operations and the menu models.
#pragma once

#include <windows.h>

// The item of id in menu or its pop-ups, depth first: the menu that holds
// it and its position there. Pop-ups themselves match only when popups is
// set.
bool MenuFindItemDeep(HMENU menu, WORD id, bool popups, HMENU* holder, int* position) noexcept;

// What every item page does with the window's tab strip 4458: the pages the
// user's rights leave visible, the page changes and the buttons beside them.
#pragma once

#include <cstdint>

#include <windows.h>

#include "tradeitems/cardopen.h"

// The answer of ItemPagesApplyRights when the window was rebuilt on
// another page.
constexpr short ITEM_PAGE_MOVED = 10000;

// Hides the tabs of the pages the user may not read: 0 the page stays, 2 no
// page may be shown, ITEM_PAGE_MOVED the window now shows the first page
// the user may read.
short ItemPagesApplyRights(HWND window, ITEMOPEN open, short page) noexcept;
// Tabs 4450 to 4455 and buttons 4457, 4487, 4499, for notifications 0 and
// 5: 1 when a page change was refused or impossible, -100 when the window
// could not be rebuilt, else 0.
short ItemPageCommand(HWND window, int16_t control, int16_t code) noexcept;
// Button 4499 enabled for a composed item the user may see the bill of.
void EnableComponentsButton(HWND window, bool composed) noexcept;

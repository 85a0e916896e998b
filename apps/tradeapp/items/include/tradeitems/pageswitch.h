// Moving the item window from one page to another: the pages the user's
// rights allow, and the tab strip's commands.
#pragma once

#include <cstdint>

#include <windows.h>

#include "tradeitems/cardopen.h"

constexpr short ITEM_PAGE_MOVED = 10000;

// Hides the tabs of the pages the user may not read; 0 stay, 2 no page may
// be shown, ITEM_PAGE_MOVED when the window was rebuilt on the first page
// the user may read because `page` may not be shown.
short ItemPagesApplyRights(HWND window, ITEMOPEN open, int16_t page) noexcept;

// The tab strip's commands of a page (tabs 4450 to 4455; button 4487
// charts the item's statistics, the buttons 4457 and 4499 of screens not
// built here do nothing): the shown page
// is asked whether it may close, then the window is rebuilt on the tab's
// page. 1 when refused or no item is shown, -100 when the rebuild failed,
// else 0. Notification codes other than 0 and 5 are ignored (0).
LRESULT ItemPageCommand(HWND window, int16_t control, int16_t code) noexcept;

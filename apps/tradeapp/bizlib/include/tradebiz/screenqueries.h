// What the active screen and the focus support, asked by the main window's
// command states and by the record lists' context menus.
#pragma once

#include <windows.h>

// The active screen offers command 98 (customise the list).
bool ScreenSupports98() noexcept;
// The focus offers command 99 (select all): a record list without the
// style that refuses it, or a screen whose 99 applies away from a list.
bool FocusSupports99() noexcept;
// The main window's thread shows another visible pop-up window that is not
// a palette (a dialog is up over the screens).
bool AppHasOtherTopWindows() noexcept;

// Shows the context menu `menu` of the record list `listId` of `window` at
// the screen point (x low word, y high word), its commands greyed by what the
// focus, the screen and the other windows allow. 1 when it was shown; 0 when
// a dialog is up and neither 98 nor 99 applies.
int EnableListContextMenu(HWND window, int listId, LPARAM point, WORD menu) noexcept;
// The menu as EnableListContextMenu shows it, not shown (the caller
// destroys it); null when it would show nothing.
HMENU PrepareListContextMenu(HWND window, int listId, WORD menu) noexcept;

// The window list: the open desk windows in the order they were opened, shown
// in the main menu's window pop-up (the bar item whose id the module names).
// The first nine have items "&1 title" to "&9 title" whose commands are the
// highest ids below IDM_MOREWINDOWS that no other window uses; from the
// tenth window on, IDM_MOREWINDOWS stands for all of them. Other windows
// (pop-ups, non-toolkit windows) are ignored, and so is every call while the
// list does not exist. Also the arrangement of the desk windows.
#pragma once

#include <windows.h>

void WinListInit(short menuId) noexcept;
void WinListDone() noexcept;
// From the generic window procedure: created and shown, destroyed,
// activated, retitled.
void WinListAdd(HWND window) noexcept;
void WinListRemove(HWND window) noexcept;
void WinListSetCurrent(HWND window) noexcept;
void WinListSetTitle(HWND window) noexcept;
// The window of an item's command, null when none.
HWND WinListWindowOfCommand(WORD id) noexcept;
// Command IDM_MOREWINDOWS: dialog IDD_MOREWINDOWS, then the chosen window
// activated.
void WinListChooseMore() noexcept;

// Tile (nonzero) or cascade the desk windows once the active one agreed;
// windows that do not say they are list windows are closed first.
void WinArrangeDesk(BOOL tile) noexcept;
// n windows in rows as wide as their largest minimum width allows.
void WinTileDesk(int n) noexcept;
void WinCascadeDesk() noexcept;

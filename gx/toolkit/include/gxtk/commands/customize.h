// The customise dialog: which palettes are shown and their titles, large
// buttons and tooltips, one palette's tool-bar customisation, the user's
// menus and the keyboard shortcuts, on pages of one modal window.
#pragma once

#include <cstdint>

#include <windows.h>

// Flags the caller keeps (null: local ones). The dialog's result: 1 OK,
// 2 cancel, 1703 a palette's tool bar was customised; -1 when the active
// window refuses to close (no dialog opens).
int CustomizeDialogRun(BOOL menusOffered, int16_t* largeButtons, int16_t* tooltips,
                       int16_t* shortcutKeys) noexcept;

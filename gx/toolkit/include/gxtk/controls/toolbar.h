// "SubToolBar": the system tool bar with the buttons of a "TOOLBARDESCR"
// resource (id = the bar's control id), images from the command table's
// strips, tooltips and status texts of the commands, and clicks between
// buttons passed to the window below.
#pragma once

#include <cstdint>

#include <windows.h>

#include <commctrl.h>

#pragma pack(push, 2)
// One entry of the resource, after the 16-bit image-set selector.
struct TOOLBARDESCRENTRY {
    uint16_t command;
    uint16_t style; // low byte: the button's style (TBSTYLE_SEP a separator)
    uint16_t shown; // 0: only offered in the customisation
};
#pragma pack(pop)
static_assert(sizeof(TOOLBARDESCRENTRY) == 6);

short ToolbarRegisterClass() noexcept;
void ToolbarUnregisterClass() noexcept;
int ToolbarLoadButtons(HWND bar) noexcept;
int ToolbarAddButtons(HWND bar, int count, const uint16_t* commands) noexcept;
int ToolbarFindButton(HWND bar, uint16_t command) noexcept;
// The button entry index would give and the command's name (256 bytes).
int ToolbarGetEntry(HWND bar, int index, TBBUTTON* button, char* name) noexcept;
HWND ToolbarGetTooltips(HWND bar) noexcept;
void ToolbarRemoveEntry(HWND bar, uint16_t command) noexcept;

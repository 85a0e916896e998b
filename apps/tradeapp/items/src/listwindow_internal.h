// What the item list window's files share: its list source, the deletion of
// the selected items and the window's answers to the main window.
#pragma once

#include <cstdint>

#include <windows.h>

// Message table of the item screens.
constexpr short ITEM_TABLE = 4400;

// The requests of list 4402 (request record of GXM_COMMAND).
LRESULT ArticleListSourceProc(HWND window, void* request);
// Command 153: deletes the selected items, showing the refusal.
void ArticleListDeleteSelected(HWND window) noexcept;
// Request 1338 for one selected row.
short ArticleListDeleteRow(HWND window, void* request) noexcept;
// Raises the engine's -2512 when the third-party account is being changed
// on another station (an empty or unknown account passes).
void CheckAccountLocked(const char* account);
// The window's entry in a saved workspace.
short ArticleListDescribe(short code, void* block) noexcept;
// Shows, selects and makes current the row of an item (message 1234).
void ArticleListShowRecord(HWND window, uint32_t position) noexcept;

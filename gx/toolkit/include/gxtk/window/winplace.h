// Window geometry helpers and the copy of a movable block.
#pragma once

#include <cstdint>

#include <windows.h>

void WinGetRectInParent(HWND window, RECT* rect) noexcept;
// Frame width in the low word, frame height in the high word.
DWORD WinGetFrameSize(HWND window) noexcept;
HWND WinGetLastChild(HWND window) noexcept;
BOOL WinCenter(HWND window, BOOL horizontal, BOOL vertical) noexcept;
HGLOBAL MemDuplicate(HGLOBAL block) noexcept;

// The rectangle a new window takes: its saved placement when there is one
// (the size only for resizable windows), kept on the screen or in the desk.
void WinPlaceRect(int16_t windowId, DWORD style, HWND parent, RECT* rect) noexcept;
// The same limits, on a given area (pure, for the rules).
void WinLimitRect(RECT* rect, int areaWidth, int areaHeight) noexcept;

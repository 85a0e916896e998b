// The toolkit's own activation of desk windows (children of the desk are
// never activated by the system) and walks over them.
#pragma once

#include <cstdint>

#include <windows.h>

HWND WinGetDeskActive() noexcept;
HWND WinGetActive() noexcept;
HWND WinGetLastPopup() noexcept;
int WinActivate(HWND window) noexcept;
void WinActivateTop() noexcept;
HWND WinGetFrame(HWND window) noexcept;
void WinGetRectInFrame(HWND window, RECT* rect) noexcept;
int WinQueryCloseActive() noexcept;
typedef int (*WINENUMPROC)(HWND window, void* data);
int WinForEachChild(WINENUMPROC proc, void* data) noexcept;
int WinCloseAll(int16_t windowId, BOOL ask) noexcept;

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
// The toolkit frame that holds the window: the nearest ancestor that is the
// main window, a toolkit or system dialog, a palette, a bar or a child of an
// MDI client. The search ends at the first popup ancestor: null when none.
HWND WinGetFrame(HWND window) noexcept;
void WinGetRectInFrame(HWND window, RECT* rect) noexcept;
int WinQueryCloseActive() noexcept;
typedef int (*WINENUMPROC)(HWND window, void* data);
int WinForEachChild(WINENUMPROC proc, void* data) noexcept;
int WinCloseAll(int16_t windowId, BOOL ask) noexcept;

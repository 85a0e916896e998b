// Toolkit windows and dialogs: built from classic dialog templates by the
// toolkit itself (not the system's dialog manager), with their procedure
// bound to the template id and the generic procedure behind it.
#pragma once

#include <cstdint>

#include <windows.h>

#include "gxtk/records.h"

HWND WinCreateFromTemplate(HINSTANCE module, int16_t windowId, int16_t templateId, HWND parent, WINPROC proc,
                           LPARAM userParam, BOOL popup) noexcept;
// A desk child (parent null: the desk) with the procedure of templateId.
HWND WinCreate(HINSTANCE module, int16_t windowId, int16_t templateId, HWND parent, BOOL show,
               LPARAM userParam) noexcept;
// The window showing the key (the first keyLength bytes at userParam), an
// open window of that id given the new parameter (GXM_NEWPARAM), or a new
// one.
HWND WinOpen(int16_t windowId, int16_t templateId, LPARAM userParam, int keyLength, BOOL newWindow) noexcept;
// The result code, -1 when not created or destroyed without being ended.
int DlgRunModal(HINSTANCE module, int16_t templateId, HWND owner, WINPROC proc, LPARAM userParam) noexcept;
int DlgEndModeless(HWND window, int result) noexcept;
void WinClose(HWND window) noexcept;
BOOL WinInitPosition(HWND window) noexcept;
void WinFocusControl(HWND window, HWND control) noexcept;
// Horizontal base unit in the low word, vertical in the high word.
DWORD WinFontBaseUnits(HFONT font) noexcept;
LRESULT DlgSendCommand(HWND window, int16_t id, int16_t value) noexcept;
LRESULT DlgSendCommand5(HWND window, int16_t id, int16_t value) noexcept;

// Window, menu and control operations shared by the screens.
#pragma once

#include <cstdint>

#include <windows.h>

#include "tradebiz/screenqueries.h"

void EnableRecordNavCommands(short base, short index, int32_t position);
void MenuTextSetEllipsis(WORD id, BOOL flag);
// The three commands whose "..." follows the assisted mode.
void SetAssistedEllipses();
void SetListMenuDefault(HMENU menu);
void SetCtrlRight(HWND control, int x);
void ShiftCtrlX(HWND control, int dx);
int GetTabSelection(HWND window, int tabId);
void SetTabText(HWND tab, int index, const char* text);
// [[noreturn]]: sets the control to 1, selects it and raises the message.
[[noreturn]] void FailOnCtrl(HWND window, short message, int controlId);

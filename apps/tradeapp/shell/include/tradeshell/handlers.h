// The command handlers of the shell itself.
#pragma once

#include <windows.h>

void CmdActiveScreenCommand(WORD id);
void CmdCurrencyInfo();
void CmdAbout();
void CmdOpenNotepad();
void CmdCloseCompanyFile();
// True when the id is 0 or enabled, and the active screen may close.
bool CmdMayRunExclusive(WORD id);

// The context menu of a screen's record list at a screen point (x low,
// y high word): items after the menu number, ended by 0, a negative one
// greyed. 1.
int ShowListContextMenu(HWND window, int listId, LPARAM point, WORD menuId, ...);

// The command handlers of the shell itself.
#pragma once

#include <windows.h>

void CmdActiveScreenCommand(WORD id);
void CmdCurrencyInfo();
void CmdAbout();
void CmdCloseCompanyFile();
// True when the id is 0 or enabled, and the active screen may close.
bool CmdMayRunExclusive(WORD id);

// The screen registry filled at start, the command states of the menus,
// tool bars and outlook bar, and the rights test over a range.
#pragma once

#include <cstdint>

#include <windows.h>

short RegisterWindows();
void CloseWindows();
// open: 1 when the commercial file is open.
void EnableMenus(int open);
void PruneMenus();
void AppDisableDatabaseCommands();
// 1 when the user may read none of the functions first..last (unsigned).
int ProtAllDeniedInRange(uint16_t first, uint16_t last);
// The free-field counts of accounting files 1 and 6, through a seam the
// tests replace (null: read from the accounting base).
using AUXCOUNTFN = int (*)(short file);
void SetAuxFieldCountSource(AUXCOUNTFN fn) noexcept;

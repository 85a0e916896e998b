// What the drop-downs and pickers read of the shell's state while a company
// is open: the two bases, whether the commercial database is open, the
// cached parameter records they use and the main window. One place, so the
// pickers name no cache layout of their own.
#pragma once

#include <cstdint>

#include <windows.h>

namespace pickers {

short CialBase() noexcept;
short CptaBase() noexcept;
// The commercial base number outlives its closing: ask the database object.
bool CialIsOpen() noexcept;
// P_ChpAnalDoc of the cached P_PARAMETRECIAL: the analytic plan of documents.
int16_t DocAnalyticPlan() noexcept;
// The owner of the pickers.
HWND MainFrame() noexcept;
// Start and end of the current exercise of the cached P_DOSSIER (packed dates).
void CurrentExercise(uint16_t* start, uint16_t* end) noexcept;
// Entry p - 1 of the cached P_ANALYTIQUE: the plan's title and its column flag.
void AnalyticPlan(int plan, char* title, int16_t* column) noexcept;
// Entry i of the cached P_SERVICECPTA: the service's title (36 bytes).
void CptaService(int i, char* title) noexcept;
// The sixth option of the user preferences (the list's default command).
bool PrefersModify() noexcept;

} // namespace pickers

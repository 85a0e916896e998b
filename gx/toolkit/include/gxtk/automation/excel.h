// The spreadsheet side of the list export: a hidden "Excel.Application"
// driven through IDispatch with a one-sheet workbook, each value written
// into its cell with a number format fitting its kind, the sheet saved and
// shown at the end or the program quit when the export was cancelled.
//
// One workbook at a time, on the user-interface thread (COM started there).
// Every failure is GXERR_EXPORTEXCEL; nothing is shown here.
#pragma once

#include "gxtk/db/export/export.h"

// Starts the program with a new workbook whose sheet takes the name. After
// a failure the program has been told to quit and nothing is held.
short ExcelOpenWorkbook(const char* sheetName) noexcept;
// One value at the position (column, row). An empty text writes nothing.
// Kinds below -4 or above 50 are refused.
short ExcelWriteValue(const EXPORTCELLPOS* position, const void* value, EXPORTVALUEKIND kind) noexcept;
// Marks the workbook saved; cancelled: quits the program; else saves the
// sheet under path and shows the program to the user. Nothing when path is
// empty or no workbook is open. The program is let go and path[0] cleared
// in every case.
short ExcelCloseWorkbook(short cancelled, char* path) noexcept;
// Quits the program when one is held and lets it go; never fails.
void ExcelQuit() noexcept;

// Report files of the outside report run time ("CrystalRuntime.Application"),
// driven through its dual interfaces by position: a report's title for the
// user's report list, and its printing, each table on the data source
// "ETATSQLOska" pointed first at the database that the ODBC configuration
// names for it.
//
// Nothing outlives a call: the run time and the report are created and let
// go inside it. User-interface thread, COM started there. Failures are shown
// through message table IDMT_REPORTS: the run time's own description after
// "Erreur Crystal :", or the failure's message.
#pragma once

#include <windows.h>

// The title buffer of CrystalGetReportTitle: a longer title is cut.
constexpr int kCrystalTitleSize = 260;

// True when the run time's ProgID names a registered class.
BOOL CrystalIsInstalled() noexcept;

// 1 and the report's title in title (kCrystalTitleSize bytes), the file's
// display name when the title is empty; 0 after its message. The last
// popup of the program is disabled meanwhile.
int CrystalGetReportTitle(const char* path, char* title) noexcept;

// Prints the report; 0 in every case, a failure having been shown. The
// owner (null: the last popup of the program) is disabled while the run
// time prints. entryName is the report list's name of the report: not used.
short CrystalRunReport(HWND owner, const char* entryName, const char* path) noexcept;

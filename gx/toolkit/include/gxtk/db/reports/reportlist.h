// The user's own reports: report files of the outside report run time
// ("*.rpt") and format files of the program's reports (saved criteria),
// kept per user in the registry, listed as commands at the end of the
// menu that holds the list's command, edited in dialog IDD_REPORTLIST and
// run from their command.
//
// Registry, under the program's per-user settings key (a path under
// HKEY_CURRENT_USER): key "Etats libres" with the display option "Affichage"
// (REG_SZ "0" or "1") and the key "Etats", one REG_BINARY value per report
// in the menu's order, named by the report, holding its 260-byte path and
// its 16-bit kind (least significant byte first).
//
// One list per process, on the user-interface thread.
#pragma once

#include <cstdint>

#include <windows.h>

#include "gxtk/base/hdlarray.h"
#include "gxtk/db/formats/format.h"
#include "gxtk/db/prints/deferred.h"

// Kinds of reports.
enum : int16_t {
    REPORT_RUNTIME = 1, // a report file of the report run time
    REPORT_FORMAT = 2,  // a format file of one of the program's reports
};

constexpr int kReportTextSize = 260;
// The list refuses more; their commands are IDM_REPORTFIRST + index.
constexpr long kReportListMax = 100;

// One report of the list (the handle array's element).
struct REPORTLISTENTRY {
    char name[kReportTextSize]; // unique in the list, letter case aside
    char path[kReportTextSize]; // full path; unique likewise
    int16_t kind;
};
static_assert(sizeof(REPORTLISTENTRY) == 522);

// The blocks of the report requests that the list sends to the main window
// (GXM_REPORTREQ, memory form of records.h).
// The requests to the main window: RREQ_RUN with the run block
// (gxtk/db/prints/deferred.h), RREQ_REOPEN with the reopen block, the
// format files' extension by RREQ_FORMATEXT (gxtk/db/formats/format.h).

// The empty list; anchor is the command that opens the dialog, whose menu
// receives the reports. 0 or GXERR_NOMEMORY.
short ReportListInit(WORD anchor) noexcept;
void ReportListFree() noexcept;
// Appends the reports kept under the settings key (up to the list's
// limit), then rebuilds the menu. 0; 1 when the key is missing (the list
// stays as it was); another failure's code.
short ReportListLoad(const char* settingsKey) noexcept;
// Writes the list anew under the settings key; 0, or 1 when a key or
// value could not be written.
short ReportListSave(const char* settingsKey) noexcept;

// The reports' items in the anchor's menu of the main window.
void ReportMenuRemove() noexcept;
void ReportMenuInsert() noexcept;
void ReportMenuRebuild() noexcept;
// Enables or greys every command of the anchor's menu, its own included.
void ReportMenuEnable(BOOL enable) noexcept;

// 1 when the command is a report's of the list.
int IsReportCommand(WORD command) noexcept;
// Runs the report of the command: a run-time report printed, a format file
// read and its criteria sent to the main window (for the format window when
// the display option is on, else to print). Nothing for a command without
// report.
void RunReportCommand(HWND parent, WORD command) noexcept;

// Dialog IDD_REPORTLIST over a copy of the list, which replaces the list
// (and its menu) when the dialog ends with OK or opens a format file. The
// dialog's result (1 OK, 2 Cancel), -1 when it could not run.
int ReportListDialog(HWND owner) noexcept;

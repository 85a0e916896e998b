// What the report list, its menu and its dialog share, and the seams the
// tests reach: the reader of format files, the file dialog, the menu's
// rows per column.
#pragma once

#include <cstdint>

#include <windows.h>

#include "gxtk/db/reports/reportlist.h"
#include "gxtk/files/filedlg.h"

namespace reports {

// Messages of table IDMT_REPORTS that the list shows itself.
constexpr short kMsgDuplicate = 1786;
constexpr short kMsgTooMany = 1787;
constexpr short kMsgUnknownKind = 1788;

// The list of the process (ReportListInit to ReportListFree).
struct ListState {
    HDLARRAY list = nullptr; // REPORTLISTENTRY elements, in the menu's order
    int32_t display = 0;     // the format window before printing
    WORD anchor = 0;
};
ListState& State() noexcept;

// Reads a format file: 1 with its dictionary, its dictionary file (the
// report) and a new criteria array that the caller frees; 0 after a
// failure it has shown. The default is the format files' reader
// (FormatReadFile); the tests put their own.
using FormatReader = int (*)(HINSTANCE module, const char* path, int16_t* dictionary, int16_t* report,
                             HDLARRAY* criteria);
// Null puts the default back.
void SetFormatReader(FormatReader reader) noexcept;
// The format file's criteria to the main window: for the format window
// (RREQ_REOPEN) when display is set, else to print (RREQ_RUN);
// the criteria are freed afterwards. Nothing when the file cannot be read.
void SendFormat(const char* path, bool display) noexcept;

// The open dialog of the report files: FileDlgOpen unless a test puts
// another (null puts it back).
using FileChooser = int (*)(OPENDLG* request);
void SetFileChooser(FileChooser chooser) noexcept;
int ChooseFile(OPENDLG* request) noexcept;

// Menu items that fit a screen's height, one column: the full-screen client
// height over a menu item's height unless a test sets it (0 puts that back).
void SetMenuItemsPerColumn(int count) noexcept;
int MenuItemsPerColumn() noexcept;

} // namespace reports

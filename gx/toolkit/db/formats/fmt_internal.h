// What the format window's sources share: its creation block and user
// data, and the criterion line (fmtline.cpp) that the window procedure
// (fmtwindow.cpp) drives.
#pragma once

#include <cstddef>
#include <cstdint>

#include <windows.h>

#include "gxtk/base/hdlarray.h"
#include "gxtk/db/criteria/criteria.h"
#include "gxtk/records.h"

namespace fmtwnd {

constexpr int kTextSize = 64;

// The creation block (memory form, gxtk/records.h).
struct FMTCREATE {
    int16_t fileNumber;
    const char* text; // may be null
    int16_t dict;
    HINSTANCE module;
    uint32_t options;  // FMTW_*
    HDLARRAY criteria; // handed over to the window
    int32_t taken;     // set once the window owns the criteria
};

// The window's user data; its first kKeySize bytes are the key of
// FormatFindWindow.
struct FMTWINDATA {
    int16_t fileNumber;
    char text[kTextSize];
    int16_t dict;
    HINSTANCE module;
};
constexpr int kKeySize = offsetof(FMTWINDATA, dict);
static_assert(kKeySize == 66);

FMTWINDATA Data(HWND window) noexcept;
HWND List(HWND window) noexcept;
// The list's row array.
HDLARRAY Criteria(HWND window) noexcept;

// The criterion line.
// The names of the dictionary's field lists into IDC_FMTFILE.
void FillFieldLists(HWND window) noexcept;
// The first selected row in the line, or an empty line.
void ShowRow(HWND window) noexcept;
// Enter and the add command: the line added as a new criterion, or
// written into the selected row.
void Enter(HWND window) noexcept;
// The selected criteria removed by the removal rule; separators stay.
void DeleteSelected(HWND window) noexcept;
// The list commands as the window allows them.
void SetCommands(HWND window) noexcept;
// A notification of a control of the line: its answer, or -1 when it is
// not one the line handles.
LRESULT OnLineCommand(HWND window, int16_t id, const CMDRECORD* record) noexcept;
// A selected row marked for deletion (request LREQ_SELECTEDROW).
void MarkRow(HWND window, long row) noexcept;

} // namespace fmtwnd

// Window IDD_FORMAT "Format: ": the criteria array of one dictionary file (a
// report or processing) as a list under a criterion line, where the user
// adds, changes and deletes criteria; the criteria saved to and opened from
// format files (format.h); and the report started with them. The window
// reads no record: every start is a report request to the main window
// (GXM_REPORTREQ) with a REPORTRUNBLOCK (gxtk/db/prints/deferred.h) whose
// parameter block is the window's own criteria array (not a copy).
//
// Invariants:
//  1. One window per dictionary file number: its user data begins with the
//     file number followed by 64 zero bytes.
//  2. The window owns its criteria array, the list's row array, and frees
//     it when destroyed; nothing goes back to the caller's array.
//  3. The criteria change only through the criterion line, deletion and
//     the opening of a format, and keep the rules of criteria.h.
#pragma once

#include <cstdint>

#include <windows.h>

#include "gxtk/base/hdlarray.h"

// Options of FormatCreateWindow.
enum : uint32_t {
    FMTW_NOTOFILE = 0x1, // no "Imprimer dans un fichier"
    FMTW_NODEFER = 0x2,  // no "Imprimer en différé"
    FMTW_PROCESS = 0x4,  // "Traiter" in place of "Imprimer"
    FMTW_MAIL = 0x8,     // "Générer l'impression sur la messagerie"
};

// The block of RREQ_OPENFORMAT: a file whose dictionary entry names an
// open request code leaves the opening of formats to the application.
struct FORMATOPENREQUEST {
    int16_t code;
    int16_t fileNumber;
    HDLARRAY criteria; // the window's
};

// The window of that dictionary file (its criteria a copy of the given
// array, or the file's default criteria when null), or the open one
// activated with its criteria unchanged; null when the active window may
// not close or after a failure, shown through table IDMT_FORMAT
// (GXERR_NOMEMORY for a dictionary resource that is missing).
HWND FormatCreateWindow(HINSTANCE module, int16_t dict, int16_t fileNumber, HDLARRAY criteria,
                        uint32_t options) noexcept;
// The open window of that file number, activated, or null.
HWND FormatActivateWindow(int16_t fileNumber) noexcept;
// The open window of that file number, or null.
HWND FormatFindWindow(int16_t fileNumber) noexcept;
// Label IDC_FMTLABEL becomes "Format : " and the text.
void FormatSetLabel(HWND window, const char* text) noexcept;

// The procedure of window IDD_FORMAT, registered by the application at its
// start (WinRegisterProc).
LRESULT CALLBACK FormatWndProc(HWND window, UINT msg, WPARAM wp, LPARAM lp);

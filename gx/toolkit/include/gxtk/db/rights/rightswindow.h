// Window IDD_PROTRIGHTS "Autorisations d'accès": the users (levels) of a
// base with their password, and a tree of the base's protectable commands
// (its "PROTEC" resource) showing the level's right of each as an image.
// It writes the user and rights files of login.h and switches the base
// between single-user and multi-user access; it never changes the rights
// table (a station takes the rights written here at its next login).
//
// Invariants:
//  1. At most one window per "PROTEC" resource: its user data begins with
//     the resource's id.
//  2. While open it holds modify locks on the user file and the rights
//     file, released when it is destroyed.
//  3. Rights are written for a level only by a save; the administrator gets
//     none, and a right taken back to 0 is rewritten as 0, never deleted.
#pragma once

#include <cstdint>

#include <windows.h>

// The request of GXM_SHARINGMODE: the base's access mode, 1 single-user
// (exclusive), 0 multi-user (shared). Once a base is shared the main window
// closes every screen.
struct SHARINGMODEREQUEST {
    int16_t base;
    int16_t mode;
};

// Opens the window, or activates the one open for that resource; null when
// the active window may not close or after a failure (its message shown).
// fixedMode: the access mode may not change.
HWND ProtOpenWindow(HINSTANCE module, uint16_t protecId, int16_t base, int16_t userFile, int16_t rightsFile,
                    int16_t userIndex, int16_t rightsIndex, BOOL fixedMode) noexcept;
// The command's kind in the window's "PROTEC" resource (PROTKIND_HEADING
// when it does not list the command).
uint16_t ProtGetKind(HWND window, uint16_t command) noexcept;
// Writes the level shown: true when written or nothing to write, false
// after a failure (its message shown).
bool ProtWinSave(HWND window) noexcept;
// Shows the level of the list's current row.
void ProtWinShowLevel(HWND window) noexcept;
// Toggles a right of the selected command: button IDC_PROTNOWRITE,
// IDC_PROTNOREAD or IDC_PROTNODELETE, or 0 for the space key and the double
// click (leaves only).
void ProtWinToggle(HWND window, int16_t button) noexcept;

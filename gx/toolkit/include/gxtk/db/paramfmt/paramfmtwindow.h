// The parameterised format window (number IDD_PARAMFMT): one format file
// held open and edited on two pages, "Description" (template
// IDD_PFDESCRIPTION: title, data type and fields) and "Particularités"
// (IDD_PFFEATURES: how the file is cut and written), rebuilt into one
// another by the tab control. The file is written back when the window
// closes.
#pragma once

#include <cstdint>

#include <windows.h>

#include "gxtk/db/paramfmt/paramfmt.h"

// Handed to the window at its creation.
struct PFOPENBLOCK {
    char path[260];
    int16_t pficNumber;
};

// The window's user data.
struct PFWINDATA {
    HANDLE file; // opened unshared while the window lives
    int16_t pficNumber;
    PARAMFORMAT format;
};

// Binds both pages' procedure and keeps the host's PFIC number in the
// writer and reader state. 0 or the failure's code.
short FmtRegisterWindows(int16_t pficNumber) noexcept;
void FmtUnregisterWindows() noexcept;
// The menu command: a format file chosen or created, then its window.
void FmtWindowOpen() noexcept;
// The window on that file, when the active window may be left; null when
// none opened (the failure shown).
HWND FmtWindowOpenFile(const char* path) noexcept;
LRESULT CALLBACK FmtWindowProc(HWND window, UINT msg, WPARAM wp, LPARAM lp);

// A value of an enumerated field in its dialog: its name and its text.
struct FMTCORRESPROW {
    char name[36];
    char text[36];
};
// Handed to the field dialogs (memory form: the row list pointer-sized).
struct FMTFIELDDLG {
    PCHPENTRY entry;
    HDLARRAY rows; // FMTCORRESPROW
};
// The command "Propriétés": the correspondence table of the selected
// field edited in dialog IDD_PFCORRESP (IDD_PFDATE for a date field),
// changed only when the dialog ends with OK.
void FmtEditFieldProperties(HWND window) noexcept;
LRESULT CALLBACK FmtCorrespProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp);
LRESULT CALLBACK FmtDateProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp);

// Memory form of the toolkit's records that carry handles or pointers.
//
// The 16-bit-era layouts were packed with 32-bit handle fields; on x64 a
// window or a pointer does not fit there. One rule for all of them: fields
// keep their order, every handle or pointer is pointer-sized, and fields
// take their natural alignment (no packing). Stored formats (resources,
// registry, files) are not these records and keep their exact widths.
#pragma once

#include <cstdint>

#include <windows.h>

#include "gxtk/base/hdlarray.h"

// Private messages of toolkit windows (WM_USER = 1024).
enum : UINT {
    GXM_GETDEFID = 1024,
    GXM_SETDEFID = 1025,
    GXM_OPENFILES = 1034,  // lParam: FILELIST
    GXM_COMMAND = 1224,    // wParam: control id, lParam: CMDRECORD
    GXM_QUERYCLOSE = 1225, // nonzero: the window refuses to be left
    GXM_GETGROUP = 1226,
    GXM_REBUILD = 1228, // wParam 0 before, 1 after; lParam user parameter
    GXM_SELFPLACED = 1229,
    GXM_ROWLIST = 1230,
    GXM_CTRLSHIFTTEXT = 1232,
    GXM_ACTIVATED = 1233, // to the main window; lParam the window
    GXM_NEWPARAM = 1234,  // lParam: the new user parameter
    GXM_SETFOCUSCTRL = 1274,
    GXM_GETFOCUSCTRL = 1275,
    GXM_FOCUSCHANGED = 1276,
};

// Command record of message 1224: a 16-bit code, then the value, which may
// be a window or a pointer (offset 8 on x64). Codes with further fields
// extend it (CMDRECORD2 for the list position of code 1343).
struct CMDRECORD {
    int16_t code;
    LONG_PTR value;
};
struct CMDRECORD2 {
    int16_t code;
    LONG_PTR value;
    LONG_PTR value2;
};

// Parameter of message 1034: the paths of files to open.
struct FILELIST {
    int32_t count;
    HDLARRAY files; // elements of FILELIST_PATH bytes
};
constexpr unsigned short FILELIST_PATH = 260;

// A toolkit window procedure: nonzero means handled.
typedef LRESULT(CALLBACK* WINPROC)(HWND, UINT, WPARAM, LPARAM);

// Creation record handed to a new toolkit window (lpParam).
struct WINCREATEPARAMS {
    int16_t itemCount;
    const void* firstItem; // first DLGITEMTEMPLATE
    int16_t baseX, baseY;  // base units of the template font
    int16_t windowId;
    int16_t templateId;
    const LOGFONTA* font; // null: no font in the template
    WINPROC proc;
    LPARAM userParam; // lParam of WM_INITDIALOG; may be a pointer
};

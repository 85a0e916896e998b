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
#include "gxtk/messages.h"

// Command record of GXM_COMMAND: a 16-bit code, then the value, which may
// be a window or a pointer (offset 8 on x64). Codes with further fields
// extend it (CMDRECORD2 for the list position of LREQ_FIRSTROW).
struct CMDRECORD {
    int16_t code;
    LONG_PTR value;
};
struct CMDRECORD2 {
    int16_t code;
    LONG_PTR value;
    LONG_PTR value2;
};

// Parameter of GXM_OPENFILES: the paths of files to open.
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

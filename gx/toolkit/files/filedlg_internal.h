// Between the run of a file dialog and its hooks.
#pragma once

#include <windows.h>

#include "gxtk/files/filedlg.h"

// lCustData of the system dialog: the caller's request and the slot of the
// template's own result.
struct FILEDLGCUSTOM {
    SAVEDLG* save;
    OPENDLG* open;
    int extra;
};

UINT_PTR CALLBACK FileDlgSaveHook(HWND templateWindow, UINT msg, WPARAM wp, LPARAM lp);
UINT_PTR CALLBACK FileDlgOpenHook(HWND templateWindow, UINT msg, WPARAM wp, LPARAM lp);

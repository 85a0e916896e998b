// The command table's state, shared by its two sources.
#pragma once

#include <windows.h>

#include "gxtk/base/hdlarray.h"

struct CmdTableState {
    HDLARRAY table = nullptr;
    HACCEL standard = nullptr; // the shortcuts of the main menu at start
    short bitmaps[3] = {};     // large, small, outlook
};
extern CmdTableState CmdTable;

// The splitter bar: a thin child window of class "Split" dragged to move
// the border between two areas. It never moves itself: at the end of a drag
// it posts SPLIT_MOVED to its partner (window word 0, set by its creator)
// and sends its frame GXM_COMMAND with a SPLITNOTE.
#pragma once

#include <cstdint>

#include <windows.h>

#include "gxtk/messages.h"

enum : DWORD {
    SPS_HORIZONTAL = 0x10, // separates an upper and a lower area
};

#pragma pack(push, 1)
struct SPLITNOTE { // GXM_COMMAND to the frame, the splitter's control id in wParam
    int16_t code;  // SPLITN_MOVED
    int32_t pos;   // in the partner's client coordinates, else the frame's
};
#pragma pack(pop)

// Registers "Split" unless a class of that name is; 0 or GXERR_NOMEMORY.
short SplitRegisterClass() noexcept;
LRESULT CALLBACK SplitWndProc(HWND split, UINT msg, WPARAM wp, LPARAM lp);

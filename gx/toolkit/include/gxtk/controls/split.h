// The splitter bar: a thin child window of class "Split" dragged to move
// the border between two areas. It never moves itself: at the end of a drag
// it posts message 1324 to its partner (window word 0, set by its creator)
// and sends its frame the control command 1224 with a SPLITNOTE.
#pragma once

#include <cstdint>

#include <windows.h>

enum : DWORD {
    SPS_HORIZONTAL = 0x10, // separates an upper and a lower area
};

enum : UINT {
    SPLIT_MOVED = 1324, // to the partner: 0x10 (horizontal) or 0, the position
};

#pragma pack(push, 1)
struct SPLITNOTE { // 1224 to the frame, the splitter's control id in wParam
    int16_t code;  // 1349
    int32_t pos;   // in the partner's client coordinates, else the frame's
};
#pragma pack(pop)

// Registers "Split" unless a class of that name is; 0 or GXERR_NOMEMORY.
short SplitRegisterClass() noexcept;
LRESULT CALLBACK SplitWndProc(HWND split, UINT msg, WPARAM wp, LPARAM lp);

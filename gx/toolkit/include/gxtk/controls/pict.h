// "GxPict": one image file at its natural size, top-left, with scroll bars
// in steps of 10 pixels when it is larger than the control.
#pragma once

#include <cstdint>

#include <windows.h>

#include "gxtk/messages.h"

constexpr int kPictStep = 10;

short PictRegister() noexcept;
void PictUnregister() noexcept;
// Sends GXM_PICTSETFILE to the control of that id in the window.
LRESULT PictSetFile(HWND window, int16_t id, const char* path) noexcept;

// A bar's range for a picture of that size in a client of that size (with
// overflow = picture - client > 0): maximum and page.
void PictScrollRange(int pictureSize, int clientSize, int* maximum, int* page) noexcept;
// The pixel offset of a scroll position: never past the overflow.
int PictOffset(int position, int pictureSize, int clientSize) noexcept;
// Which bars a picture needs in a full area (client with the bars shown).
void PictNeededBars(SIZE picture, SIZE full, bool allowH, bool allowV, bool* needH, bool* needV) noexcept;

// What the bitmap code keeps true of the colour tables it reads.
#pragma once

#include <windows.h>

// The entries of a header's colour table: no more than its bits index (so
// never past 256), whatever its colour count claims; 0 above 8 bits.
int BitmapColorEntries(const BITMAPINFOHEADER& header) noexcept;

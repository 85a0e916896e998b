// One 16-bit value read out of a movable memory block, for the callers that
// keep argument lists in such blocks and do not lock them themselves.
#pragma once

#include <windows.h>

// Value n (from 0, at byte offset 2 * n) of the block, which is locked for
// the read only. The block and the index are trusted: it holds at least
// n + 1 values.
short HdlGetShort(HGLOBAL block, short n) noexcept;

// The calendar of date pops (styles POPS_PACKEDDATE and POPS_LONGDATE): it
// opens from PopDrop and asks the frame on message 1224.
#pragma once

#include <cstdint>

#include "gxtk/text/dates.h"

enum : int16_t {
    CAL_PROPOSE = 1430, // record {code, long date in-out}: the day shown first
    CAL_CHOSEN = 1431,  // record {code, long date}: nonzero answer, nothing written
};

// A packed date ends on 31 December 2027: later days become that day.
LONGDATE CalendarClampPacked(LONGDATE date) noexcept;

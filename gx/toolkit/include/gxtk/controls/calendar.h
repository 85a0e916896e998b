// The calendar of date pops (styles POPS_PACKEDDATE and POPS_LONGDATE): it
// opens from PopDrop and asks the frame on GXM_COMMAND (CAL_PROPOSE,
// CAL_CHOSEN).
#pragma once

#include <cstdint>

#include "gxtk/messages.h"
#include "gxtk/text/dates.h"

// A packed date ends on 31 December 2027: later days become that day.
LONGDATE CalendarClampPacked(LONGDATE date) noexcept;

// Today's date from a given clock reading: DateToday and LDateToday read the
// local clock through these (tests give them other readings).
#pragma once

#include <windows.h>

#include "gxtk/text/dates.h"

PACKEDDATE PackedDateFromClock(const SYSTEMTIME& now, TIMEOFDAY* time) noexcept;
LONGDATE LongDateFromClock(const SYSTEMTIME& now, TIMEOFDAY* time) noexcept;

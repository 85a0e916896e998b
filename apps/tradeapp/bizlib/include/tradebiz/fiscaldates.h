// Date ranges within the fiscal years of the linked accounting file, packed
// dates whose day does not exist in their month, and year labels.
#pragma once

#include <windows.h>

#include "gxtk/text/dates.h"

// An invalid date whose day exceeds its month's length (February of a year
// - 1900 that is a multiple of 4 counting 29) gets the month's last day.
void FixPackedDate(PACKEDDATE* date) noexcept;
PACKEDDATE FirstOfMonth(PACKEDDATE date) noexcept;
PACKEDDATE SetDayOfMonth(PACKEDDATE date, int day) noexcept;
// The span of the checks: the current fiscal year with currentOnly, else
// from the start of year 0 to the end of the last one.
void GetFiscalSpan(bool currentOnly, PACKEDDATE* start, PACKEDDATE* end) noexcept;
// A bound that is 0 or outside the span becomes the span's bound.
void ClampDatesToFiscalYears(PACKEDDATE* from, PACKEDDATE* to, bool currentOnly) noexcept;
// Answers of CheckDateRangeCtrls (message table 2350, or the engine's).
enum : short {
    kDateRangeBadDate = -122,
    kDateRangeReversed = 2364,
    kDateRangeOutsideCurrent = 2365,
    kDateRangeOutsideFiscal = 2380,
};
// 0, or one of the answers above with the text of the control at fault
// selected; fill writes the span's bounds into empty controls and then
// holds the range within the span.
short CheckDateRangeCtrls(HWND window, short fromId, short toId, bool fill, bool currentOnly) noexcept;
// "2005" for a year within one calendar year, "04/05" across two; out
// holds 8 bytes.
void FormatFiscalYearLabel(PACKEDDATE start, PACKEDDATE end, char* out) noexcept;
// A full year (1900 on) or below 100 as it is; 100 to 1899 as years since
// 1900 from 2000 on, on two digits. out holds 8 bytes.
void FormatYear(int year, char* out) noexcept;

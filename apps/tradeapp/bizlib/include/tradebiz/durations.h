// Durations (production and resource times, subscription and task
// durations): a time value of three shorts (seconds, minutes, hours) shown
// in the unit of the commercial parameter P_UniteTemps: 0 decimal hours, 1
// decimal minutes, any other value hours, minutes and seconds.
#pragma once

#include <windows.h>

#include "gxtk/text/dates.h"

double TimeToHours(const TIMEOFDAY* time) noexcept;
double TimeToMinutes(const TIMEOFDAY* time) noexcept;
double TimeToSeconds(const TIMEOFDAY* time) noexcept;
// The value split into whole hours and minutes and the seconds left,
// truncated.
void HoursToTime(TIMEOFDAY* time, double hours) noexcept;
void MinutesToTime(TIMEOFDAY* time, double minutes) noexcept;
void SecondsToTime(TIMEOFDAY* time, double seconds) noexcept;

// P_UniteTemps of the open commercial file.
short DurationUnit() noexcept;
// In the unit of the file: a decimal number with 4 decimals (empty for
// zero), or the control's time.
void SetCtrlDuration(HWND window, short id, const TIMEOFDAY* time) noexcept;
void GetCtrlDuration(HWND window, short id, TIMEOFDAY* time) noexcept;
// The duration as text: FormatDouble of the hours or minutes rounded to 4
// decimals, or the time picture (format index 6), empty for zero.
char* FormatDuration(const TIMEOFDAY* time, char* out) noexcept;

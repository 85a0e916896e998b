// Times of day and durations held as hours, minutes and seconds.
//
// A time of day has hours 0 to 23 and reads and writes the fixed texts
// "hh:mm:ss" and "hhmmss"; a duration has hours without upper bound and
// reads texts of one to three parts, "h", "h:m" or "h:m:s", of variable
// width (minutes and seconds of at most two characters).
#pragma once

// Field order and widths are the record layout callers keep: 6 bytes.
struct TIMEHMS {
    short seconds;
    short minutes;
    short hours;
};

long TimeOfDayToSeconds(const TIMEHMS* time) noexcept;
// n modulo one day (a negative n counts back from midnight).
void TimeFromSeconds(long n, TIMEHMS* time) noexcept;
// Hours without bound (cut to 16 bits).
void DurationFromSeconds(long n, TIMEHMS* time) noexcept;
// Wraps within the day; returns time.
TIMEHMS* TimeAddSeconds(TIMEHMS* time, long n) noexcept;
// a becomes a + b as a duration: no wrap at 24 hours.
void TimeAddDuration(TIMEHMS* a, const TIMEHMS* b) noexcept;
long TimeDiffSeconds(const TIMEHMS* a, const TIMEHMS* b) noexcept;
int TimeCompare(const TIMEHMS* a, const TIMEHMS* b) noexcept;
bool TimeIsValid(const TIMEHMS* time) noexcept;
bool DurationIsValid(const TIMEHMS* time) noexcept;

// Fixed forms only: false for the empty text.
bool TimeTextIsValid(const char* text) noexcept;
void TimeFromFixedText(const char* text, TIMEHMS* time) noexcept;
// Duration texts: true for the empty text.
bool DurationTextIsValid(const char* text) noexcept;
// Zero, then the parts of a duration text when they keep the rules; the
// values are not checked.
void TimeFromText(const char* text, TIMEHMS* time) noexcept;

// A time of day being typed: true for the empty text; otherwise one to
// three parts split at ":", each of at most two digits (an empty part
// counts as 0), that form a valid time of day. Edit fields check each
// keystroke with it, where the fixed forms would refuse the first digit.
bool TimeTypedTextIsValid(const char* text) noexcept;

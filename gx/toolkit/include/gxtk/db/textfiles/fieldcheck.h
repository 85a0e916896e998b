// Tests on the text of one field before a value read from an exchange or
// import file (or typed in a few screens) is stored. Each answers 1
// (accepted) or 0; the parsers also write the value. Letters and digits are
// those of the C locale (A to Z, a to z, 0 to 9): a byte above 127 is
// neither. Lengths count bytes; a maximum length is a 16-bit count.
#pragma once

#include <cstdint>

#include "gxlang/timehms.h"
#include "gxtk/text/dates.h"

// Only digits; the empty text is accepted.
short ChkDigits(const char* text) noexcept;
// Only "-" and digits, in any order, and the value (a leading "-" and the
// digits up to the first other character; "" or "--..." is 0) within
// minimum..maximum.
short ChkIntRange(const char* text, int32_t minimum, int32_t maximum) noexcept;
// Three digits, then digits or capitals; shorter digit texts and the empty
// text are accepted.
short ChkDigitPrefixCode(const char* text) noexcept;
// length <= maximum and every character: a letter of either case or a digit;
short ChkLetterDigitLen(const char* text, int16_t maximum) noexcept;
// a digit or a capital;
short ChkAlnumLen(const char* text, int16_t maximum) noexcept;
// a digit, a capital or one of % + / $ . - _;
short ChkCodeCharsLen(const char* text, int16_t maximum) noexcept;
// a capital;
short ChkUpperLen(const char* text, int16_t maximum) noexcept;
// a letter of either case.
short ChkAlphaLen(const char* text, int16_t maximum) noexcept;
// Leading spaces, a sign as the very first character, one "," or ".",
// digits; a sign or separator needs a digit ("+5", "1,5", ".5", "  12" and
// "" accepted; "-", ".", "5 ", " -5", "1.5.2" refused).
short ChkNumber(const char* text) noexcept;
short ChkDateText(const char* text) noexcept;
short ChkLongDateText(const char* text) noexcept;
// "hh:mm:ss" or "hhmmss", a valid time of day; the empty text is refused.
short ChkClockTime(const char* text) noexcept;
// "h", "h:m" or "h:m:s": digits (an empty part is 0), minutes and seconds
// of at most two characters and below 60, hours unbounded; the empty text
// is accepted.
short ChkDuration(const char* text) noexcept;

// "jjmmaa" or "jj/mm/aa" in full (a year below 28 is 20xx), a date that
// exists; the empty text is accepted as the date 0. The output is 0 unless
// a date is accepted.
short ParseDateText(const char* text, PACKEDDATE* date) noexcept;
// "jjmmaaaa" or "jj/mm/aaaa" in full, the same rules.
short ParseLongDateText(const char* text, LONGDATE* date) noexcept;
// The time of a clock form, 00:00:00 for any other text; whether it is a
// valid time of day (so 1 for a text in no clock form).
short ParseClockTime(const char* text, TIMEHMS* time) noexcept;
// When ChkDuration accepts the text, its duration and 1; else 0 and the
// time as it was.
short ParseDurationText(const char* text, TIMEHMS* time) noexcept;

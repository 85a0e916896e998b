// Whether one value, read from a record, lies between two bound texts; and
// whether a date bound being typed can still become a date or a
// placeholder text.
//
// Each range test answers 1 (inside) or 0; an empty bound is no bound.
// Texts compare byte by byte as unsigned numbers, a text that ends first
// sorting first; numbers read as leading white space, a sign and digits (no
// digit: 0); reals with their last comma as the decimal point; date bounds
// are completed first (DateBoundComplete, criteria.h). Bounds longer than
// 254 characters are cut there. Nothing allocates, fails or shows.
#pragma once

#include <cstdint>

#include "gxlang/timehms.h"
#include "gxtk/text/dates.h"

// Every key that begins with the upper text is inside.
short KeyInTextRange(const char* lower, const char* upper, const char* key) noexcept;
short IntInTextRange(const char* lower, const char* upper, int32_t value) noexcept;
// Within 0.00005 of a bound is inside. The last comma of each bound becomes
// a point in the caller's text itself.
short RealInTextRange(char* lower, char* upper, double x) noexcept;
// By RealCompare (within 0.00001 is equal); the texts unchanged.
short RealInTextRangeCmp(const char* lower, const char* upper, double x) noexcept;
// A completed bound that is not a valid date leaves every value outside.
short DateInTextRange(const char* lower, const char* upper, PACKEDDATE date) noexcept;
short LDateInTextRange(const char* lower, const char* upper, LONGDATE date) noexcept;
// Bounds read by TimeFromText.
short TimeInTextRange(const char* lower, const char* upper, const TIMEHMS* time) noexcept;
// The bound n: 0 any choice, else choice n - 1.
short ChoiceInTextBound(const char* bound, int16_t value) noexcept;
// The bound n: 0 any code, else code n.
short CodeInTextBound(const char* bound, int16_t value) noexcept;
// The empty bound reads as 0 and matches 0 only.
short IntEqualsText(const char* bound, int16_t value) noexcept;

// 0 when the character at the 0-based position is acceptable in a "jjmmaa"
// ("jjmmaaaa") bound, 1 when not. Placeholders come as whole pairs ("aaaa"
// for the long year); a typed day and month must exist together in a leap
// year until the year is complete. A window checks every position of the
// text.
short DateMaskCheck(const char* text, int position) noexcept;
short LDateMaskCheck(const char* text, int position) noexcept;

// Account-number ranges: a bound shorter than the 13 characters of a
// number stands for every number that starts with it.
#pragma once

// -1, 0 or 1: the low bound completed with a blank when shorter than the
// high one (else 'a'), the high bound with 'a', then byte-wise.
short CompareAccountBounds(const char* low, const char* high);
// 1 when low <= number <= high byte-wise, the high bound completed with 'z'.
short AccountInRange(const char* low, const char* number, const char* high);

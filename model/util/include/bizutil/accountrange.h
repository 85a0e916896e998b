// Account-number ranges: a bound shorter than the 13 characters of an
// account stands for every number that begins with it.
#pragma once

// < 0, 0 or > 0: the low bound completed with a blank when shorter than the
// high bound, else with 'a'; the high bound completed with 'a'; compared
// byte by byte.
int CompareAccountBounds(const char* low, const char* high) noexcept;
// 1 when low <= value <= high byte by byte, high completed with 'z'.
int AccountInRange(const char* low, const char* value, const char* high) noexcept;

// Real-number conventions: comparison with a tolerance, rounding with a
// ceiling on magnitude, reading typed numbers; the GS1 check digit.
#pragma once

// Differences within this tolerance are equal.
constexpr double kRealTolerance = 0.00001;
// Magnitudes are limited to the double nearest 99999999999999.98 (bytes
// FF FF 8F 1E C4 BC D6 42, little-endian).
constexpr double kRealCeiling = 99999999999999.98;

// 1 when a - b > tolerance, -1 when a - b < -tolerance, else 0.
int RealCompare(double a, double b) noexcept;
// Half away from zero to n decimals, the magnitude first limited to the
// ceiling. The tolerance added before rounding lifts values stored just
// below a half (2.675 gives 2.68).
double RealRound(double x, int n) noexcept;
// At most 255 characters, the last ',' made a '.', read by latof.
double TextToReal(const char* text) noexcept;
// In place: the last ',' becomes '.' when the locale's decimal separator is
// '.'; otherwise the last '.' becomes ','.
void NumTextFixDecimal(char* text) noexcept;

// x to the power n by repeated squaring; the reciprocal for a negative n.
// (The accounting screens' routine, which the toolkit uses.)
double PowerInt(double x, int n) noexcept;

// True when the last digit of a digit text is the GS1 mod-10 check digit
// of the others.
bool EanCheckDigitIsValid(const char* digits) noexcept;

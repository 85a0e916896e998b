// Rounding to a step: prices rounded by the company's rounding modes
// (entries of P_ARRONDI: AR_Valeur the step or the ending, AR_Type the
// type) before they are stored.
//
// Types: 1 nearest multiple of the step (a tie goes up), 2 next multiple
// up, 3 next multiple down; 4 nearest number with the ending (a tie goes
// up), 5 next number up with it, 6 next number down with it. Values within
// RealCompare's tolerance are equal; a value on a bound stays as it is.
#pragma once

// A zero step gives the value; an unknown type gives 0.
double RoundToStep(double value, double step, short type) noexcept;
// Types 4 to 6: the bounds of the ending that frame the value (written
// with the price decimals), then PickRoundBound.
double RoundToEnding(double value, double step, short type) noexcept;
double PickRoundBound(double value, short type, double low, double high) noexcept;
// 10 to the power n, 1 for n <= 0.
double PowerOfTen(int n) noexcept;
// The text after its leading '0' characters.
const char* SkipLeadingZeros(const char* text) noexcept;

// Cascaded discounts: up to three values applied one after the other, each
// a percentage, an amount or an amount per unit, negative for a surcharge.
// Typed as one text ("10+5%", "10%+5F", "-5%", "2U"), kept in records as a
// RemiseTriple of three 10-byte entries.
//
//  1. Slots are used in order; a slot whose value is 0 is skipped wherever
//     it stands.
//  2. The text form: up to three values, each with an optional suffix ('%'
//     or none: percentage, the amount letter 'F', the unit letter 'U', in
//     either case), joined by the signs of the following values; only the
//     first value may start with its decimal separator.
//  3. ApplyRemises rounds once, at the end.
#pragma once

#include <cstdint>

#include <windows.h>

#include "gxtk/text/dates.h"

enum : short { REM_AMOUNT = 0, REM_PERCENT = 1, REM_PERUNIT = 2 };

#pragma pack(push, 2)
struct REMISE {
    double REM_Valeur;
    short REM_Type;
};
#pragma pack(pop)
static_assert(sizeof(REMISE) == 10, "a discount entry is stored in 10 bytes");

struct RemiseTriple {
    REMISE r[3];
};
static_assert(sizeof(RemiseTriple) == 30, "a discount triple is stored in 30 bytes");

// The characters a discount text may hold: digits, % + , - . and F, U.
bool IsRemiseChar(char c) noexcept;
// The key filter of discount fields: the message's typed character passes
// exactly when IsRemiseChar accepts it.
bool FilterRemiseKey(const MSG* key) noexcept;
char* StripNonRemiseChars(char* text) noexcept;
char* StrRemoveSpaces(char* text) noexcept;
// 1 when the text is a valid discount text (single: one value only).
short CheckRemiseText(const char* text, short single) noexcept;
// CheckRemiseText of the control's text, three values allowed.
short CheckCtrlRemiseText(HWND window, short id) noexcept;
// The triple read from the text (blanks removed from it in place). Amounts
// typed while shown in the equivalence currency are brought back to the
// account currency unless noConversion is set.
void ParseRemises(RemiseTriple* out, char* text, short noConversion) noexcept;
// The text form of the triple (out: at least 64 bytes).
char* FormatRemises(const RemiseTriple* triple, char* out, short noConversion, short strip) noexcept;
bool HasRemise(const RemiseTriple* triple) noexcept;
// The cascade applied to *amount, rounded to `decimals`; amounts and
// per-unit values in `currency` (0: the account currency) are converted at
// the date and rate. 0.
short ApplyRemises(double* amount, const RemiseTriple* triple, double quantity, double rate, short currency,
                   PACKEDDATE date, short decimals) noexcept;
// One discount-like value with its unit, for line displays: type 1 an
// amount, 0 a percentage, 2 an amount per unit; other types leave out as
// it is.
char* FormatRemiseValue(short type, double value, char* out) noexcept;

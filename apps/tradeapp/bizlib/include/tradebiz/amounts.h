// Amounts and currencies: conversions between the currencies of the
// accounting file's currency table (DeviseTable) with their dated
// quotations, and amounts, prices and quantities as text.
//
// Three currencies govern an amount: C, the commercial file's account
// currency (amounts of the commercial database); P, the accounting file's
// currency (amounts read from the accounting database); E, the equivalence
// currency, in which amounts are shown and typed while EquivDisplayFlag is
// set and E differs from C.
//
//  1. A currency number is 1 to 32 (entry number - 1 of DeviseTable); 0
//     means none. A date of 0, or one DateIsValid rejects, stands for today;
//     a rate of 0 counts as 1.
//  2. Converted amounts are rounded to the target currency's decimals (those
//     of its picture); a two-step conversion rounds its intermediate amount
//     to one decimal more than the intermediate currency's.
//  3. Nothing here fails: a missing currency gives 0.0 or the amount
//     unchanged, as each function says.
#pragma once

#include "gxtk/text/dates.h"

// The currencies of the open company.
short AccountCurrency() noexcept;     // C
short EquivalenceCurrency() noexcept; // E
short AccountingCurrency() noexcept;  // P
// The decimals of a currency's picture (those of format index 5 for 0).
short CurrencyDecimalsOf(short currency) noexcept;
// True while amounts are shown in E.
bool ShowsEquivalence() noexcept;

// The rate of the currency's quotation in force at the date; 0.0 for
// currency 0, 1.0 for a zero rate.
double GetDeviseRate(short currency, PACKEDDATE date) noexcept;

// From C to target at the date, `rate` standing for the target's rate;
// 0.0 for target 0.
double ConvertAmountDevise(double amount, short target, PACKEDDATE date, double rate) noexcept;
// From source to C, `rate` standing for the source's rate; rounded to C's
// decimals (ConvertAmountToDevise: to the price decimals, for unit prices).
double ConvertAmountDeviseDated(double amount, short source, PACKEDDATE date, double rate) noexcept;
double ConvertAmountToDevise(double amount, short source, PACKEDDATE date, double rate) noexcept;
// The same with P in place of C; the amount unchanged when the other
// currency is P.
double ConvertAmountToParamDevise(double amount, short target, PACKEDDATE date, double rate) noexcept;
double ConvertAmountToParamDeviseDated(double amount, short source, PACKEDDATE date, double rate) noexcept;
// An amount of P in C at today's rate of P (two names for one operation),
// and back; unchanged when P is C.
double ConvertFromParamDevise(double amount) noexcept;
double ConvertAmountToFileDevise(double amount) noexcept;
double ConvertToParamDevise(double amount) noexcept;

// 0 when every currency in use of the table image (32 entries of 172 bytes)
// is quoted against the home currency, against the currency the home
// currency is quoted against, or against a currency quoted against the home
// currency (its former quotation likewise); else 2373. A currency without a
// quotation currency passes only when it is the home currency or the one the
// home currency is quoted against.
short CheckDeviseQuotation(const unsigned char* table, short home) noexcept;
constexpr short MSG_DEVISE_QUOTATION = 2373;

// Texts (the buffer holds the formatted number); an empty text for a value
// that RealCompare finds zero, unless said otherwise.
char* FormatDouble(double value, char* out) noexcept;                    // format index 1
char* FormatDoubleDec(double value, short currency, char* out) noexcept; // the currency's picture
char* FormatNumberByFormatIndex(short currency, double value, char* out) noexcept;
char* FormatQuantity(double value, char* out) noexcept; // format index 8
// An amount of C, in E when shown in E (E's picture), else format index 5.
char* FormatAmount(double amount, char* out) noexcept;
char* FormatAmountShowZero(double amount, char* out) noexcept;
// A unit price of C: in E as FormatAmount, else format index 50.
char* FormatAmountDevise(double price, char* out) noexcept;
// An amount of P: in E when shown in E, else in C when P is not C, else in P.
char* FormatAmountPrintDevise(double amount, char* out) noexcept;

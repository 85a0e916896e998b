// Packed and long dates.
//
// PACKEDDATE (uint16): bits 15-9 year - 1900 (0 to 127), bits 8-5 month,
// bits 4-0 day; 0 is no date, 0xFF9F (31 December 2027) the last one.
// Packed dates compare in calendar order as unsigned numbers.
// LONGDATE (int32): bits 31-16 the full year, 15-8 month, 7-0 day; 0 is no
// date.
// Day numbers count the days since 1 January 1904 (day 0); every date
// before 1904 has day number 0. Weekdays: 0 Monday ... 6 Sunday, and -3 to
// -1 for day numbers 0 to 2.
// Texts: "jjmmaa" (year modulo 100: below 28 is 20xx) and "jjmmaaaa".
#pragma once

#include "gxlang/timehms.h"

typedef unsigned short PACKEDDATE;
typedef long LONGDATE;
typedef TIMEHMS TIMEOFDAY; // seconds, minutes, hours

constexpr PACKEDDATE kLastPackedDate = 0xFF9F;

inline int DateYear(PACKEDDATE d)
{
    return (d >> 9) + 1900;
}
inline int DateMonth(PACKEDDATE d)
{
    return (d >> 5) & 0x0F;
}
inline int DateDay(PACKEDDATE d)
{
    return d & 0x1F;
}
// Fields cut to their widths (year - 1900 to 7 bits).
inline PACKEDDATE DateMake(int day, int month, int year)
{
    return static_cast<PACKEDDATE>((((year - 1900) & 0x7F) << 9) | ((month & 0x0F) << 5) | (day & 0x1F));
}
inline int LDateYear(LONGDATE d)
{
    return (d >> 16) & 0xFFFF;
}
inline int LDateMonth(LONGDATE d)
{
    return (d >> 8) & 0xFF;
}
inline int LDateDay(LONGDATE d)
{
    return d & 0xFF;
}
inline LONGDATE LDateMake(int day, int month, int year)
{
    return static_cast<LONGDATE>((static_cast<unsigned long>(year & 0xFFFF) << 16) | ((month & 0xFF) << 8) |
                                 (day & 0xFF));
}

bool IsLeapYear(int year) noexcept;
// 0 for a month outside 1..12.
int DaysInMonth(int month, int year) noexcept;

bool DateIsValid(PACKEDDATE date) noexcept;
long DateToDayNumber(PACKEDDATE date) noexcept;
PACKEDDATE DateFromDayNumber(long dayNumber) noexcept;
short DateDayOfWeek(PACKEDDATE date) noexcept;
// 0xFFFF when either date is invalid.
unsigned short DateDiffDays(PACKEDDATE a, PACKEDDATE b) noexcept;
long DateDiffMonths(PACKEDDATE a, PACKEDDATE b) noexcept;
int DateCompare(PACKEDDATE a, PACKEDDATE b) noexcept;
// Past 31 December 2027: 0xFF9F. The start date is not checked.
PACKEDDATE DateAddDays(PACKEDDATE date, long n) noexcept;
PACKEDDATE DateAddMonths(PACKEDDATE date, long n) noexcept;
void DateClampDay(PACKEDDATE* date) noexcept;
// buffer of at least 7 bytes: "jjmmaa", or 7 zero bytes for an invalid date.
char* DateToText(PACKEDDATE date, char* buffer) noexcept;
PACKEDDATE DateFromText(const char* text) noexcept;
bool DateTextIsValid(const char* text) noexcept;
// In place: a valid "jjmmaa" text or the empty text.
void DateTextNormalize(char* text) noexcept;
PACKEDDATE DateToday(PACKEDDATE* date, TIMEOFDAY* time) noexcept;
bool DateIsHoliday(PACKEDDATE date) noexcept;
bool DateIsWorkingDay(PACKEDDATE date) noexcept;
double DateToOleDate(PACKEDDATE date) noexcept;

bool LDateIsValid(LONGDATE date) noexcept;
long LDateToDayNumber(LONGDATE date) noexcept;
short LDateDayOfWeek(LONGDATE date) noexcept;
// -1 when either date is invalid.
long LDateDiffDays(LONGDATE a, LONGDATE b) noexcept;
long LDateDiffMonths(LONGDATE a, LONGDATE b) noexcept;
long LDateDiffYears(LONGDATE a, LONGDATE b) noexcept;
short LDateCompare(LONGDATE a, LONGDATE b) noexcept;
void LDateClampDay(LONGDATE* date) noexcept;
// buffer of at least 12 bytes: "jjmmaaaa", or 12 zero bytes.
char* LDateToText(LONGDATE date, char* buffer) noexcept;
LONGDATE LDateFromText(const char* text) noexcept;
bool LDateTextIsValid(const char* text) noexcept;
// In place: a valid "jjmmaaaa" text or the empty text.
void LDateTextNormalize(char* text) noexcept;
LONGDATE LDateToday(LONGDATE* date, TIMEOFDAY* time) noexcept;
double LDateToOleDate(LONGDATE date) noexcept;

// 0 stays 0 (no date) both ways; otherwise the fields, the year cut to 7
// bits on the way to a packed date.
LONGDATE DateToLDate(PACKEDDATE date) noexcept;
PACKEDDATE LDateToDate(LONGDATE date) noexcept;

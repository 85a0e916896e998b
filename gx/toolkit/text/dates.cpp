// Packed and long dates (layouts and conventions in dates.h).
#include "gxtk/text/dates.h"

#include <cstring>

#include <windows.h>

#include <oleauto.h>

#include "gxtk/text/numformat.h"
#include "text/dateclock.h"

namespace {

// Days before each month, February counted as 28.
constexpr int kDaysBefore[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

// The day number of a date from its fields; leap is the January/February
// correction of its year.
long DayNumber(int year, int month, int day, bool leap)
{
    if (year < 1904 || month < 1 || month > 12) return 0;
    long c = year - 1904;
    long n = 365 * c + c / 4;
    if (month <= 2 && leap) n -= 1;
    return n + kDaysBefore[month - 1] + day;
}

// A two- or four-character decimal that stops at the first non-digit.
int ReadNumber(const char* p, int width)
{
    int v = 0;
    for (int i = 0; i < width && p[i] >= '0' && p[i] <= '9'; ++i) v = v * 10 + (p[i] - '0');
    return v;
}

double OleDate(int day, int month, int year)
{
    UDATE u = {};
    u.st.wYear = static_cast<WORD>(year);
    u.st.wMonth = static_cast<WORD>(month);
    u.st.wDay = static_cast<WORD>(day);
    DATE d = 0;
    return SUCCEEDED(VarDateFromUdate(&u, 0, &d)) ? d : 0.0;
}

void ClockTime(const SYSTEMTIME& now, TIMEOFDAY* time)
{
    if (!time) return;
    time->seconds = static_cast<short>(now.wSecond);
    time->minutes = static_cast<short>(now.wMinute);
    time->hours = static_cast<short>(now.wHour);
}

// Easter Sunday of a year (anonymous Gregorian algorithm).
PACKEDDATE EasterSunday(int year)
{
    int a = year % 19, b = year / 100, c = year % 100, d = b / 4, e = b % 4;
    int f = (b + 8) / 25, g = (b - f + 1) / 3, h = (19 * a + b - d - g + 15) % 30;
    int i = c / 4, k = c % 4, l = (32 + 2 * e + 2 * i - h - k) % 7;
    int m = (a + 11 * h + 22 * l) / 451;
    int month = (h + l - 7 * m + 114) / 31, day = (h + l - 7 * m + 114) % 31 + 1;
    return DateMake(day, month, year);
}

} // namespace

bool IsLeapYear(int year) noexcept
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int month, int year) noexcept
{
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

// ---- packed dates

bool DateIsValid(PACKEDDATE date) noexcept
{
    int month = DateMonth(date), day = DateDay(date);
    return date != 0 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(month, DateYear(date));
}

long DateToDayNumber(PACKEDDATE date) noexcept
{
    int year = DateYear(date);
    return DayNumber(year, DateMonth(date), DateDay(date), (year - 1904) % 4 == 0);
}

PACKEDDATE DateFromDayNumber(long n) noexcept
{
    long y = n / 365;
    long r = n % 365 - y / 4;
    if (y % 4 == 0) r += 1;
    if (r <= 0) {
        r += 365;
        y -= 1;
        if (y % 4 == 0) r += 1;
    }
    int year = static_cast<int>(1904 + y), month = 1;
    for (int len; r > (len = DaysInMonth(month, year));) {
        r -= len;
        if (++month > 12) month = 1, ++year;
    }
    return DateMake(static_cast<int>(r), month, year);
}

short DateDayOfWeek(PACKEDDATE date) noexcept
{
    return static_cast<short>((DateToDayNumber(date) - 3) % 7);
}

unsigned short DateDiffDays(PACKEDDATE a, PACKEDDATE b) noexcept
{
    if (!DateIsValid(a) || !DateIsValid(b)) return 0xFFFF;
    long d = DateToDayNumber(a) - DateToDayNumber(b);
    return static_cast<unsigned short>(d < 0 ? -d : d);
}

long DateDiffMonths(PACKEDDATE a, PACKEDDATE b) noexcept
{
    long d = (DateYear(b) * 12L + DateMonth(b)) - (DateYear(a) * 12L + DateMonth(a));
    return d < 0 ? -d : d;
}

int DateCompare(PACKEDDATE a, PACKEDDATE b) noexcept
{
    if (DateYear(a) != DateYear(b)) return DateYear(a) - DateYear(b);
    if (DateMonth(a) != DateMonth(b)) return DateMonth(a) - DateMonth(b);
    return DateDay(a) - DateDay(b);
}

PACKEDDATE DateAddDays(PACKEDDATE date, long n) noexcept
{
    if (static_cast<long>(DateDiffDays(date, kLastPackedDate)) < n) return kLastPackedDate;
    return DateFromDayNumber(DateToDayNumber(date) + n);
}

PACKEDDATE DateAddMonths(PACKEDDATE date, long n) noexcept
{
    if (DateDiffMonths(date, kLastPackedDate) < n) return kLastPackedDate;
    long years = n / 12, m = n % 12;
    int month = DateMonth(date);
    if (month + m <= 0) {
        years -= 1;
        m += 12;
    } else if (month + m > 12) {
        years += 1;
        m -= 12;
    }
    PACKEDDATE d =
        DateMake(DateDay(date), static_cast<int>(month + m), static_cast<int>(DateYear(date) + years));
    DateClampDay(&d);
    return d;
}

void DateClampDay(PACKEDDATE* date) noexcept
{
    int last = DaysInMonth(DateMonth(*date), DateYear(*date));
    if (DateDay(*date) > last) *date = DateMake(last, DateMonth(*date), DateYear(*date));
}

char* DateToText(PACKEDDATE date, char* buffer) noexcept
{
    memset(buffer, 0, 7);
    if (!DateIsValid(date)) return buffer;
    char text[kNumTextSize];
    NumFormat("jjmmaa", &date, kValuePackedDate, text);
    memcpy(buffer, text, 6);
    return buffer;
}

PACKEDDATE DateFromText(const char* text) noexcept
{
    if (strlen(text) < 6) return 0;
    int day = ReadNumber(text, 2), month = ReadNumber(text + 2, 2), year = ReadNumber(text + 4, 2);
    if (day >= 32 || month > 12) return 0;
    if (year < 28) year += 100;
    PACKEDDATE d = DateMake(day, month, 1900 + year);
    return DateIsValid(d) ? d : 0;
}

bool DateTextIsValid(const char* text) noexcept
{
    return DateIsValid(DateFromText(text));
}

void DateTextNormalize(char* text) noexcept
{
    if (strlen(text) < 6) {
        text[0] = '\0';
        return;
    }
    int day = ReadNumber(text, 2), month = ReadNumber(text + 2, 2), year = ReadNumber(text + 4, 2);
    if (day >= 32) day = 31;
    if (month > 12) month = 12;
    if (year < 28) year += 100;
    PACKEDDATE d = DateMake(day, month, 1900 + year);
    DateClampDay(&d);
    char out[7];
    DateToText(d, out);
    memcpy(text, out, strlen(out) + 1);
}

PACKEDDATE PackedDateFromClock(const SYSTEMTIME& now, TIMEOFDAY* time) noexcept
{
    ClockTime(now, time);
    if (now.wYear - 1900 >= 128) return kLastPackedDate;
    return DateMake(now.wDay, now.wMonth, now.wYear);
}

PACKEDDATE DateToday(PACKEDDATE* date, TIMEOFDAY* time) noexcept
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    PACKEDDATE d = PackedDateFromClock(now, time);
    if (date) *date = d;
    return d;
}

bool DateIsHoliday(PACKEDDATE date) noexcept
{
    static const struct {
        int day, month;
    } fixed[] = {{1, 1}, {1, 5}, {8, 5}, {14, 7}, {15, 8}, {1, 11}, {11, 11}, {25, 12}};
    for (const auto& f : fixed) {
        if (DateDay(date) == f.day && DateMonth(date) == f.month) return true;
    }
    PACKEDDATE easterMonday = DateAddDays(EasterSunday(DateYear(date)), 1);
    return date == easterMonday || date == DateAddDays(easterMonday, 38) ||
           date == DateAddDays(easterMonday, 49);
}

bool DateIsWorkingDay(PACKEDDATE date) noexcept
{
    short weekday = DateDayOfWeek(date);
    return weekday != 5 && weekday != 6 && !DateIsHoliday(date);
}

double DateToOleDate(PACKEDDATE date) noexcept
{
    return date == 0 ? 0.0 : OleDate(DateDay(date), DateMonth(date), DateYear(date));
}

// ---- long dates

bool LDateIsValid(LONGDATE date) noexcept
{
    int month = LDateMonth(date), day = LDateDay(date);
    return date != 0 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(month, LDateYear(date));
}

long LDateToDayNumber(LONGDATE date) noexcept
{
    int year = LDateYear(date);
    return DayNumber(year, LDateMonth(date), LDateDay(date), IsLeapYear(year));
}

short LDateDayOfWeek(LONGDATE date) noexcept
{
    return static_cast<short>((LDateToDayNumber(date) - 3) % 7);
}

long LDateDiffDays(LONGDATE a, LONGDATE b) noexcept
{
    if (!LDateIsValid(a) || !LDateIsValid(b)) return -1;
    long d = LDateToDayNumber(a) - LDateToDayNumber(b);
    return d < 0 ? -d : d;
}

long LDateDiffMonths(LONGDATE a, LONGDATE b) noexcept
{
    long d = (LDateYear(b) * 12L + LDateMonth(b)) - (LDateYear(a) * 12L + LDateMonth(a));
    return d < 0 ? -d : d;
}

long LDateDiffYears(LONGDATE a, LONGDATE b) noexcept
{
    long d = LDateYear(b) - LDateYear(a);
    return d < 0 ? -d : d;
}

short LDateCompare(LONGDATE a, LONGDATE b) noexcept
{
    if (LDateYear(a) != LDateYear(b)) return static_cast<short>(LDateYear(a) - LDateYear(b));
    if (LDateMonth(a) != LDateMonth(b)) return static_cast<short>(LDateMonth(a) - LDateMonth(b));
    return static_cast<short>(LDateDay(a) - LDateDay(b));
}

void LDateClampDay(LONGDATE* date) noexcept
{
    int month = LDateMonth(*date), day = LDateDay(*date), year = LDateYear(*date);
    int last = day;
    if (month == 2)
        last = IsLeapYear(year) ? 29 : 28;
    else if (month == 4 || month == 6 || month == 9 || month == 11)
        last = 30;
    if (day > last) *date = LDateMake(last, month, year);
}

char* LDateToText(LONGDATE date, char* buffer) noexcept
{
    memset(buffer, 0, 12);
    if (!LDateIsValid(date)) return buffer;
    char text[kNumTextSize];
    NumFormat("jjmmaaaa", &date, kValueLongDate, text);
    memcpy(buffer, text, 8);
    return buffer;
}

LONGDATE LDateFromText(const char* text) noexcept
{
    if (strlen(text) < 8) return 0;
    int day = ReadNumber(text, 2), month = ReadNumber(text + 2, 2), year = ReadNumber(text + 4, 4);
    if (day >= 32 || month > 12) return 0;
    LONGDATE d = LDateMake(day, month, year);
    return LDateIsValid(d) ? d : 0;
}

bool LDateTextIsValid(const char* text) noexcept
{
    return LDateIsValid(LDateFromText(text));
}

void LDateTextNormalize(char* text) noexcept
{
    if (strlen(text) < 8) {
        text[0] = '\0';
        return;
    }
    int day = ReadNumber(text, 2), month = ReadNumber(text + 2, 2), year = ReadNumber(text + 4, 4);
    if (day >= 32) day = 31;
    if (month > 12) month = 12;
    LONGDATE d = LDateMake(day, month, year);
    LDateClampDay(&d);
    // Through a buffer of its own: an invalid date zeroes 12 bytes, more
    // than a typed text of 8 characters may have.
    char out[12];
    LDateToText(d, out);
    memcpy(text, out, strlen(out) + 1);
}

LONGDATE LongDateFromClock(const SYSTEMTIME& now, TIMEOFDAY* time) noexcept
{
    ClockTime(now, time);
    return LDateMake(now.wDay, now.wMonth, now.wYear);
}

LONGDATE LDateToday(LONGDATE* date, TIMEOFDAY* time) noexcept
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    LONGDATE d = LongDateFromClock(now, time);
    if (date) *date = d;
    return d;
}

double LDateToOleDate(LONGDATE date) noexcept
{
    return date == 0 ? 0.0 : OleDate(LDateDay(date), LDateMonth(date), LDateYear(date));
}

LONGDATE DateToLDate(PACKEDDATE date) noexcept
{
    return date == 0 ? 0 : LDateMake(DateDay(date), DateMonth(date), DateYear(date));
}

PACKEDDATE LDateToDate(LONGDATE date) noexcept
{
    return date == 0 ? 0 : DateMake(LDateDay(date), LDateMonth(date), LDateYear(date));
}

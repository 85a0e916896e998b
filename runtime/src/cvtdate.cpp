// Packed dates and the day numbers of the older data format.
//
// A packed date is (year - 1900) << 9 | month << 5 | day. A day number
// counts days from 31 December 1979 (day 0 of 1904 is 1 January), with
// every year divisible by four a leap year. Four values are reserved and
// convert as pairs: 0 (no date), -21915 (31 December 1979), -32767
// (1 January 1900), 32767 (31 December 2027). 31 December 1919 computes to
// -21915 and so reads back as 31 December 1979: stored data rely on it.
#include <cstring>

#include "gxcore/convert.h"

namespace {

constexpr int kDay1979 = 27758; // days from 1 January 1904 to 31 December 1979
constexpr int kDaysPer4Years = 4 * 365 + 1;

struct RESERVED {
    unsigned short packed;
    short days;
};
constexpr RESERVED kReserved[] = {
    {0x0000, 0},
    {0x9F9F, -21915}, // 31 December 1979
    {0x0021, -32767}, // 1 January 1900
    {0xFF9F, 32767},  // 31 December 2027
};

// Days of the year before the first of each month (February of 28 days);
// months 0 and 13 to 15 of damaged dates are kept inside the table.
constexpr int kDaysBefore[16] = {0, 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365, 365, 365};
constexpr int kMonthLength[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

int FloorDiv(int a, int b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// Days from 1 January 1904. Years 1900-1903 count on the same four-year
// rule, so that every packed date from 1900 on has its own number.
int DaysOf(unsigned short packed)
{
    int y = (packed >> 9) - 4;
    int month = (packed >> 5) & 0x0F;
    int day = packed & 0x1F;
    int days = 365 * y + FloorDiv(y, 4) + day + kDaysBefore[month];
    if (y % 4 == 0 && month <= 2) --days; // this year's leap day is still to come
    return days;
}

// The packed date of a count of days from 1 January 1904; 0 (no date)
// outside 1 January 1900 to 31 December 2027, which a packed date cannot hold.
unsigned short PackedOf(int days)
{
    constexpr int kFirst = -kDaysPer4Years;        // 1 January 1900
    constexpr int kLast = 31 * kDaysPer4Years - 1; // 31 December 2027
    if (days < kFirst || days > kLast) return 0;
    int cycle = FloorDiv(days, kDaysPer4Years);
    int rest = days - cycle * kDaysPer4Years;
    int y = 4 * cycle;
    if (rest >= 366) { // the first year of each cycle is the leap year
        rest -= 366;
        ++y;
        y += rest / 365;
        rest %= 365;
    }
    bool leap = y % 4 == 0;
    int month = 1;
    for (;; ++month) {
        int length = kMonthLength[month] + (month == 2 && leap ? 1 : 0);
        if (rest < length) break;
        rest -= length;
    }
    return static_cast<unsigned short>(((y + 4) << 9) | (month << 5) | (rest + 1));
}

short DayNumberOf(unsigned short packed)
{
    for (const RESERVED& r : kReserved) {
        if (r.packed == packed) return r.days;
    }
    return static_cast<short>(DaysOf(packed) - kDay1979);
}

unsigned short PackedOfDayNumber(short number)
{
    for (const RESERVED& r : kReserved) {
        if (r.days == number) return r.packed;
    }
    return PackedOf(kDay1979 + number);
}

// The date is reached through a byte pointer: callers hand record fields
// that need not be aligned.
unsigned short Load(const void* p)
{
    unsigned short v;
    memcpy(&v, p, 2);
    return v;
}

void Store(void* p, unsigned short v)
{
    memcpy(p, &v, 2);
}

} // namespace

extern "C" {

void CvtDateOEM(void* date)
{
    Store(date, static_cast<unsigned short>(DayNumberOf(Load(date))));
}

void CvtOEMDate(void* date)
{
    Store(date, PackedOfDayNumber(static_cast<short>(Load(date))));
}

void CvtGetDateOEM(void* date)
{
    CvtGetShort(date);
    CvtDateOEM(date);
}

void CvtSetDateOEM(void* date)
{
    CvtOEMDate(date);
    CvtGetShort(date);
}

} // extern "C"

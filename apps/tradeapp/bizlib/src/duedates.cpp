// Due dates: a base date moved by a number of days or to the end of a month,
// then onto the first payment day of the condition's list.
#include "tradebiz/duedates.h"

namespace {

PACKEDDATE WithDay(PACKEDDATE d, int day)
{
    const int last = ScheduleMonthLength(DateMonth(d), DateYear(d));
    return DateMake(day > last ? last : day, DateMonth(d), DateYear(d));
}

PACKEDDATE EndOfMonth(PACKEDDATE d)
{
    return WithDay(d, 31);
}

bool IsPaymentDay(const REGLEMENTCOND& c, int day)
{
    for (short listed : c.RT_JourTb)
        if (listed == day) return true;
    return false;
}

// Conditions 1 and 2: onward day by day to a day of the list.
PACKEDDATE OntoPaymentDay(PACKEDDATE d, const REGLEMENTCOND& c)
{
    if (c.RT_JourTb[0] == 0) return d;
    while (!IsPaymentDay(c, DateDay(d)) && d != kLastPackedDate) d = DateAddDays(d, 1);
    return d;
}

} // namespace

short ScheduleMonthLength(int month, int year) noexcept
{
    if (month == 2) return (year - 1900) % 4 == 0 ? 29 : 28;
    if (month == 4 || month == 6 || month == 9 || month == 11) return 30;
    return 31;
}

PACKEDDATE ComputeEcheanceDate(PACKEDDATE base, const REGLEMENTCOND& c) noexcept
{
    switch (c.RT_Condition) {
    case 0: {
        PACKEDDATE d = DateAddDays(base, c.RT_NbJour);
        if (c.RT_JourTb[0] == 0) return d;
        for (short day : c.RT_JourTb) {
            if (day == 0) break;
            if (day >= DateDay(d)) return WithDay(d, day);
        }
        // No payment day left in its month: the first one of the next month.
        const PACKEDDATE next =
            DateMonth(d) == 12 ? DateMake(1, 1, DateYear(d) + 1) : DateMake(1, DateMonth(d) + 1, DateYear(d));
        return WithDay(next, c.RT_JourTb[0]);
    }
    case 1: {
        PACKEDDATE d = EndOfMonth(DateAddMonths(EndOfMonth(base), c.RT_NbJour / 30));
        if (c.RT_NbJour % 30 != 0) d = WithDay(DateAddMonths(d, 1), c.RT_NbJour % 30);
        return OntoPaymentDay(d, c);
    }
    case 2:
        return OntoPaymentDay(EndOfMonth(DateAddDays(base, c.RT_NbJour)), c);
    default:
        return base;
    }
}

short DateIsoWeek(PACKEDDATE date, short* weekYear) noexcept
{
    // The week's Thursday decides its year; DateDayOfWeek counts Monday 0.
    const long day = DateToDayNumber(date);
    const long thursday = day - DateDayOfWeek(date) + 3;
    const PACKEDDATE t = DateFromDayNumber(thursday);
    const long firstOfYear = DateToDayNumber(DateMake(1, 1, DateYear(t)));
    if (weekYear) *weekYear = static_cast<short>(DateYear(t) - 1900);
    return static_cast<short>((thursday - firstOfYear) / 7 + 1);
}

short DateDaysInMonth(PACKEDDATE date) noexcept
{
    const PACKEDDATE first = DateMake(1, DateMonth(date), DateYear(date));
    return static_cast<short>(DateDay(DateAddDays(DateAddMonths(first, 1), -1)));
}

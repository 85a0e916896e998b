#include "tradebiz/fiscaldates.h"

#include <cstdio>
#include <cstring>

#include "cptaview.h"
#include "gxtk/window/dlgctrl.h"
#include "tradebiz/duedates.h"

void FixPackedDate(PACKEDDATE* date) noexcept
{
    if (*date == 0 || DateIsValid(*date)) return;
    const int month = DateMonth(*date);
    if (month != 2 && month != 4 && month != 6 && month != 9 && month != 11) return;
    const int last = ScheduleMonthLength(month, DateYear(*date));
    if (DateDay(*date) > last) *date = DateMake(last, month, DateYear(*date));
}

PACKEDDATE FirstOfMonth(PACKEDDATE date) noexcept
{
    return static_cast<PACKEDDATE>((date & ~0x1F) | 1);
}

PACKEDDATE SetDayOfMonth(PACKEDDATE date, int day) noexcept
{
    return static_cast<PACKEDDATE>((date & ~0x1F) | (day & 0x1F));
}

void GetFiscalSpan(bool currentOnly, PACKEDDATE* start, PACKEDDATE* end) noexcept
{
    if (currentOnly) {
        const short i = bizcpta::CurrentExercise();
        *start = bizcpta::ExerciceStart(i);
        *end = bizcpta::ExerciceEnd(i);
        return;
    }
    const short count = bizcpta::ExerciceCount();
    *start = bizcpta::ExerciceStart(0);
    *end = count > 0 ? bizcpta::ExerciceEnd(count - 1) : 0;
}

void ClampDatesToFiscalYears(PACKEDDATE* from, PACKEDDATE* to, bool currentOnly) noexcept
{
    PACKEDDATE start, end;
    GetFiscalSpan(currentOnly, &start, &end);
    if (*from == 0 || *from < start || *from > end) *from = start;
    if (*to == 0 || *to < start || *to > end) *to = end;
}

short CheckDateRangeCtrls(HWND window, short fromId, short toId, bool fill, bool currentOnly) noexcept
{
    PACKEDDATE from = DlgGetDate(window, fromId), to = DlgGetDate(window, toId);
    const int fromLength = DlgGetTextLength(window, fromId), toLength = DlgGetTextLength(window, toId);
    // A text of 1 to 5 characters was typed but makes no date.
    if (fromLength > 0 && fromLength < 6 && !DateIsValid(from)) {
        DlgSetFocus(window, fromId, 0, 256);
        return kDateRangeBadDate;
    }
    if (toLength > 0 && toLength < 6 && !DateIsValid(to)) {
        DlgSetFocus(window, toId, 0, 256);
        return kDateRangeBadDate;
    }
    PACKEDDATE start, end;
    GetFiscalSpan(currentOnly, &start, &end);
    if (fill) {
        if (fromLength == 0) DlgSetDate(window, fromId, from = start);
        if (toLength == 0) DlgSetDate(window, toId, to = end);
    }
    if (to < from) {
        DlgSetFocus(window, fromId, 0, 256);
        return kDateRangeReversed;
    }
    if (!fill) return 0;
    if (from < start || to > end) {
        DlgSetFocus(window, fromId, 0, 256);
        return currentOnly ? kDateRangeOutsideCurrent : kDateRangeOutsideFiscal;
    }
    return 0;
}

void FormatYear(int year, char* out) noexcept
{
    if (year >= 1900 || year < 100)
        std::snprintf(out, 8, "%d", year);
    else
        std::snprintf(out, 8, "%02d", year - 100);
}

void FormatFiscalYearLabel(PACKEDDATE start, PACKEDDATE end, char* out) noexcept
{
    const int first = start >> 9, last = end >> 9;
    if (first == last) {
        FormatYear(first + 1900, out);
        return;
    }
    char a[8], b[8];
    FormatYear(first, a);
    FormatYear(last, b);
    std::snprintf(out, 8, "%s/%s", a, b);
}

// Range tests on bound texts and the typing checks of date bounds (rules
// in textrange.h). Bounds are copied into fixed buffers: called for every
// record of a walk, the tests allocate nothing.
#include "gxtk/db/criteria/textrange.h"

#include <cstring>

#include "db/criteria/crit_internal.h"
#include "gxcore/textnum.h"
#include "gxtk/text/realnum.h"

namespace {

constexpr size_t kBoundMax = 254;

struct Bound {
    char text[kBoundMax + 2]; // room for the character 255 after the text
    explicit Bound(const char* src) { crit::CopyText(text, src, kBoundMax + 1); }
};

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Shared by the packed and the long date tests: complete both bounds,
// refuse any that is no date, compare.
template <typename Date>
short InRange(const char* lower, const char* upper, Date date, void (*complete)(char*),
              bool (*isValid)(const char*), Date (*fromText)(const char*), int (*compare)(Date, Date))
{
    Bound lo(lower), up(upper);
    complete(lo.text);
    complete(up.text);
    if ((*lo.text && !isValid(lo.text)) || (*up.text && !isValid(up.text))) return 0;
    if (*lo.text && compare(fromText(lo.text), date) > 0) return 0;
    return !*up.text || compare(date, fromText(up.text)) <= 0 ? 1 : 0;
}

int LCompare(LONGDATE a, LONGDATE b)
{
    return LDateCompare(a, b);
}

// The day (positions 0 and 1) and the month (2 and 3), common to both
// pictures; validDayMonth checks s[0..3] in a leap year.
short DayMonthCheck(const char* s, int pos, bool (*validDayMonth)(const char*))
{
    char c = s[pos];
    switch (pos) {
    case 0:
        return c == 'j' || (c >= '0' && c <= '3') ? 0 : 1;
    case 1:
        if (c == 'j' || s[0] == 'j') return c == 'j' && s[0] == 'j' ? 0 : 1;
        if (s[0] == '0') return c >= '1' && c <= '9' ? 0 : 1;
        if (s[0] == '1' || s[0] == '2') return IsDigit(c) ? 0 : 1;
        if (s[0] == '3') return c == '0' || c == '1' ? 0 : 1;
        return 1;
    case 2:
        return c == 'm' || c == '0' || c == '1' ? 0 : 1;
    default: // 3
        if (c == 'm' || s[2] == 'm') return c == 'm' && s[2] == 'm' ? 0 : 1;
        if (s[2] == '1' && !(c >= '0' && c <= '2')) return 1;
        if (s[2] == '0' && !(c >= '1' && c <= '9')) return 1;
        if (s[2] != '0' && s[2] != '1') return 1;
        return s[0] == 'j' || validDayMonth(s) ? 0 : 1;
    }
}

// s[0..n-1] followed by tail, as a date text.
bool ValidWith(const char* s, size_t n, const char* tail, bool (*isValid)(const char*))
{
    char text[16];
    memcpy(text, s, n);
    strcpy(text + n, tail);
    return isValid(text);
}

bool PackedDayMonth(const char* s)
{
    return ValidWith(s, 4, "00", DateTextIsValid); // 2000, a leap year
}

bool LongDayMonth(const char* s)
{
    return ValidWith(s, 4, "0000", LDateTextIsValid); // year 0, a leap year
}

// Both day and month typed: the date can be checked.
bool Typed(const char* s)
{
    return s[0] != 'j' && s[2] != 'm';
}

} // namespace

short KeyInTextRange(const char* lower, const char* upper, const char* key) noexcept
{
    if (*lower && strcmp(lower, key) > 0) return 0;
    Bound up(upper);
    strcat(up.text, "\xFF");
    return strcmp(key, up.text) <= 0 ? 1 : 0;
}

short IntInTextRange(const char* lower, const char* upper, int32_t value) noexcept
{
    if (*lower && crit::ReadDecimal(lower) > value) return 0;
    return !*upper || value <= crit::ReadDecimal(upper) ? 1 : 0;
}

short RealInTextRange(char* lower, char* upper, double x) noexcept
{
    for (char* t : {lower, upper}) {
        if (char* comma = strrchr(t, ',')) *comma = '.';
    }
    if (*lower && x - latof(lower) < -0.00005) return 0;
    return !*upper || x - latof(upper) <= 0.00005 ? 1 : 0;
}

short RealInTextRangeCmp(const char* lower, const char* upper, double x) noexcept
{
    if (*lower && RealCompare(x, TextToReal(lower)) < 0) return 0;
    return !*upper || RealCompare(x, TextToReal(upper)) <= 0 ? 1 : 0;
}

short DateInTextRange(const char* lower, const char* upper, PACKEDDATE date) noexcept
{
    return InRange<PACKEDDATE>(lower, upper, date, DateBoundComplete, DateTextIsValid, DateFromText,
                               DateCompare);
}

short LDateInTextRange(const char* lower, const char* upper, LONGDATE date) noexcept
{
    return InRange<LONGDATE>(lower, upper, date, LDateBoundComplete, LDateTextIsValid, LDateFromText,
                             LCompare);
}

short TimeInTextRange(const char* lower, const char* upper, const TIMEHMS* time) noexcept
{
    TIMEHMS bound;
    if (*lower) {
        TimeFromText(Bound(lower).text, &bound);
        if (TimeCompare(time, &bound) < 0) return 0;
    }
    if (!*upper) return 1;
    TimeFromText(Bound(upper).text, &bound);
    return TimeCompare(time, &bound) <= 0 ? 1 : 0;
}

short ChoiceInTextBound(const char* bound, int16_t value) noexcept
{
    int16_t n = static_cast<int16_t>(crit::ReadDecimal(bound));
    return n == 0 || n - 1 == value ? 1 : 0;
}

short CodeInTextBound(const char* bound, int16_t value) noexcept
{
    int16_t n = static_cast<int16_t>(crit::ReadDecimal(bound));
    return n == 0 || n == value ? 1 : 0;
}

short IntEqualsText(const char* bound, int16_t value) noexcept
{
    return crit::ReadDecimal(bound) == value ? 1 : 0;
}

short DateMaskCheck(const char* text, int position) noexcept
{
    if (position < 0 || static_cast<size_t>(position) >= strlen(text)) return 0;
    const char* s = text;
    char c = s[position];
    switch (position) {
    case 0:
    case 1:
    case 2:
    case 3:
        return DayMonthCheck(s, position, PackedDayMonth);
    case 4: {
        if (c == 'a') return 0;
        if (!IsDigit(c)) return 1;
        // The second digit that makes a leap year with this tens digit.
        char year[3] = {c, (c - '0') * 10 % 4 == 0 ? '0' : '2', '\0'};
        return !Typed(s) || ValidWith(s, 4, year, DateTextIsValid) ? 0 : 1;
    }
    case 5:
        if (c == 'a' || s[4] == 'a') return c == 'a' && s[4] == 'a' ? 0 : 1;
        if (!IsDigit(c)) return 1;
        return !Typed(s) || ValidWith(s, 6, "", DateTextIsValid) ? 0 : 1;
    default:
        return 0;
    }
}

short LDateMaskCheck(const char* text, int position) noexcept
{
    if (position < 0 || static_cast<size_t>(position) >= strlen(text)) return 0;
    const char* s = text;
    char c = s[position];
    switch (position) {
    case 0:
    case 1:
    case 2:
    case 3:
        return DayMonthCheck(s, position, LongDayMonth);
    case 4:
        return c == 'a' || (c >= '1' && c <= '9') ? 0 : 1;
    case 5:
    case 6:
    case 7: {
        char before = s[position - 1];
        if (c == 'a' || before == 'a') return c == 'a' && before == 'a' ? 0 : 1;
        if (!IsDigit(c)) return 1;
        if (position == 5 || !Typed(s)) return 0;
        return position == 6 ? (LongDayMonth(s) ? 0 : 1) : (ValidWith(s, 8, "", LDateTextIsValid) ? 0 : 1);
    }
    default:
        return 0;
    }
}

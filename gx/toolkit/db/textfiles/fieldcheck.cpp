// Field-text checks and parsers (rules in fieldcheck.h), on the toolkit's
// character-class tests and the date and time readers.
#include "gxtk/db/textfiles/fieldcheck.h"

#include <cstring>

#include "gxtk/text/textcheck.h"

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool FitsIn(const char* text, int16_t maximum)
{
    return strlen(text) <= static_cast<size_t>(maximum < 0 ? 0 : maximum);
}

// Digits and "/" in their groups, the full form required; the digits
// alone into out. loneDigits: digits without "/" (6 or 8); groups: the
// widths with "/" (2, 2 and 2 or 4).
bool ReadDateDigits(const char* text, size_t loneDigits, const int (&groups)[3], char* out)
{
    int group = 0, inGroup = 0, slashes = 0;
    size_t digits = 0;
    int widths[3] = {};
    for (const char* p = text; *p; ++p) {
        if (*p == '/') {
            // A group closed by "/" holds one or two digits.
            if (slashes == 2 || inGroup == 0 || inGroup > 2) return false;
            widths[group++] = inGroup;
            inGroup = 0;
            ++slashes;
        } else if (IsDigit(*p)) {
            ++inGroup;
            if (slashes == 0 ? static_cast<size_t>(inGroup) > loneDigits : inGroup > groups[group])
                return false;
            out[digits++] = *p;
        } else {
            return false;
        }
    }
    out[digits] = '\0';
    if (slashes == 0) return digits == loneDigits;
    widths[group] = inGroup;
    return slashes == 2 && widths[0] == groups[0] && widths[1] == groups[1] && widths[2] == groups[2];
}

} // namespace

short ChkDigits(const char* text) noexcept
{
    return StrIsDigits(text);
}

short ChkIntRange(const char* text, int32_t minimum, int32_t maximum) noexcept
{
    for (const char* p = text; *p; ++p) {
        if (*p != '-' && !IsDigit(*p)) return 0;
    }
    const char* p = text;
    bool negative = *p == '-';
    if (negative) ++p;
    long long v = 0;
    for (; IsDigit(*p) && v <= 0xFFFFFFFFLL; ++p) v = v * 10 + (*p - '0');
    int32_t value = static_cast<int32_t>(negative ? -v : v);
    return minimum <= value && value <= maximum ? 1 : 0;
}

short ChkDigitPrefixCode(const char* text) noexcept
{
    return StrIsDigitPrefixCode(text);
}

short ChkLetterDigitLen(const char* text, int16_t maximum) noexcept
{
    return FitsIn(text, maximum) && StrIsAlnumMixed(text) ? 1 : 0;
}

short ChkAlnumLen(const char* text, int16_t maximum) noexcept
{
    return FitsIn(text, maximum) && StrIsAlnum(text) ? 1 : 0;
}

short ChkCodeCharsLen(const char* text, int16_t maximum) noexcept
{
    return FitsIn(text, maximum) && StrIsCodeChars(text) ? 1 : 0;
}

short ChkUpperLen(const char* text, int16_t maximum) noexcept
{
    return FitsIn(text, maximum) && StrIsUpperAlpha(text) ? 1 : 0;
}

short ChkAlphaLen(const char* text, int16_t maximum) noexcept
{
    return FitsIn(text, maximum) && StrIsAlpha(text) ? 1 : 0;
}

short ChkNumber(const char* text) noexcept
{
    return StrIsNumber(text);
}

short ChkDateText(const char* text) noexcept
{
    PACKEDDATE d;
    return ParseDateText(text, &d);
}

short ChkLongDateText(const char* text) noexcept
{
    LONGDATE d;
    return ParseLongDateText(text, &d);
}

short ChkClockTime(const char* text) noexcept
{
    return TimeTextIsValid(text) ? 1 : 0;
}

short ChkDuration(const char* text) noexcept
{
    return DurationTextIsValid(text) ? 1 : 0;
}

short ParseDateText(const char* text, PACKEDDATE* date) noexcept
{
    *date = 0;
    if (!*text) return 1;
    static const int groups[3] = {2, 2, 2};
    char digits[16];
    if (!ReadDateDigits(text, 6, groups, digits)) return 0;
    *date = DateFromText(digits); // 0 for a date that does not exist
    return *date ? 1 : 0;
}

short ParseLongDateText(const char* text, LONGDATE* date) noexcept
{
    *date = 0;
    if (!*text) return 1;
    static const int groups[3] = {2, 2, 4};
    char digits[16];
    if (!ReadDateDigits(text, 8, groups, digits)) return 0;
    *date = LDateFromText(digits);
    return *date ? 1 : 0;
}

short ParseClockTime(const char* text, TIMEHMS* time) noexcept
{
    TimeFromFixedText(text, time);
    return TimeIsValid(time) ? 1 : 0;
}

short ParseDurationText(const char* text, TIMEHMS* time) noexcept
{
    if (!ChkDuration(text)) return 0;
    TimeFromText(text, time);
    return 1;
}

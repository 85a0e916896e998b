// Times of day and durations (forms and rules in timehms.h).
#include "gxlang/timehms.h"

#include <cstring>

namespace {

constexpr long kSecondsPerDay = 86400;
// Duration texts are read up to this length.
constexpr size_t kMaxDurationText = 254;

struct Parts {
    const char* p[3];
    size_t len[3];
    int count;
};

// Splits at the first two ":" (the last part keeps any further ":").
Parts Split(const char* text, size_t len)
{
    Parts parts{};
    const char* start = text;
    const char* end = text + len;
    while (parts.count < 2) {
        const char* colon = static_cast<const char*>(memchr(start, ':', end - start));
        if (!colon) break;
        parts.p[parts.count] = start;
        parts.len[parts.count++] = colon - start;
        start = colon + 1;
    }
    parts.p[parts.count] = start;
    parts.len[parts.count++] = end - start;
    return parts;
}

bool AllDigits(const char* p, size_t len)
{
    for (size_t i = 0; i < len; ++i) {
        if (p[i] < '0' || p[i] > '9') return false;
    }
    return true;
}

// The decimal value cut to 16 bits (what a 16-bit field keeps of it).
short Value(const char* p, size_t len)
{
    unsigned v = 0;
    for (size_t i = 0; i < len; ++i) v = (v * 10 + (p[i] - '0')) & 0xFFFF;
    return static_cast<short>(v);
}

// Parts of a duration text; false when a part breaks the rules.
bool ReadDuration(const char* text, TIMEHMS* time)
{
    Parts parts = Split(text, strnlen(text, kMaxDurationText));
    for (int i = 0; i < parts.count; ++i) {
        if (i > 0 && parts.len[i] > 2) return false;
        if (!AllDigits(parts.p[i], parts.len[i])) return false;
    }
    time->hours = Value(parts.p[0], parts.len[0]);
    time->minutes = parts.count > 1 ? Value(parts.p[1], parts.len[1]) : 0;
    time->seconds = parts.count > 2 ? Value(parts.p[2], parts.len[2]) : 0;
    return true;
}

// The digit places of "hh:mm:ss" or "hhmmss"; false for any other text.
bool ReadFixed(const char* text, TIMEHMS* time)
{
    size_t len = strlen(text);
    static const int withColons[6] = {0, 1, 3, 4, 6, 7};
    static const int plain[6] = {0, 1, 2, 3, 4, 5};
    const int* places;
    if (strchr(text, ':')) {
        if (len != 8 || text[2] != ':' || text[5] != ':') return false;
        places = withColons;
    } else {
        if (len != 6) return false;
        places = plain;
    }
    short v[3];
    for (int i = 0; i < 3; ++i) {
        char hi = text[places[2 * i]], lo = text[places[2 * i + 1]];
        if (hi < '0' || hi > '9' || lo < '0' || lo > '9') return false;
        v[i] = static_cast<short>((hi - '0') * 10 + (lo - '0'));
    }
    time->hours = v[0];
    time->minutes = v[1];
    time->seconds = v[2];
    return true;
}

} // namespace

long TimeOfDayToSeconds(const TIMEHMS* time) noexcept
{
    return time->hours * 3600L + time->minutes * 60L + time->seconds;
}

void TimeFromSeconds(long n, TIMEHMS* time) noexcept
{
    n %= kSecondsPerDay;
    if (n < 0) n += kSecondsPerDay;
    time->hours = static_cast<short>(n / 3600 % 24);
    time->minutes = static_cast<short>(n % 3600 / 60);
    time->seconds = static_cast<short>(n % 60);
}

void DurationFromSeconds(long n, TIMEHMS* time) noexcept
{
    time->hours = static_cast<short>(n / 3600);
    time->minutes = static_cast<short>(n % 3600 / 60);
    time->seconds = static_cast<short>(n % 60);
}

TIMEHMS* TimeAddSeconds(TIMEHMS* time, long n) noexcept
{
    TimeFromSeconds(TimeOfDayToSeconds(time) + n, time);
    return time;
}

void TimeAddDuration(TIMEHMS* a, const TIMEHMS* b) noexcept
{
    DurationFromSeconds(TimeOfDayToSeconds(a) + TimeOfDayToSeconds(b), a);
}

long TimeDiffSeconds(const TIMEHMS* a, const TIMEHMS* b) noexcept
{
    return TimeOfDayToSeconds(a) - TimeOfDayToSeconds(b);
}

int TimeCompare(const TIMEHMS* a, const TIMEHMS* b) noexcept
{
    if (a->hours != b->hours) return a->hours < b->hours ? -1 : 1;
    if (a->minutes != b->minutes) return a->minutes < b->minutes ? -1 : 1;
    if (a->seconds != b->seconds) return a->seconds < b->seconds ? -1 : 1;
    return 0;
}

bool TimeIsValid(const TIMEHMS* time) noexcept
{
    return time->hours >= 0 && time->hours <= 23 && DurationIsValid(time);
}

bool DurationIsValid(const TIMEHMS* time) noexcept
{
    return time->hours >= 0 && time->minutes >= 0 && time->minutes <= 59 && time->seconds >= 0 &&
           time->seconds <= 59;
}

bool TimeTextIsValid(const char* text) noexcept
{
    TIMEHMS t{};
    return ReadFixed(text, &t) && TimeIsValid(&t);
}

void TimeFromFixedText(const char* text, TIMEHMS* time) noexcept
{
    *time = TIMEHMS{};
    TIMEHMS t{};
    if (ReadFixed(text, &t)) *time = t;
}

bool DurationTextIsValid(const char* text) noexcept
{
    if (!*text) return true;
    TIMEHMS t{};
    return ReadDuration(text, &t) && DurationIsValid(&t);
}

void TimeFromText(const char* text, TIMEHMS* time) noexcept
{
    *time = TIMEHMS{};
    TIMEHMS t{};
    if (*text && ReadDuration(text, &t)) *time = t;
}

bool TimeTypedTextIsValid(const char* text) noexcept
{
    if (!*text) return true;
    Parts parts = Split(text, strlen(text));
    for (int i = 0; i < parts.count; ++i) {
        if (parts.len[i] > 2 || !AllDigits(parts.p[i], parts.len[i])) return false;
    }
    TIMEHMS t{};
    t.hours = Value(parts.p[0], parts.len[0]);
    t.minutes = parts.count > 1 ? Value(parts.p[1], parts.len[1]) : 0;
    t.seconds = parts.count > 2 ? Value(parts.p[2], parts.len[2]) : 0;
    return TimeIsValid(&t);
}

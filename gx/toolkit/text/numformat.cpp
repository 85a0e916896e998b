// NumFormat: pictures by value kind (rules in numformat.h).
#include "gxtk/text/numformat.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include <windows.h>

#include "gxtk/text/dates.h"
#include "gxtk/text/realnum.h"
#include "text/pictures.h"

namespace {

// Appends to an output of kNumTextSize bytes, cutting what does not fit.
class Out {
public:
    explicit Out(char* out) : m_out(out) { m_out[0] = '\0'; }
    void Put(char c)
    {
        if (m_len + 1 < kNumTextSize) m_out[m_len++] = c, m_out[m_len] = '\0';
    }
    void Put(const char* s)
    {
        while (*s) Put(*s++);
    }
    void Number(int v, bool twoDigits)
    {
        char buf[16];
        snprintf(buf, sizeof buf, twoDigits ? "%02d" : "%d", v);
        Put(buf);
    }

private:
    char* m_out;
    size_t m_len = 0;
};

// Length of the run of c starting at p.
int Run(const char* p, char c)
{
    int n = 0;
    while (p[n] == c) ++n;
    return n;
}

void LocaleName(LCTYPE type, Out& out)
{
    char buf[80] = "";
    GetLocaleInfoA(LOCALE_USER_DEFAULT, type, buf, sizeof buf);
    out.Put(buf);
}

void FormatText(const char* picture, const char* input, Out& out)
{
    size_t len = strlen(input), pos = 0;
    for (const char* p = picture; *p; ++p) {
        switch (*p) {
        case '!':
            if (pos < len) ++pos;
            break;
        case '&':
            if (pos < len) out.Put(input[pos++]);
            break;
        case '@':
            out.Put(input + pos);
            pos = len;
            break;
        case '\\':
            if (p[1]) out.Put(*++p);
            break;
        case '[': {
            const char* close = strchr(p, ']');
            if (!close) break; // the '[' is dropped
            char items[kNumTextSize];
            snprintf(items, sizeof items, "%.*s", static_cast<int>(close - p - 1), p + 1);
            char code[32];
            int consumed = 0;
            int n = EanEncodeElement(items, input + pos, len, code, &consumed);
            for (int i = 0; i < n; ++i) out.Put(code[i]);
            pos += consumed;
            p = close;
            break;
        }
        default:
            out.Put(*p);
        }
    }
}

// weekday: 0 Monday ... 6 Sunday.
void FormatDate(const char* picture, int day, int month, int year, int weekday, Out& out)
{
    if (day < 1) day = 1;
    if (day > 31) day = 31;
    if (month < 1) month = 1;
    if (month > 12) month = 12;
    for (const char* p = picture; *p;) {
        int n;
        if (*p == '\\') {
            if (p[1])
                out.Put(p[1]), p += 2;
            else
                ++p;
        } else if ((n = Run(p, 'j')) > 0) {
            if (n <= 2)
                out.Number(day, n == 2);
            else
                LocaleName((n == 3 ? LOCALE_SABBREVDAYNAME1 : LOCALE_SDAYNAME1) + weekday, out);
            p += n;
        } else if ((n = Run(p, 'm')) > 0) {
            if (n <= 2)
                out.Number(month, n == 2);
            else
                LocaleName((n == 3 ? LOCALE_SABBREVMONTHNAME1 : LOCALE_SMONTHNAME1) + month - 1, out);
            p += n;
        } else if ((n = Run(p, 'a')) > 0) {
            if (n <= 2)
                out.Number(year % 100, n == 2);
            else
                out.Number(year, false);
            p += n;
        } else {
            out.Put(*p++);
        }
    }
}

void FormatTime(const PictureSections& pic, const TIMEOFDAY& time, Out& out)
{
    int hours = time.hours;
    const char* picture = pic.s[0];
    if (pic.count > 1 && pic.s[1][0] && hours > 12) {
        hours -= 12;
        picture = pic.s[1];
    }
    for (const char* p = picture; *p;) {
        int n;
        if (*p == '\\') {
            if (p[1])
                out.Put(p[1]), p += 2;
            else
                ++p;
        } else if ((n = Run(p, 'h')) > 0) {
            out.Number(hours, n >= 2), p += n;
        } else if ((n = Run(p, 'm')) > 0) {
            out.Number(time.minutes, n >= 2), p += n;
        } else if ((n = Run(p, 's')) > 0) {
            out.Number(time.seconds, n >= 2), p += n;
        } else {
            out.Put(*p++);
        }
    }
}

// The weekday of a date, 0 Monday ... 6 Sunday (dates up to 3 January 1904
// included: their -3 to -1 read modulo 7).
int Weekday(short w)
{
    return (w % 7 + 7) % 7;
}

// A number: the section by its sign.
void FormatReal(const char* picture, double v, Out& out)
{
    PictureSections pic = SplitPicture(picture);
    char number[kPictureSize];
    switch (RealCompare(v, 0.0)) {
    case -1: {
        bool own = pic.count > 1 && pic.s[1][0];
        NumFormatSection(own ? pic.s[1] : pic.s[0], v, own, number);
        break;
    }
    case 1:
        NumFormatSection(pic.s[0], v, false, number);
        break;
    default:
        NumFormatSection(pic.count > 2 && pic.s[2][0] ? pic.s[2] : pic.s[0], 0.0, false, number);
    }
    out.Put(number);
}

} // namespace

char* NumFormat(const char* picture, const void* value, short kind, char* out) noexcept
{
    if (!picture || !*picture || strcmp(picture, "Standard") == 0) {
        const char* standard = NumStdPicture(kind);
        picture = standard ? standard : "";
    }
    Out o(out);
    switch (kind) {
    case kValueChar: {
        char text[2] = {*static_cast<const char*>(value), '\0'};
        FormatText(picture, text, o);
        return out;
    }
    case kValueText:
        FormatText(picture, static_cast<const char*>(value), o);
        return out;
    case kValuePackedDate: {
        PACKEDDATE d = *static_cast<const PACKEDDATE*>(value);
        FormatDate(SplitPicture(picture).s[0], DateDay(d), DateMonth(d), DateYear(d),
                   Weekday(DateDayOfWeek(d)), o);
        return out;
    }
    case kValueLongDate: {
        LONGDATE d = *static_cast<const LONGDATE*>(value);
        FormatDate(SplitPicture(picture).s[0], LDateDay(d), LDateMonth(d), LDateYear(d),
                   Weekday(LDateDayOfWeek(d)), o);
        return out;
    }
    case kValueTime:
        FormatTime(SplitPicture(picture), *static_cast<const TIMEOFDAY*>(value), o);
        return out;
    default:
        break;
    }

    double v;
    if (kind == kValueInt32)
        v = *static_cast<const int32_t*>(value);
    else if (kind == kValueInt16)
        v = *static_cast<const int16_t*>(value);
    else
        v = *static_cast<const double*>(value);
    FormatReal(picture, v, o);
    return out;
}

char* NumToTextBlankZero(double value, short kind, char* out) noexcept
{
    out[0] = '\0';
    if (RealCompare(value, 0.0) == 0) return out;
    const char* standard = NumStdPicture(kind);
    Out o(out);
    FormatReal(standard ? standard : "", value, o);
    return out;
}

PictureSections SplitPicture(const char* picture) noexcept
{
    PictureSections pic{};
    pic.count = 1;
    size_t len = 0;
    for (const char* p = picture; *p; ++p) {
        if (*p == ';' && pic.count < 3) {
            ++pic.count;
            len = 0;
            continue;
        }
        char* s = pic.s[pic.count - 1];
        if (*p == '\\' && p[1]) {
            if (len + 2 < kPictureSize) s[len++] = *p, s[len++] = p[1];
            ++p;
            continue;
        }
        if (len + 1 < kPictureSize) s[len++] = *p;
    }
    return pic;
}

// Literal and value texts of the SQL back-end.
#include "vodex/sql/sqlconv.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <windows.h>

#include <oleauto.h>

#include "gxcore/textnum.h"

namespace VodexCore::VodexRel {

void SqlQuoteText(char* text)
{
    size_t len = std::strlen(text);
    std::memmove(text + 1, text, len + 1);
    text[0] = '\'';
    char* p = text + 1;
    while (*p) {
        if (*p == '\'') {
            std::memmove(p + 1, p, std::strlen(p) + 1);
            p += 2;
        } else {
            ++p;
        }
    }
    p[0] = '\'';
    p[1] = 0;
}

void SqlCommaToPoint(char* text)
{
    for (char* p = text; *p; ++p)
        if (*p == ',') *p = '.';
}

void SqlLocalePointToDot(char* text)
{
    const lconv* lc = std::localeconv();
    char point = lc && lc->decimal_point && lc->decimal_point[0] ? lc->decimal_point[0] : '.';
    if (char* p = std::strchr(text, point)) *p = '.';
}

void SqlDateLiteral(unsigned short value, char* out)
{
    if (value > 0xFF9F) value = 0xFF9F;
    if (value == 0) value = 0x21;
    std::sprintf(out, "{d '%04d-%02d-%02d'}", ((value >> 9) & 0x7F) + 1900, (value >> 5) & 0x0F,
                 value & 0x1F);
}

void SqlLDateLiteral(int32_t value, char* out)
{
    if (value > 0x270F0C1F)
        value = 0x270F0C1F;
    else if (value == 0)
        value = 0x6D90101;
    else if (value < 0x6D90101)
        value = 0x6D90102;
    std::sprintf(out, "{d '%04d-%02d-%02d'}", (value >> 16) & 0xFFFF, (value >> 8) & 0xFF, value & 0xFF);
}

void SqlTimeToText(GXTIME value, char* out)
{
    // Parts outside their ranges would need more than the ten bytes.
    std::snprintf(out, 10, "%05d%02d%02d", value.nHour, value.nMinute, value.nSecond);
}

GXTIME SqlTextToTime(const char* text)
{
    GXTIME t{0, 0, 0};
    if (std::strlen(text) != 9) return t;
    char part[6] = {};
    std::memcpy(part, text, 5);
    t.nHour = static_cast<short>(std::atoi(part));
    std::memset(part, 0, sizeof part);
    std::memcpy(part, text + 5, 2);
    t.nMinute = static_cast<short>(std::atoi(part));
    std::memcpy(part, text + 7, 2);
    t.nSecond = static_cast<short>(std::atoi(part));
    return t;
}

void SqlHexLiteral(const char* text, char* out)
{
    static const char digits[] = "0123456789ABCDEF";
    if (!*text) {
        std::strcpy(out, "0x00");
        return;
    }
    char* p = out;
    *p++ = '0';
    *p++ = 'x';
    for (const unsigned char* s = reinterpret_cast<const unsigned char*>(text); *s; ++s) {
        *p++ = digits[*s >> 4];
        *p++ = digits[*s & 15];
    }
    *p = 0;
}

int32_t SqlIsNumericText(const char* text)
{
    bool first = true, point = false, any = false;
    for (const char* p = text; *p; ++p) {
        char c = *p;
        if (c == ' ' || c == '+' || c == '-') {
            if (!first) return 0;
        } else if (c == '.') {
            if (point) return 0;
            point = true;
        } else if (c < '0' || c > '9') {
            return 0;
        }
        first = false;
        any = true;
    }
    return any ? 1 : 0;
}

uint32_t SqlMegabytesText(const char* text)
{
    // Read by hand: strtod would take the locale's decimal comma.
    double whole = 0, scale = 0;
    for (const char* p = text; *p; ++p) {
        if (*p == '.') {
            if (scale != 0) break;
            scale = 1;
        } else if (*p >= '0' && *p <= '9') {
            if (scale == 0) {
                whole = whole * 10 + (*p - '0');
            } else {
                scale /= 10;
                whole += (*p - '0') * scale;
            }
        } else {
            break;
        }
    }
    const double bytes = whole * 1024.0 * 1024.0;
    return bytes >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<uint32_t>(bytes);
}

void SqlTextToMixed(const char* text, short size, void* out)
{
    unsigned char* v = static_cast<unsigned char*>(out);
    v[0] = 0;
    if (SqlIsNumericText(text)) {
        v[1] = 0;
        double d = latof(text);
        std::memcpy(v + 2, &d, sizeof d);
    } else {
        v[1] = 1;
        if (size > 2) std::strncpy(reinterpret_cast<char*>(v + 2), text, static_cast<size_t>(size - 2));
    }
}

void SqlMixedToText(const void* value, short size, char* out)
{
    const unsigned char* v = static_cast<const unsigned char*>(value);
    if (v[1] == 0) {
        double d;
        std::memcpy(&d, v + 2, sizeof d);
        std::sprintf(out, "%20.5f", d);
        SqlLocalePointToDot(out);
    } else if (v[1] == 1) {
        size_t n = size > 2 ? static_cast<size_t>(size - 2) : 0;
        std::memcpy(out, v + 2, n);
        out[n] = 0;
    }
}

// ---------------------------------------------------------------------------
// Engine dates and OLE dates, through the system's calendar functions.

namespace {

double OleDate(int year, int month, int day)
{
    SYSTEMTIME st = {};
    st.wYear = static_cast<WORD>(year);
    st.wMonth = static_cast<WORD>(month);
    st.wDay = static_cast<WORD>(day);
    double d = 0;
    if (!SystemTimeToVariantTime(&st, &d)) return 0;
    return d;
}

bool SplitOleDate(double x, int* year, int* month, int* day)
{
    SYSTEMTIME st = {};
    if (!VariantTimeToSystemTime(x, &st)) return false;
    *year = st.wYear;
    *month = st.wMonth;
    *day = st.wDay;
    return true;
}

} // namespace

double PackedDateToOleDate(unsigned short p)
{
    if (p > 0xFF9F) p = 0xFF9F;
    if (p == 0) p = 33;
    return OleDate(p / 512 + 1900, (p >> 5) & 15, p & 31);
}

double LongDateToOleDate(int32_t d)
{
    if (d > 0x270F0C1F)
        d = 0x270F0C1F;
    else if (d == 0)
        d = 0x06D90101;
    else if (d < 0x06D90101)
        d = 0x06D90102;
    return OleDate(d >> 16, (d >> 8) & 255, d & 255);
}

unsigned short OleDateToPackedDate(double x)
{
    if (x == 0) return 0;
    int y, m, d;
    if (!SplitOleDate(x, &y, &m, &d)) return 0;
    if (y <= 1899 || y >= 2028) return 0;
    unsigned short r = static_cast<unsigned short>(d | m << 5 | (y - 1900) << 9);
    return r == 33 ? 0 : r;
}

int32_t OleDateToLongDate(double x)
{
    if (x == 0) return 0;
    int y, m, d;
    if (!SplitOleDate(x, &y, &m, &d)) return 0;
    int32_t r = d | m << 8 | y << 16;
    return r == 0x06D90101 ? 0 : r;
}

} // namespace VodexCore::VodexRel

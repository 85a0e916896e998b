// Upper-casing without accents, and reals written and read with "." as the
// decimal point so that a number written on one station reads back on
// another whatever the user's locale.
#include "gxcore/textnum.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <windows.h>

namespace {

// Plain capital of each accented letter of the ANSI (1252) upper half, 0 for
// the bytes left to the platform's upper-casing.
constexpr unsigned char kPlainCapital[128] = {
    // 0x80
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    'S',
    0,
    0,
    0,
    0,
    0,
    // 0x90
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    'S',
    0,
    0,
    0,
    0,
    'Y',
    // 0xA0
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    // 0xB0
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    // 0xC0
    'A',
    'A',
    'A',
    'A',
    'A',
    'A',
    'A',
    'C',
    'E',
    'E',
    'E',
    'E',
    'I',
    'I',
    'I',
    'I',
    // 0xD0
    'D',
    'N',
    'O',
    'O',
    'O',
    'O',
    'O',
    0,
    0,
    'U',
    'U',
    'U',
    'U',
    'Y',
    0,
    0,
    // 0xE0
    'A',
    'A',
    'A',
    'A',
    'A',
    'A',
    'A',
    'C',
    'E',
    'E',
    'E',
    'E',
    'I',
    'I',
    'I',
    'I',
    // 0xF0
    0,
    'N',
    'O',
    'O',
    'O',
    'O',
    'O',
    0,
    0,
    'U',
    'U',
    'U',
    'U',
    'Y',
    0,
    'Y',
};

char LocaleDecimalPoint()
{
    const lconv* lc = localeconv();
    return lc && lc->decimal_point && lc->decimal_point[0] ? lc->decimal_point[0] : '.';
}

} // namespace

extern "C" char* lstrupr(char* text)
{
    if (!text) return text;
    for (unsigned char* p = reinterpret_cast<unsigned char*>(text); *p; ++p) {
        if (*p >= 0x80 && kPlainCapital[*p - 0x80]) *p = kPlainCapital[*p - 0x80];
    }
    CharUpperA(text);
    return text;
}

extern "C" char* lftoa(double value, char* buffer)
{
    // The largest double takes 309 digits before the point.
    char text[400];
    snprintf(text, sizeof text, "%f", value);
    char point = LocaleDecimalPoint();
    if (point != '.') {
        if (char* p = strchr(text, point)) *p = '.';
    }
    strcpy(buffer, text);
    return buffer;
}

extern "C" double latof(const char* text)
{
    if (!text) return 0.0;
    char copy[256];
    strncpy(copy, text, 254);
    copy[254] = '\0';
    if (char* p = strchr(copy, '.')) *p = LocaleDecimalPoint();
    return strtod(copy, nullptr);
}

#include "bizutil/shortlist.h"

#include <cstdio>
#include <cstring>
#include <utility>

short CheckShortListUnique(short* values)
{
    for (int i = 0; i < 5;) {
        if (values[i] == 0) return 1;
        if (values[i] == values[i + 1]) return 0;
        if (values[i + 1] != 0 && values[i] > values[i + 1]) {
            std::swap(values[i], values[i + 1]);
            i = 0;
            continue;
        }
        ++i;
    }
    return 1;
}

void FormatShortList(const short* values, char* out) noexcept
{
    *out = 0;
    for (int i = 0; i < kShortListSize && values[i] != 0; ++i) {
        char item[8];
        std::snprintf(item, sizeof item, i ? ",%d" : "%d", values[i]);
        // A value outside 1 to 31 is not a day; the text stays in its buffer.
        if (std::strlen(out) + std::strlen(item) >= kShortListTextSize) break;
        std::strcat(out, item);
    }
}

short ParseShortList(const char* text, short* values) noexcept
{
    short parsed[kShortListSize] = {};
    int count = 0;
    const char* p = text;
    while (*p) {
        if (count == kShortListSize) return 0;
        int digits = 0, value = 0;
        while (*p >= '0' && *p <= '9') {
            if (++digits > 2) return 0;
            value = value * 10 + (*p++ - '0');
        }
        if (digits == 0 || value < 1 || value > 31) return 0;
        parsed[count++] = static_cast<short>(value);
        if (*p == 0) break;
        if (*p != ',') return 0;
        // A final comma is only tolerated when the text is validated.
        if (*++p == 0 && values) return 0;
    }
    if (values) std::memcpy(values, parsed, sizeof parsed);
    return 1;
}

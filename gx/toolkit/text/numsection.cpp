// Numeric picture sections, and the decimals of a picture.
#include <cstdio>
#include <cstring>
#include <string>

#include "gxtk/text/numformat.h"
#include "gxtk/text/realnum.h"
#include "text/pictures.h"

namespace {

// What one numeric section says.
struct Section {
    std::string prefix, suffix;
    int placeholders = 0;
    char decimalSep = 0, thousandsSep = 0;
    int decimalAt = -1, thousandsAt = -1; // placeholders before each
    int firstZero = 0, lastZero = 0, zeros = 0;
};

void NewSeparator(Section& s, char c)
{
    if (s.decimalAt >= 0) {
        if (!s.thousandsSep) s.thousandsSep = s.decimalSep;
        s.thousandsAt = s.decimalAt; // groups run up to the last separator
    }
    s.decimalSep = c;
    s.decimalAt = s.placeholders;
}

Section Parse(const char* text)
{
    Section s;
    int separators = 0;
    for (const char* p = text; *p; ++p) {
        bool literal = *p == '\\' && p[1];
        char c = literal ? *++p : *p;
        if (!literal && (c == '#' || c == '0')) {
            if (s.placeholders > 0 && !s.suffix.empty()) {
                // A character between two placeholders separates them.
                NewSeparator(s, s.suffix[0]);
                ++separators;
                s.suffix.clear();
            }
            ++s.placeholders;
            if (c == '0') {
                if (++s.zeros == 1) s.firstZero = s.placeholders;
                s.lastZero = s.placeholders;
            }
        } else if (s.placeholders == 0) {
            s.prefix += c;
        } else if (!literal && (c == '.' || c == ',') && s.suffix.empty()) {
            NewSeparator(s, c);
            ++separators;
        } else {
            s.suffix += c;
        }
    }
    if (separators == 1 && s.decimalSep == ' ') {
        s.thousandsSep = ' ';
        s.thousandsAt = s.decimalAt;
        s.decimalSep = 0;
        s.decimalAt = -1;
    }
    return s;
}

} // namespace

void NumFormatSection(const char* text, double value, bool ownSign, char* out) noexcept
{
    Section s = Parse(text);
    int intCount = s.decimalSep ? s.decimalAt : s.placeholders;
    int decimals = s.placeholders - intCount;

    char fmt[16], written[255];
    snprintf(fmt, sizeof fmt, "%%.%.1df", decimals);
    snprintf(written, sizeof written, fmt, value);

    int forcedInt = s.firstZero >= 1 && s.firstZero <= intCount ? intCount - s.firstZero + 1 : 0;
    int group = s.thousandsSep ? intCount - s.thousandsAt : 0;
    int forcedDec = s.zeros >= 2 && s.lastZero > intCount ? s.lastZero - intCount : 0;

    const char* digits = written;
    std::string prefix = s.prefix;
    if (*digits == '-') {
        ++digits;
        if (!ownSign) prefix += '-';
    }
    const char* point = strchr(digits, '.');
    std::string intPart(digits, point ? point - digits : strlen(digits));
    std::string decPart(point ? point + 1 : "");

    // Right to left: decimals, then the integer digits with their groups.
    std::string dec;
    for (int i = static_cast<int>(decPart.size()); i >= 1; --i) {
        char d = decPart[i - 1];
        if (d != '0' || !dec.empty() || i <= forcedDec) dec.insert(dec.begin(), d);
    }
    std::string number;
    int count = 0;
    auto putInt = [&](char d) {
        ++count;
        if (group > 0 && count > 1 && (count - 1) % group == 0) number.insert(number.begin(), s.thousandsSep);
        number.insert(number.begin(), d);
    };
    bool dropped = forcedInt == 0 && RealCompare(value, 0.0) == 0;
    if (!dropped) {
        for (auto it = intPart.rbegin(); it != intPart.rend(); ++it) putInt(*it);
        if (!dec.empty()) number += s.decimalSep + dec;
    }
    while (count < forcedInt) putInt('0');

    std::string result = prefix + number + s.suffix;
    snprintf(out, kPictureSize, "%s", result.c_str());
}

int PictureGetDecimals(const char* picture) noexcept
{
    PictureSections pic = SplitPicture(picture);
    const char* first = pic.s[0];
    const char* sep = nullptr;
    for (const char* p = first; *p; ++p) {
        if (*p == '\\' && p[1]) {
            ++p;
            continue;
        }
        if (*p == '.' || *p == ',') sep = p;
    }
    if (!sep) return 0;
    int n = 0;
    for (const char* p = sep + 1; *p; ++p) {
        if (*p == '\\' && p[1]) {
            ++p;
            continue;
        }
        if (*p == '#' || *p == '0') ++n;
    }
    return n;
}

void PictureSetDecimals(char* picture, int n) noexcept
{
    if (n > 6) n = 6;
    if (n < 0) n = 0;
    if (!*picture || strcmp(picture, "Standard") == 0) {
        const char* amount = NumStdPicture(kValueAmount);
        snprintf(picture, kPictureSize, "%s", amount ? amount : "");
    }
    int have = PictureGetDecimals(picture);
    if (have == n) return;

    std::string pic(picture);
    size_t end = pic.find(';');
    std::string first = pic.substr(0, end), rest = end == std::string::npos ? "" : pic.substr(end);
    size_t last = first.find_last_of("#0");
    if (last == std::string::npos) return;
    if (have > n) {
        // Take the surplus decimal placeholders off, the last first.
        for (int surplus = have - n; surplus > 0; --surplus) {
            size_t at = first.find_last_of("#0");
            first.erase(at, 1);
        }
    } else {
        bool hasSep = first.find_first_of(".,") != std::string::npos;
        size_t at = last + 1;
        // A picture left without decimals keeps its separator after its
        // last placeholder: the new ones go after it.
        if (have == 0 && hasSep && at < first.size()) ++at;
        first.insert(at, std::string(n - have, '0'));
    }
    snprintf(picture, kPictureSize, "%s", (first + rest).c_str());
}

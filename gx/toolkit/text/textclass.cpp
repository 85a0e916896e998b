// Character-class tests of codes and references (rules in textcheck.h).
#include "gxtk/text/textcheck.h"

namespace {

// Locale-free: the C library's tests would see letters above 0x7F.
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}
bool IsUpper(char c)
{
    return c >= 'A' && c <= 'Z';
}
bool IsLower(char c)
{
    return c >= 'a' && c <= 'z';
}
bool IsCodeSign(char c)
{
    for (const char* p = "%+/$.-_"; *p; ++p)
        if (*p == c) return true;
    return false;
}

template <class Pred> short All(const char* text, Pred ok)
{
    if (!text) return 1;
    for (; *text; ++text)
        if (!ok(*text)) return 0;
    return 1;
}

} // namespace

short StrIsDigits(const char* text) noexcept
{
    return All(text, IsDigit);
}

short StrIsDigitPrefixCode(const char* text) noexcept
{
    if (!text) return 1;
    for (int i = 0; i < 3 && text[i]; ++i)
        if (!IsDigit(text[i])) return 0;
    for (const char* p = text; *p; ++p)
        if (!IsDigit(*p) && !IsUpper(*p)) return 0;
    return 1;
}

short StrIsAlnum(const char* text) noexcept
{
    return All(text, [](char c) { return IsDigit(c) || IsUpper(c); });
}

short StrIsAlnumMixed(const char* text) noexcept
{
    return All(text, [](char c) { return IsDigit(c) || IsUpper(c) || IsLower(c); });
}

short StrIsUpperAlpha(const char* text) noexcept
{
    return All(text, IsUpper);
}

short StrIsAlpha(const char* text) noexcept
{
    return All(text, [](char c) { return IsUpper(c) || IsLower(c); });
}

short StrIsCodeChars(const char* text) noexcept
{
    return All(text, [](char c) { return IsDigit(c) || IsUpper(c) || IsCodeSign(c); });
}

short StrIsNumber(const char* text) noexcept
{
    if (!text) return 1;
    bool started = false, sign = false, separator = false, digit = false;
    for (const char* p = text; *p; ++p) {
        char c = *p;
        if (c == ' ') {
            if (started) return 0;
            continue;
        }
        if (c == '+' || c == '-') {
            // Only as the very first character: not even after blanks.
            if (p != text) return 0;
            sign = true;
        } else if (c == '.' || c == ',') {
            if (separator) return 0;
            separator = true;
        } else if (IsDigit(c)) {
            digit = true;
        } else {
            return 0;
        }
        started = true;
    }
    return digit || (!sign && !separator) ? 1 : 0;
}

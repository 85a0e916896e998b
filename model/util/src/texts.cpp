#include "bizutil/texts.h"

#include <cstring>

namespace {

// Stored code 27 + i is shown as kShown[i].
const unsigned char kShown[5] = {127, 141, 129, 143, 144};

} // namespace

char* StrPadZeros(char* text, short n)
{
    size_t len = std::strlen(text);
    while (len < static_cast<size_t>(n)) text[len++] = '0';
    text[n] = 0;
    return text;
}

char* StrFitLength(short n, char* text)
{
    if (n == 0) return text;
    return StrPadZeros(text, n);
}

char* StripCtrlChars(char* text)
{
    for (unsigned char* p = reinterpret_cast<unsigned char*>(text); *p; ++p)
        if (*p >= 27 && *p <= 31) *p = kShown[*p - 27];
    return text;
}

char* ConvertCharsUpper(char* text)
{
    for (unsigned char* p = reinterpret_cast<unsigned char*>(text); *p; ++p)
        for (int i = 0; i < 5; ++i)
            if (*p == kShown[i]) {
                *p = static_cast<unsigned char>(27 + i);
                break;
            }
    return text;
}

short IsForbiddenChar(char c)
{
    const unsigned char u = static_cast<unsigned char>(c);
    return u >= 27 && u <= 31 ? 1 : 0;
}

short HasForbiddenChars(const char* text)
{
    for (; *text; ++text)
        if (IsForbiddenChar(*text)) return 1;
    return 0;
}

#include "bizutil/codechars.h"

namespace {

// Stored code 27 + i is shown as kShown[i].
const unsigned char kShown[5] = {127, 141, 129, 143, 144};

} // namespace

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

short HasShownCodeChars(const char* text)
{
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p)
        for (unsigned char shown : kShown)
            if (*p == shown) return 1;
    return 0;
}

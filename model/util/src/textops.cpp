#include "bizutil/textops.h"

#include <cstring>

void StrPadZeros(char* text, int length) noexcept
{
    int n = static_cast<int>(std::strlen(text));
    while (n < length) text[n++] = '0';
    text[length] = 0;
}

void StrFitLength(int length, char* text) noexcept
{
    if (length == 0) return;
    if (static_cast<int>(std::strlen(text)) < length)
        StrPadZeros(text, length);
    else
        text[length] = 0;
}

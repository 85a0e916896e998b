#include "tradeitems/ratiotext.h"

#include <cstring>

#include "cial/f_artfourniss.h"
#include "gxtk/text/numformat.h"
#include "gxtk/text/realnum.h"

void FormatQuantityRatio(const void* supplier, char* text)
{
    using F = CIAL::CFARTFOURNISS;
    double conversion, divisor;
    std::memcpy(&conversion, static_cast<const unsigned char*>(supplier) + F::Off::AF_Conversion, 8);
    std::memcpy(&divisor, static_cast<const unsigned char*>(supplier) + F::Off::AF_ConvDiv, 8);
    const bool noConversion = RealCompare(conversion, 0) == 0;
    char number[kNumTextSize];
    text[0] = 0;
    if (noConversion)
        std::strcpy(text, "1");
    else
        std::strcpy(text, NumToTextBlankZero(conversion, kValueReal, number));
    // A divisor of 0 means none, as 1 does.
    if (RealCompare(divisor, 1) == 0 || RealCompare(divisor, 0) == 0) return;
    std::strcat(text, "/");
    std::strcat(text, NumToTextBlankZero(divisor, kValueReal, number));
}

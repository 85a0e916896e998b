#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "cial/f_artfourniss.h"
#include "gxtk/text/numformat.h"
#include "tradeitems/ratiotext.h"

TEST(QuantityRatio, ConversionAndDivisorAsText)
{
    const auto number = [](double v) {
        char out[kNumTextSize];
        return std::string(NumToTextBlankZero(v, kValueReal, out));
    };
    struct CASE {
        double conversion, divisor;
        std::string want;
    } cases[] = {
        {12, 1, number(12)},      {0, 0, "1"},
        {0, 6, "1/" + number(6)}, {2, 3, number(2) + "/" + number(3)},
        {5, 1.000001, number(5)}, {0.000001, 4, "1/" + number(4)},
    };
    for (const CASE& c : cases) {
        unsigned char row[CIAL::CFARTFOURNISS::IMAGE_SIZE] = {};
        std::memcpy(row + CIAL::CFARTFOURNISS::Off::AF_Conversion, &c.conversion, 8);
        std::memcpy(row + CIAL::CFARTFOURNISS::Off::AF_ConvDiv, &c.divisor, 8);
        char text[600];
        FormatQuantityRatio(row, text);
        EXPECT_EQ(text, c.want) << c.conversion << " / " << c.divisor;
    }
    EXPECT_EQ(number(12), "12") << "the real's standard picture shows no needless decimals";
}

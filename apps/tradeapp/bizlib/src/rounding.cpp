#include "tradebiz/rounding.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "gxtk/text/numformat.h"
#include "gxtk/text/realnum.h"
#include "tradebiz/remises.h"
#include "tradestate/session.h"

namespace {

// A value written with exactly the price decimals, without blanks or
// leading zeros, the decimal separator read as a point.
std::string PriceDigits(double value)
{
    char picture[kPictureSize];
    std::strncpy(picture, NumStdPicture(kValueReal), kPictureSize - 1);
    picture[kPictureSize - 1] = 0;
    PictureSetDecimals(picture, PriceDecimals);
    char text[kNumTextSize];
    NumFormat(picture, &value, kValueReal, text);
    StrRemoveSpaces(text);
    std::string out = SkipLeadingZeros(text);
    const char separator = LocaleGetSettings() ? LocaleGetSettings()->decimalSep : ',';
    for (char& c : out)
        if (c == separator || c == ',') c = '.';
    // Thousands separators other than blanks go too.
    std::string digits;
    for (size_t i = 0; i < out.size(); ++i) {
        const char c = out[i];
        if ((c >= '0' && c <= '9') || c == '.' || c == '-') digits += c;
    }
    return digits;
}

int IntegerDigits(const std::string& digits)
{
    const size_t point = digits.find('.');
    return static_cast<int>(point == std::string::npos ? digits.size() : point);
}

} // namespace

double PowerOfTen(int n) noexcept
{
    double p = 1;
    for (int i = 0; i < n; ++i) p *= 10;
    return p;
}

const char* SkipLeadingZeros(const char* text) noexcept
{
    while (*text == '0') ++text;
    return text;
}

double PickRoundBound(double value, short type, double low, double high) noexcept
{
    if (RealCompare(value, low) == 0 || RealCompare(value, high) == 0) return value;
    switch (type) {
    case 4:
        return RealCompare(value - low, high - value) >= 0 ? high : low;
    case 5:
        return high;
    case 6:
        return low;
    default:
        return 0;
    }
}

double RoundToEnding(double value, double step, short type) noexcept
{
    const std::string x = PriceDigits(value);
    const std::string s = PriceDigits(step);
    const int dx = IntegerDigits(x), ds = IntegerDigits(s);
    double low, high;
    if (dx < ds) {
        low = 0;
        high = step;
    } else if (dx == ds) {
        if (RealCompare(value, step) == 0) return step;
        if (RealCompare(value, step) < 0) {
            low = 0;
            high = step;
        } else {
            low = step;
            high = step + PowerOfTen(ds);
        }
    } else {
        const double c = std::atof((x.substr(0, dx - ds) + s).c_str());
        const int order = RealCompare(c, value);
        if (order == 0) return c;
        if (order < 0) {
            low = c;
            high = c + PowerOfTen(ds);
        } else {
            low = c - PowerOfTen(ds);
            high = c;
        }
    }
    return PickRoundBound(value, type, low, high);
}

double RoundToStep(double value, double step, short type) noexcept
{
    if (RealCompare(step, 0.0) == 0) return value;
    if (type >= 4 && type <= 6) return RoundToEnding(value, step, type);
    if (type < 1 || type > 3) return 0;
    const double k = std::floor(value / step);
    const double low = step * k, high = step * (k + 1);
    if (RealCompare(value, low) == 0 || RealCompare(value, high) == 0) return value;
    if (type == 2) return high;
    if (type == 3) return low;
    return RealCompare(value - low, high - value) < 0 ? low : high;
}

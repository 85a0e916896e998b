// Real-number conventions (realnum.h).
#include "gxtk/text/realnum.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "gxcore/textnum.h"
#include "gxtk/text/numformat.h"

// The tolerance moves b rather than being compared with a - b: 1.0 and
// 1.00001 are equal this way (their difference in doubles is a hair above
// the tolerance).
int RealCompare(double a, double b) noexcept
{
    if (a > b + kRealTolerance) return 1;
    if (a < b - kRealTolerance) return -1;
    return 0;
}

double PowerInt(double x, int n) noexcept
{
    bool reciprocal = n < 0;
    unsigned long long e = reciprocal ? 0ULL - static_cast<long long>(n) : static_cast<unsigned long long>(n);
    double result = 1.0;
    for (; e; e >>= 1, x *= x) {
        if (e & 1) result *= x;
    }
    return reciprocal ? 1.0 / result : result;
}

double RealRound(double x, int n) noexcept
{
    double m = std::fabs(x);
    if (RealCompare(m, kRealCeiling) == 1) m = kRealCeiling;
    double f = std::fmod(m, 1.0);
    double p = PowerInt(10.0, n);
    double e = f * p + kRealTolerance;
    double r = std::fmod(e, 1.0) < 0.5 ? std::floor(e) : std::ceil(e);
    double result = static_cast<double>(static_cast<int64_t>(m)) + r / p;
    return x < 0 ? -result : result;
}

double TextToReal(const char* text) noexcept
{
    char buf[256];
    size_t len = strnlen(text, sizeof buf - 1);
    memcpy(buf, text, len);
    buf[len] = '\0';
    if (char* comma = strrchr(buf, ',')) *comma = '.';
    return latof(buf);
}

void NumTextFixDecimal(char* text) noexcept
{
    bool dot = LocaleGetSettings()->decimalSep == '.';
    if (char* p = strrchr(text, dot ? ',' : '.')) *p = dot ? '.' : ',';
}

bool EanCheckDigitIsValid(const char* digits) noexcept
{
    size_t len = strlen(digits);
    if (len == 0) return false;
    int sum = 0;
    for (size_t i = 0; i < len; ++i) {
        char c = digits[len - 1 - i]; // position i + 1 from the right
        if (c < '0' || c > '9') return false;
        if (i == 0) continue;
        sum += (i % 2 == 1 ? 3 : 1) * (c - '0');
    }
    return (10 - sum % 10) % 10 == digits[len - 1] - '0';
}

#include "bizutil/accountrange.h"

#include <cstring>

namespace {

// An account number holds at most 13 characters; a shorter bound is
// completed with one character.
constexpr size_t kAccountMax = 13;

void Complete(char* out, const char* bound, char with)
{
    std::strncpy(out, bound, kAccountMax);
    out[kAccountMax] = 0;
    const size_t n = std::strlen(out);
    if (n < kAccountMax) {
        out[n] = with;
        out[n + 1] = 0;
    }
}

} // namespace

int CompareAccountBounds(const char* low, const char* high) noexcept
{
    char a[kAccountMax + 2];
    char b[kAccountMax + 2];
    Complete(a, low, std::strlen(low) < std::strlen(high) ? ' ' : 'a');
    Complete(b, high, 'a');
    const int c = std::strcmp(a, b);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

int AccountInRange(const char* low, const char* value, const char* high) noexcept
{
    char h[kAccountMax + 2];
    Complete(h, high, 'z');
    return std::strcmp(value, low) >= 0 && std::strcmp(value, h) <= 0 ? 1 : 0;
}

#include "bizutil/accounts.h"

#include <cstring>
#include <string>

namespace {

const size_t kAccountLength = 13;

std::string Completed(const char* bound, char with)
{
    std::string s(bound);
    if (s.size() < kAccountLength) s += with;
    return s;
}

short Sign(int c)
{
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

} // namespace

short CompareAccountBounds(const char* low, const char* high)
{
    const std::string a = Completed(low, std::strlen(low) < std::strlen(high) ? ' ' : 'a');
    const std::string b = Completed(high, 'a');
    return Sign(std::strcmp(a.c_str(), b.c_str()));
}

short AccountInRange(const char* low, const char* number, const char* high)
{
    const std::string h = Completed(high, 'z');
    return std::strcmp(number, low) >= 0 && std::strcmp(number, h.c_str()) <= 0 ? 1 : 0;
}

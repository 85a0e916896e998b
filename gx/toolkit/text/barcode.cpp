// Bar-code elements of text pictures: EAN-13 and EAN-8 as characters of a
// bar-code font. Items of the element, first character of each: start
// guard, odd set base, even set base, centre guard, right-hand set base,
// end guard, and (optional) the base of the human-readable leading digit.
#include <cstring>

#include "gxtk/text/realnum.h"
#include "text/pictures.h"

namespace {

enum { kStart, kOdd, kEven, kCentre, kRight, kEnd, kLead, kItemCount };

// EAN-13 parity of digits 2 to 7 by the first digit: 1 for the even set.
const char* const kParity[10] = {"000000", "001011", "001101", "001110", "010011",
                                 "011001", "011100", "010101", "010110", "011010"};

// The items' first characters; the count of items present.
int ReadItems(const char* items, char (&c)[kItemCount])
{
    int n = 0;
    for (const char* p = items; n < kItemCount;) {
        const char* comma = strchr(p, ',');
        size_t len = comma ? static_cast<size_t>(comma - p) : strlen(p);
        if (len == 0) break;
        c[n++] = *p;
        if (!comma) break;
        p = comma + 1;
    }
    return n;
}

char Plus(char base, char digit)
{
    return static_cast<char>(base + (digit - '0'));
}

int EanEncode13(const char (&c)[kItemCount], bool lead, const char* in, char* out)
{
    int n = 0;
    if (lead) out[n++] = static_cast<char>(Plus(c[kLead], in[0]) + (in[0] >= '4' ? 1 : 0));
    out[n++] = c[kStart];
    const char* parity = kParity[in[0] - '0'];
    for (int i = 1; i <= 6; ++i) out[n++] = Plus(parity[i - 1] == '1' ? c[kEven] : c[kOdd], in[i]);
    out[n++] = c[kCentre];
    for (int i = 7; i <= 12; ++i) out[n++] = Plus(c[kRight], in[i]);
    out[n++] = c[kEnd];
    return n;
}

int EanEncode8(const char (&c)[kItemCount], const char* in, char* out)
{
    int n = 0;
    out[n++] = c[kStart];
    for (int i = 0; i < 4; ++i) out[n++] = Plus(c[kOdd], in[i]);
    out[n++] = c[kCentre];
    for (int i = 4; i < 8; ++i) out[n++] = Plus(c[kRight], in[i]);
    out[n++] = c[kEnd];
    return n;
}

} // namespace

int EanEncodeElement(const char* items, const char* input, size_t wholeLength, char* out,
                     int* consumed) noexcept
{
    *consumed = 0;
    char c[kItemCount] = {};
    int count = ReadItems(items, c);
    if (count < kLead || !EanCheckDigitIsValid(input)) return 0;
    if (wholeLength == 13 && strlen(input) >= 13) {
        *consumed = 13;
        return EanEncode13(c, count > kLead, input, out);
    }
    if (wholeLength == 8 && strlen(input) >= 8) {
        *consumed = 8;
        return EanEncode8(c, input, out);
    }
    return 0;
}

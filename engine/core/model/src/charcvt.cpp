// Bounded text reshaping over the run-time library's character and date
// conversions.
#include "charcvt.h"

#include <cstring>

#include "gxcore/convert.h"

namespace VodexCore {
namespace CharCvt {

namespace {
inline char* C(unsigned char* p)
{
    return reinterpret_cast<char*>(p);
}
} // namespace

void MacToAnsi(unsigned char* c)
{
    if (*c >= 0x80) CvtGetChar(C(c));
}
void AnsiToMac(unsigned char* c)
{
    if (*c >= 0x80) CvtSetChar(C(c));
}
void MacToOem(unsigned char* c)
{
    if (*c >= 0x80) CvtGetCharOEM(C(c));
}
void OemToMac(unsigned char* c)
{
    if (*c >= 0x80) CvtSetCharOEM(C(c));
}
void AnsiToOem(unsigned char* c)
{
    if (*c >= 0x80) CvtCharOEM(C(c));
}
void OemToAnsi(unsigned char* c)
{
    if (*c >= 0x80) CvtOEMChar(C(c));
}

void GetChar(unsigned char* c, CHARSET cs)
{
    cs == OEM ? MacToOem(c) : MacToAnsi(c);
}
void SetChar(unsigned char* c, CHARSET cs)
{
    cs == OEM ? OemToMac(c) : AnsiToMac(c);
}

void GetChars(unsigned char* p, int n, CHARSET cs)
{
    for (int i = 0; i < n; ++i) GetChar(p + i, cs);
}
void SetChars(unsigned char* p, int n, CHARSET cs)
{
    for (int i = 0; i < n; ++i) SetChar(p + i, cs);
}
void AnsiToOemChars(unsigned char* p, int n)
{
    for (int i = 0; i < n; ++i) AnsiToOem(p + i);
}
void OemToAnsiChars(unsigned char* p, int n)
{
    for (int i = 0; i < n; ++i) OemToAnsi(p + i);
}

int CLen(const unsigned char* p, int max)
{
    if (max <= 0) return 0;
    const void* z = std::memchr(p, 0, static_cast<size_t>(max));
    return z ? static_cast<int>(static_cast<const unsigned char*>(z) - p) : max;
}

void PStrC(unsigned char* p, int max, void (*cvt)(unsigned char*))
{
    int n = p[0] < max ? p[0] : max;
    for (int k = 0; k < n; ++k) {
        p[k] = p[k + 1];
        if (cvt) cvt(p + k);
    }
    p[n] = 0;
}

void CStrP(unsigned char* p, int max, void (*cvt)(unsigned char*))
{
    int n = CLen(p, max);
    if (n > 255) n = 255;
    for (int k = n; k > 0; --k) {
        p[k] = p[k - 1];
        if (cvt) cvt(p + k);
    }
    p[0] = static_cast<unsigned char>(n);
}

void DateToDay(unsigned char* p)
{
    CvtDateOEM(p);
}
void DayToDate(unsigned char* p)
{
    CvtOEMDate(p);
}

} // namespace CharCvt
} // namespace VodexCore

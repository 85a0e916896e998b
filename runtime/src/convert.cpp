// Byte order and character-set conversions between the stored form and
// the host's form.
#include "gxcore/convert.h"

#include <cstring>
#include <utility>

#include <windows.h>

#include "cvttables.h"

using namespace GXCore;

namespace {

// The length byte of a Pascal string holds at most 255 characters.
constexpr short kMaxPascal = 255;

void Reverse(void* value, size_t size)
{
    auto* b = static_cast<unsigned char*>(value);
    for (size_t i = 0, j = size - 1; i < j; ++i, --j) std::swap(b[i], b[j]);
}

inline char Through(const unsigned char* table, char c)
{
    auto b = static_cast<unsigned char>(c);
    return b < 0x80 ? c : static_cast<char>(table[b - 0x80]);
}

char Identity(char c)
{
    return c;
}
char StoredToAnsi(char c)
{
    return Through(kStoredToAnsi, c);
}
char AnsiToStored(char c)
{
    return Through(kAnsiToStored, c);
}
char StoredToOem(char c)
{
    return Through(kStoredToOem, c);
}
char OemToStored(char c)
{
    return Through(kOemToStored, c);
}

using CONVERT = char (*)(char);

void ConvertPStr(CONVERT cvt, char* text, short max)
{
    int n = static_cast<unsigned char>(text[0]);
    if (max < n) n = max;
    for (int k = 1; k <= n; ++k) text[k] = cvt(text[k]);
}

int ConvertCStr(CONVERT cvt, char* text, short max)
{
    char* p = text;
    for (short m = max; m > 0 && *p; --m, ++p) *p = cvt(*p);
    return *p != '\0';
}

// Pascal to C in place: each character moves one place left.
void PStrToCStr(CONVERT cvt, char* text, short max)
{
    int n = static_cast<unsigned char>(text[0]);
    int k = 0;
    for (int m = max; n > 0 && m > 0; --n, --m, ++k) text[k] = cvt(text[k + 1]);
    text[k] = '\0';
}

// C to Pascal in place: each character moves one place right, the last one
// over the NUL (or over the first character left out).
void CStrToPStr(CONVERT cvt, char* text, short max)
{
    int m = max < kMaxPascal ? max : kMaxPascal;
    int n = 0;
    while (n < m && text[n]) ++n;
    for (int k = n; k > 0; --k) text[k] = cvt(text[k - 1]);
    text[0] = static_cast<char>(n);
}

} // namespace

extern "C" {

// ---- Byte order -------------------------------------------------------------

void CvtGetShort(void* value)
{
    Reverse(value, 2);
}
void CvtGetLong(void* value)
{
    Reverse(value, 4);
}
void CvtGetDouble(void* value)
{
    Reverse(value, 8);
}

void CvtGetTime(void* value)
{
    auto* b = static_cast<unsigned char*>(value);
    for (int i = 0; i < 3; ++i) Reverse(b + 2 * i, 2);
}

void CvtSetTime(void* value)
{
    CvtGetTime(value);
}

// ---- Stored set through the tables -------------------------------------------

void CvtGetChar(char* c)
{
    *c = StoredToAnsi(*c);
}
void CvtSetChar(char* c)
{
    *c = AnsiToStored(*c);
}
void CvtGetCharOEM(char* c)
{
    *c = StoredToOem(*c);
}
void CvtSetCharOEM(char* c)
{
    *c = OemToStored(*c);
}

void CvtGetPStr(char* text, short max)
{
    ConvertPStr(StoredToAnsi, text, max);
}
void CvtSetPStr(char* text, short max)
{
    ConvertPStr(AnsiToStored, text, max);
}
void CvtGetPStrOEM(char* text, short max)
{
    ConvertPStr(StoredToOem, text, max);
}
void CvtSetPStrOEM(char* text, short max)
{
    ConvertPStr(OemToStored, text, max);
}

int CvtGetCStr(char* text, short max)
{
    return ConvertCStr(StoredToAnsi, text, max);
}
int CvtSetCStr(char* text, short max)
{
    return ConvertCStr(AnsiToStored, text, max);
}
int CvtGetCStrOEM(char* text, short max)
{
    return ConvertCStr(StoredToOem, text, max);
}
int CvtSetCStrOEM(char* text, short max)
{
    return ConvertCStr(OemToStored, text, max);
}

void CvtGetPStrC(char* text, short max)
{
    PStrToCStr(StoredToAnsi, text, max);
}
void CvtSetPStrC(char* text, short max)
{
    PStrToCStr(AnsiToStored, text, max);
}
void CvtGetPStrCOEM(char* text, short max)
{
    PStrToCStr(StoredToOem, text, max);
}
void CvtSetPStrCOEM(char* text, short max)
{
    PStrToCStr(OemToStored, text, max);
}

void CvtGetCStrP(char* text, short max)
{
    CStrToPStr(StoredToAnsi, text, max);
}
void CvtSetCStrP(char* text, short max)
{
    CStrToPStr(AnsiToStored, text, max);
}
void CvtGetCStrPOEM(char* text, short max)
{
    CStrToPStr(StoredToOem, text, max);
}
void CvtSetCStrPOEM(char* text, short max)
{
    CStrToPStr(OemToStored, text, max);
}

void CvtPStrC(char* text, short max)
{
    PStrToCStr(Identity, text, max);
}
void CvtCStrP(char* text, short max)
{
    CStrToPStr(Identity, text, max);
}

// ---- ANSI and OEM through the platform ----------------------------------------

void CvtCharOEM(char* c)
{
    CharToOemBuffA(c, c, 1);
}
void CvtOEMChar(char* c)
{
    OemToCharBuffA(c, c, 1);
}
void CvtCStrCOEM(char* text)
{
    CharToOemA(text, text);
}
void CvtCOEMCStr(char* text)
{
    OemToCharA(text, text);
}

void CvtCStrPOEM(char* text, short max)
{
    CharToOemA(text, text);
    CvtCStrP(text, max);
}

void CvtPOEMCStr(char* text, short max)
{
    CvtPStrC(text, max);
    OemToCharA(text, text);
}

// ---- By value ------------------------------------------------------------------

char CvtGetMacChar(char c)
{
    return StoredToAnsi(c);
}
char CvtSetMacChar(char c)
{
    return AnsiToStored(c);
}

char CvtGetOEMChar(char c)
{
    CvtOEMChar(&c);
    return c;
}

char CvtSetOEMChar(char c)
{
    CvtCharOEM(&c);
    return c;
}

char CvtGetAnsiChar(char c)
{
    return c;
}
char CvtSetAnsiChar(char c)
{
    return c;
}

void CvtGetMacStr(char* text)
{
    for (; *text; ++text) *text = CvtGetMacChar(*text);
}

void CvtSetMacStr(char* text)
{
    for (; *text; ++text) *text = CvtSetMacChar(*text);
}

void CvtGetOEMStr(char* text)
{
    for (; *text; ++text) *text = CvtGetOEMChar(*text);
}

void CvtSetOEMStr(char* text)
{
    for (; *text; ++text) *text = CvtSetOEMChar(*text);
}

void CvtGetAnsiStr(char*) {}
void CvtSetAnsiStr(char*) {}

} // extern "C"

// Character-set and date conversions the layout code needs, on bounded
// buffers. The per-character tables and the packed-date arithmetic are the
// run-time library's; the reshaping between length-byte and zero-terminated
// text is done here so that every loop stays inside the field.
#pragma once

namespace VodexCore {
namespace CharCvt {

// Which application character set a conversion aims at.
enum CHARSET { ANSI, OEM };

// Stored (Mac) <-> ANSI or OEM, one character in place.
void GetChar(unsigned char* c, CHARSET cs);
void SetChar(unsigned char* c, CHARSET cs);
// ANSI <-> OEM through the platform (access mode 3 keeps ANSI texts).
void AnsiToOem(unsigned char* c);
void OemToAnsi(unsigned char* c);

// Over n bytes, without regard to a terminating zero.
void GetChars(unsigned char* p, int n, CHARSET cs);
void SetChars(unsigned char* p, int n, CHARSET cs);
void AnsiToOemChars(unsigned char* p, int n);
void OemToAnsiChars(unsigned char* p, int n);

// Length of the zero-terminated text at p, at most max.
int CLen(const unsigned char* p, int max);

// Pascal string (length byte first) to C string in place, at most max
// characters; each moved character goes through `cvt` when not null.
void PStrC(unsigned char* p, int max, void (*cvt)(unsigned char*));
// C string to Pascal string in place, at most max characters.
void CStrP(unsigned char* p, int max, void (*cvt)(unsigned char*));

// Character converters usable as `cvt` above.
void MacToAnsi(unsigned char* c);
void AnsiToMac(unsigned char* c);
void MacToOem(unsigned char* c);
void OemToMac(unsigned char* c);

// Packed date <-> day number (machine order, no byte swap).
void DateToDay(unsigned char* p);
void DayToDate(unsigned char* p);

} // namespace CharCvt
} // namespace VodexCore

// Conversions between the engine's stored form and the host's form.
//
// Stored numbers are big-endian, stored text is in the engine's own 8-bit
// set (derived from the Macintosh set, "Mac" in the names), and the older
// data format keeps dates as day numbers. "Get" converts stored to host,
// "Set" host to stored; "OEM" names the console set instead of ANSI (1252);
// P is a Pascal string (a length byte, then the characters), C a
// NUL-terminated one. Conversions work in place; lengths are maximum counts
// of characters.
#pragma once

#include "gxcoreapi.h"

extern "C" {

// ---- Byte order (each call is its own inverse) ----------------------------
GXCORE_API void CvtGetShort(void* value);  // 2 bytes
GXCORE_API void CvtGetLong(void* value);   // 4 bytes
GXCORE_API void CvtGetDouble(void* value); // 8 bytes
// A time: three 16-bit values.
GXCORE_API void CvtGetTime(void* value);
GXCORE_API void CvtSetTime(void* value);

// ---- Stored set <-> ANSI / OEM, through the library's tables -------------
GXCORE_API void CvtGetChar(char* c);
GXCORE_API void CvtSetChar(char* c);
GXCORE_API void CvtGetCharOEM(char* c);
GXCORE_API void CvtSetCharOEM(char* c);

// The first min(length byte, max) characters; the length byte stays.
GXCORE_API void CvtGetPStr(char* text, short max);
GXCORE_API void CvtSetPStr(char* text, short max);
GXCORE_API void CvtGetPStrOEM(char* text, short max);
GXCORE_API void CvtSetPStrOEM(char* text, short max);

// Up to the NUL, at most max characters. 0 when it stopped at the NUL.
GXCORE_API int CvtGetCStr(char* text, short max);
GXCORE_API int CvtSetCStr(char* text, short max);
GXCORE_API int CvtGetCStrOEM(char* text, short max);
GXCORE_API int CvtSetCStrOEM(char* text, short max);

// Pascal string to C string in the same buffer, converting; at most max
// characters are kept.
GXCORE_API void CvtGetPStrC(char* text, short max);
GXCORE_API void CvtSetPStrC(char* text, short max);
GXCORE_API void CvtGetPStrCOEM(char* text, short max);
GXCORE_API void CvtSetPStrCOEM(char* text, short max);

// C string to Pascal string in the same buffer (one byte longer), converting;
// at most max characters, and never more than 255 (the length byte).
GXCORE_API void CvtGetCStrP(char* text, short max);
GXCORE_API void CvtSetCStrP(char* text, short max);
GXCORE_API void CvtGetCStrPOEM(char* text, short max);
GXCORE_API void CvtSetCStrPOEM(char* text, short max);

// The same reshapings without conversion.
GXCORE_API void CvtPStrC(char* text, short max);
GXCORE_API void CvtCStrP(char* text, short max);

// ---- ANSI <-> OEM through the platform ------------------------------------
GXCORE_API void CvtCharOEM(char* c); // ANSI to OEM
GXCORE_API void CvtOEMChar(char* c); // OEM to ANSI
GXCORE_API void CvtCStrCOEM(char* text);
GXCORE_API void CvtCOEMCStr(char* text);
GXCORE_API void CvtCStrPOEM(char* text, short max); // ANSI C to OEM Pascal
GXCORE_API void CvtPOEMCStr(char* text, short max); // OEM Pascal to ANSI C

// ---- By value: a pair per source set, to and from ANSI --------------------
GXCORE_API char CvtGetMacChar(char c); // stored to ANSI
GXCORE_API char CvtSetMacChar(char c); // ANSI to stored
GXCORE_API char CvtGetOEMChar(char c); // OEM to ANSI
GXCORE_API char CvtSetOEMChar(char c); // ANSI to OEM
GXCORE_API char CvtGetAnsiChar(char c);
GXCORE_API char CvtSetAnsiChar(char c);
GXCORE_API void CvtGetMacStr(char* text);
GXCORE_API void CvtSetMacStr(char* text);
GXCORE_API void CvtGetOEMStr(char* text);
GXCORE_API void CvtSetOEMStr(char* text);
GXCORE_API void CvtGetAnsiStr(char* text);
GXCORE_API void CvtSetAnsiStr(char* text);

// ---- Dates ------------------------------------------------------------------
// Packed date: (year - 1900) << 9 | month << 5 | day. Day number (older
// format): signed days from 31 December 1979, 0 for no date.
GXCORE_API void CvtGetDateOEM(void* date); // stored packed date to day number
GXCORE_API void CvtSetDateOEM(void* date); // day number to stored packed date
GXCORE_API void CvtDateOEM(void* date);    // packed date to day number, host order
GXCORE_API void CvtOEMDate(void* date);    // day number to packed date, host order
}

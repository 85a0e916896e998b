// Engine values as the SQL back-end writes them into statement texts and
// reads them back: string, date and binary literals, the nine-character time
// text, the text form of number-or-text values, and the engine dates as OLE
// dates. Output buffers belong to the callers (sizes at each function).
#pragma once

#include <cstdint>

#include "vodex/intf/sqlapi.h"

namespace VodexCore::VodexRel {

// Encloses the text in single quotes, doubling the quotes inside; the buffer
// holds its length + 3 + one per quote.
void SqlQuoteText(char* text);
// Every "," becomes ".".
void SqlCommaToPoint(char* text);
// The first decimal point of the current C locale becomes ".".
void SqlLocalePointToDot(char* text);
// "{d 'yyyy-mm-dd'}" (17 bytes); 0 is 1 January 1900, above 0xFF9F is
// 31 December 2027.
void SqlDateLiteral(unsigned short value, char* out);
// The same for a long date; 0 is 1 January 1753, an earlier date 2 January
// 1753, a later one than 9999-12-31 that day.
void SqlLDateLiteral(int32_t value, char* out);
// "%05d%02d%02d" of the third, second and first part (10 bytes).
void SqlTimeToText(GXTIME value, char* out);
// Nine characters back to the parts; any other length gives zeros.
GXTIME SqlTextToTime(const char* text);
// "0x" and two upper-case digits per byte; the empty text gives "0x00".
void SqlHexLiteral(const char* text, char* out);
// 1 for a plain decimal number (one leading blank or sign, digits, one point).
int32_t SqlIsNumericText(const char* text);
// A size a server gives as text, megabytes then a blank and the unit
// ("12.50 MB"), in bytes: read up to the first character that is neither a
// digit nor a point, capped to 32 bits.
uint32_t SqlMegabytesText(const char* text);
// A number-or-text value of size n + 2 from a text.
void SqlTextToMixed(const char* text, short size, void* out);
// Its text: a number as "%20.5f" with a point, a text as its n bytes.
void SqlMixedToText(const void* value, short size, char* out);

// The names the back-end's other texts use for the same functions.
inline void TripleToText(GXTIME v, char* out)
{
    SqlTimeToText(v, out);
}
inline void NumberOrTextToText(const void* v, short size, char* out)
{
    SqlMixedToText(v, size, out);
}
inline void QuoteSqlText(char* text)
{
    SqlQuoteText(text);
}
inline void FormatPackedDateLiteral(unsigned short v, char* out)
{
    SqlDateLiteral(v, out);
}
inline void FormatLongDateLiteral(int32_t v, char* out)
{
    SqlLDateLiteral(v, out);
}
inline void FormatHexLiteral(const char* text, char* out)
{
    SqlHexLiteral(text, out);
}
inline GXTIME TextToTriple(const char* text)
{
    return SqlTextToTime(text);
}
inline void TextToNumberOrText(const char* text, short size, void* out)
{
    SqlTextToMixed(text, size, out);
}
inline void NormalizeDecimalText(char* text)
{
    SqlCommaToPoint(text);
}

// Engine dates and OLE dates: an empty packed date is sent as 1 January 1900
// and an empty long date as 1 January 1753, both read back as empty; a long
// date before 1753 is sent as 2 January 1753.
double PackedDateToOleDate(unsigned short value);
double LongDateToOleDate(int32_t value);
unsigned short OleDateToPackedDate(double value);
int32_t OleDateToLongDate(double value);

} // namespace VodexCore::VodexRel

// Text-file readers (conventions in textread.h). Bytes come one at a time
// through the buffered file; the file and its position are the caller's,
// the line counter the program's.
#include "gxtk/db/textfiles/textread.h"

#include <cstring>

#include "gxcore/convert.h"
#include "gxcore/errcodes.h"
#include "gxtk/controls/editfmt.h"
#include "gxtk/db/textfiles/fieldcheck.h"
#include "gxtk/text/numformat.h"
#include "gxtk/text/realnum.h"

using namespace GXCore;

namespace {

constexpr int kShortLine = 254;
constexpr int kLongLine = 2047;
// Non-text values are read into a buffer of this many characters.
constexpr int kValueChars = 63;
constexpr char kCR = 13, kTab = 9;

long g_lineCount = 0;

// One byte; eof at the end of the file. The file layer's code of a failure.
short ReadByte(HFILEBUF file, char* b, bool* eof)
{
    DWORD n = 0;
    short rc = FileBufRead(file, b, 1, &n);
    *eof = rc == VXFILE_ERR_EOF || (rc == 0 && n == 0);
    return rc == VXFILE_ERR_EOF ? 0 : rc;
}

// What ended a line or field.
struct Scan {
    int stored = 0;
    bool eof = false;
    bool endedAtCR = false;
    bool firstIsHash = false;
};

// The escaped characters of one line (tabs false) or field (tabs true),
// then past the rest of it when it is longer than maxChars; past the CR LF
// when the line ends there.
short ScanText(HFILEBUF file, char* buffer, int maxChars, bool tabs, Scan* s)
{
    buffer[0] = '\0';
    bool escaped = false;
    char b = 0;
    if (short rc = ReadByte(file, &b, &s->eof)) return rc;
    auto ends = [&](char c) { return c == kCR || (tabs && c == kTab); };
    while (s->stored < maxChars && !s->eof && !ends(b)) {
        if (s->stored == 0 && !escaped) s->firstIsHash = b == '#';
        if (escaped) {
            buffer[s->stored++] = b == 'n' ? kCR : tabs && b == 't' ? kTab : b;
            escaped = false;
        } else if (b == '\\') {
            escaped = true;
        } else {
            buffer[s->stored++] = b;
        }
        if (short rc = ReadByte(file, &b, &s->eof)) return rc;
    }
    buffer[s->stored] = '\0';
    // Cut: the rest of a line (field) too long for the buffer is passed over.
    while (!s->eof && !ends(b)) {
        if (short rc = ReadByte(file, &b, &s->eof)) return rc;
    }
    if (!s->eof && b == kCR) {
        s->endedAtCR = true;
        bool eof;
        if (short rc = ReadByte(file, &b, &eof)) return rc; // the LF, not tested
    }
    return 0;
}

// Characters of the kind's text, or 0 for a kind read through the local
// buffer.
int TextKindLength(short kind)
{
    switch (kind) {
    case -2:
        return kLongLine;
    case -1:
    case kValueText:
        return kShortLine;
    default:
        return 0;
    }
}

// A sign and the digits up to the first other character.
long ReadSigned(const char* text)
{
    bool negative = *text == '-';
    if (*text == '-' || *text == '+') ++text;
    unsigned long v = 0;
    for (; *text >= '0' && *text <= '9'; ++text) v = v * 10 + (*text - '0');
    return static_cast<long>(negative ? 0 - v : v);
}

// The decimals ExportWriteValue writes a real kind with; -1 for a kind
// without a picture (the value is kept as read).
int RealKindDecimals(short kind)
{
    switch (kind) {
    case -3:
        return 6;
    case kValueAmount:
        return EditGetDecimalsClass1();
    case kValueAmount2:
        return EditGetDecimalsClass2();
    default: {
        const char* picture = NumStdPicture(kind);
        return picture ? PictureGetDecimals(picture) : -1;
    }
    }
}

// The validating readers' common steps; check sees the text of a value
// given or required.
template <typename F>
short ReadChecked(HFILEBUF file, bool longLine, BOOL required, short* isMarker, char* copyTo, F&& check)
{
    char text[kLongLine + 1];
    short marker = 0;
    short rc = longLine ? ModelReadLine(file, text, TRUE, &marker)
                        : TextFileReadShortLine(file, text, TRUE, &marker);
    if (rc != 0) return rc;
    if (copyTo) strcpy(copyTo, text);
    if (marker) {
        if (!isMarker) return GXMSG_INCOHERENCELINE;
        *isMarker = 1;
        return 0;
    }
    if (isMarker) *isMarker = 0;
    if (required && !*text) return GXMSG_INCOHERENCELINE;
    if ((*text || required) && !check(text)) return GXMSG_INCOHERENCELINE;
    return 0;
}

bool FitsIn(const char* text, int16_t maximum)
{
    return strlen(text) <= static_cast<size_t>(maximum < 0 ? 0 : maximum);
}

} // namespace

long TextFileGetLineCount() noexcept
{
    return g_lineCount;
}

void TextFileSetLineCount(long count) noexcept
{
    g_lineCount = count;
}

short TextFileReadLine(HFILEBUF file, char* buffer, int maxChars, BOOL markers, long* lineCounter,
                       short* isMarker) noexcept
{
    if (isMarker) *isMarker = 0;
    Scan s;
    if (short rc = ScanText(file, buffer, maxChars, false, &s)) {
        buffer[0] = '\0';
        return rc;
    }
    if (lineCounter) ++*lineCounter;
    CvtCOEMCStr(buffer);
    if (isMarker) *isMarker = (s.eof && s.stored == 0) || (markers && s.firstIsHash);
    return 0;
}

short TextFileReadShortLine(HFILEBUF file, char* buffer, BOOL markers, short* isMarker) noexcept
{
    return TextFileReadLine(file, buffer, kShortLine, markers, &g_lineCount, isMarker);
}

short ModelReadLine(HFILEBUF file, char* buffer, BOOL markers, short* isMarker) noexcept
{
    return TextFileReadLine(file, buffer, kLongLine, markers, &g_lineCount, isMarker);
}

short TextFileReadField(HFILEBUF file, char* buffer, int maxChars, long* lineCounter, short* atEnd,
                        short* rowEnd) noexcept
{
    if (atEnd) *atEnd = 0;
    if (rowEnd) *rowEnd = 0;
    Scan s;
    if (short rc = ScanText(file, buffer, maxChars, true, &s)) {
        buffer[0] = '\0';
        return rc;
    }
    if (s.endedAtCR) {
        if (rowEnd) *rowEnd = 1;
        if (lineCounter) ++*lineCounter;
    }
    CvtCOEMCStr(buffer);
    if (s.eof && s.stored == 0) {
        if (atEnd) *atEnd = 1;
        if (rowEnd) *rowEnd = 1;
    }
    return 0;
}

short TextFileReadTabField(HFILEBUF file, char* buffer, short* atEnd, short* rowEnd) noexcept
{
    return TextFileReadField(file, buffer, kLongLine, &g_lineCount, atEnd, rowEnd);
}

short TextFileReadChar(HFILEBUF file, char* byte, short* atEnd) noexcept
{
    bool eof = false;
    short rc = ReadByte(file, byte, &eof);
    if (atEnd) *atEnd = eof ? 1 : 0;
    return rc;
}

short TextFileReadValue(HFILEBUF file, void* value, short kind, long* lineCounter, short* rowEnd,
                        short* isMarker) noexcept
{
    if (isMarker) *isMarker = 0;
    char local[kValueChars + 1];
    int length = TextKindLength(kind);
    char* text = length ? static_cast<char*>(value) : local;
    DWORD pos = 0;
    if (short rc = FileBufGetPos(file, &pos)) return rc;
    long before = lineCounter ? *lineCounter : 0;
    short marker = 0;
    short rc =
        rowEnd ? TextFileReadField(file, text, length ? length : kValueChars, lineCounter, &marker, rowEnd)
               : TextFileReadLine(file, text, length ? length : kValueChars, TRUE, lineCounter, &marker);
    if (rc != 0) return rc;
    if (marker) {
        // Left for the caller's next read.
        if (lineCounter) *lineCounter = before;
        if (isMarker) *isMarker = 1;
        return FileBufSetPos(file, FILE_BEGIN, pos);
    }
    switch (kind) {
    case kValueInt32:
        *static_cast<int32_t*>(value) = ReadSigned(text);
        break;
    case kValueInt16:
        *static_cast<int16_t*>(value) = static_cast<int16_t>(ReadSigned(text));
        break;
    case kValuePackedDate:
        ParseDateText(text, static_cast<PACKEDDATE*>(value));
        break;
    case kValueLongDate:
        ParseLongDateText(text, static_cast<LONGDATE*>(value));
        break;
    case kValueTime:
        ParseClockTime(text, static_cast<TIMEHMS*>(value));
        break;
    case -4:
        ParseDurationText(text, static_cast<TIMEHMS*>(value));
        break;
    case kValueChar: // read and dropped
    case kValueText:
    case -2:
    case -1:
        break;
    default: {
        double x = TextToReal(text);
        int decimals = RealKindDecimals(kind);
        *static_cast<double*>(value) = decimals >= 0 ? RealRound(x, decimals) : x;
        break;
    }
    }
    return 0;
}

short TextFileReadTyped(HFILEBUF file, void* value, short kind, short* isMarker) noexcept
{
    return TextFileReadValue(file, value, kind, &g_lineCount, nullptr, isMarker);
}

short TextFileReadDigitPrefixCode(HFILEBUF file, int16_t maximum, BOOL required, short* isMarker,
                                  char* copyTo) noexcept
{
    return ReadChecked(file, false, required, isMarker, copyTo,
                       [&](const char* t) { return FitsIn(t, maximum) && ChkDigitPrefixCode(t); });
}

short TextFileReadInt(HFILEBUF file, int32_t minimum, int32_t maximum, BOOL required, short* isMarker,
                      char* copyTo) noexcept
{
    return ReadChecked(file, false, required, isMarker, copyTo,
                       [&](const char* t) { return ChkIntRange(t, minimum, maximum); });
}

short TextFileReadText(HFILEBUF file, int16_t maximum, BOOL required, short* isMarker, char* copyTo) noexcept
{
    return ReadChecked(file, maximum > kShortLine, required, isMarker, copyTo,
                       [&](const char* t) { return FitsIn(t, maximum); });
}

short TextFileReadAlnum(HFILEBUF file, int16_t maximum, BOOL required, short* isMarker, char* copyTo) noexcept
{
    return ReadChecked(file, maximum > kShortLine, required, isMarker, copyTo,
                       [&](const char* t) { return ChkAlnumLen(t, maximum); });
}

short TextFileReadDate(HFILEBUF file, BOOL required, short* isMarker, char* copyTo) noexcept
{
    return ReadChecked(file, false, required, isMarker, copyTo, [](const char* t) { return ChkDateText(t); });
}

short TextFileReadLongDate(HFILEBUF file, BOOL required, short* isMarker, char* copyTo) noexcept
{
    return ReadChecked(file, false, required, isMarker, copyTo,
                       [](const char* t) { return ChkLongDateText(t); });
}

short TextFileReadNumber(HFILEBUF file, BOOL allowNegative, BOOL required, short* isMarker,
                         char* copyTo) noexcept
{
    return ReadChecked(file, false, required, isMarker, copyTo, [&](const char* t) {
        return ChkNumber(t) && (allowNegative || RealCompare(TextToReal(t), 0.0) >= 0);
    });
}

short TextFileReadLetterDigits(HFILEBUF file, int16_t maximum, BOOL required, short* isMarker,
                               char* copyTo) noexcept
{
    return ReadChecked(file, maximum > kShortLine, required, isMarker, copyTo,
                       [&](const char* t) { return ChkLetterDigitLen(t, maximum); });
}

short TextFileReadDigits(HFILEBUF file, BOOL required, short* isMarker, char* copyTo) noexcept
{
    return ReadChecked(file, false, required, isMarker, copyTo, [](const char* t) { return ChkDigits(t); });
}

short TextFileReadClockTime(HFILEBUF file, BOOL required, short* isMarker, char* copyTo) noexcept
{
    return ReadChecked(file, false, required, isMarker, copyTo,
                       [](const char* t) { return ChkClockTime(t); });
}

short TextFileReadDuration(HFILEBUF file, BOOL required, short* isMarker, char* copyTo) noexcept
{
    return ReadChecked(file, false, required, isMarker, copyTo, [](const char* t) { return ChkDuration(t); });
}

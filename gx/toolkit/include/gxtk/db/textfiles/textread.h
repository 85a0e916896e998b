// Readers of the text exchange files: one value per line, or rows of
// TAB-separated fields, in the OEM code page, lines ended by CR LF.
//
// Escapes undone: "\n" a carriage return, "\t" a TAB (in fields), "\" before
// any other character that character ("\\" a backslash, "\#" a "#"); a "\"
// just before the line end is dropped. A line whose first byte in the file
// is "#" (not "\#") is a marker line, such as the closing "#FIN". Texts
// come back in the Windows code page.
//
// A line or field longer than its reader takes is cut: the first maxChars
// characters are kept and the rest of the line (field) is passed over, so
// that the next read starts on the next line (field).
//
// One line counter for the program: every line read (the end of the file
// counts as one more) and every row end reached add one; importers reset
// it per file and name it in their messages.
//
// Codes: 0; the file layer's code of a failed read (the text is then not
// returned); GXMSG_INCOHERENCELINE (10) for a value that is missing, a
// marker where a value was expected, or a value its check refuses.
#pragma once

#include <cstdint>

#include <windows.h>

#include "vodex/files/vxfile.h"

long TextFileGetLineCount() noexcept;
void TextFileSetLineCount(long count) noexcept;

// buffer: maxChars + 1 bytes. isMarker: 1 for a marker line when markers
// is set, and at the end of the file with nothing read.
short TextFileReadLine(HFILEBUF file, char* buffer, int maxChars, BOOL markers, long* lineCounter,
                       short* isMarker) noexcept;
// 254 characters (buffer of 255), 2047 (buffer of 2048); the program's
// counter.
short TextFileReadShortLine(HFILEBUF file, char* buffer, BOOL markers, short* isMarker) noexcept;
short ModelReadLine(HFILEBUF file, char* buffer, BOOL markers, short* isMarker) noexcept;
// One field of a row: rowEnd 1 when it ended the line; atEnd (and rowEnd)
// 1 at the end of the file with nothing read. A last field without a line
// end gives rowEnd 0, and the next read atEnd 1.
short TextFileReadField(HFILEBUF file, char* buffer, int maxChars, long* lineCounter, short* atEnd,
                        short* rowEnd) noexcept;
short TextFileReadTabField(HFILEBUF file, char* buffer, short* atEnd, short* rowEnd) noexcept;
// One byte; atEnd 1 at the end of the file, without failure.
short TextFileReadChar(HFILEBUF file, char* byte, short* atEnd) noexcept;

// One value of an export value kind (the kinds of ExportWriteValue): 0
// int32, 4 int16 (a sign and digits), 3 packed date, 10 long date, 6 clock
// time, -4 duration (the parsers of fieldcheck.h), 7 and -1 text of 254
// characters, -2 of 2047 (value: the caller's buffer), 2 read and dropped,
// any other a real rounded to the kind's decimals. With rowEnd the value
// is a field, without it a line. On a marker line or the end of the file
// the file and the counter are left as before the read, so that the next
// read finds the marker again, and isMarker says so.
short TextFileReadValue(HFILEBUF file, void* value, short kind, long* lineCounter, short* rowEnd,
                        short* isMarker) noexcept;
// Line by line, on the program's counter.
short TextFileReadTyped(HFILEBUF file, void* value, short kind, short* isMarker) noexcept;

// Validating readers: the next line, checked. A marker line answers 10,
// or 0 with isMarker 1 when the caller gives isMarker (nothing checked). A
// required value may not be empty; a value given, or required, must pass
// the check. copyTo receives the text read, a marker line too (255 bytes;
// 2048 for TextFileReadText, TextFileReadAlnum and TextFileReadLetterDigits
// with a maximum of 255 or more, which read lines of up to 2047).
short TextFileReadDigitPrefixCode(HFILEBUF file, int16_t maximum, BOOL required, short* isMarker = nullptr,
                                  char* copyTo = nullptr) noexcept;
short TextFileReadInt(HFILEBUF file, int32_t minimum, int32_t maximum, BOOL required,
                      short* isMarker = nullptr, char* copyTo = nullptr) noexcept;
short TextFileReadText(HFILEBUF file, int16_t maximum, BOOL required, short* isMarker = nullptr,
                       char* copyTo = nullptr) noexcept;
short TextFileReadAlnum(HFILEBUF file, int16_t maximum, BOOL required, short* isMarker = nullptr,
                        char* copyTo = nullptr) noexcept;
short TextFileReadDate(HFILEBUF file, BOOL required, short* isMarker = nullptr,
                       char* copyTo = nullptr) noexcept;
short TextFileReadLongDate(HFILEBUF file, BOOL required, short* isMarker = nullptr,
                           char* copyTo = nullptr) noexcept;
// Unless negatives are allowed, the value may not be below 0.
short TextFileReadNumber(HFILEBUF file, BOOL allowNegative, BOOL required, short* isMarker = nullptr,
                         char* copyTo = nullptr) noexcept;
short TextFileReadLetterDigits(HFILEBUF file, int16_t maximum, BOOL required, short* isMarker = nullptr,
                               char* copyTo = nullptr) noexcept;
short TextFileReadDigits(HFILEBUF file, BOOL required, short* isMarker = nullptr,
                         char* copyTo = nullptr) noexcept;
short TextFileReadClockTime(HFILEBUF file, BOOL required, short* isMarker = nullptr,
                            char* copyTo = nullptr) noexcept;
short TextFileReadDuration(HFILEBUF file, BOOL required, short* isMarker = nullptr,
                           char* copyTo = nullptr) noexcept;

// Text operations on codes, account numbers and the texts of records and
// controls (zero-terminated, single-byte), in place on the caller's buffer
// unless an output is named. A buffer given a length has room for that many
// characters and the terminator.
#pragma once

// Appends '0' up to length characters, then ends the text at length.
void StrPadZeros(char* text, int length) noexcept;
// Nothing when length is 0; a shorter text padded with '0', a longer one
// cut, to length characters.
void StrFitLength(int length, char* text) noexcept;
// The first n characters of the source (fewer when it ends before), ended
// after them.
void StrCopyN(char* out, const char* source, int n) noexcept;
// Up to count characters of the text from start; empty when start is at or
// past the end.
void StrMid(const char* text, int start, int count, char* out) noexcept;
void TrimLeftSpaces(char* text) noexcept;
void TrimRightSpaces(char* text) noexcept;
// A line feed inserted after every carriage return while the lengthened
// text still fits the buffer of size bytes; the first one that does not
// fit ends the work.
void StrRemoveCR(char* text, int size) noexcept;
void StrRemoveLF(char* text) noexcept;
// Longest text of CopySingleLine; its output holds one more byte.
constexpr int kSingleLineLength = 240;
// The source cut at kSingleLineLength characters, line breaks as blanks.
void CopySingleLine(char* out, const char* source) noexcept;
// True when a text of more than 2 characters ends with "(digits)", the
// digits possibly none; *position (when given) is the index of the '('.
bool EndsWithParenNumber(const char* text, int* position) noexcept;
// < 0, 0 or > 0: item `item` of the STR# list, byte by byte against text.
int CompareIndString(unsigned short list, unsigned short item, const char* text) noexcept;
// Adds 1 to the number that ends the text: ABC9 -> ABC10, ABC -> ABC1,
// 999 -> 1000, "" -> 1. The buffer has room for one more character.
void IncrementTrailingNumber(char* text) noexcept;
// Text 20600: what a copy's name gets after the source's name.
constexpr unsigned short kCopyNameSuffixText = 20600;
// A path (MAX_PATH bytes) for a copy of the source that no file has yet:
// the source's name cut at its first '.' with text 20600 appended, its
// number raised while a file of that name exists. The source itself when
// the name made is the source's.
void MakeUniqueCopyName(const char* source, char* out) noexcept;

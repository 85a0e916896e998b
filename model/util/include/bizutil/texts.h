// Code texts: filling with zeros, and the five code characters of the
// numbering patterns, stored as the bytes 27 to 31 and shown as 127, 141,
// 129, 143 and 144.
#pragma once

// Appends '0' up to n characters, then ends the text at n (room for n + 1).
char* StrPadZeros(char* text, short n);
// n = 0: nothing; shorter than n: padded with '0'; longer: cut at n.
char* StrFitLength(short n, char* text);

// In place: stored codes to shown characters, and back.
char* StripCtrlChars(char* text);
char* ConvertCharsUpper(char* text);
short HasForbiddenChars(const char* text);
short IsForbiddenChar(char c);

// The five code characters of the numbering patterns of entry models:
// stored as the bytes 27 to 31 and shown as 127, 141, 129, 143 and 144.
#pragma once

// In place: stored codes to shown characters, and back; the text.
char* StripCtrlChars(char* text);
char* ConvertCharsUpper(char* text);
short HasForbiddenChars(const char* text);
short IsForbiddenChar(char c);
// 1 when the text holds one of the five shown characters.
short HasShownCodeChars(const char* text);

// Text operations on codes and account numbers, in place on the caller's
// buffer, which has room for length characters and the terminator.
#pragma once

// Appends '0' up to length characters, then ends the text at length.
void StrPadZeros(char* text, int length) noexcept;
// Nothing when length is 0; a shorter text padded with '0', a longer one
// cut, to length characters.
void StrFitLength(int length, char* text) noexcept;

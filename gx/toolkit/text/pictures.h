// Shared by the picture formatters.
#pragma once

#include "gxtk/text/numformat.h"

// The sections of a picture at ';' (an escaped ';' stays in its section),
// each cut to kPictureSize - 1 characters; missing sections are empty.
struct PictureSections {
    char s[3][kPictureSize];
    int count;
};
PictureSections SplitPicture(const char* picture) noexcept;

// One numeric section applied to a real (result cut to kPictureSize - 1).
void NumFormatSection(const char* section, double value, bool ownSign, char* out) noexcept;

// The bar-code element of a text picture: the items between the brackets
// and the input from the current position; the characters written and the
// input consumed (0 when nothing is encoded).
int EanEncodeElement(const char* items, const char* input, size_t wholeLength, char* out,
                     int* consumed) noexcept;

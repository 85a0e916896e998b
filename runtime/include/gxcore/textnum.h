// Text and number helpers that do not depend on the user's locale where
// stored data is concerned.
#pragma once

#include "gxcoreapi.h"

extern "C" {
// Upper-cases an ANSI (1252) string in place, accented letters becoming
// their plain capital; returns the string.
GXCORE_API char* lstrupr(char* text);
// Writes value as "%f" with "." as the decimal point whatever the locale.
// The buffer must hold the longest number written (up to 317 characters).
GXCORE_API char* lftoa(double value, char* buffer);
// Reads a real written with "." (at most its first 254 characters);
// 0 when the text holds no number.
GXCORE_API double latof(const char* text);
}

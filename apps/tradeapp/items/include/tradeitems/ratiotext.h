// The purchase unit conversion of an item-supplier row as a short text: the
// conversion and its divisor, separated by a slash when the divisor is not 1.
#pragma once

// `text` of at least 2 * 256 + 2 bytes; `supplier` an F_ARTFOURNISS image.
void FormatQuantityRatio(const void* supplier, char* text);

// Short lists: six shorts (days 1 to 31) that end at their first 0, typed
// as one text of up to six numbers separated by "," without blanks.
#pragma once

constexpr int kShortListSize = 6;
// Longest text of a list: six two-digit values and five commas.
constexpr int kShortListTextSize = 18;

// 1 when no value repeats before the first 0, else 0; the values before
// the first 0 are sorted ascending on the way.
short CheckShortListUnique(short* values);
// The values before the first 0, in decimal, separated by ","; out holds
// kShortListTextSize bytes.
void FormatShortList(const short* values, char* out) noexcept;
// 1 when the text is a list: empty, or one to six items of one or two
// digits worth 1 to 31 separated by single commas. A final comma passes
// only when values is null (the text is validated, not read). The values,
// cleared first, receive the items in text order.
short ParseShortList(const char* text, short* values) noexcept;

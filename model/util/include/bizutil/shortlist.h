// Short lists: six shorts (days 1 to 31) that end at their first 0.
#pragma once

// 1 when no value repeats before the first 0, else 0; the values before
// the first 0 are sorted ascending on the way.
short CheckShortListUnique(short* values);

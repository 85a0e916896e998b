// Date bounds of criteria: the placeholders "jj", "mm", "aa" ("aaaa")
// take today's parts, then the text is normalised.
#include <cstring>

#include "db/criteria/crit_internal.h"

namespace {

// picture: "jjmmaa" (6) or "jjmmaaaa" (8); today written in it.
void Complete(char* text, const char* today, size_t pictureLen, void (*normalize)(char*))
{
    if (!*text) return;
    size_t len = strlen(text);
    if (text[0] == 'j') memcpy(text, today, len < 2 ? len : 2);
    if (len > 2 && text[2] == 'm') memcpy(text + 2, today + 2, len < 4 ? len - 2 : 2);
    if (len > 4 && text[4] == 'a') {
        size_t yearLen = pictureLen - 4;
        memcpy(text + 4, today + 4, len < 4 + yearLen ? len - 4 : yearLen);
    }
    // The normalisation empties a date that still does not exist; such a
    // bound keeps its text, so that it reads as no valid date rather than
    // as no bound. Shorter texts become empty.
    char copy[16];
    bool full = len >= pictureLen;
    size_t keep = full ? pictureLen : len;
    memcpy(copy, text, keep);
    copy[keep] = '\0';
    normalize(copy);
    if (*copy || !full) memcpy(text, copy, strlen(copy) + 1);
}

} // namespace

void DateBoundComplete(char* text) noexcept
{
    char today[12] = {};
    DateToText(crit::TodayPacked(), today);
    Complete(text, today, 6, DateTextNormalize);
}

void LDateBoundComplete(char* text) noexcept
{
    char today[12] = {};
    LDateToText(crit::TodayLong(), today);
    Complete(text, today, 8, LDateTextNormalize);
}

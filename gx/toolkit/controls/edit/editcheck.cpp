// The checks of a candidate text of a formatted field, in their order; the
// first failure refuses it.
#include <cstring>

#include "gxlang/timehms.h"
#include "gxtk/controls/editfmt.h"
#include "gxtk/records.h"
#include "gxtk/text/dates.h"
#include "gxtk/text/numformat.h"

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}
bool IsLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool AllOf(const char* t, bool (*pred)(char))
{
    for (; *t; ++t)
        if (!pred(*t)) return false;
    return true;
}

// A date being typed: each position within its range, then the whole date
// valid; a text of four characters or more is tried with '0' in the
// positions still missing.
bool PartialDateIsValid(const char* t, size_t full)
{
    size_t n = strlen(t);
    if (n > full || !AllOf(t, IsDigit)) return false;
    if (n > 0 && t[0] > '3') return false;
    if (n > 1 && t[0] == '3' && t[1] > '1') return false;
    if (n > 1 && t[0] == '0' && t[1] == '0') return false;
    if (n > 2 && t[2] > '1') return false;
    if (n > 3 && t[2] == '1' && t[3] > '2') return false;
    auto whole = [full](const char* d) { return full == 6 ? DateTextIsValid(d) : LDateTextIsValid(d); };
    if (n == full) return whole(t);
    if (n >= 4) {
        char probe[9] = "";
        memcpy(probe, t, 4);
        for (size_t i = 4; i < full; ++i) probe[i] = '0';
        probe[full] = '\0';
        return whole(probe);
    }
    return true;
}

bool NumberIsValid(const char* t, int16_t decimals)
{
    const char sep = EditLocaleDecimal();
    int dots = 0, commas = 0, plus = 0, minus = 0;
    for (const char* p = t; *p; ++p) {
        char c = *p;
        if (IsDigit(c)) continue;
        if (c == '.')
            ++dots;
        else if (c == ',')
            ++commas;
        else if (c == '+' || c == '-') {
            if (p != t) return false; // a sign only first
            (c == '+' ? plus : minus)++;
        } else
            return false;
    }
    if (dots > 1 || commas > 1 || plus > 1 || minus > 1) return false;
    if ((dots && commas) || (plus && minus)) return false;
    if (decimals == 0 && (dots || commas)) return false;
    if ((sep == ',' && dots) || (sep == '.' && commas)) return false;
    if (const char* s = strchr(t, sep); s && static_cast<int>(strlen(s + 1)) > decimals) return false;
    return true;
}

bool DigitsThenCaps(const char* t)
{
    for (size_t i = 0; t[i]; ++i)
        if (!IsDigit(t[i]) && !(i >= 3 && t[i] >= 'A' && t[i] <= 'Z')) return false;
    return true;
}

bool CodeChar(char c)
{
    return IsDigit(c) || IsLetter(c) || strchr("%+/$.-_", c) != nullptr;
}

} // namespace

char EditLocaleDecimal() noexcept
{
    char sep = LocaleGetSettings()->decimalSep;
    return sep ? sep : '.';
}

bool EditCheckText(const char* t, int32_t o, int16_t decimals, HWND window, int16_t id) noexcept
{
    if ((o & EF_LETTERS) && !AllOf(t, IsLetter)) return false;
    if ((o & EF_ALNUM) && !AllOf(t, [](char c) { return IsLetter(c) || IsDigit(c); })) return false;
    if ((o & EF_DATE) && !PartialDateIsValid(t, 6)) return false;
    if (!(o & EF_DATE) && (o & EF_LDATE) && !PartialDateIsValid(t, 8)) return false;
    // A time being typed: the fixed forms would refuse its first digit.
    if ((o & EF_TIME) && !TimeTypedTextIsValid(t)) return false;
    if ((o & EF_DIGITS) && !AllOf(t, IsDigit)) return false;
    if ((o & (EF_DEC4 | EF_DECCLASS1 | EF_DECCLASS2 | EF_NUMBER)) && !NumberIsValid(t, decimals))
        return false;
    if ((o & EF_DIGITS3CAPS) && !DigitsThenCaps(t)) return false;
    if ((o & EF_CODE) && !AllOf(t, CodeChar)) return false;
    if ((o & EF_VALIDATE) && window) {
        EDITNOTE_TEXT note{EDITN_CHECKTEXT, t};
        if (SendMessageA(window, GXM_COMMAND, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&note)) != 0)
            return false;
    }
    return true;
}

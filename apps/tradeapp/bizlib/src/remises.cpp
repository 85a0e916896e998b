#include "tradebiz/remises.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "gxtk/base/restext.h"
#include "gxtk/text/numformat.h"
#include "gxtk/text/realnum.h"
#include "gxtk/window/dlgctrl.h"
#include "tradebiz/amounts.h"
#include "tradestate/session.h"

namespace {

constexpr unsigned short LIST_AMOUNTS = 2013;
constexpr unsigned short ITEM_AMOUNT_LETTER = 1;
constexpr unsigned short ITEM_UNIT_SUFFIX = 14;
constexpr unsigned short ITEM_UNIT_LETTER = 18;
constexpr unsigned short LIST_VALUE_PICTURE = 2351;
constexpr unsigned short LIST_VALUE_UNITS = 2352;
constexpr size_t VALUE_TEXT = 14;

bool IsSign(char c)
{
    return c == '+' || c == '-';
}

bool IsSeparator(char c)
{
    return c == ',' || c == '.';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The letter of an item of list 2013 when the item is one letter, else 0.
char LetterOf(unsigned short item)
{
    char text[kResTextSize];
    ResGetIndString(nullptr, LIST_AMOUNTS, item, text);
    return std::strlen(text) == 1 ? char(std::toupper(static_cast<unsigned char>(text[0]))) : 0;
}

// A picture of a list whose one %c stands for the locale's decimal character.
void LocalePicture(unsigned short list, unsigned short item, char* picture)
{
    char text[kResTextSize];
    ResGetIndString(nullptr, list, item, text);
    const char separator = LocaleGetSettings() ? LocaleGetSettings()->decimalSep : ',';
    std::snprintf(picture, kPictureSize, text, separator);
}

} // namespace

bool IsRemiseChar(char c) noexcept
{
    return IsDigit(c) || c == '%' || c == '+' || c == ',' || c == '-' || c == '.' || c == 'F' || c == 'f' ||
           c == 'U' || c == 'u';
}

bool FilterRemiseKey(const MSG* key) noexcept
{
    return key && IsRemiseChar(static_cast<char>(key->wParam));
}

char* StripNonRemiseChars(char* text) noexcept
{
    char* to = text;
    for (const char* from = text; *from; ++from)
        if (IsRemiseChar(*from)) *to++ = *from;
    *to = 0;
    return text;
}

char* StrRemoveSpaces(char* text) noexcept
{
    char* to = text;
    for (const char* from = text; *from; ++from)
        if (*from != ' ') *to++ = *from;
    *to = 0;
    return text;
}

short CheckRemiseText(const char* text, short single) noexcept
{
    const size_t n = std::strlen(text);
    if (n == 0) return 1;
    if (!IsDigit(text[0]) && !IsSign(text[0]) && !IsSeparator(text[0])) return 0;
    int separators = 0;
    for (size_t i = 1; i < n; ++i) {
        const char before = text[i - 1], c = text[i];
        const char up = char(std::toupper(static_cast<unsigned char>(before)));
        if (before == '%' || up == 'F' || up == 'U') {
            if (!IsSign(c)) return 0;
        } else if (IsSign(before)) {
            if (!IsDigit(c)) return 0;
            separators = 0;
        } else if (IsSeparator(before)) {
            if (!IsDigit(c) || separators != 0) return 0;
            ++separators;
        } else if (IsSeparator(c) && separators != 0) {
            return 0;
        }
    }
    if (IsSign(text[n - 1]) || IsSeparator(text[n - 1])) return 0;
    int signs = 0;
    for (size_t i = 0; i < n; ++i) signs += IsSign(text[i]) ? 1 : 0;
    const bool leading = IsSign(text[0]);
    if (!single) return (leading ? signs > 3 : signs > 2) ? 0 : 1;
    return (leading ? signs > 1 : signs > 0) ? 0 : 1;
}

short CheckCtrlRemiseText(HWND window, short id) noexcept
{
    char text[kResTextSize] = {};
    DlgGetTextN(window, id, text, sizeof text);
    return CheckRemiseText(text, 0);
}

void ParseRemises(RemiseTriple* out, char* text, short noConversion) noexcept
{
    std::memset(out, 0, sizeof *out);
    StrRemoveSpaces(text);
    const char amountLetter = LetterOf(ITEM_AMOUNT_LETTER);
    const char unitLetter = LetterOf(ITEM_UNIT_LETTER);
    if (!*text) return;
    std::string work = std::string(text) + "+";
    for (char& c : work)
        if (c == ',') c = '.';
    char sign = '+';
    size_t start = 0;
    if (IsSign(work[0])) {
        sign = work[0];
        start = 1;
    }
    int slot = 0;
    for (size_t i = start; i < work.size() && slot < 3; ++i) {
        if (!IsSign(work[i]) || i == start) continue;
        std::string value = work.substr(start, i - start);
        short type = REM_PERCENT;
        if (!value.empty()) {
            const char last = char(std::toupper(static_cast<unsigned char>(value.back())));
            if (amountLetter && last == amountLetter) {
                type = REM_AMOUNT;
                value.pop_back();
            } else {
                type = unitLetter && last == unitLetter ? REM_PERUNIT : REM_PERCENT;
                if (!IsDigit(value.back())) value.pop_back();
            }
        }
        if (value.size() > VALUE_TEXT) value.resize(VALUE_TEXT);
        double v = std::atof(value.c_str());
        if (!noConversion && type != REM_PERCENT && ShowsEquivalence()) {
            const short e = EquivalenceCurrency();
            v = ConvertAmountDeviseDated(v, e, 0, GetDeviseRate(e, 0));
        }
        v = RealRound(v, 4);
        if (sign == '-') v = -v;
        out->r[slot].REM_Valeur = v;
        out->r[slot].REM_Type = type;
        ++slot;
        sign = work[i];
        start = i + 1;
    }
}

char* FormatRemises(const RemiseTriple* triple, char* out, short noConversion, short strip) noexcept
{
    *out = 0;
    char picture[kPictureSize];
    std::strncpy(picture, NumStdPicture(kValueReal), kPictureSize - 1);
    picture[kPictureSize - 1] = 0;
    PictureSetDecimals(picture, 4);
    char amountSuffix[kResTextSize], unitSuffix[kResTextSize];
    ResGetIndString(nullptr, LIST_AMOUNTS, ITEM_AMOUNT_LETTER, amountSuffix);
    ResGetIndString(nullptr, LIST_AMOUNTS, ITEM_UNIT_SUFFIX, unitSuffix);
    for (int i = 0; i < 3; ++i) {
        const REMISE& r = triple->r[i];
        if (RealCompare(r.REM_Valeur, 0.0) == 0) continue;
        double shown = r.REM_Valeur;
        if (r.REM_Type != REM_PERCENT && !noConversion && ShowsEquivalence()) {
            const short e = EquivalenceCurrency();
            shown = ConvertAmountDevise(shown, e, 0, GetDeviseRate(e, 0));
        }
        if (i > 0 && r.REM_Valeur > 0) std::strcat(out, "+");
        char number[kNumTextSize];
        NumFormat(picture, &shown, kValueReal, number);
        std::strcat(out, number);
        std::strcat(out, r.REM_Type == REM_PERCENT   ? "%"
                         : r.REM_Type == REM_PERUNIT ? unitSuffix
                                                     : amountSuffix);
    }
    if (strip) StripNonRemiseChars(out);
    return out;
}

bool HasRemise(const RemiseTriple* triple) noexcept
{
    for (const REMISE& r : triple->r)
        if (RealCompare(r.REM_Valeur, 0.0) != 0) return true;
    return false;
}

short ApplyRemises(double* amount, const RemiseTriple* triple, double quantity, double rate, short currency,
                   PACKEDDATE date, short decimals) noexcept
{
    const double start = *amount;
    double a = start;
    for (const REMISE& r : triple->r) {
        if (RealCompare(r.REM_Valeur, 0.0) == 0) continue;
        if (r.REM_Type == REM_PERCENT) {
            a = (1 - r.REM_Valeur / 100) * a;
            continue;
        }
        double d = r.REM_Type == REM_PERUNIT ? r.REM_Valeur * quantity : r.REM_Valeur;
        if (currency) d = ConvertAmountDeviseDated(d, currency, date, rate);
        if (r.REM_Type == REM_PERUNIT || start >= 0)
            a -= d;
        else
            a += d;
    }
    *amount = RealRound(a, decimals);
    return 0;
}

char* FormatRemiseValue(short type, double value, char* out) noexcept
{
    char unit[kResTextSize];
    switch (type) {
    case 1:
        FormatAmount(value, out);
        std::strcat(out, ResGetIndString(nullptr, LIST_VALUE_UNITS, 2, unit));
        return out;
    case 0:
    case 2: {
        char picture[kPictureSize];
        LocalePicture(LIST_VALUE_PICTURE, 2, picture);
        NumFormat(picture, &value, kValueReal, out);
        std::strcat(out, ResGetIndString(nullptr, LIST_VALUE_UNITS, type == 0 ? 1 : 3, unit));
        return out;
    }
    default:
        return out;
    }
}

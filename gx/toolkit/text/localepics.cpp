// The locale settings and the standard pictures, built once at start.
#include <cstdio>
#include <cstring>

#include <windows.h>

#include "gxtk/text/numformat.h"

namespace {

LOCALESETTINGS g_locale = {1, '/', "", "", false, ':', ',', 0, 2};
char g_pictures[kValueKindCount][kPictureSize];

// First character of a locale setting, 0 when it is empty.
char LocaleChar(LCTYPE type)
{
    char buf[16] = "";
    GetLocaleInfoA(LOCALE_USER_DEFAULT, type, buf, sizeof buf);
    return buf[0];
}

int LocaleNumber(LCTYPE type, int fallback)
{
    char buf[16] = "";
    if (!GetLocaleInfoA(LOCALE_USER_DEFAULT, type, buf, sizeof buf) || !buf[0]) return fallback;
    return atoi(buf);
}

// A designator: at most 3 characters.
void LocaleDesignator(LCTYPE type, char (&out)[4])
{
    char buf[32] = "";
    if (!GetLocaleInfoA(LOCALE_USER_DEFAULT, type, buf, sizeof buf)) buf[0] = '\0';
    snprintf(out, sizeof out, "%.3s", buf);
}

void SetPicture(short kind, const char* picture)
{
    snprintf(g_pictures[kind], kPictureSize, "%s", picture);
}

// A designator in a time picture: its h, m and s are not placeholders.
void AppendEscaped(char* out, size_t size, const char* designator)
{
    size_t len = strlen(out);
    for (const char* p = designator; *p && len + 2 < size; ++p) {
        if (*p == 'h' || *p == 'm' || *p == 's') out[len++] = '\\';
        out[len++] = *p;
    }
    out[len] = '\0';
}

// "jj", "mm" and the year in the locale's order, with its separator.
void SetDatePicture(short kind, const char* year)
{
    const char* order[3][3] = {{"mm", "jj", year}, {"jj", "mm", year}, {year, "mm", "jj"}};
    if (g_locale.dateOrder < 0 || g_locale.dateOrder > 2) {
        SetPicture(kind, "");
        return;
    }
    const char** f = order[g_locale.dateOrder];
    char sep[2] = {g_locale.dateSep, '\0'};
    char pic[kPictureSize];
    snprintf(pic, sizeof pic, "%s%s%s%s%s", f[0], sep, f[1], sep, f[2]);
    SetPicture(kind, pic);
}

} // namespace

short LocaleInitPictures() noexcept
{
    LOCALESETTINGS& l = g_locale;
    l.dateOrder = static_cast<short>(LocaleNumber(LOCALE_IDATE, -1));
    l.dateSep = LocaleChar(LOCALE_SDATE);
    LocaleDesignator(LOCALE_S1159, l.am);
    LocaleDesignator(LOCALE_S2359, l.pm);
    l.hour12 = LocaleNumber(LOCALE_ITIME, 1) == 0;
    l.timeSep = LocaleChar(LOCALE_STIME);
    l.decimalSep = LocaleChar(LOCALE_SDECIMAL);
    l.thousandsSep = LocaleChar(LOCALE_STHOUSAND);
    l.currencyDigits = static_cast<short>(LocaleNumber(LOCALE_ICURRDIGITS, 2));

    char real[kPictureSize];
    snprintf(real, sizeof real, "0%c####", l.decimalSep);
    for (short k = 11; k < kValueKindCount; ++k) SetPicture(k, real);
    SetPicture(kValueReal, real);
    SetPicture(kValueInt32, "0");
    SetPicture(kValueInt16, "0");
    SetPicture(kValueChar, "@");
    SetPicture(kValueText, "@");

    char amount[kPictureSize];
    if (l.thousandsSep)
        snprintf(amount, sizeof amount, "#%c##0%c00", l.thousandsSep, l.decimalSep);
    else
        snprintf(amount, sizeof amount, "0%c00", l.decimalSep);
    SetPicture(kValueAmount, amount);
    SetPicture(kValueAmount2, amount);
    PictureSetDecimals(g_pictures[kValueAmount], l.currencyDigits);

    SetDatePicture(kValuePackedDate, "aa");
    SetDatePicture(kValueLongDate, "aaaa");

    char time[kPictureSize];
    if (l.timeSep)
        snprintf(time, sizeof time, "hh%cmm%css", l.timeSep, l.timeSep);
    else
        snprintf(time, sizeof time, "hhmmss");
    if (l.hour12 && l.am[0] && l.pm[0]) {
        char both[2 * kPictureSize + 16];
        snprintf(both, sizeof both, "%s", time);
        AppendEscaped(both, sizeof both, l.am);
        strcat(both, ";");
        strcat(both, time);
        AppendEscaped(both, sizeof both, l.pm);
        SetPicture(kValueTime, both);
    } else {
        SetPicture(kValueTime, time);
    }
    return 0;
}

const LOCALESETTINGS* LocaleGetSettings() noexcept
{
    return &g_locale;
}

char* NumStdPicture(short kind) noexcept
{
    return kind >= 0 && kind < kValueKindCount ? g_pictures[kind] : nullptr;
}

char* LocaleDayName(int index, char* buffer) noexcept
{
    buffer[0] = '\0';
    if (index >= 0 && index < 7) GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDAYNAME1 + index, buffer, 32);
    return buffer;
}

char* LocaleMonthName(int index, char* buffer) noexcept
{
    buffer[0] = '\0';
    if (index >= 0 && index < 12) GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SMONTHNAME1 + index, buffer, 32);
    return buffer;
}

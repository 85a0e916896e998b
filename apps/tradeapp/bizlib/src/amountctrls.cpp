#include "tradebiz/amountctrls.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "cpta/p_devise.h"
#include "gxtk/base/restext.h"
#include "gxtk/controls/editfmt.h"
#include "gxtk/controls/pop.h"
#include "gxtk/db/criteria/textrange.h"
#include "gxtk/draw/draw.h"
#include "gxtk/ids.h"
#include "gxtk/text/numformat.h"
#include "gxtk/text/realnum.h"
#include "gxtk/window/dlgctrl.h"
#include "gxtk/window/winstate.h"
#include "tradebiz/amounts.h"
#include "tradestate/cptacache.h"
#include "tradestate/session.h"

namespace {

constexpr unsigned short LIST_AMOUNTS = 2013;
constexpr unsigned short LIST_LEADING = 28907;
constexpr int AMOUNT_LIMIT = 14;
constexpr int32_t FORMAT_EQUIVALENCE = 0x08100000;
constexpr int32_t FORMAT_ACCOUNT = 0x04100000;
constexpr int32_t FORMAT_PRICE = 0x08000000;
constexpr size_t REGLEMENT_ENTRY = 44;
constexpr size_t SERVICE_ENTRY = 40;
constexpr int ENTRIES = 30;

HWND AmountField(HWND window, short id)
{
    HWND field = DlgGetItem(window, id);
    return field && WinCompareClass(field, CTRLKIND_SUBEDIT) == 0 ? field : nullptr;
}

short Equivalence()
{
    return EquivalenceCurrency();
}

double RateOf(short currency)
{
    return GetDeviseRate(currency, 0);
}

// The amount of P as shown, and the decimals it is shown with.
double PrintAmount(double amount, short* decimals)
{
    const short p = AccountingCurrency(), e = Equivalence(), c = AccountCurrency();
    if (EquivDisplayFlag && p != e) {
        *decimals = CurrencyDecimalsOf(e);
        return ConvertAmountToParamDevise(amount, e, 0, RateOf(e));
    }
    if (!EquivDisplayFlag && p != c) {
        *decimals = CurrencyDecimalsOf(c);
        return ConvertAmountDeviseDated(amount, p, 0, RateOf(p));
    }
    *decimals = CurrencyDecimalsOf(p);
    return amount;
}

void LocalePicture(unsigned short item, char* picture)
{
    char text[kResTextSize];
    ResGetIndString(nullptr, LIST_AMOUNTS, item, text);
    const char separator = LocaleGetSettings() ? LocaleGetSettings()->decimalSep : ',';
    std::snprintf(picture, kPictureSize, text, separator);
}

short AppendRows(HWND window, short id, const unsigned char* entries, size_t entrySize)
{
    HWND pop = DlgGetItem(window, id);
    long row = pop ? PopGetCount(pop) : 0;
    for (int i = 0; i < ENTRIES; ++i) {
        char name[37] = {};
        std::memcpy(name, entries + i * entrySize, 36);
        if (short rc = PopInsertItem(pop, row++, 0, name, 0)) return rc;
    }
    return 0;
}

} // namespace

void SetCtrlAmount(HWND window, short id, double amount)
{
    if (!AmountField(window, id)) return;
    if (ShowsEquivalence()) {
        const short e = Equivalence();
        NumMakePicture(window, id, ConvertAmountDevise(amount, e, 0, RateOf(e)), CurrencyDecimalsOf(e));
    } else {
        NumMakePicture(window, id, amount, CurrencyDecimalsOf(AccountCurrency()));
    }
}

void SetCtrlAmountDevise(HWND window, short id, double price)
{
    NumMakePicture(window, id, price, PriceDecimals);
}

void SetCtrlAmountNoDevise(HWND window, short id, double amount)
{
    HWND field = AmountField(window, id);
    if (!field) return;
    short decimals;
    const double shown = PrintAmount(amount, &decimals);
    EditSetDecimals(field, decimals);
    NumMakePicture(window, id, shown, decimals);
}

double GetCtrlAmountDeviseRound(HWND window, short id)
{
    if (ShowsEquivalence()) {
        const short e = Equivalence();
        return ConvertAmountDeviseDated(DlgGetReal(window, id, CurrencyDecimalsOf(e)), e, 0, RateOf(e));
    }
    return DlgGetReal(window, id, CurrencyDecimalsOf(AccountCurrency()));
}

double GetCtrlAmountDevise(HWND window, short id)
{
    if (ShowsEquivalence()) {
        const short e = Equivalence();
        return ConvertAmountToDevise(DlgGetReal(window, id, CurrencyDecimalsOf(e)), e, 0, RateOf(e));
    }
    return DlgGetReal(window, id, PriceDecimals);
}

double GetCtrlAmountPrintDevise(HWND window, short id)
{
    const short p = AccountingCurrency(), e = Equivalence(), c = AccountCurrency();
    if (EquivDisplayFlag && e != p)
        return ConvertAmountToParamDeviseDated(DlgGetReal(window, id, CurrencyDecimalsOf(e)), e, 0,
                                               RateOf(e));
    if (!EquivDisplayFlag && c != p)
        return ConvertAmountDevise(DlgGetReal(window, id, CurrencyDecimalsOf(c)), p, 0, RateOf(p));
    return DlgGetReal(window, id, CurrencyDecimalsOf(p));
}

void CheckCtrlAmount(HWND window, short id)
{
    HWND field = AmountField(window, id);
    if (!field) return;
    const bool equivalence = ShowsEquivalence();
    EditSetFormat(field, equivalence ? FORMAT_EQUIVALENCE : FORMAT_ACCOUNT);
    EditSetDecimals(field, CurrencyDecimalsOf(equivalence ? Equivalence() : AccountCurrency()));
    SendMessageA(field, EM_LIMITTEXT, AMOUNT_LIMIT, 0);
}

void CheckCtrlAmountAlias(HWND window, short id)
{
    CheckCtrlAmount(window, id);
}

void CheckCtrlAmountDevise(HWND window, short id)
{
    HWND field = AmountField(window, id);
    if (!field) return;
    EditSetFormat(field, FORMAT_PRICE);
    SendMessageA(field, EM_LIMITTEXT, AMOUNT_LIMIT, 0);
    EditSetDecimals(field, ShowsEquivalence() ? CurrencyDecimalsOf(Equivalence()) : PriceDecimals);
}

void SetCtrlAmountText(HWND window, short id, double amount)
{
    char text[kNumTextSize];
    SetCtrlLongText(window, id, FormatAmount(amount, text));
}

void SetCtrlAmountDeviseText(HWND window, short id, double price)
{
    char text[kNumTextSize];
    SetCtrlLongText(window, id, FormatAmountDevise(price, text));
}

void SetCtrlLongText(HWND window, short id, const char* text)
{
    if (!*text) {
        DlgSetText(window, id, text);
        return;
    }
    HWND control = DlgGetItem(window, id);
    HWND measured = control ? control : window;
    RECT r = {};
    GetClientRect(measured, &r);
    std::string fitted(text);
    fitted.resize(fitted.size() + 4);
    HDC dc = GetDC(measured);
    HFONT font = reinterpret_cast<HFONT>(SendMessageA(measured, WM_GETFONT, 0, 0));
    HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
    TextFitEllipsis(dc, &fitted[0], r.right - r.left - 1);
    if (old) SelectObject(dc, old);
    ReleaseDC(measured, dc);
    char current[kNumTextSize] = {};
    DlgGetTextN(window, id, current, sizeof current);
    if (std::strcmp(current, fitted.c_str()) != 0) DlgSetText(window, id, fitted.c_str());
}

void SetCtrlDoubleFormatted(HWND window, short id, double value, const char* picture)
{
    char text[kNumTextSize] = {};
    if (RealCompare(value, 0.0) != 0) NumFormat(picture, &value, kValueReal, text);
    SetCtrlLongText(window, id, text);
}

void SetCtrlNumberByFormat(HWND window, short id, double value, short index)
{
    char text[kNumTextSize] = {};
    if (index == kValueAmount)
        FormatAmountPrintDevise(value, text);
    else if (RealCompare(value, 0.0) != 0)
        NumFormat(nullptr, &value, index, text);
    SetCtrlLongText(window, id, text);
}

char* FormatPercent(double value, char* out) noexcept
{
    char picture[kPictureSize];
    LocalePicture(19, picture);
    return NumFormat(picture, &value, kValueReal, out);
}

char* FormatPercentRatio(double value, char* out) noexcept
{
    if (RealCompare(value, 0.0) == 0) return ResGetIndString(nullptr, LIST_AMOUNTS, 25, out);
    char picture[kPictureSize];
    LocalePicture(26, picture);
    return NumFormat(picture, &value, kValueReal, out);
}

bool DrawAmountDevise(const char* low, const char* high, double amount)
{
    if (ShowsEquivalence()) amount = ConvertAmountDevise(amount, Equivalence(), 0, RateOf(Equivalence()));
    return RealInTextRangeCmp(low, high, amount) != 0;
}

bool AmountDeviseInTextRange(const char* low, const char* high, double amount)
{
    if (ShowsEquivalence()) amount = ConvertAmountDevise(amount, Equivalence(), 0, RateOf(Equivalence()));
    std::string l = low, h = high;
    return RealInTextRange(&l[0], &h[0], amount) != 0;
}

short FillDeviseCombo(HWND window, short id, short flags)
{
    HWND pop = DlgGetItem(window, id);
    long row = 0;
    char text[kResTextSize];
    if (flags & 1) {
        if (short rc = PopInsertItem(pop, row++, 0, ResGetIndString(nullptr, LIST_LEADING, 4, text), 0))
            return rc;
    }
    if (flags & 2) {
        if (short rc = PopInsertItem(pop, row++, 0, ResGetIndString(nullptr, LIST_LEADING, 1, text), 0))
            return rc;
    }
    for (short n = 1; n <= CPTA_CURRENCY_COUNT; ++n) {
        char name[CPTA::CPDEVISE::Len::D_Intitule + 1] = {};
        std::memcpy(name, DeviseEntry(n) + CPTA::CPDEVISE::Off::D_Intitule, CPTA::CPDEVISE::Len::D_Intitule);
        if (short rc = PopInsertItem(pop, row++, 0, name, 0)) return rc;
    }
    return 0;
}

short FillReglementCombo(HWND window, short id)
{
    return AppendRows(window, id, CptaReglementTable, REGLEMENT_ENTRY);
}

short FillServiceCptaCombo(HWND window, short id)
{
    return AppendRows(window, id, CptaServiceTable, SERVICE_ENTRY);
}

#include "tradebiz/amounts.h"

#include <cstring>

#include "cial/p_dossiercial.h"
#include "cpta/p_devise.h"
#include "cpta/p_dossier.h"
#include "gxtk/text/numformat.h"
#include "gxtk/text/realnum.h"
#include "tradestate/cialcache.h"
#include "tradestate/cptacache.h"
#include "tradestate/session.h"

namespace {

using D = CPTA::CPDEVISE;

template <class T> T At(const unsigned char* image, size_t offset)
{
    T value;
    std::memcpy(&value, image + offset, sizeof value);
    return value;
}

// The quotation of a currency in force at a date.
struct QUOTATION {
    short mode = 0;
    short against = 0; // the quotation currency
    double rate = 1.0;
};

QUOTATION QuotationOf(const unsigned char* entry, PACKEDDATE date)
{
    QUOTATION q;
    if (!entry) return q;
    const PACKEDDATE formerUntil = At<PACKEDDATE>(entry, D::Off::D_AncDate);
    const bool former = date < formerUntil;
    q.mode = At<short>(entry, former ? D::Off::D_AncMode : D::Off::D_Mode);
    q.against = At<short>(entry, former ? D::Off::N_DeviseAncCot : D::Off::N_DeviseCot);
    q.rate = At<double>(entry, former ? D::Off::D_AncCours : D::Off::D_Cours);
    if (RealCompare(q.rate, 0.0) == 0) q.rate = 1.0;
    return q;
}

QUOTATION QuotationOf(short currency, PACKEDDATE date)
{
    return QuotationOf(DeviseEntry(currency), date);
}

PACKEDDATE Fixed(PACKEDDATE date)
{
    return date && DateIsValid(date) ? date : DateToday(nullptr, nullptr);
}

double Fixed(double rate)
{
    return RealCompare(rate, 0.0) == 0 ? 1.0 : rate;
}

// One unit of a currency quoted in mode 1 is worth `rate` of its quotation
// currency: from it divide, towards it multiply.
double Into(double a, short mode, double rate)
{
    return mode == 1 ? a / rate : a * rate;
}
double OutOf(double a, short mode, double rate)
{
    return mode == 1 ? a * rate : a / rate;
}

// From home to target, rounded to `decimals`.
double FromHome(double a, short home, short target, PACKEDDATE date, double rate, int decimals)
{
    const QUOTATION t = QuotationOf(target, date);
    const QUOTATION h = QuotationOf(home, date);
    if (t.against == home) {
        a = Into(a, t.mode, rate);
    } else if (h.against == target) {
        a = OutOf(a, h.mode, h.rate);
    } else if (t.against == h.against) {
        a = RealRound(OutOf(a, h.mode, h.rate), CurrencyDecimalsOf(h.against) + 1);
        a = Into(a, t.mode, rate);
    } else {
        const QUOTATION x = QuotationOf(t.against, date);
        a = RealRound(Into(a, x.mode, x.rate), CurrencyDecimalsOf(t.against) + 1);
        a = Into(a, t.mode, rate);
    }
    return RealRound(a, decimals);
}

// From source to home, rounded to `decimals`.
double ToHome(double a, short source, short home, PACKEDDATE date, double rate, int decimals)
{
    const QUOTATION s = QuotationOf(source, date);
    const QUOTATION h = QuotationOf(home, date);
    if (s.against == home) {
        a = OutOf(a, s.mode, rate);
    } else if (h.against == source) {
        a = Into(a, h.mode, h.rate);
    } else {
        a = RealRound(OutOf(a, s.mode, rate), CurrencyDecimalsOf(s.against) + 1);
        const QUOTATION x = QuotationOf(s.against, date);
        a = x.against == home ? OutOf(a, x.mode, x.rate) : Into(a, h.mode, h.rate);
    }
    return RealRound(a, decimals);
}

char* Formatted(double value, short kind, char* out, bool showZero)
{
    *out = 0;
    if (!showZero && RealCompare(value, 0.0) == 0) return out;
    return NumFormat(nullptr, &value, kind, out);
}

short CurrencyKind(short currency)
{
    return short(currency + 10);
}

bool ValidCurrency(short currency)
{
    return currency >= 1 && currency <= CPTA_CURRENCY_COUNT;
}

// An amount of C as shown: in E when shown in E, else with index 5.
char* ShownAmount(double amount, char* out, bool showZero, short plainKind)
{
    if (!showZero && RealCompare(amount, 0.0) == 0) {
        *out = 0;
        return out;
    }
    if (ShowsEquivalence()) {
        const short e = EquivalenceCurrency();
        return Formatted(ConvertAmountDevise(amount, e, 0, GetDeviseRate(e, 0)), CurrencyKind(e), out, true);
    }
    return Formatted(amount, plainKind, out, true);
}

} // namespace

short AccountCurrency() noexcept
{
    return At<short>(DossierCialTable, CIAL::CPDOSSIERCIAL::Off::N_DeviseCompte);
}

short EquivalenceCurrency() noexcept
{
    return At<short>(DossierCialTable, CIAL::CPDOSSIERCIAL::Off::N_DeviseEquival);
}

short AccountingCurrency() noexcept
{
    return At<short>(CptaDossierTable, CPTA::CPDOSSIER::Off::N_DeviseCompte);
}

short CurrencyDecimalsOf(short currency) noexcept
{
    if (ValidCurrency(currency)) return CurrencyDecimals[currency - 1];
    return short(PictureGetDecimals(NumStdPicture(kValueAmount)));
}

bool ShowsEquivalence() noexcept
{
    return EquivDisplayFlag && AccountCurrency() != EquivalenceCurrency() &&
           ValidCurrency(EquivalenceCurrency());
}

double GetDeviseRate(short currency, PACKEDDATE date) noexcept
{
    if (currency == 0) return 0.0;
    return QuotationOf(currency, Fixed(date)).rate;
}

double ConvertAmountDevise(double amount, short target, PACKEDDATE date, double rate) noexcept
{
    rate = Fixed(rate);
    if (target == 0) return 0.0;
    return FromHome(amount, AccountCurrency(), target, Fixed(date), rate, CurrencyDecimalsOf(target));
}

double ConvertAmountDeviseDated(double amount, short source, PACKEDDATE date, double rate) noexcept
{
    rate = Fixed(rate);
    if (source == 0) return 0.0;
    const short c = AccountCurrency();
    return ToHome(amount, source, c, Fixed(date), rate, CurrencyDecimalsOf(c));
}

double ConvertAmountToDevise(double amount, short source, PACKEDDATE date, double rate) noexcept
{
    rate = Fixed(rate);
    if (source == 0) return 0.0;
    return ToHome(amount, source, AccountCurrency(), Fixed(date), rate, PriceDecimals);
}

double ConvertAmountToParamDevise(double amount, short target, PACKEDDATE date, double rate) noexcept
{
    rate = Fixed(rate);
    const short p = AccountingCurrency();
    if (target == p) return amount;
    if (target == 0) return 0.0;
    return FromHome(amount, p, target, Fixed(date), rate, CurrencyDecimalsOf(target));
}

double ConvertAmountToParamDeviseDated(double amount, short source, PACKEDDATE date, double rate) noexcept
{
    rate = Fixed(rate);
    const short p = AccountingCurrency();
    if (source == p) return amount;
    if (source == 0) return 0.0;
    return ToHome(amount, source, p, Fixed(date), rate, CurrencyDecimalsOf(p));
}

double ConvertFromParamDevise(double amount) noexcept
{
    const short p = AccountingCurrency();
    if (p == AccountCurrency()) return amount;
    return ConvertAmountDeviseDated(amount, p, 0, GetDeviseRate(p, 0));
}

double ConvertAmountToFileDevise(double amount) noexcept
{
    return ConvertFromParamDevise(amount);
}

double ConvertToParamDevise(double amount) noexcept
{
    const short p = AccountingCurrency();
    if (p == AccountCurrency()) return amount;
    return ConvertAmountDevise(amount, p, 0, GetDeviseRate(p, 0));
}

short CheckDeviseQuotation(const unsigned char* table, short home) noexcept
{
    auto entry = [&](short currency) { return table + (currency - 1) * CPTA_CURRENCY_SIZE; };
    // The currencies a quotation may name: the home currency, the one it is
    // quoted against, one quoted against it; an unquoted currency (0) only
    // as the home currency itself or the one it is quoted against.
    auto reaches = [&](short self, short q, size_t againstAt) {
        const short homeAgainst = ValidCurrency(home) ? At<short>(entry(home), againstAt) : 0;
        if (q == 0) return self == home || self == homeAgainst;
        if (q == home || q == homeAgainst) return true;
        return ValidCurrency(q) && At<short>(entry(q), againstAt) == home;
    };
    for (short n = 1; n <= CPTA_CURRENCY_COUNT; ++n) {
        const unsigned char* e = entry(n);
        if (!e[D::Off::D_Intitule]) continue;
        if (!reaches(n, At<short>(e, D::Off::N_DeviseCot), D::Off::N_DeviseCot)) return MSG_DEVISE_QUOTATION;
        if (At<PACKEDDATE>(e, D::Off::D_AncDate) &&
            !reaches(n, At<short>(e, D::Off::N_DeviseAncCot), D::Off::N_DeviseAncCot))
            return MSG_DEVISE_QUOTATION;
    }
    return 0;
}

char* FormatDouble(double value, char* out) noexcept
{
    return Formatted(value, kValueReal, out, false);
}

char* FormatDoubleDec(double value, short currency, char* out) noexcept
{
    *out = 0;
    if (currency == 0) return out;
    return Formatted(value, CurrencyKind(currency), out, false);
}

char* FormatNumberByFormatIndex(short currency, double value, char* out) noexcept
{
    return FormatDoubleDec(value, currency, out);
}

char* FormatQuantity(double value, char* out) noexcept
{
    return Formatted(value, kValueAmount2, out, false);
}

char* FormatAmount(double amount, char* out) noexcept
{
    return ShownAmount(amount, out, false, kValueAmount);
}

char* FormatAmountShowZero(double amount, char* out) noexcept
{
    return ShownAmount(amount, out, true, kValueAmount);
}

char* FormatAmountDevise(double price, char* out) noexcept
{
    return ShownAmount(price, out, false, 50);
}

char* FormatAmountPrintDevise(double amount, char* out) noexcept
{
    *out = 0;
    if (RealCompare(amount, 0.0) == 0) return out;
    const short p = AccountingCurrency();
    const short e = EquivalenceCurrency();
    const short c = AccountCurrency();
    if (EquivDisplayFlag && p != e && ValidCurrency(e))
        return Formatted(ConvertAmountToParamDevise(amount, e, 0, GetDeviseRate(e, 0)), CurrencyKind(e), out,
                         true);
    if (!EquivDisplayFlag && p != c && ValidCurrency(c))
        return Formatted(ConvertAmountDeviseDated(amount, p, 0, GetDeviseRate(p, 0)), CurrencyKind(c), out,
                         true);
    return Formatted(amount, ValidCurrency(p) ? CurrencyKind(p) : short(kValueAmount), out, true);
}

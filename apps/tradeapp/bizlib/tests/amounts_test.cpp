// Amounts and currencies, cascaded discounts and rounding to a step, on a
// currency table set straight into the shell's caches.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "cial/p_dossiercial.h"
#include "cpta/p_devise.h"
#include "cpta/p_dossier.h"
#include "gxtk/base/ressearch.h"
#include "gxtk/text/numformat.h"
#include "recordtest.h"
#include "tradebiz/amounts.h"
#include "tradebiz/remises.h"
#include "tradebiz/rounding.h"
#include "tradestate/cialcache.h"
#include "tradestate/cptacache.h"
#include "tradestate/session.h"

namespace {

using D = CPTA::CPDEVISE;

PACKEDDATE Date(int year, int month, int day)
{
    return PACKEDDATE(((year - 1900) << 9) | (month << 5) | day);
}

template <class T> void Put(unsigned char* image, size_t at, T value)
{
    std::memcpy(image + at, &value, sizeof value);
}

class Currencies : public ::testing::Test {
protected:
    enum : short { FRF = 1, EUR = 2, USD = 3, CHF = 4 };
    void SetUp() override
    {
        ASSERT_EQ(ResModuleListInit(), 0);
        ASSERT_EQ(ResModuleAdd(vxmodeltest::ResourceModule()), 0);
        LocaleInitPictures();
        ClearCommercialParameterCache();
        ClearAccountingParameterCache();
        Currency(FRF, "Franc", "# ##0.00", EUR, 1, 6.55957);
        Currency(EUR, "Euro", "# ##0.00", 0, 0, 1);
        Currency(USD, "Dollar", "# ##0.000", EUR, 2, 1.25);
        Currency(CHF, "Franc suisse", "# ##0.0000", USD, 1, 0.8);
        CacheCurrencyFormats();
        Home(FRF, EUR, FRF);
        PriceDecimals = 2;
    }
    void TearDown() override
    {
        EquivDisplayFlag = 0;
        ClearCommercialParameterCache();
        ClearAccountingParameterCache();
        ResModuleListFree();
    }
    static void Currency(short n, const char* name, const char* picture, short against, short mode,
                         double rate)
    {
        unsigned char* e = DeviseTable + (n - 1) * CPTA_CURRENCY_SIZE;
        std::strcpy(reinterpret_cast<char*>(e + D::Off::D_Intitule), name);
        std::strcpy(reinterpret_cast<char*>(e + D::Off::D_Format), picture);
        Put<short>(e, D::Off::N_DeviseCot, against);
        Put<short>(e, D::Off::D_Mode, mode);
        Put<double>(e, D::Off::D_Cours, rate);
    }
    static void Former(short n, PACKEDDATE until, short against, short mode, double rate)
    {
        unsigned char* e = DeviseTable + (n - 1) * CPTA_CURRENCY_SIZE;
        Put<PACKEDDATE>(e, D::Off::D_AncDate, until);
        Put<short>(e, D::Off::N_DeviseAncCot, against);
        Put<short>(e, D::Off::D_AncMode, mode);
        Put<double>(e, D::Off::D_AncCours, rate);
    }
    static void Home(short account, short equivalence, short accounting)
    {
        Put<short>(DossierCialTable, CIAL::CPDOSSIERCIAL::Off::N_DeviseCompte, account);
        Put<short>(DossierCialTable, CIAL::CPDOSSIERCIAL::Off::N_DeviseEquival, equivalence);
        Put<short>(CptaDossierTable, CPTA::CPDOSSIER::Off::N_DeviseCompte, accounting);
        ApplyDisplayCurrencyFormat();
    }
    static std::string Text(char* (*format)(double, char*), double value)
    {
        char out[kNumTextSize] = "x";
        return format(value, out);
    }
};

TEST_F(Currencies, AnAmountShownInTheEquivalenceCurrencyUsesTheAccountCurrencysRate)
{
    // The account currency (1) is quoted against the equivalence currency
    // (2): one unit of it is worth 6.55957 of the other.
    EXPECT_EQ(Text(FormatAmount, 100), "100.00");
    EquivDisplayFlag = 1;
    EXPECT_EQ(Text(FormatAmount, 100), "655.96");
    EXPECT_EQ(ConvertAmountDevise(100, EUR, 0, 123.0), 655.96); // the rate given is not used
    // The other way round the rate given is the one used.
    Home(EUR, FRF, EUR);
    EXPECT_EQ(Text(FormatAmount, 100), "15.24");
    EXPECT_EQ(ConvertAmountDevise(100, FRF, 0, 4.0), 25);
    EXPECT_EQ(Text(FormatAmount, 0.000001), "");
    EXPECT_EQ(Text(FormatAmountShowZero, 0.000001), "0.00");
}

TEST_F(Currencies, ConversionsFollowTheQuotationChains)
{
    Home(EUR, EUR, EUR);
    struct {
        double (*convert)(double, short, PACKEDDATE, double);
        double amount;
        short currency;
        double expected;
    } cases[] = {
        {ConvertAmountDevise, 100, FRF, 15.24},              // 1 FRF is worth 6.55957 EUR
        {ConvertAmountDevise, 100, USD, 125},                // USD: 1 EUR = 1.25 USD
        {ConvertAmountDevise, 100, CHF, 156.25},             // through USD: 125 then / 0.8
        {ConvertAmountDevise, 100, 0, 0},                    // no currency
        {ConvertAmountDeviseDated, 15.24, FRF, 99.97},       // back
        {ConvertAmountDeviseDated, 125, USD, 100},           //
        {ConvertAmountDeviseDated, 156.25, CHF, 100},        // CHF to USD (125.0000), then to EUR
        {ConvertAmountToParamDevise, 100.123, EUR, 100.123}, // P itself: unchanged, unrounded
    };
    for (const auto& c : cases) {
        const double rate = GetDeviseRate(c.currency, 0);
        EXPECT_NEAR(c.convert(c.amount, c.currency, 0, rate), c.expected, 0.000001) << c.currency;
    }
    EXPECT_EQ(GetDeviseRate(0, 0), 0.0);
    EXPECT_EQ(GetDeviseRate(EUR, 0), 1.0);
}

TEST_F(Currencies, ADateBeforeTheFormerQuotationsLimitTakesIt)
{
    Former(USD, Date(2020, 1, 1), EUR, 2, 1.10);
    EXPECT_EQ(GetDeviseRate(USD, Date(2019, 12, 31)), 1.10);
    EXPECT_EQ(GetDeviseRate(USD, Date(2020, 1, 1)), 1.25);
    Former(USD, 0, EUR, 2, 1.10);
    EXPECT_EQ(GetDeviseRate(USD, Date(1990, 1, 1)), 1.25);
}

TEST_F(Currencies, AQuotationThatDoesNotReachTheHomeCurrencyIsRefused)
{
    EXPECT_EQ(CheckDeviseQuotation(DeviseTable, EUR), 0);
    EXPECT_EQ(CheckDeviseQuotation(DeviseTable, USD), 0); // CHF on USD, EUR is USD's
    Currency(5, "Yen", "# ##0", CHF, 1, 0.01);
    EXPECT_EQ(CheckDeviseQuotation(DeviseTable, EUR), MSG_DEVISE_QUOTATION);
    EXPECT_EQ(CheckDeviseQuotation(DeviseTable, USD), 0);
}

TEST_F(Currencies, AnUnquotedCurrencyIsNeverLookedUpAsEntryZero)
{
    // The table in a larger block whose bytes before it would, read as the
    // entry of currency 0, quote that currency against USD.
    std::vector<unsigned char> block(CPTA_CURRENCY_SIZE + CPTA_CURRENCY_COUNT * CPTA_CURRENCY_SIZE, 0);
    Put<short>(block.data(), D::Off::N_DeviseCot, USD);
    unsigned char* table = block.data() + CPTA_CURRENCY_SIZE;
    std::memcpy(table, DeviseTable, CPTA_CURRENCY_COUNT * CPTA_CURRENCY_SIZE);
    // Home USD (quoted against EUR); an unrelated currency without quotation.
    std::strcpy(reinterpret_cast<char*>(table + 5 * CPTA_CURRENCY_SIZE + D::Off::D_Intitule), "Livre");
    EXPECT_EQ(CheckDeviseQuotation(table, USD), MSG_DEVISE_QUOTATION);
    // EUR, unquoted, is the currency USD is quoted against: it passes.
    std::memset(table + 5 * CPTA_CURRENCY_SIZE, 0, CPTA_CURRENCY_SIZE);
    EXPECT_EQ(CheckDeviseQuotation(table, USD), 0);
}

TEST(Remises, TextsParseFormatAndApply)
{
    ASSERT_EQ(ResModuleListInit(), 0);
    ASSERT_EQ(ResModuleAdd(vxmodeltest::ResourceModule()), 0);
    struct {
        const char* text;
        short valid;
        double amount, quantity;
        double result;
    } cases[] = {
        {"10+5", 1, 100, 1, 85.5},  {"10%+5F", 1, 100, 1, 85},
        {"10+5%", 1, 100, 1, 85.5}, {"-5%", 1, 100, 1, 105},
        {"5F", 1, -100, 1, -95},    {"10", 1, -100, 1, -90},
        {"2U", 1, 100, 3, 94},      {"10,5%+2.25%", 1, 100, 1, 87.49},
        {".5", 1, 100, 1, 99.5},    {"1+2+3+4", 0, 100, 1, 94.11},
        {"10.5.2", 0, 0, 0, 0},     {"10+", 0, 0, 0, 0},
        {"%10", 0, 0, 0, 0},        {"5+.5", 0, 0, 0, 0},
        {"", 1, 100, 1, 100},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CheckRemiseText(c.text, 0), c.valid) << c.text;
        if (c.quantity == 0) continue;
        char text[32];
        std::strcpy(text, c.text);
        RemiseTriple t;
        ParseRemises(&t, text, 1);
        double amount = c.amount;
        ApplyRemises(&amount, &t, c.quantity, 0, 0, 0, 2);
        EXPECT_NEAR(amount, c.result, 0.000001) << c.text;
    }
    char text[32] = "1+2+3+4";
    RemiseTriple t;
    ParseRemises(&t, text, 1);
    EXPECT_EQ(t.r[2].REM_Valeur, 3);
    std::strcpy(text, "10%+5F+2u");
    ParseRemises(&t, text, 1);
    EXPECT_EQ(t.r[0].REM_Type, REM_PERCENT);
    EXPECT_EQ(t.r[1].REM_Type, REM_AMOUNT);
    EXPECT_EQ(t.r[2].REM_Type, REM_PERUNIT);
    EXPECT_TRUE(HasRemise(&t));
    ResModuleListFree();
}

TEST(Remises, OnlyOneValueIsAllowedWhenSingle)
{
    EXPECT_EQ(CheckRemiseText("10", 1), 1);
    EXPECT_EQ(CheckRemiseText("+10", 1), 1);
    EXPECT_EQ(CheckRemiseText("10+5", 1), 0);
    EXPECT_TRUE(IsRemiseChar('u'));
    EXPECT_FALSE(IsRemiseChar('X'));
    char text[] = "1 0 % x+5";
    EXPECT_STREQ(StripNonRemiseChars(StrRemoveSpaces(text)), "10%+5");
}

TEST(Remises, ATripleWithAnEmptyFirstSlotFormatsFromTheSecond)
{
    ASSERT_EQ(ResModuleListInit(), 0);
    ASSERT_EQ(ResModuleAdd(vxmodeltest::ResourceModule()), 0);
    LocaleInitPictures();
    RemiseTriple t = {};
    t.r[1] = {5, REM_PERCENT};
    char out[64];
    EXPECT_STREQ(FormatRemises(&t, out, 1, 1), "+5%");
    const RemiseTriple none = {};
    EXPECT_FALSE(HasRemise(&none));
    ResModuleListFree();
}

TEST_F(Currencies, DiscountAmountsFollowTheCurrencyShown)
{
    // Typed in the equivalence currency, an amount is kept in the account
    // currency and shown back as typed; a percentage is never converted.
    Home(EUR, FRF, EUR);
    EquivDisplayFlag = 1;
    char text[32] = "10%+65.60F";
    RemiseTriple t;
    ParseRemises(&t, text, 0);
    EXPECT_EQ(t.r[0].REM_Valeur, 10);
    EXPECT_NEAR(t.r[1].REM_Valeur, 430.31, 0.000001); // 65.60 x 6.55957
    char out[64];
    FormatRemises(&t, out, 0, 0);
    EXPECT_EQ(std::string(out), std::string("10%+65") + LocaleGetSettings()->decimalSep + "6F");
    // Per-unit values after conversion from a currency of the line.
    double amount = 100;
    RemiseTriple perUnit = {};
    perUnit.r[0] = {1, REM_PERUNIT};
    ApplyRemises(&amount, &perUnit, 2, GetDeviseRate(USD, 0), USD, 0, 2);
    EXPECT_DOUBLE_EQ(amount, 98.4); // 2 USD are 1.60 EUR
}

TEST(RoundToStep, MultiplesAndEndings)
{
    LocaleInitPictures();
    PriceDecimals = 2;
    struct {
        double value, step;
        short type;
        double result;
    } cases[] = {{12.34, 0.05, 1, 12.35},
                 {12.325, 0.05, 1, 12.35},
                 {12.34, 0.05, 3, 12.30},
                 {12.30, 0.05, 2, 12.30},
                 {123.45, 9.99, 4, 119.99},
                 {123.45, 9.99, 5, 129.99},
                 {123.45, 9.99, 6, 119.99},
                 {5, 9.99, 5, 9.99},
                 {15, 9.99, 4, 19.99},
                 {0.5, 9.99, 4, 0},
                 {12.34, 0, 3, 12.34},
                 {12.34, 0.05, 7, 0},
                 {17, 5, 4, 15},
                 {9.99, 9.99, 4, 9.99},
                 {119.99, 9.99, 5, 119.99}};
    for (const auto& c : cases)
        EXPECT_NEAR(RoundToStep(c.value, c.step, c.type), c.result, 0.000001)
            << c.value << " " << c.step << " " << c.type;
    EXPECT_EQ(PowerOfTen(3), 1000);
    EXPECT_EQ(PowerOfTen(-1), 1);
    EXPECT_STREQ(SkipLeadingZeros("0012"), "12");
}

} // namespace

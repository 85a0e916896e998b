// Due dates, fiscal-year labels, account codes and their successors,
// lettering codes, and the SQL texts of the greatest codes: tables of cases
// on the functions that read no base.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "cpta/p_analytique.h"
#include "cpta/p_dossier.h"
#include "gxtk/base/ressearch.h"
#include "recordtest.h"
#include "tradebiz/acctcodes.h"
#include "tradebiz/auxfields.h"
#include "tradebiz/duedates.h"
#include "tradebiz/fiscaldates.h"
#include "tradebiz/lettering.h"
#include "tradebiz/sqlqueries.h"
#include "tradestate/cptacache.h"
#include "vodex/intf/sqltext.h"

namespace {

REGLEMENTCOND Cond(short condition, short days, std::initializer_list<short> payDays = {})
{
    REGLEMENTCOND c = {};
    c.RT_Condition = condition;
    c.RT_NbJour = days;
    int i = 0;
    for (short d : payDays) c.RT_JourTb[i++] = d;
    return c;
}

TEST(DueDates, EachConditionMovesTheBaseDate)
{
    const struct {
        REGLEMENTCOND condition;
        PACKEDDATE base, expected;
        const char* what;
    } cases[] = {
        {Cond(0, 30, {5, 20}), DateMake(10, 3, 2026), DateMake(20, 4, 2026), "net 30, days 5 and 20"},
        {Cond(0, 30, {5}), DateMake(10, 3, 2026), DateMake(5, 5, 2026), "net 30, day 5"},
        {Cond(0, 30), DateMake(10, 3, 2026), DateMake(9, 4, 2026), "net 30"},
        {Cond(0, 20, {31}), DateMake(10, 2, 2026), DateMake(31, 3, 2026), "day 31 of a 31-day month"},
        {Cond(0, 5, {31}), DateMake(10, 4, 2026), DateMake(30, 4, 2026), "day 31 in April"},
        {Cond(0, 25, {10}), DateMake(10, 12, 2026), DateMake(10, 1, 2027), "into January"},
        {Cond(1, 45), DateMake(10, 1, 2026), DateMake(15, 3, 2026), "end of month + 45"},
        {Cond(1, 45), DateMake(10, 1, 2024), DateMake(15, 3, 2024), "end of month + 45, leap year"},
        {Cond(1, 30), DateMake(10, 1, 2026), DateMake(28, 2, 2026), "end of month + 30"},
        {Cond(1, 0, {10}), DateMake(10, 1, 2026), DateMake(10, 2, 2026), "end of month, day 10"},
        {Cond(2, 10), DateMake(25, 1, 2026), DateMake(28, 2, 2026), "end of month after 10 days"},
        {Cond(7, 10), DateMake(25, 1, 2026), DateMake(25, 1, 2026), "unknown condition"},
    };
    for (const auto& c : cases) EXPECT_EQ(ComputeEcheanceDate(c.base, c.condition), c.expected) << c.what;
}

TEST(DueDates, IsoWeeksAndMonthLengths)
{
    const struct {
        PACKEDDATE date;
        short week, year;
    } cases[] = {{DateMake(1, 1, 2010), 53, 109},
                 {DateMake(31, 12, 2008), 1, 109},
                 {DateMake(4, 1, 2010), 1, 110},
                 {DateMake(28, 12, 2026), 53, 126},
                 {DateMake(15, 6, 2026), 25, 126}};
    for (const auto& c : cases) {
        short year = 0;
        EXPECT_EQ(DateIsoWeek(c.date, &year), c.week) << c.date;
        EXPECT_EQ(year, c.year) << c.date;
    }
    EXPECT_EQ(DateDaysInMonth(DateMake(10, 2, 2024)), 29);
    EXPECT_EQ(DateDaysInMonth(DateMake(10, 2, 2026)), 28);
    EXPECT_EQ(DateDaysInMonth(DateMake(1, 4, 2026)), 30);
    EXPECT_EQ(DateDaysInMonth(DateMake(31, 12, 2026)), 31);
}

TEST(FiscalDates, InvalidDaysAndYearLabels)
{
    const struct {
        PACKEDDATE in, out;
    } fixes[] = {{DateMake(31, 2, 2004), DateMake(29, 2, 2004)},
                 {DateMake(31, 2, 2005), DateMake(28, 2, 2005)},
                 {DateMake(31, 4, 2005), DateMake(30, 4, 2005)},
                 {DateMake(15, 4, 2005), DateMake(15, 4, 2005)},
                 {0, 0}};
    for (const auto& c : fixes) {
        PACKEDDATE d = c.in;
        FixPackedDate(&d);
        EXPECT_EQ(d, c.out) << c.in;
    }
    const struct {
        PACKEDDATE start, end;
        const char* label;
    } labels[] = {{DateMake(1, 10, 2004), DateMake(30, 9, 2005), "04/05"},
                  {DateMake(1, 1, 2005), DateMake(31, 12, 2005), "2005"},
                  {DateMake(1, 7, 1999), DateMake(30, 6, 2000), "99/00"}};
    for (const auto& c : labels) {
        char out[8];
        FormatFiscalYearLabel(c.start, c.end, out);
        EXPECT_STREQ(out, c.label);
    }
}

class Codes : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::memset(CptaDossierTable, 0, CPTA::CPDOSSIER::IMAGE_SIZE);
        std::memset(CptaAnalytiqueTable, 0, CPTA::CPANALYTIQUE::IMAGE_SIZE);
    }
    void TearDown() override { SetUp(); }
    static void SetShort(size_t offset, short value) { std::memcpy(CptaDossierTable + offset, &value, 2); }
};

TEST_F(Codes, LengthsOfAccountAndSectionNumbers)
{
    using D = CPTA::CPDOSSIER;
    const struct {
        short lgCg, edi, kind, total;
        const char* code;
        short expected;
    } cases[] = {
        {8, 0, kCodeCompteG, 0, "40100000", 0},
        {8, 0, kCodeCompteG, 0, "4010000", 2358},
        {8, 0, kCodeCompteG, 0, "401000000", 2358},
        {8, 0, kCodeCompteG, 1, "401", 0},
        {0, 0, kCodeCompteG, 0, "40", 2358},
        {0, 0, kCodeCompteG, 0, "401", 0},
        {0, 0, kCodeCompteG, 0, "4010000000001", 0},
        {0, 1, kCodeCompteG, 0, "4010000000001", 2360},
        {0, 1, kCodeCompteG, 0, "401000000001", 0},
        {8, 1, kCodeCompteG, 0, "4010000000001", 2360},
        {0, 0, kCodeCompteG, 0, "40100000000012", 2366},
        {0, 0, kCodeCompteA, 0, "40100000000012", 2366},
        {0, 0, kCodeCompteR, 0, "40100000000012", 2366},
        {8, 0, kCodeCompteR, 0, "4010000", 2359},
        {8, 1, kCodeCompteR, 0, "4010000000001", 2359},
        {0, 0, 5, 0, "4", 0},
    };
    for (const auto& c : cases) {
        SetShort(D::Off::D_LgCg, c.lgCg);
        SetShort(D::Off::D_Edi, c.edi);
        EXPECT_EQ(CheckCodeFormat(c.kind, c.total, c.code, 1), c.expected) << c.code << " kind " << c.kind;
    }
}

TEST_F(Codes, MissingOrOutsideBoundsTakeTheFiscalSpans)
{
    using D = CPTA::CPDOSSIER;
    const PACKEDDATE starts[2] = {DateMake(1, 1, 2025), DateMake(1, 1, 2026)};
    const PACKEDDATE ends[2] = {DateMake(31, 12, 2025), DateMake(31, 12, 2026)};
    std::memcpy(CptaDossierTable + D::Off::D_DebutExo, starts, sizeof starts);
    std::memcpy(CptaDossierTable + D::Off::D_FinExo, ends, sizeof ends);
    const short keptCount = CptaExerciceCount, keptCurrent = CptaCurrentExercise;
    CptaExerciceCount = 2;
    CptaCurrentExercise = 1;
    const struct {
        PACKEDDATE from, to;
        bool current;
        PACKEDDATE wantFrom, wantTo;
    } cases[] = {
        {0, 0, false, starts[0], ends[1]},
        {0, 0, true, starts[1], ends[1]},
        {DateMake(1, 6, 2025), DateMake(1, 6, 2026), false, DateMake(1, 6, 2025), DateMake(1, 6, 2026)},
        {DateMake(1, 6, 2025), DateMake(1, 6, 2026), true, starts[1], DateMake(1, 6, 2026)},
        {DateMake(1, 6, 2024), DateMake(1, 6, 2027), false, starts[0], ends[1]},
    };
    for (const auto& c : cases) {
        PACKEDDATE from = c.from, to = c.to;
        ClampDatesToFiscalYears(&from, &to, c.current);
        EXPECT_EQ(from, c.wantFrom) << c.from;
        EXPECT_EQ(to, c.wantTo) << c.to;
    }
    CptaExerciceCount = keptCount;
    CptaCurrentExercise = keptCurrent;
}

TEST_F(Codes, AnalyticColumnsShowThePlansMarkedAsColumns)
{
    using D = CPTA::CPDOSSIER;
    ResModuleListInit();
    ResModuleAdd(vxmodeltest::ResourceModule());
    auto* plans = reinterpret_cast<CPTA::AnalytiqueEntry*>(CptaAnalytiqueTable);
    plans[1].A_Colonne = 1;
    std::strcpy(plans[1].A_Intitule, "Affaires");
    plans[3].A_Colonne = 1;
    std::strcpy(plans[3].A_Intitule, "Normes");
    SetShort(D::Off::N_AnalytiqueIFRS, 4);
    char title[256];
    GetAnalyticColumnTitle(41, title);
    EXPECT_STREQ(title, "Affaires");
    GetAnalyticColumnTitle(42, title);
    EXPECT_STREQ(title, "IFRS");
    ResModuleRemove(vxmodeltest::ResourceModule());
}

TEST_F(Codes, SectionLengthIsThePlansStructureOrTheSettings)
{
    using D = CPTA::CPDOSSIER;
    auto* plans = reinterpret_cast<CPTA::AnalytiqueEntry*>(CptaAnalytiqueTable);
    plans[1].A_Rupture[0].A_Lg = 3;
    plans[1].A_Rupture[2].A_Lg = 2;
    EXPECT_EQ(SumCategoryFlags(2), 5);
    EXPECT_EQ(CheckCodeFormat(kCodeCompteA, 0, "ABC12", 2), 0);
    EXPECT_EQ(CheckCodeFormat(kCodeCompteA, 0, "ABC1", 2), 2357);
    EXPECT_EQ(CheckCodeFormat(kCodeCompteA, 1, "A", 2), 0);
    SetShort(D::Off::D_LgAn, 4);
    EXPECT_EQ(CheckCodeFormat(kCodeCompteA, 0, "ABC1", 1), 0);
    EXPECT_EQ(CheckCodeFormat(kCodeCompteA, 0, "ABC12", 1), 2357);
}

std::string After(char* (*next)(char*, short), const char* code, short kind)
{
    char buffer[32] = {};
    std::strcpy(buffer, code);
    next(buffer, kind);
    return buffer;
}

TEST(CodeSuccessors, AlphaNumericCodes)
{
    const struct {
        const char *code, *next;
    } cases[] = {
        {"A9", "B0"}, {"AZ", "B0"}, {"99", "100"}, {"9999999999999", "1"}, {"999999999999", "1000000000000"},
        {"Ay", "Az"}, {"az", "b0"}};
    for (const auto& c : cases) {
        char buffer[32] = {};
        std::strcpy(buffer, c.code);
        EXPECT_EQ(NextAlphaNumCode(buffer), 1);
        EXPECT_STREQ(buffer, c.next) << c.code;
    }
}

TEST(CodeSuccessors, CodeValuesByKind)
{
    const struct {
        const char* code;
        short kind;
        const char* next;
    } cases[] = {{"99", 1, "100"},  {"A9", 1, "B0"},           {"ab1", 1, "002"},
                 {"", 1, "1"},      {"9999999999999", 1, "1"}, {"9999999999999", 2, "10000000000000"},
                 {"ab1", 2, "ab2"}, {"az", 3, "b0"},           {"99999999999999999", 2, "1"},
                 {"F-9", 1, "F10"}};
    for (const auto& c : cases)
        EXPECT_EQ(After(NextCodeValue, c.code, c.kind), c.next) << c.code << " " << c.kind;
}

TEST(CodeSuccessors, DigitsWithinAWidth)
{
    const struct {
        short width;
        const char *text, *after;
        short result;
    } cases[] = {{3, "7", "701", 1},     {3, "999", "000", 0}, {2, "A9", "90", 0},
                 {4, "0042", "0043", 1}, {0, "12", "", 0},     {2, "1234", "13", 1}};
    for (const auto& c : cases) {
        char buffer[32] = {};
        std::strcpy(buffer, c.text);
        EXPECT_EQ(IncrementDigits(c.width, buffer), c.result) << c.text;
        EXPECT_STREQ(buffer, c.after) << c.text;
    }
}

TEST(CodeSuccessors, LetteringCodesRunFromAToZzzThenAgain)
{
    const struct {
        const char* code;
        short upper;
        const char* next;
    } cases[] = {{"", 1, "A"},     {"A", 1, "B"},   {"Z", 1, "AA"}, {"AZ", 1, "BA"},
                 {"ZZ", 1, "AAA"}, {"ZZZ", 1, "A"}, {"z", 0, "aa"}, {"zzz", 0, "a"}};
    for (const auto& c : cases) {
        char buffer[8] = {};
        std::strcpy(buffer, c.code);
        NextLetteringCode(buffer, c.upper);
        EXPECT_STREQ(buffer, c.next) << c.code;
    }
}

TEST(CodeSuccessors, CodesCompareByLengthFirst)
{
    EXPECT_EQ(CompareCodes("B", "AA"), -1);
    EXPECT_EQ(CompareCodes("99", "100"), -1);
    EXPECT_EQ(CompareCodes("AZ", "BA"), -1);
    EXPECT_EQ(CompareCodes("10", "9"), 1);
    EXPECT_EQ(CompareCodes("AB", "AB"), 0);
    EXPECT_EQ(CompareCodes("\xE9", "z"), 1);
}

// The SQL a query's text gives once its tags and parameters are applied.
VodexSQL::SQLBUILD Translate(const SQLQUERYSPEC& spec)
{
    HINSTANCE module = vxmodeltest::ResourceModule();
    HRSRC res = FindResourceA(module, MAKEINTRESOURCEA(spec.textId), "SQLSTR");
    EXPECT_NE(res, nullptr) << spec.textId;
    VodexSQL::SQLBUILD out;
    if (!res) return out;
    const char* text = static_cast<const char*>(LockResource(LoadResource(module, res)));
    VodexSQL::CSQLTAGLIST tags;
    for (const std::string& t : spec.tags) tags.Enable(t.c_str(), 1);
    std::vector<VodexSQL::SQLTEXTPARAM> params;
    for (const SQLPARAMSPEC& p : spec.params) {
        VodexSQL::SQLTEXTPARAM t;
        t.name = p.name;
        t.type = p.type;
        t.direction = p.direction;
        params.push_back(t);
    }
    VodexSQL::SqlTranslate(std::string(text, strnlen(text, SizeofResource(module, res))).c_str(), tags,
                           params, &out);
    return out;
}

TEST(SqlTexts, EachCallBindsItsParametersInTheirOrder)
{
    const struct {
        SQLQUERYSPEC spec;
        const char* sql;
    } cases[] = {
        {LetteringQuery("411000", DateMake(1, 1, 2026), DateMake(31, 12, 2026), 1, 1),
         "SELECT TOP 1 ? = EC_Lettrage FROM F_ECRITUREC\nWHERE CG_Num = ?\n"
         "AND DATEADD(day, EC_Jour - 1, JM_Date) BETWEEN ? AND ?\nAND EC_Lettre = ? AND EC_Lettrage <> ''\n"
         "ORDER BY LEN(EC_Lettrage) DESC, EC_Lettrage COLLATE Latin1_General_BIN DESC"},
        {LetteringQuery("CLIENT", DateMake(1, 1, 2026), DateMake(31, 12, 2026), 0, 0),
         "SELECT TOP 1 ? = EC_Lettrage FROM F_ECRITUREC\nWHERE CT_Num = ?\n"
         "AND DATEADD(day, EC_Jour - 1, JM_Date) BETWEEN ? AND ?\nAND EC_Lettre = ? AND EC_Lettrage <> ''\n"
         "ORDER BY LEN(EC_Lettrage) DESC, EC_Lettrage COLLATE Latin1_General_BIN DESC"},
        {PieceQuery("VTE", DateMake(15, 1, 2026), DateMake(20, 12, 2026), false),
         "SELECT TOP 1 ? = EC_Piece FROM F_ECRITUREC\nWHERE JM_Date BETWEEN ? AND ? AND EC_CType = 0\n"
         "AND JO_Num = ?\nORDER BY LEN(EC_Piece) DESC, EC_Piece COLLATE Latin1_General_BIN DESC"},
        {PieceQuery("RAN", DateMake(15, 1, 2026), DateMake(20, 12, 2026), true),
         "SELECT TOP 1 ? = EC_Piece FROM F_ECRITUREC\nWHERE JM_Date BETWEEN ? AND ? AND EC_CType = 0\n"
         "AND JO_Num <> ?\nORDER BY LEN(EC_Piece) DESC, EC_Piece COLLATE Latin1_General_BIN DESC"},
        {TaxRegisterQuery(2, 126),
         "SELECT ? = ISNULL(MAX(RT_No), 0) FROM F_REGTAXE\nWHERE RT_Type = ? AND JM_Date BETWEEN ? AND ?"},
    };
    for (const auto& c : cases) {
        const VodexSQL::SQLBUILD built = Translate(c.spec);
        EXPECT_EQ(built.sql, c.sql) << c.spec.textId;
        // Each parameter bound once, in the order the call appends them.
        ASSERT_EQ(built.binds.size(), c.spec.params.size()) << c.spec.textId;
        for (size_t i = 0; i < built.binds.size(); ++i) EXPECT_EQ(built.binds[i], long(i)) << c.spec.textId;
        EXPECT_EQ(c.spec.params[0].direction, 1);
    }
    // The piece months and the register's calendar year.
    const SQLQUERYSPEC piece = PieceQuery("VTE", DateMake(15, 1, 2026), DateMake(20, 12, 2026), false);
    EXPECT_EQ(piece.params[1].number, DateMake(1, 1, 2026));
    EXPECT_EQ(piece.params[2].number, DateMake(1, 12, 2026));
    const SQLQUERYSPEC tax = TaxRegisterQuery(2, 126);
    EXPECT_EQ(tax.params[2].number, DateMake(1, 1, 2026));
    EXPECT_EQ(tax.params[3].number, DateMake(31, 12, 2026));
}

} // namespace

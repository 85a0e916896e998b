// The accounting functions on a company made for each test: the budgets and
// observations of a new fiscal year, the fiscal years written under the
// settings' lock, the next numbers of third parties, shortcuts, lettering
// codes and piece numbers found by the index walks.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "companytest.h"
#include "cpta/f_compteg.h"
#include "cpta/f_comptegbudget.h"
#include "cpta/f_comptegbudgeta.h"
#include "cpta/f_comptet.h"
#include "cpta/f_cyclecons.h"
#include "cpta/f_cycleobs.h"
#include "cpta/f_ecriturec.h"
#include "cpta/f_ecriturec_indexes.h"
#include "cpta/f_jmouv.h"
#include "cpta/f_modeleg.h"
#include "cpta/f_regtaxe.h"
#include "cpta/p_dossier.h"
#include "cpta/p_tiers.h"
#include "cpta/structs.h"
#include "gxcore/failinfo.h"
#include "tradebiz/acctcodes.h"
#include "tradebiz/budgetshift.h"
#include "tradebiz/journalmonths.h"
#include "tradebiz/lettering.h"
#include "tradebiz/taxregister.h"
#include "tradestate/cptacache.h"
#include "tradestate/databases.h"
#include "vodex/intf/vodexintf.h"

namespace {

template <class T> void PutAt(std::vector<unsigned char>& image, size_t offset, T value)
{
    std::memcpy(image.data() + offset, &value, sizeof value);
}
template <class T> T GetAt(const std::vector<unsigned char>& image, size_t offset)
{
    T value;
    std::memcpy(&value, image.data() + offset, sizeof value);
    return value;
}
void TextAt(std::vector<unsigned char>& image, size_t offset, const char* text)
{
    std::strcpy(reinterpret_cast<char*>(image.data()) + offset, text);
}

class Accounting : public tradestatetest::COMPANYTEST {
protected:
    Accounting() : COMPANYTEST("tradebiz_work", "accounting") {}
    short Base() const { return AccountingDbHandle; }
    void Insert(short file, std::vector<unsigned char>& image)
    {
        ASSERT_EQ(VX_Acces(Base(), VXACC_INSERT, file, image.data()), 0) << "file " << file;
    }
    std::vector<unsigned char> Image(unsigned short size) { return std::vector<unsigned char>(size, 0); }
    // Every record of a file in the order of an index.
    std::vector<std::vector<unsigned char>> All(short file, short index, unsigned short size)
    {
        std::vector<std::vector<unsigned char>> out;
        std::vector<unsigned char> image(size, 0);
        VX_Acces(Base(), VXACC_FIRST, index, image.data());
        while (!VX_GetFI(Base(), file)) {
            out.push_back(image);
            VX_Acces(Base(), VXACC_NEXT, index, image.data());
        }
        return out;
    }
    void Observation(const char* cycle, short year)
    {
        using O = CPTA::CFCYCLEOBS;
        std::vector<unsigned char> image = Image(O::IMAGE_SIZE);
        TextAt(image, O::Off::CY_Num, cycle);
        PutAt<short>(image, O::Off::CO_Exercice, year);
        Insert(O::FILE_NUMBER, image);
    }
    void Instruction(const char* cycle, short year, const char* control)
    {
        using C = CPTA::CFCYCLECONS;
        std::vector<unsigned char> image = Image(C::IMAGE_SIZE);
        TextAt(image, C::Off::CY_Num, cycle);
        PutAt<short>(image, C::Off::CC_Exercice, year);
        TextAt(image, C::Off::CO_Num, control);
        Insert(C::FILE_NUMBER, image);
    }
    long Entry(const char* journal, PACKEDDATE month, short day, const char* piece, const char* account,
               short lettre = 0, const char* lettrage = "", short ctype = 0)
    {
        using E = CPTA::CFECRITUREC;
        std::vector<unsigned char> image = Image(E::IMAGE_SIZE);
        TextAt(image, E::Off::JO_Num, journal);
        PutAt<PACKEDDATE>(image, E::Off::JM_Date, month);
        PutAt<short>(image, E::Off::EC_Jour, day);
        TextAt(image, E::Off::EC_Piece, piece);
        TextAt(image, E::Off::CG_Num, account);
        PutAt<short>(image, E::Off::EC_Lettre, lettre);
        TextAt(image, E::Off::EC_Lettrage, lettrage);
        PutAt<short>(image, E::Off::EC_CType, ctype);
        Insert(E::FILE_NUMBER, image);
        EnsureJMouv(journal, month, nullptr);
        return GetAt<long>(image, E::Off::EC_No);
    }
    void RegisterLine(long entry, short type, PACKEDDATE period, long number)
    {
        using R = CPTA::CFREGTAXE;
        std::vector<unsigned char> image = Image(R::IMAGE_SIZE);
        PutAt<long>(image, R::Off::EC_No, entry);
        PutAt<short>(image, R::Off::RT_Type, type);
        PutAt<PACKEDDATE>(image, R::Off::JM_Date, period);
        PutAt<long>(image, R::Off::RT_No, number);
        Insert(R::FILE_NUMBER, image);
    }
    void Years(std::initializer_list<std::pair<PACKEDDATE, PACKEDDATE>> years)
    {
        short i = 0;
        for (const auto& y : years) ASSERT_EQ(SetExercice(y.first, y.second, i++), 0);
    }
};

TEST_F(Accounting, ObservationsMoveUpUntilTheFirstOfYearZeroWalkingDown)
{
    // Cycle A sorts below cycle B: B's year 0 ends the walk of file 50
    // before A's records are met.
    Observation("A", 0);
    Observation("A", 1);
    Observation("B", 0);
    Observation("B", 2);
    Observation("C", 1);
    Instruction("A", 0, "X");
    Instruction("B", 1, "X");
    ASSERT_EQ(ShiftObservationYears(), 0);
    using O = CPTA::CFCYCLEOBS;
    std::vector<std::pair<std::string, short>> seen;
    for (const auto& r : All(O::FILE_NUMBER, 152, O::IMAGE_SIZE))
        seen.emplace_back(reinterpret_cast<const char*>(r.data()), GetAt<short>(r, O::Off::CO_Exercice));
    const std::vector<std::pair<std::string, short>> expected = {
        {"A", 0}, {"A", 1}, {"B", 0}, {"B", 3}, {"C", 2}};
    EXPECT_EQ(seen, expected);
    using C = CPTA::CFCYCLECONS;
    std::vector<short> years;
    for (const auto& r : All(C::FILE_NUMBER, 154, C::IMAGE_SIZE))
        years.push_back(GetAt<short>(r, C::Off::CC_Exercice));
    EXPECT_EQ(years, (std::vector<short>{1, 2}));
}

TEST_F(Accounting, BudgetsLoseTheirOldestYearAndAllocationsCopyTheirNewest)
{
    using B = CPTA::CFCOMPTEGBUDGET;
    using BA = CPTA::CFCOMPTEGBUDGETA;
    std::vector<unsigned char> budget = Image(B::IMAGE_SIZE);
    TextAt(budget, B::Off::CG_Num, "601");
    for (int slot = 0; slot < 6; ++slot) {
        PutAt<double>(budget, B::Off::CG_BDotation + slot * 288, slot + 1.0);
        PutAt<double>(budget, B::Off::CG_BDotationQ + slot * 288 + 8, slot + 11.0);
    }
    Insert(B::FILE_NUMBER, budget);
    std::vector<unsigned char> allocation = Image(BA::IMAGE_SIZE);
    TextAt(allocation, BA::Off::CG_Num, "601");
    for (int v = 0; v < 6; ++v) PutAt<double>(allocation, BA::Off::CG_BAVRepart + v * 8, v + 1.0);
    Insert(BA::FILE_NUMBER, allocation);

    ASSERT_EQ(ShiftBudgetYears(1, 0, 0, 2, 1, nullptr), 0);
    const auto b = All(B::FILE_NUMBER, 9, B::IMAGE_SIZE).at(0);
    const double slots[6] = {0, 0, 1, 2, 3, 4}, quantities[6] = {0, 0, 11, 12, 13, 14};
    for (int slot = 0; slot < 6; ++slot) {
        EXPECT_EQ(GetAt<double>(b, B::Off::CG_BDotation + slot * 288), slots[slot]) << slot;
        EXPECT_EQ(GetAt<double>(b, B::Off::CG_BDotationQ + slot * 288 + 8), quantities[slot]) << slot;
    }
    const auto a = All(BA::FILE_NUMBER, 10, BA::IMAGE_SIZE).at(0);
    const double values[6] = {1, 2, 1, 2, 3, 4};
    for (int v = 0; v < 6; ++v) EXPECT_EQ(GetAt<double>(a, BA::Off::CG_BAVRepart + v * 8), values[v]) << v;
    // Other forms than a new year do nothing.
    EXPECT_EQ(ShiftBudgetYears(0, 0, 0, 2, 1, nullptr), 0);
    EXPECT_EQ(GetAt<double>(All(B::FILE_NUMBER, 9, B::IMAGE_SIZE).at(0), B::Off::CG_BDotation + 2 * 288),
              1.0);
}

TEST_F(Accounting, ABudgetFailureWithAPositiveCodeIsAFailure)
{
    using B = CPTA::CFCOMPTEGBUDGET;
    for (const char* account : {"601", "602"}) {
        std::vector<unsigned char> budget = Image(B::IMAGE_SIZE);
        TextAt(budget, B::Off::CG_Num, account);
        Insert(B::FILE_NUMBER, budget);
    }
    // A silent failure (code 1) raised between two records.
    static int calls;
    calls = 0;
    auto stopOnSecond = [] {
        if (++calls == 2) Fail(1, 0);
    };
    EXPECT_EQ(ShiftBudgetYears(1, 0, 0, 2, 1, stopOnSecond), 1);
}

TEST_F(Accounting, AFiscalYearBecomesTheLastOne)
{
    using D = CPTA::CPDOSSIER;
    ASSERT_EQ(SetExercice(DateMake(1, 1, 2025), DateMake(31, 12, 2025), 0), 0);
    ASSERT_EQ(SetExercice(DateMake(1, 1, 2026), DateMake(31, 12, 2026), 1), 0);
    EXPECT_EQ(CptaExerciceCount, 2);
    PACKEDDATE start;
    std::memcpy(&start, CptaDossierTable + D::Off::D_DebutExo + 2, 2);
    EXPECT_EQ(start, DateMake(1, 1, 2026));
}

TEST_F(Accounting, NewThirdPartyNumbersFollowTheLastOfTheirRoot)
{
    using T = CPTA::CFCOMPTET;
    auto* types = reinterpret_cast<CPTA::TiersEntry*>(CptaTiersTable);
    types[0].T_Numerotation = 1;
    types[0].T_Lg = 6;
    std::strcpy(types[0].T_Racine, "CL");
    char out[18];
    ASSERT_EQ(NextCompteTNumber(0, out), 0);
    EXPECT_STREQ(out, "CL0001");
    auto tiers = [&](const char* number, short type) {
        std::vector<unsigned char> image = Image(T::IMAGE_SIZE);
        TextAt(image, T::Off::CT_Num, number);
        PutAt<short>(image, T::Off::CT_Type, type);
        Insert(T::FILE_NUMBER, image);
    };
    tiers("CL0042", 0);
    ASSERT_EQ(NextCompteTNumber(0, out), 0);
    EXPECT_STREQ(out, "CL0043");
    tiers("CL0043", 1);
    ASSERT_EQ(NextCompteTNumber(0, out), 0);
    EXPECT_STREQ(out, "CL0044");
    tiers("CL9999", 0);
    EXPECT_EQ(NextCompteTNumber(0, out), 2377);
    types[1].T_Numerotation = 2;
    std::strcpy(types[1].T_Racine, "FR");
    ASSERT_EQ(NextCompteTNumber(1, out), 0);
    EXPECT_STREQ(out, "FR");
}

TEST_F(Accounting, AShortcutOfAModelWinsOverTheFilesOwn)
{
    using G = CPTA::CFCOMPTEG;
    using M = CPTA::CFMODELEG;
    std::vector<unsigned char> account = Image(G::IMAGE_SIZE);
    TextAt(account, G::Off::CG_Num, "411000");
    TextAt(account, G::Off::CG_Raccourci, "CLI");
    Insert(G::FILE_NUMBER, account);
    uint32_t position = 0;
    ASSERT_EQ(VX_GetRecordPos(Base(), G::FILE_NUMBER, &position), 0);
    EXPECT_EQ(CheckShortcutUnique(1, 0, "CLI"), 2351);
    EXPECT_EQ(CheckShortcutUnique(1, position, "CLI"), 0);
    EXPECT_EQ(CheckShortcutUnique(24, 0, "CLI"), 2351);
    EXPECT_EQ(CheckShortcutUnique(1, 0, ""), 0);
    std::vector<unsigned char> model = Image(M::IMAGE_SIZE);
    PutAt<long>(model, M::Off::MG_No, 1);
    TextAt(model, M::Off::MG_Raccourci, "CLI");
    Insert(M::FILE_NUMBER, model);
    EXPECT_EQ(CheckShortcutUnique(1, position, "CLI"), 2355);
    EXPECT_EQ(CheckShortcutUnique(27, 0, "CLI"), 2355);
}

TEST_F(Accounting, LetteringCodesAndPieceNumbersFromTheIndexWalks)
{
    Years({{DateMake(1, 1, 2026), DateMake(31, 12, 2026)}});
    const PACKEDDATE jan = DateMake(1, 1, 2026), feb = DateMake(1, 2, 2026);
    Entry("VTE", jan, 5, "9", "411000", 1, "AZ");
    Entry("VTE", jan, 6, "10", "411000", 1, "B");
    Entry("VTE", feb, 2, "8", "411000", 0, "C");
    Entry("RAN", jan, 1, "500", "411000");
    Entry("ACH", feb, 3, "12", "401000");
    char code[8];
    ASSERT_EQ(LastLetteringCodeByIndex("411000", code, 0, 1), 0);
    EXPECT_STREQ(code, "AZ");
    ASSERT_EQ(LastLetteringCodeByIndex("411000", code, 0, 0), 0);
    EXPECT_STREQ(code, "C");
    EXPECT_NE(LastLetteringCodeByIndex("", code, 0, 1), 0);

    using D = CPTA::CPDOSSIER;
    std::strcpy(reinterpret_cast<char*>(CptaDossierTable) + D::Off::JO_NumAN, "RAN");
    const struct {
        short kind;
        const char* journal;
        PACKEDDATE date;
        const char* piece;
    } cases[] = {
        {0, "VTE", DateMake(20, 1, 2026), "10"}, // the month's last by the index, as it is
        {3, "VTE", DateMake(20, 1, 2026), "11"},  {0, "VTE", DateMake(20, 3, 2026), ""},
        {1, "VTE", DateMake(20, 3, 2026), "11"}, // 10 is above 9: length first
        {2, "VTE", DateMake(20, 3, 2026), "13"}, // every journal but the opening entries'
        {1, "RAN", DateMake(20, 3, 2026), "501"},
    };
    for (const auto& c : cases) {
        char piece[16] = "x";
        ASSERT_EQ(NextEntryPieceNumber(0, c.journal, c.date, c.kind, piece, nullptr), 0);
        EXPECT_STREQ(piece, c.piece) << c.kind << " " << c.journal;
    }
}

TEST_F(Accounting, TaxRegisterNumbersRestartEachCalendarYear)
{
    using R = CPTA::CFREGTAXE;
    const PACKEDDATE jan = DateMake(1, 1, 2026), mar = DateMake(1, 3, 2026);
    const long a = Entry("VTE", jan, 5, "1", "445710");
    const long b = Entry("VTE", mar, 5, "2", "445710");
    const long c = Entry("VTE", DateMake(1, 2, 2027), 5, "3", "445710");
    RegisterLine(a, 1, jan, 1);
    RegisterLine(b, 1, mar, 2);
    RegisterLine(b + 1000, 2, mar, 40);
    RegisterLine(b + 1001, 1, DateMake(1, 12, 2025), 77);
    std::vector<unsigned char> line = Image(R::IMAGE_SIZE);
    PutAt<short>(line, R::Off::RT_Type, 1);
    NextTaxRegisterNumber(Base(), a, line.data());
    EXPECT_EQ(GetAt<long>(line, R::Off::RT_No), 3);
    EXPECT_EQ(GetAt<PACKEDDATE>(line, R::Off::JM_Date), jan);
    NextTaxRegisterNumber(Base(), c, line.data());
    EXPECT_EQ(GetAt<long>(line, R::Off::RT_No), 1);
    PutAt<short>(line, R::Off::RT_Type, 2);
    NextTaxRegisterNumber(Base(), b, line.data());
    EXPECT_EQ(GetAt<long>(line, R::Off::RT_No), 41);
}

TEST_F(Accounting, TheRegisterLineOfAPieceIsFoundOnAnEntryOfTheSameDay)
{
    using R = CPTA::CFREGTAXE;
    const PACKEDDATE jan = DateMake(1, 1, 2026);
    const long customer = Entry("VTE", jan, 5, "P1", "411000");
    const long sales = Entry("VTE", jan, 5, "P1", "706000");
    const long tax = Entry("VTE", jan, 5, "P1", "445710");
    const long other = Entry("VTE", jan, 6, "P2", "411000");
    RegisterLine(tax, 1, jan, 1);
    std::vector<unsigned char> line = Image(R::IMAGE_SIZE);
    const unsigned long found = FindEntryTaxRegister(customer, line.data());
    EXPECT_NE(found, 0u);
    EXPECT_EQ(GetAt<long>(line, R::Off::EC_No), tax);
    EXPECT_NE(FindEntryTaxRegister(tax, line.data()), 0u);
    EXPECT_EQ(FindEntryTaxRegister(other, line.data()), 0u);
    EXPECT_NE(sales, customer);
}

} // namespace

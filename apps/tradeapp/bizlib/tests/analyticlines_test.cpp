// An entry spread over the sections of a plan by its account's default
// distribution, on a company made for the test.
#include <cstring>
#include <map>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "cial/p_parametrecial.h"
#include "companytest.h"
#include "cpta/f_compteg.h"
#include "cpta/f_comptega.h"
#include "cpta/f_ecriturea.h"
#include "cpta/f_ecriturec.h"
#include "cpta/p_dossier.h"
#include "cpta/structs.h"
#include "tradebiz/acctstats.h"
#include "tradebiz/analyticlines.h"
#include "tradestate/cialcache.h"
#include "tradestate/cptacache.h"
#include "tradestate/databases.h"
#include "tradestate/session.h"
#include "vodex/intf/vodexintf.h"

namespace {

using E = CPTA::CFECRITUREC;
using EA = CPTA::CFECRITUREA;
using GA = CPTA::CFCOMPTEGA;

template <class T> void PutAt(unsigned char* image, size_t offset, T value)
{
    std::memcpy(image + offset, &value, sizeof value);
}
template <class T> T GetAt(const unsigned char* image, size_t offset)
{
    T value;
    std::memcpy(&value, image + offset, sizeof value);
    return value;
}
char* At(unsigned char* image, size_t offset)
{
    return reinterpret_cast<char*>(image) + offset;
}

class AnalyticLines : public tradestatetest::COMPANYTEST {
protected:
    AnalyticLines() : COMPANYTEST("tradebiz_work", "analytic") {}
    short Base() const { return AccountingDbHandle; }
    void SetUp() override
    {
        COMPANYTEST::SetUp();
        using PC = CIAL::CPPARAMETRECIAL;
        PutAt<short>(ParametreCialTable, PC::Off::P_ChpAnal, 0);
        PutAt<short>(ParametreCialTable, PC::Off::P_ChpAnalDoc, 0);
        PutAt<short>(CptaDossierTable, CPTA::CPDOSSIER::Off::D_Ventil, 0);
        keptDecimals_ = QuantityDecimals;
        QuantityDecimals = 2;
        using G = CPTA::CFCOMPTEG;
        unsigned char account[G::IMAGE_SIZE] = {};
        std::strcpy(At(account, G::Off::CG_Num), "601000");
        PutAt<short>(account, G::Off::CG_Analytique, 1);
        ASSERT_EQ(VX_Acces(Base(), VXACC_INSERT, G::FILE_NUMBER, account), 0);
    }
    void TearDown() override
    {
        QuantityDecimals = keptDecimals_;
        COMPANYTEST::TearDown();
    }
    void Share(short plan, const char* section, short kind, double value)
    {
        unsigned char image[GA::IMAGE_SIZE] = {};
        std::strcpy(At(image, GA::Off::CG_Num), "601000");
        PutAt<short>(image, GA::Off::N_Analytique, plan);
        std::strcpy(At(image, GA::Off::CA_Num), section);
        PutAt<short>(image, GA::Off::CG_ATRepart, kind);
        PutAt<double>(image, GA::Off::CG_AVRepart, value);
        ASSERT_EQ(VX_Acces(Base(), VXACC_INSERT, GA::FILE_NUMBER, image), 0);
    }
    void Waiting(short plan, const char* section)
    {
        auto* plans = reinterpret_cast<CPTA::AnalytiqueEntry*>(CptaAnalytiqueTable);
        std::strcpy(plans[plan - 1].CA_Num, section);
    }
    std::vector<unsigned char> Entry(long number, double amount, double quantity)
    {
        std::vector<unsigned char> e(E::IMAGE_SIZE, 0);
        PutAt<long>(e.data(), E::Off::EC_No, number);
        std::strcpy(At(e.data(), E::Off::CG_Num), "601000");
        PutAt<double>(e.data(), E::Off::EC_Montant, amount);
        PutAt<double>(e.data(), E::Off::EC_Quantite, quantity);
        PutAt<PACKEDDATE>(e.data(), E::Off::EC_Date, DateMake(10, 3, 2026));
        return e;
    }
    // Section -> (amount, second value) of the entry's lines in the plan.
    std::map<std::string, std::pair<double, double>> Lines(long entry, short plan)
    {
        std::map<std::string, std::pair<double, double>> out;
        unsigned char image[EA::IMAGE_SIZE] = {};
        VX_Acces(Base(), VXACC_FIRST, 125, image);
        while (!VX_GetFI(Base(), EA::FILE_NUMBER)) {
            if (GetAt<long>(image, EA::Off::EC_No) == entry &&
                GetAt<short>(image, EA::Off::N_Analytique) == plan)
                out[At(image, EA::Off::CA_Num)] = {GetAt<double>(image, EA::Off::EA_Montant),
                                                   GetAt<double>(image, EA::Off::EA_Quantite)};
            VX_Acces(Base(), VXACC_NEXT, 125, image);
        }
        return out;
    }
    void ExistingLine(long entry, short plan, const char* section, double amount)
    {
        unsigned char image[EA::IMAGE_SIZE] = {};
        PutAt<long>(image, EA::Off::EC_No, entry);
        PutAt<short>(image, EA::Off::N_Analytique, plan);
        PutAt<short>(image, EA::Off::EA_Ligne, 1);
        std::strcpy(At(image, EA::Off::CA_Num), section);
        PutAt<double>(image, EA::Off::EA_Montant, amount);
        ASSERT_EQ(VX_Acces(Base(), VXACC_INSERT, EA::FILE_NUMBER, image), 0);
    }
    short keptDecimals_ = 2;
};

using LINES = std::map<std::string, std::pair<double, double>>;

TEST_F(AnalyticLines, PercentagesShareTheAmountAndTheQuantity)
{
    Share(1, "A", 0, 60);
    Share(1, "B", 0, 40);
    const auto e = Entry(11, 1000.0, 3.0);
    EXPECT_EQ(WriteEntryAnalyticLines(0, 0, e.data(), 0, 1), 1);
    EXPECT_EQ(Lines(11, 1), (LINES{{"A", {600.0, 1.8}}, {"B", {400.0, 1.2}}}));
    // Each line its own number.
    short line = 0;
    ASSERT_EQ(GetNextEcritureALigne(11, 1, &line), 0);
    EXPECT_EQ(line, 3);
}

TEST_F(AnalyticLines, TheBalancingLineTakesTheRest)
{
    Share(1, "A", 0, 30);
    Share(1, "B", 1, 0);
    const auto e = Entry(12, 1000.0, 0.0);
    EXPECT_EQ(WriteEntryAnalyticLines(0, 0, e.data(), 0, 1), 1);
    EXPECT_EQ(Lines(12, 1), (LINES{{"A", {300.0, 0.0}}, {"B", {700.0, 0.0}}}));
}

TEST_F(AnalyticLines, WithoutBalancingLineTheWaitingSectionTakesTheRest)
{
    Share(6, "A", 0, 30);
    Waiting(6, "W");
    const auto e = Entry(13, 1000.0, 0.0);
    EXPECT_EQ(WriteEntryAnalyticLines(0, 0, e.data(), 0, 6), 1);
    EXPECT_EQ(Lines(13, 6), (LINES{{"A", {300.0, 0.0}}, {"W", {700.0, 0.0}}}));
    // An entry that already has a line on the waiting section: added to it.
    ExistingLine(14, 6, "W", 50.0);
    const auto f = Entry(14, 1000.0, 0.0);
    WriteEntryAnalyticLines(0, 0, f.data(), 0, 6);
    EXPECT_EQ(Lines(14, 6), (LINES{{"A", {300.0, 0.0}}, {"W", {750.0, 0.0}}}));
}

TEST_F(AnalyticLines, AnUnbalancedStrictPlanWithoutWaitingSectionGetsNothing)
{
    Share(3, "A", 0, 30);
    const auto e = Entry(15, 1000.0, 0.0);
    EXPECT_EQ(WriteEntryAnalyticLines(0, 0, e.data(), 0, 3), 0);
    EXPECT_TRUE(Lines(15, 3).empty());
    // The lines of the export file are not written here.
    Share(4, "A", 1, 0);
    EXPECT_EQ(WriteEntryAnalyticLines(1, 0, e.data(), 0, 4), 0);
    EXPECT_TRUE(Lines(15, 4).empty());
}

TEST_F(AnalyticLines, AFixedAmountTakesItsShareOfTheQuantity)
{
    Share(2, "A", 2, 250);
    Share(2, "B", 1, 0);
    const auto e = Entry(16, 1000.0, 4.0);
    // Of the accounting file's currency, the amount as it is.
    const short currency = GetAt<short>(CptaDossierTable, CPTA::CPDOSSIER::Off::N_DeviseCompte);
    EXPECT_EQ(WriteEntryAnalyticLines(0, currency, e.data(), 0, 2), 1);
    EXPECT_EQ(Lines(16, 2), (LINES{{"A", {250.0, 1.0}}, {"B", {750.0, 3.0}}}));
}

} // namespace

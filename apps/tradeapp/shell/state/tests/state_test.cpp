// The shell state: the open modes of an installation, the fiscal years found
// in the cached accounting parameters, the preference defaults, and the
// caches loaded from a company made for the test.
#include <cstring>

#include <gtest/gtest.h>

#include "cial/p_colreglement.h"
#include "cial/p_expedition.h"
#include "companytest.h"
#include "cpta/p_devise.h"
#include "cpta/p_dossier.h"
#include "gxtk/text/dates.h"
#include "tradestate/cialcache.h"
#include "tradestate/cptacache.h"
#include "tradestate/databases.h"
#include "tradestate/installation.h"
#include "tradestate/session.h"
#include "tradestate/userprefs.h"

namespace {

PACKEDDATE Date(int year, int month, int day)
{
    return PACKEDDATE(((year - 1900) << 9) | (month << 5) | day);
}

TEST(OpenMode, EachInstallationGivesItsMode)
{
    struct CASE {
        int sql, server, access;
        short open, create;
    } cases[] = {{0, 0, 0, 0, 1}, {0, 0, 1, 1, 1}, {1, 0, 0, 3, 4},
                 {0, 1, 0, 3, 4}, {0, 1, 1, 4, 4}, {1, 1, 1, 4, 4}};
    for (const CASE& c : cases) {
        INSTALLATIONFLAGS f;
        f.sqlServer = c.sql;
        f.engineServer = c.server;
        f.access = c.access;
        EXPECT_EQ(CompanyOpenMode(f, false), c.open) << c.sql << c.server << c.access;
        EXPECT_EQ(CompanyOpenMode(f, true), c.create) << c.sql << c.server << c.access;
    }
}

// The fiscal years are set straight into the cached P_DOSSIER.
class FiscalYears : public ::testing::Test {
protected:
    void TearDown() override { ClearAccountingParameterCache(); }
    static void Set(short i, PACKEDDATE start, PACKEDDATE end)
    {
        std::memcpy(CptaDossierTable + CPTA::CPDOSSIER::Off::D_DebutExo + 2 * i, &start, 2);
        std::memcpy(CptaDossierTable + CPTA::CPDOSSIER::Off::D_FinExo + 2 * i, &end, 2);
    }
};

TEST_F(FiscalYears, CountedUpToTheFirstYearWithoutBothDates)
{
    EXPECT_EQ(CountCptaExercises(), 0);
    Set(0, Date(2020, 1, 1), Date(2020, 12, 31));
    Set(1, Date(2021, 1, 1), 0);
    Set(2, Date(2022, 1, 1), Date(2022, 12, 31));
    EXPECT_EQ(CountCptaExercises(), 1);
    Set(1, Date(2021, 1, 1), Date(2021, 12, 31));
    EXPECT_EQ(CountCptaExercises(), 3);
}

TEST_F(FiscalYears, TheCurrentYearHoldsTodayOrIsTheLastStarted)
{
    Set(0, Date(2020, 1, 1), Date(2020, 12, 31));
    Set(1, Date(2021, 1, 1), Date(2021, 12, 31));
    Set(2, Date(2022, 1, 1), Date(2022, 12, 31));
    struct {
        PACKEDDATE today;
        short year;
    } cases[] = {{Date(2019, 6, 1), 0},
                 {Date(2020, 12, 31), 0},
                 {Date(2021, 1, 1), 1},
                 {Date(2022, 7, 14), 2},
                 {Date(2026, 1, 1), 2}};
    for (const auto& c : cases) EXPECT_EQ(CptaFindCurrentExercise(c.today), c.year) << c.today;
    ClearAccountingParameterCache();
    Set(0, Date(2020, 1, 1), Date(2020, 12, 31));
    EXPECT_EQ(CptaFindCurrentExercise(Date(2021, 3, 1)), 0);
}

TEST(UserPrefsBlock, AFirstStartHasTheDefaults)
{
    std::memset(&UserPrefs, 0x11, sizeof UserPrefs);
    UserPrefs.prepPrinterSetup = nullptr;
    ResetUserPrefs();
    EXPECT_EQ(UserPrefs.assistedMode, 1);
    EXPECT_EQ(UserPrefs.pollingInterval, 5);
    EXPECT_EQ(UserPrefs.listMode, 0);
    EXPECT_EQ(UserPrefs.secondService, 0);
    EXPECT_EQ(UserPrefs.docKind[8][31], 0);
    EXPECT_STREQ(UserPrefs.cialLoginName, "");
}

class Caches : public tradestatetest::COMPANYTEST {
protected:
    Caches() : COMPANYTEST("tradestate_work", "caches") {}
};

TEST_F(Caches, TheHandlesAndEveryCopyFollowTheOpenCompany)
{
    EXPECT_EQ(CommercialDbHandle, Cial().GetRef());
    EXPECT_EQ(AccountingDbHandle, Cpta().GetRef());
    for (short n = 0; n < CIAL_PARAMETER_COUNT; ++n) {
        VodexObjet::CVXVRAC& v = Cial().GetVrac(n);
        ASSERT_EQ(CialParameterSize(n), v.GetImageSize()) << n;
        EXPECT_EQ(std::memcmp(CialParameterImage(n), v.GetImage(), v.GetImageSize()), 0) << n;
    }
    EXPECT_EQ(CialParameterImage(57), nullptr);
    for (short n : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 15, 17}) {
        VodexObjet::CVXVRAC& v = Cpta().GetVrac(n);
        ASSERT_EQ(CptaParameterSize(n), v.GetImageSize()) << n;
        EXPECT_EQ(std::memcmp(CptaParameterImage(n), v.GetImage(), v.GetImageSize()), 0) << n;
    }
    EXPECT_EQ(CptaParameterImage(11), nullptr);
    EXPECT_EQ(CptaParameterImage(14), nullptr);
    // A new accounting file has this year as its one fiscal year.
    EXPECT_EQ(CptaExerciceCount, 1);
    EXPECT_EQ(CptaCurrentExercise, 0);
}

TEST_F(Caches, AStoredChangeReachesItsCopyWhenRefreshed)
{
    auto& counters = dynamic_cast<CIAL::CPCOLREGLEMENT&>(Cial().GetVrac(CIAL::CPCOLREGLEMENT::VRAC_NUMBER));
    counters.SetCR_Numero(1, "RG0042");
    counters.Write();
    EXPECT_STRNE(reinterpret_cast<char*>(CounterTable) + CIAL::CPCOLREGLEMENT::Off::CR_Numero + 14, "RG0042");
    RefreshCommercialParameter(Cial(), CIAL::CPCOLREGLEMENT::VRAC_NUMBER);
    EXPECT_STREQ(reinterpret_cast<char*>(CounterTable) + CIAL::CPCOLREGLEMENT::Off::CR_Numero + 14, "RG0042");

    auto& devises = dynamic_cast<CPTA::CPDEVISE&>(Cpta().GetVrac(CPTA::CPDEVISE::VRAC_NUMBER));
    devises.SetD_Format(2, "# ##0.000");
    devises.Write();
    RefreshAccountingParameter(Cpta(), CPTA::CPDEVISE::VRAC_NUMBER);
    EXPECT_STREQ(CurrencyPictures[2], "# ##0.000");
    EXPECT_EQ(CurrencyDecimals[2], 3);
    EXPECT_EQ(DeviseEntry(3), DeviseTable + 2 * CPTA_CURRENCY_SIZE);
    EXPECT_EQ(DeviseEntry(0), nullptr);
    EXPECT_EQ(DeviseEntry(33), nullptr);
}

} // namespace

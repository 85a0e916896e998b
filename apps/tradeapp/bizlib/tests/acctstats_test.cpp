// Account statistics of third parties by walking their entries, and the SQL
// texts that give the same figures, on a company made for the test.
#include <cstring>

#include <gtest/gtest.h>

#include "cial/p_dossiercial.h"
#include "companytest.h"
#include "cpta/f_ecriturea.h"
#include "cpta/f_ecriturec.h"
#include "cpta/f_journaux.h"
#include "cpta/p_dossier.h"
#include "support/sqltranslate.h"
#include "tradebiz/acctstats.h"
#include "tradestate/cialcache.h"
#include "tradestate/cptacache.h"
#include "tradestate/databases.h"
#include "vodex/intf/vodexintf.h"

namespace {

PACKEDDATE Date(int year, int month, int day)
{
    return PACKEDDATE(((year - 1900) << 9) | (month << 5) | day);
}

template <class T> void Put(unsigned char* image, size_t at, T value)
{
    std::memcpy(image + at, &value, sizeof value);
}

class Statistics : public tradestatetest::COMPANYTEST {
protected:
    Statistics() : COMPANYTEST("tradebiz_work", "statistics") {}
    long entryNo = 0;
    void SetUp() override
    {
        COMPANYTEST::SetUp();
        // One fiscal year, 2026; amounts in one currency.
        Put<PACKEDDATE>(CptaDossierTable, CPTA::CPDOSSIER::Off::D_DebutExo, Date(2026, 1, 1));
        Put<PACKEDDATE>(CptaDossierTable, CPTA::CPDOSSIER::Off::D_FinExo, Date(2026, 12, 31));
        Put<PACKEDDATE>(CptaDossierTable, CPTA::CPDOSSIER::Off::D_DebutExo + 2, Date(2027, 2, 1));
        Put<PACKEDDATE>(CptaDossierTable, CPTA::CPDOSSIER::Off::D_FinExo + 2, Date(2027, 12, 31));
        CptaCurrentExercise = 0;
        Put<short>(CptaDossierTable, CPTA::CPDOSSIER::Off::N_DeviseCompte, 0);
        Put<short>(DossierCialTable, CIAL::CPDOSSIERCIAL::Off::N_DeviseCompte, 0);
        Journal("VTE", 1);
        Journal("ACH", 0);
        Journal("BQE", 2);
    }
    void Journal(const char* code, short type)
    {
        CPTA::CFJOURNAUX j(&Cpta());
        j.SetJO_Num(code);
        j.SetJO_Type(type);
        ASSERT_EQ(VX_Acces(AccountingDbHandle, VXACC_INSERT, j.FILE_NUMBER, j.GetImage()), 0);
    }
    void Entry(const char* journal, PACKEDDATE date, short sens, double amount, PACKEDDATE due = 0,
               short lettre = 0, short norme = 0, const char* account = "CLIENT")
    {
        CPTA::CFECRITUREC e(&Cpta());
        e.SetEC_No(++entryNo);
        e.SetJO_Num(journal);
        e.SetJM_Date(PACKEDDATE((date & ~0x1F) | 1));
        e.SetEC_Jour(short(date & 0x1F));
        e.SetEC_Piece(std::to_string(entryNo).c_str());
        e.SetCT_Num(account);
        e.SetEC_Sens(sens);
        e.SetEC_Montant(amount);
        e.SetEC_Echeance(due);
        e.SetEC_Lettre(lettre);
        e.SetEC_Norme(norme);
        ASSERT_EQ(VX_Acces(AccountingDbHandle, VXACC_INSERT, e.FILE_NUMBER, e.GetImage()), 0);
    }
};

TEST_F(Statistics, OverdueAmountsAreCumulativeByAgeAndMatchedEntriesOnlyInTheBalance)
{
    const PACKEDDATE d = Date(2026, 6, 15);
    Entry("VTE", Date(2026, 3, 1), 0, 100, d);                       // due on D: overdue 1 only
    Entry("VTE", Date(2026, 3, 2), 0, 40, Date(2026, 4, 15));        // due on D2: all three
    Entry("VTE", Date(2026, 3, 3), 0, 7, Date(2026, 3, 1), 1);       // matched: the balance only
    Entry("VTE", Date(2026, 3, 4), 0, 1000, Date(2026, 3, 1), 0, 2); // IFRS: nothing
    Entry("BQE", Date(2026, 4, 1), 1, 30);                           // a payment: customers' cumul
    Entry("VTE", Date(2026, 7, 1), 0, 500, Date(2026, 1, 1));        // after D
    Entry("VTE", Date(2026, 3, 1), 0, 9, Date(2026, 1, 1), 0, 0, "CLIENT2");
    COMPTETBALANCE b;
    GetComptetBalance(0, "CLIENT", d, &b);
    EXPECT_DOUBLE_EQ(b.balance, 100 + 40 + 7 - 30);
    EXPECT_DOUBLE_EQ(b.overdue1, 140);
    EXPECT_DOUBLE_EQ(b.overdue2, 40);
    EXPECT_DOUBLE_EQ(b.overdue3, 40);
    EXPECT_DOUBLE_EQ(b.customersCumul, 30);
    EXPECT_DOUBLE_EQ(b.suppliersCumul, 0);
    // For a supplier the credits are due and the debits make the cumul.
    GetComptetBalance(1, "CLIENT", d, &b);
    EXPECT_DOUBLE_EQ(b.overdue1, 30);
    EXPECT_DOUBLE_EQ(b.suppliersCumul, 140);
}

TEST_F(Statistics, TheLastInvoiceAndPaymentAreFoundInOneBackwardWalk)
{
    Entry("VTE", Date(2026, 2, 10), 0, 100);
    Entry("VTE", Date(2026, 3, 10), 0, 100, 0, 0, 2); // IFRS: not counted
    Entry("BQE", Date(2026, 4, 5), 1, 100);
    Entry("VTE", Date(2025, 12, 20), 0, 100); // before the fiscal year
    short sale, payment;
    PACKEDDATE saleDate, paymentDate;
    GetComptetLastDates(0, "CLIENT", &sale, &saleDate, &payment, &paymentDate);
    EXPECT_EQ(sale, 1);
    EXPECT_EQ(saleDate, Date(2026, 2, 10));
    EXPECT_EQ(payment, 1);
    EXPECT_EQ(paymentDate, Date(2026, 4, 5));
    GetComptetLastDates(1, "CLIENT", &sale, &saleDate, &payment, &paymentDate);
    EXPECT_EQ(sale, 0);
    EXPECT_EQ(payment, 0);
}

TEST_F(Statistics, TheFiscalYearOfADate)
{
    EXPECT_EQ(GetExerciceIndex(Date(2026, 5, 1)), 0);
    EXPECT_EQ(GetExerciceIndex(Date(2027, 1, 15)), -1); // between two fiscal years
    EXPECT_EQ(GetExerciceIndex(Date(2027, 2, 1)), 1);
    EXPECT_EQ(IsEcritureNormeCounted(2), 0);
    EXPECT_EQ(IsEcritureNormeCounted(1), 1);
}

TEST_F(Statistics, AnalyticLinesOfAnEntryArePerPlan)
{
    auto line = [&](long entry, short plan, short number, const char* section) {
        CPTA::CFECRITUREA a(&Cpta());
        a.SetEC_No(entry);
        a.SetN_Analytique(plan);
        a.SetEA_Ligne(number);
        a.SetCA_Num(section);
        ASSERT_EQ(VX_Acces(AccountingDbHandle, VXACC_INSERT, a.FILE_NUMBER, a.GetImage()), 0);
    };
    line(5, 1, 1, "SEC1");
    line(5, 1, 2, "SEC2");
    line(5, 2, 1, "AUTRE");
    line(6, 1, 1, "SEC9");
    short next = 0;
    EXPECT_EQ(GetNextEcritureALigne(5, 1, &next), 0);
    EXPECT_EQ(next, 3);
    EXPECT_EQ(GetNextEcritureALigne(5, 3, &next), 0);
    EXPECT_EQ(next, 1);
    EXPECT_EQ(GetNextEcritureALigne(4, 1, &next), 0);
    EXPECT_EQ(next, 1);
    char section[16] = "x";
    GetEcritureFirstSection(5, 2, section);
    EXPECT_STREQ(section, "AUTRE");
    GetEcritureFirstSection(5, 0, section);
    EXPECT_STREQ(section, "");
    GetEcritureFirstSection(7, 1, section);
    EXPECT_STREQ(section, "");
}

TEST(StatisticTexts, EachKindBindsItsParameters)
{
    const PACKEDDATE start = Date(2026, 1, 1), end = Date(2026, 12, 31);
    struct {
        SQLQUERYSPEC q;
        const char* binds;
    } cases[] = {
        {ComptetLastDateQuery(0, "C", false, start, end), "CT_NumPayeur dateDeb dateFin JO_Type EC_Norme"},
        {ComptetLastDateQuery(1, "C", true, start, end),
         "CT_NumPayeur dateDeb dateFin JO_Type EC_Sens EC_Norme"},
        {ComptetLastDateQuery(3, "C", true, start, end), "CT_NumPayeur dateDeb dateFin EC_Norme"},
        {ComptetBalanceQuery(0, "C", end, start), "EC_SensCumul EC_SensEchu dateSolde EC_SensEchu prec1date "
                                                  "EC_SensEchu prec2date CT_NumPayeur dateDeb "
                                                  "dateSolde EC_Norme"},
        {ComptetBalanceQuery(3, "C", end, start), "CT_NumPayeur dateDeb dateSolde EC_Norme"},
    };
    for (const auto& c : cases) EXPECT_EQ(tradebiztest::BoundNames(c.q), c.binds);
    const SQLQUERYSPEC payment = ComptetLastDateQuery(0, "C", true, start, end);
    EXPECT_EQ(payment.params[3].number, 2);
    EXPECT_EQ(payment.params[4].number, 1);
    const SQLQUERYSPEC supplier = ComptetBalanceQuery(1, "C", end, start);
    EXPECT_EQ(supplier.params[0].number, 0);
    EXPECT_EQ(supplier.params[1].number, 1);
}

} // namespace

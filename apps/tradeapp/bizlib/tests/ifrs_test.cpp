// The IFRS option and the accounting parameters the commercial program
// keeps, on a company made for the test.
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "companytest.h"
#include "cpta/f_compteg.h"
#include "cpta/f_ecriturec.h"
#include "cpta/p_analytique.h"
#include "cpta/p_dossier.h"
#include "gxtest/boxwatch.h"
#include "tradebiz/ifrs.h"
#include "tradestate/cptacache.h"
#include "tradestate/databases.h"
#include "vodex/intf/vodexintf.h"

namespace {

using D = CPTA::CPDOSSIER;

template <class T> T At(const unsigned char* image, size_t at)
{
    T v;
    std::memcpy(&v, image + at, sizeof v);
    return v;
}

template <class T> void Put(unsigned char* image, size_t at, T v)
{
    std::memcpy(image + at, &v, sizeof v);
}

class Ifrs : public tradestatetest::COMPANYTEST {
protected:
    Ifrs() : COMPANYTEST("tradebiz_work", "ifrs") {}
    std::vector<unsigned char> dossier = std::vector<unsigned char>(D::IMAGE_SIZE, 0);
    CPTA::CPANALYTIQUE& Plans()
    {
        auto& plans = dynamic_cast<CPTA::CPANALYTIQUE&>(Cpta().GetVrac(CPTA::CPANALYTIQUE::VRAC_NUMBER));
        plans.Read();
        return plans;
    }
};

TEST_F(Ifrs, TurningItOnChoosesAPlanAndTurningItOffClearsTheImputations)
{
    Put<short>(dossier.data(), D::Off::N_Analytique, 1);
    SetIfrsManagement(1, dossier.data());
    EXPECT_EQ(At<short>(dossier.data(), D::Off::N_AnalytiqueIFRS), 2);
    EXPECT_EQ(At<short>(dossier.data(), D::Off::D_GestionIFRS), 1);
    Put<short>(dossier.data(), D::Off::N_Analytique, 3);
    Put<short>(dossier.data(), D::Off::N_AnalytiqueIFRS, 0);
    SetIfrsManagement(1, dossier.data());
    EXPECT_EQ(At<short>(dossier.data(), D::Off::N_AnalytiqueIFRS), 1);

    // An imputation stored as it is, past the rules that tie it to the IFRS plan.
    auto& plans = Plans();
    Put<short>(static_cast<unsigned char*>(plans.GetImage()), CPTA::CPANALYTIQUE::Off::A_Imputation, 1);
    ASSERT_EQ(VX_EcritVrac(AccountingDbHandle, plans.VRAC_NUMBER, plans.GetImageSize(), plans.GetImage()), 0);
    // Already off: the analytic parameters stay.
    Put<short>(dossier.data(), D::Off::D_GestionIFRS, 0);
    SetIfrsManagement(0, dossier.data());
    EXPECT_EQ(Plans().GetA_Imputation(0), 1);
    // From on to off: cleared, and the IFRS plan and journals with it.
    Put<short>(dossier.data(), D::Off::D_GestionIFRS, 1);
    std::strcpy(reinterpret_cast<char*>(dossier.data()) + D::Off::JO_NumANIFRS, "ANI");
    SetIfrsManagement(0, dossier.data());
    EXPECT_EQ(Plans().GetA_Imputation(0), 0);
    EXPECT_EQ(At<short>(dossier.data(), D::Off::N_AnalytiqueIFRS), 0);
    EXPECT_EQ(dossier[D::Off::JO_NumANIFRS], 0);
}

TEST_F(Ifrs, PlansShownInColumnsAreCountedInOrder)
{
    Put<short>(CptaAnalytiqueTable, 2 * 210 + CPTA::CPANALYTIQUE::Off::A_Colonne, 1);
    Put<short>(CptaAnalytiqueTable, 6 * 210 + CPTA::CPANALYTIQUE::Off::A_Colonne, 1);
    EXPECT_EQ(GetColumnPlanNumber(0), 3);
    EXPECT_EQ(GetColumnPlanNumber(1), 7);
    EXPECT_EQ(GetColumnPlanNumber(2), 0);
}

TEST_F(Ifrs, AnEntryOfTheIfrsNormIsFound)
{
    EXPECT_EQ(EcritureUsesIfrs(), 0);
    for (short norme : {0, 2}) {
        CPTA::CFECRITUREC e(&Cpta());
        e.SetEC_No(norme + 1);
        e.SetEC_Norme(norme);
        ASSERT_EQ(VX_Acces(AccountingDbHandle, VXACC_INSERT, e.FILE_NUMBER, e.GetImage()), 0);
    }
    EXPECT_EQ(EcritureUsesIfrs(), 1);
    EXPECT_EQ(JournalUsesIfrs(), 0);
}

TEST_F(Ifrs, ANewDetailAccountThatATotalAccountDetailsIsAskedFor)
{
    CPTA::CFCOMPTEG total(&Cpta());
    total.SetCG_Num("401");
    total.SetCG_Type(1);
    ASSERT_EQ(VX_Acces(AccountingDbHandle, VXACC_INSERT, total.FILE_NUMBER, total.GetImage()), 0);
    Put<short>(dossier.data(), D::Off::D_CompteGTotal, 1);
    const short base = AccountingDbHandle;
    {
        // Code keys sort 401 before 40: the total account detailed by 40 is found.
        gxtest::BoxWatcher asked;
        asked.Expect("40", IDNO);
        EXPECT_EQ(CheckCompteGTotalConflict(base, dossier.data(), "40", 0), 1);
        asked.Expect("40", IDYES);
        EXPECT_EQ(CheckCompteGTotalConflict(base, dossier.data(), "40", 0), 0);
        asked.Finish();
    }
    gxtest::BoxWatcher boxes; // nothing is asked
    EXPECT_EQ(CheckCompteGTotalConflict(base, dossier.data(), "402", 0), 0);
    EXPECT_EQ(CheckCompteGTotalConflict(base, dossier.data(), "401", 0), 0);
    EXPECT_EQ(CheckCompteGTotalConflict(base, dossier.data(), "4011", 1), 0);
    Put<short>(dossier.data(), D::Off::D_LgCg, 8);
    EXPECT_EQ(CheckCompteGTotalConflict(base, dossier.data(), "4011", 0), 0);
}

} // namespace

// A new accounting base: the default parameter records, each passing its
// own checks, and the interbank codes, which a second run does not repeat.
#include <set>
#include <string>
#include <utility>

#include "cpta/f_interbancaire_indexes.h"
#include "cptarules/p_banquestructappl.h"
#include "cptarules/p_colonncptaappl.h"
#include "cptarules/p_deviseappl.h"
#include "cptarules/p_dossierappl.h"
#include "cptarules/p_natureappl.h"
#include "cptarules/p_tiersappl.h"
#include "cptarules_test_util.h"

using namespace CPTA;
using namespace cptarulestest;

namespace {

const short kInterbankFile = 54;

class NewBase : public CENGINE {
protected:
    CCPTADATABASEAPPL db;
    void TearDown() override
    {
        if (db.IsOpen()) db.Close();
        CENGINE::TearDown();
    }
};

TEST_F(NewBase, EveryParameterRecordIsWrittenAndPassesItsOwnChecks)
{
    const std::string path = WorkPath("newbase.qcx", true);
    CreateBase(db, path);
    db.InitVracs(Date(2026, 1, 1), Date(2026, 12, 31), 8, 0);
    for (short n = 0; n < 20; ++n) {
        VodexObjet::CVXVRAC& vrac = db.GetVrac(n);
        EXPECT_TRUE(vrac.Exist()) << n;
        vrac.Read();
        EXPECT_EQ(CPTA_RAISED(vrac.ValidFields()), RAISED()) << "parameter record " << n;
    }
    EXPECT_EQ(db.GetFile(kInterbankFile).GetNbElem(), 116u);
    // Kept for the base checker.
    db.Close();
}

TEST_F(NewBase, TheDefaultsCarryTheFiscalYearLengthsAndCollectiveAccounts)
{
    CreateBase(db, WorkPath("defaults.qcx"));
    db.InitVracs(Date(2026, 4, 1), Date(2027, 3, 31), 8, 0);
    const CPDOSSIERAPPL& dossier = dynamic_cast<CPDOSSIERAPPL&>(db.GetVrac(0));
    EXPECT_EQ(dossier.GetD_DebutExo(0), Date(2026, 4, 1));
    EXPECT_EQ(dossier.GetD_FinExo(0), Date(2027, 3, 31));
    EXPECT_EQ(dossier.GetD_LgCg(), 8);
    EXPECT_EQ(dossier.GetN_DeviseCompte(), 1);
    EXPECT_EQ(dossier.GetD_Delai(), 90);
    const CPTIERSAPPL& tiers = dynamic_cast<CPTIERSAPPL&>(db.GetVrac(8));
    EXPECT_STREQ(tiers.GetT_Compte(0, 0), "41100000");
    EXPECT_STREQ(tiers.GetT_Compte(1, 0), "40100000");
    EXPECT_STREQ(tiers.GetT_Compte(2, 0), "42100000");
    EXPECT_STREQ(tiers.GetT_Intitule(0, 0), "Clients");
    EXPECT_STREQ(tiers.GetT_Compte(3, 0), "");
    const CPDEVISEAPPL& devises = dynamic_cast<CPDEVISEAPPL&>(db.GetVrac(10));
    EXPECT_STREQ(devises.GetD_Intitule(0), "Euro");
    EXPECT_EQ(devises.GetD_AncMode(31), 1);
    const CPNATUREAPPL& natures = dynamic_cast<CPNATUREAPPL&>(db.GetVrac(7));
    EXPECT_EQ(FindNatureCompte(natures, "4110000", nullptr), 1);
    EXPECT_EQ(FindNatureCompte(natures, "512", nullptr), 4);
}

TEST_F(NewBase, InitializeGivesThisCalendarYearAndFreeLengths)
{
    CreateBase(db, WorkPath("initialize.qcx"));
    db.Initialize();
    PACKEDDATE today = 0;
    DateToday(&today, nullptr);
    const CPDOSSIERAPPL& dossier = dynamic_cast<CPDOSSIERAPPL&>(db.GetVrac(0));
    EXPECT_EQ(dossier.GetD_DebutExo(0), DateMake(1, 1, DateYear(today)));
    EXPECT_EQ(dossier.GetD_FinExo(0), DateMake(31, 12, DateYear(today)));
    EXPECT_EQ(dossier.GetD_LgCg(), 0);
    const CPTIERSAPPL& tiers = dynamic_cast<CPTIERSAPPL&>(db.GetVrac(8));
    EXPECT_STREQ(tiers.GetT_Compte(0, 0), "4110000");
}

TEST_F(NewBase, TheInterbankStepAddsOnlyTheCodesMissing)
{
    CreateBase(db, WorkPath("interbank.qcx", true));
    db.InitVracs(Date(2026, 1, 1), Date(2026, 12, 31), 0, 0);
    const CIIB_AFB& index = dynamic_cast<const CIIB_AFB&>(db.GetIndex(CIIB_AFB::INDEX_NUMBER));
    // Every code and direction once; a code may come in both directions.
    std::set<std::pair<std::string, short>> codes;
    CFINTERBANCAIRE code(&db);
    for (code.First(index); !index.GetFI(); code.Next(index)) {
        EXPECT_EQ(code.GetN_Reglement(), 0);
        EXPECT_TRUE(code.GetIB_Sens() == 0 || code.GetIB_Sens() == 1);
        EXPECT_NE(code.GetIB_Intitule()[0], 0);
        codes.emplace(code.GetIB_AFB(), code.GetIB_Sens());
    }
    EXPECT_EQ(codes.size(), 116u);
    EXPECT_TRUE(codes.count({"11", 0}) && codes.count({"11", 1}));
    index.ReadEqual(code, "01", 0);
    EXPECT_STREQ(code.GetIB_Nature(), "CHQ");

    db.InitInterbankCodes();
    EXPECT_EQ(db.GetFile(kInterbankFile).GetNbElem(), 116u);

    // Two codes gone and one changed: the step puts back the two and leaves
    // the changed one as it is.
    index.ReadEqual(code, "05", 1);
    code.Delete();
    index.ReadEqual(code, "11", 0);
    code.Delete();
    index.ReadEqual(code, "02", 1);
    code.SetIB_Intitule("Remise locale");
    code.Update();
    db.InitInterbankCodes();
    EXPECT_EQ(db.GetFile(kInterbankFile).GetNbElem(), 116u);
    index.ReadEqual(code, "02", 1);
    EXPECT_STREQ(code.GetIB_Intitule(), "Remise locale");
    EXPECT_EQ(index.Exist("11", 0), 1);
    db.Close();
}

} // namespace

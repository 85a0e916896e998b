// The records the model, budget and user rules hold: on a shared base on
// the engine's recording stand-in back-end, each refused or accepted
// operation took its modification lock on the record it guards and left
// no lock behind.
#include <cstring>
#include <functional>
#include <map>
#include <sstream>

#include "cpta/f_budget.h"
#include "cpta/f_compteg.h"
#include "cpta/f_ebudget.h"
#include "cpta/f_emodelea_indexes.h"
#include "cpta/f_emodeleg.h"
#include "cpta/f_emodeler_indexes.h"
#include "cpta/f_eprotcpta.h"
#include "cpta/f_modelea.h"
#include "cpta/f_modeleg.h"
#include "cpta/f_modeler.h"
#include "cpta/f_protcpta.h"
#include "cptarules/f_budgetappl.h"
#include "cptarules/f_modeleaappl.h"
#include "cptarules/f_modelegappl.h"
#include "cptarules/f_modelerappl.h"
#include "cptarules/f_protcptaappl.h"
#include "gxtk/base/restext.h"
#include "modelbase_test_util.h"
#include "standin.h"

extern "C" __declspec(dllimport) void WINAPI VodexIntfSetImplementationFolder(const char* folder);

using namespace CPTA;
using namespace modelstest;

namespace {

using vxmodeltest::StandInFolder;

using vxmodeltest::StandInJournal;

class ModelLocks : public CENGINE {
protected:
    CCPTADATABASEAPPL db;

    void SetUp() override
    {
        VodexIntfSetImplementationFolder(StandInFolder().c_str());
        CENGINE::SetUp();
        const std::string path = WorkPath("modellocks.pip");
        DeleteFileA(path.c_str());
        tagPATHREF p = vxmodeltest::PathOf(path);
        db.Create(vxmodeltest::ResourceModule(), SET, &p, 0, TYPE, CREATOR, BASESIZE);
        db.Open(vxmodeltest::ResourceModule(), SET, &p, 0, nullptr);
        ASSERT_TRUE(db.IsOpen());
        ASSERT_NE(vxmodeltest::RecordingStandIn(), nullptr) << "the base is not on the stand-in";
        db.InitVracs(Date(2026, 1, 1), Date(2026, 12, 31), 8, 0);
    }
    void TearDown() override
    {
        if (db.IsOpen()) db.Close();
        CENGINE::TearDown();
        VodexIntfSetImplementationFolder(nullptr);
    }

    // The operation's refusal; it held a record of file `held` for
    // modification and released every lock it took.
    REFUSAL Run(short held, const std::function<void()>& operation)
    {
        vxmodeltest::ResetStandInJournal();
        const REFUSAL r = RefusalOf(operation);
        const std::string journal = StandInJournal();
        EXPECT_NE(journal.find("LockRecord " + std::to_string(held) + " 3 "), std::string::npos) << journal;
        std::map<std::string, int> count;
        std::istringstream entries(journal);
        std::string entry;
        while (std::getline(entries, entry, ';')) {
            if (entry.rfind("Lock", 0) == 0) ++count[entry.substr(4)];
            if (entry.rfind("UnLock", 0) == 0) --count[entry.substr(6)];
        }
        for (const auto& [lock, n] : count) EXPECT_EQ(n, 0) << "Lock" << lock << " left";
        return r;
    }
};

TEST_F(ModelLocks, EachLineHoldsItsOwnerAndLeavesNoLock)
{
    Seed<CFMODELEG>(db, [](CFMODELEG& m) {
        m.SetMG_No(1);
        m.SetMG_Intitule("Frais");
    });
    Seed<CFMODELER>(db, [](CFMODELER& m) {
        m.SetMR_No(1);
        m.SetMR_Intitule("30 jours");
    });
    Seed<CFEMODELER>(db, [](CFEMODELER& l) {
        l.SetMR_No(1);
        l.SetN_Reglement(1);
        l.SetER_TRepart(1);
    });
    for (long no : {1L, 2L})
        Seed<CFMODELEA>(db, [&](CFMODELEA& m) {
            m.SetMA_No(no);
            m.SetMA_Intitule(("Loyer " + std::to_string(no)).c_str());
            m.SetJO_Num("ACH");
        });
    Seed<CFEMODELEA>(db, [](CFEMODELEA& o) {
        o.SetMA_No(1);
        o.SetEA_Date(Date(2026, 3, 1));
    });
    Seed<CFCOMPTEG>(db, [](CFCOMPTEG& a) {
        a.SetCG_Num("60100000");
        a.SetCG_Intitule("Achats");
    });
    for (long no : {1L, 2L})
        Seed<CFBUDGET>(db, [&](CFBUDGET& b) {
            b.SetBD_No(no);
            b.SetBD_Num(("B" + std::to_string(no)).c_str());
            b.SetBD_Intitule(("B" + std::to_string(no)).c_str());
        });
    Seed<CFEBUDGET>(db, [](CFEBUDGET& l) {
        l.SetBD_No(1);
        l.SetCG_Num("60100000");
    });
    char reserved[kResTextSize] = {};
    ResGetString(28903, reserved);
    Seed<CFPROTCPTA>(db, [&](CFPROTCPTA& u) { u.SetPR_Nom(reserved); });

    CFEMODELEGAPPL distribution(&db);
    distribution.SetMG_No(1);
    distribution.SetCX_Num("60200000");
    distribution.SetEG_VRepart(10);
    EXPECT_EQ(Run(CFMODELEG::FILE_NUMBER, [&] { distribution.Write(); }).code, 27701);

    CFEMODELERAPPL payment(&db);
    IndexOf<CIER_NBJOUR>(db).ReadEqual(payment, 1, 0, 1);
    payment.SetER_NbJour(30);
    EXPECT_EQ(Run(CFMODELER::FILE_NUMBER, [&] { payment.Update(); }).code, 0);

    CFEMODELEAAPPL occurrence(&db);
    IndexOf<CIEA_DATE>(db).ReadEqual(occurrence, 1, Date(2026, 3, 1));
    occurrence.SetMA_No(2);
    EXPECT_EQ(Run(CFMODELEA::FILE_NUMBER, [&] { occurrence.Update(); }).code, 27842);
    // Deleting an occurrence holds the occurrence itself.
    IndexOf<CIEA_DATE>(db).ReadEqual(occurrence, 1, Date(2026, 3, 1));
    EXPECT_EQ(Run(CFEMODELEA::FILE_NUMBER, [&] { occurrence.Delete(); }).code, 0);

    CFEBUDGETAPPL line(&db);
    line.SetBD_No(2);
    line.SetCG_Num("60100000");
    EXPECT_EQ(Run(CFBUDGET::FILE_NUMBER, [&] { line.Write(); }).code, 27848);

    CFEPROTCPTAAPPL right(&db);
    right.SetPR_Nom(reserved);
    right.SetEP_Menu(100);
    EXPECT_EQ(Run(CFPROTCPTA::FILE_NUMBER, [&] { right.Write(); }).code, 27853);
}

} // namespace

// The locks the rules of items' sub-files, price lists and subscriptions
// take, seen through the recording stand-in back-end on a shared base: a
// refused write or delete leaves every lock it took released and the file
// as it was.
#include <functional>
#include <map>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "cial/f_abonnement_indexes.h"
#include "cial/f_aboperiode.h"
#include "cial/f_artgamme.h"
#include "cial/f_artstock_indexes.h"
#include "cial/f_tarif_indexes.h"
#include "cial/f_tarifselect.h"
#include "cialrules/f_abonnementappl.h"
#include "cialrules/f_aboperiodeappl.h"
#include "cialrules/f_artstockappl.h"
#include "cialrules/f_conditionappl.h"
#include "cialrules/f_gamstockappl.h"
#include "cialrules/f_tarifappl.h"
#include "cialrules/f_tarifgamappl.h"
#include "cialrules/f_tarifselectappl.h"
#include "itemsub_test_util.h"
#include "standin.h"

extern "C" __declspec(dllimport) void WINAPI VodexIntfSetImplementationFolder(const char* folder);

using namespace rulestest;

namespace {

std::string Journal()
{
    return vxmodeltest::StandInJournal();
}

void ResetJournal()
{
    vxmodeltest::ResetStandInJournal();
}

// Locks taken, and those still held at the end of the journal.
struct LOCKCOUNT {
    int taken = 0;
    int held = 0;
    int records = 0; // record locks among those taken
};

LOCKCOUNT CountLocks(const std::string& journal)
{
    LOCKCOUNT count;
    std::map<std::string, int> held;
    std::istringstream entries(journal);
    std::string entry;
    while (std::getline(entries, entry, ';')) {
        std::istringstream words(entry);
        std::string op, rest, word;
        words >> op;
        while (words >> word) rest += " " + word;
        const bool unlock = op.rfind("UnLock", 0) == 0;
        const bool lock = !unlock && op.rfind("Lock", 0) == 0;
        if (!lock && !unlock) continue;
        const std::string what = (unlock ? op.substr(2) : op) + rest;
        held[what] += lock ? 1 : -1;
        if (lock) {
            ++count.taken;
            if (op == "LockRecord") ++count.records;
        }
    }
    for (const auto& [what, n] : held) count.held += n;
    return count;
}

// A commercial base shared through the recording stand-in (".pip").
class SharedBase : public RULESTEST {
protected:
    CCIALDATABASEAPPL db;
    void SetUp() override
    {
        VodexIntfSetImplementationFolder(vxmodeltest::StandInFolder().c_str());
        RULESTEST::SetUp();
        const std::string path = TestBase(".pip");
        DeleteFileA(path.c_str());
        tagPATHREF p = vxmodeltest::PathOf(path);
        db.Create(Module(), CIALSET, &p, 0, CIALTYPE, CREATOR, BASESIZE);
        db.Open(Module(), CIALSET, &p, 0, nullptr);
        ASSERT_TRUE(db.IsOpen());
        db.Initialize();
    }
    void TearDown() override
    {
        if (db.IsOpen()) db.Close();
        RULESTEST::TearDown();
        VodexIntfSetImplementationFolder(nullptr);
    }
    unsigned long Count(short file) { return db.GetFile(file).GetNbElem(); }
};

TEST_F(SharedBase, ARefusedWriteOrDeleteReleasesEveryLockItTookAndChangesNothing)
{
    CIAL::CFARTICLE item(&db);
    item.SetAR_Ref("DEUX");
    item.SetAR_Gamme1(1);
    item.SetAR_Gamme2(2);
    item.Write();
    CIAL::CFARTGAMME s(&db);
    s.SetAR_Ref("DEUX");
    s.SetEG_Enumere("S");
    s.Write();
    CIAL::CFARTSTOCK stock(&db);
    stock.SetAR_Ref("DEUX");
    stock.SetDE_No(1);
    stock.SetAS_QteSto(4);
    stock.Write();
    CIAL::CFTARIF list(&db);
    list.SetTF_Intitule("Liste");
    list.Write();
    CIAL::CFTARIFSELECT selection(&db);
    selection.SetTF_No(list.GetTF_No());
    selection.SetTS_Ref("FAM");
    selection.Write();
    CIAL::CFABONNEMENT model(&db);
    model.SetAB_Type(3);
    model.SetAB_Modele("MENS");
    model.SetAB_Motif(1);
    model.Write();
    CIAL::CFABOPERIODE period(&db);
    period.SetAB_No(model.GetAB_No());
    period.Write();

    struct CASE {
        const char* what;
        short file;
        std::function<void()> refused;
        int recordLocks; // the parent held for modification
    };
    const CASE cases[] = {
        {"a stock in no depot", CFARTSTOCKAPPL::FILE_NUMBER,
         [&] {
             CFARTSTOCKAPPL a(&db);
             a.SetAR_Ref("DEUX");
             a.SetDE_No(7);
             a.Write();
         },
         1},
        {"a stock still holding", CFARTSTOCKAPPL::FILE_NUMBER,
         [&] {
             CFARTSTOCKAPPL a(&db);
             dynamic_cast<CIAL::CIAS_REF&>(db.GetIndex(CIAL::CIAS_REF::INDEX_NUMBER))
                 .ReadEqual(a, "DEUX", 1L);
             a.Delete();
         },
         1},
        {"a range stock without second element", CFGAMSTOCKAPPL::FILE_NUMBER,
         [&] {
             CFGAMSTOCKAPPL g(&db);
             g.SetAR_Ref("DEUX");
             g.SetAG_No1(s.GetAG_No());
             g.Write();
         },
         1},
        {"a range price of a holder without conditions", CFTARIFGAMAPPL::FILE_NUMBER,
         [&] {
             CFTARIFGAMAPPL t(&db);
             t.SetAR_Ref("DEUX");
             t.SetTG_RefCF("CLI");
             t.SetAG_No1(s.GetAG_No());
             t.Write();
         },
         1},
        {"a list still selected", CFTARIFAPPL::FILE_NUMBER,
         [&] {
             CFTARIFAPPL t(&db);
             dynamic_cast<CIAL::CITF_NO&>(db.GetIndex(CIAL::CITF_NO::INDEX_NUMBER))
                 .ReadEqual(t, list.GetTF_No());
             t.Delete();
         },
         0},
        {"a selection of a family that does not exist", CFTARIFSELECTAPPL::FILE_NUMBER,
         [&] {
             CFTARIFSELECTAPPL t(&db);
             t.SetTF_No(list.GetTF_No());
             t.SetTS_Ref("AUTRE");
             t.Write();
         },
         1},
        {"a period of a model", CFABOPERIODEAPPL::FILE_NUMBER,
         [&] {
             CFABOPERIODEAPPL p(&db);
             p.SetAB_No(model.GetAB_No());
             p.SetPE_Debut(PACKEDDATE((126 << 9) | (1 << 5) | 1));
             p.SetPE_Fin(PACKEDDATE((126 << 9) | (1 << 5) | 31));
             p.SetPE_Etat(3);
             p.Write();
         },
         1},
        {"a model with periods", CFABONNEMENTAPPL::FILE_NUMBER,
         [&] {
             CFABONNEMENTAPPL a(&db);
             dynamic_cast<CIAL::CIAB_NO&>(db.GetIndex(CIAL::CIAB_NO::INDEX_NUMBER))
                 .ReadEqual(a, model.GetAB_No());
             a.Delete();
         },
         0},
    };
    for (const CASE& c : cases) {
        const unsigned long before = Count(c.file);
        ResetJournal();
        EXPECT_NE(RaisedBy(c.refused).code, 0) << c.what;
        const LOCKCOUNT locks = CountLocks(Journal());
        EXPECT_GT(locks.taken, 0) << c.what << ": " << Journal();
        EXPECT_EQ(locks.records, c.recordLocks) << c.what << ": " << Journal();
        EXPECT_EQ(locks.held, 0) << c.what << ": " << Journal();
        EXPECT_EQ(Count(c.file), before) << c.what;
    }
}

} // namespace

// The item and depot rule tests' base: a new commercial base opened shared
// on the engine's recording stand-in back-end (the local back-end that also
// writes every lock and unlock to a journal), records seeded through the
// generated classes (no rules run), the expected form of a business refusal,
// and the check that an operation left no lock behind.
#pragma once

#include <cstring>
#include <map>
#include <sstream>
#include <string>

#include "cial/f_article.h"
#include "cial/f_depot.h"
#include "cial/f_famille.h"
#include "rules_test_util.h"
#include "standin.h"

extern "C" __declspec(dllimport) void WINAPI VodexIntfSetImplementationFolder(const char* folder);

namespace rulestest {

using vxmodeltest::StandInFolder;

// The stand-in back-end's journal of locks and unlocks, and its reset.
inline std::string Journal()
{
    return vxmodeltest::StandInJournal();
}
inline void ResetJournal()
{
    vxmodeltest::ResetStandInJournal();
}

class ITEMBASE : public RULESTEST {
protected:
    CCIALDATABASEAPPL db;

    void SetUp() override
    {
        VodexIntfSetImplementationFolder(StandInFolder().c_str());
        RULESTEST::SetUp();
        if (HasFatalFailure()) return;
        const std::string path = TestBase(".pip");
        DeleteFileA(path.c_str());
        tagPATHREF p = vxmodeltest::PathOf(path);
        db.Create(Module(), CIALSET, &p, 0, CIALTYPE, CREATOR, BASESIZE);
        db.Open(Module(), CIALSET, &p, 0, nullptr);
        ASSERT_TRUE(db.IsOpen());
        ASSERT_NE(vxmodeltest::RecordingStandIn(), nullptr) << "the base is not on the stand-in";
        db.Initialize();
        ResetJournal();
    }
    void TearDown() override
    {
        if (db.IsOpen()) db.Close();
        RULESTEST::TearDown();
        VodexIntfSetImplementationFolder(nullptr);
    }
    template <class T> T& Vrac() { return dynamic_cast<T&>(db.GetVrac(T::VRAC_NUMBER)); }

    // Every lock taken since the last check was released, and at least
    // one was taken (the hooks guard what they read).
    void ExpectLocksReleased(const std::string& what)
    {
        std::map<std::string, int> held;
        std::istringstream journal(Journal());
        std::string entry;
        int taken = 0;
        while (std::getline(journal, entry, ';')) {
            if (entry.rfind("Lock", 0) == 0) {
                ++held[entry.substr(4)];
                ++taken;
            } else if (entry.rfind("UnLock", 0) == 0) {
                --held[entry.substr(6)];
            }
        }
        EXPECT_GT(taken, 0) << what;
        for (const auto& [lock, count] : held) EXPECT_EQ(count, 0) << what << ": Lock" << lock;
        ResetJournal();
    }

    unsigned long Count(short file) { return db.GetFile(file).GetNbElem(); }

    void AddFamille(const char* code, short type = 0)
    {
        CIAL::CFFAMILLE f(&db);
        f.SetFA_CodeFamille(code);
        f.SetFA_Type(type);
        f.SetFA_Intitule(code);
        f.Write();
    }
    // An item as stored without rules; change sets more fields first.
    template <class CHANGE> void AddArticle(const char* ref, CHANGE change)
    {
        CIAL::CFARTICLE a(&db);
        a.SetAR_Ref(ref);
        a.SetAR_Design(ref);
        a.SetFA_CodeFamille("FAM");
        change(a);
        a.Write();
    }
    void AddArticle(const char* ref)
    {
        AddArticle(ref, [](CIAL::CFARTICLE&) {});
    }
    long AddDepot(const char* name, const char* code = "", short principal = 0)
    {
        CIAL::CFDEPOT d(&db);
        d.SetDE_Intitule(name);
        d.SetDE_Code(code);
        d.SetDE_Principal(principal);
        d.SetDE_CatCompta(1);
        d.Write();
        return d.GetDE_No();
    }

    // A business refusal: its code and the table's text with the arguments.
    static void ExpectRule(const RAISED& r, short code, const char* text, const std::string& what = "")
    {
        EXPECT_EQ(r.code, code) << what << ": " << r.text;
        EXPECT_EQ(r.text, Ansi(text)) << what;
    }
};

} // namespace rulestest

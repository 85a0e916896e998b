// The accounting rules' tests: an engine started for a test, the
// application resource module in the resource search (the rules read its
// texts and tables), and new bases of set 5000 opened by CCPTADATABASEAPPL
// in cptarules_work/.
#pragma once

#include <cstdint>
#include <string>

#include "cpta/f_compteg.h"
#include "cpta/f_jmouv.h"
#include "cpta/f_journaux.h"
#include "cpta/p_dossier.h"
#include "cptarules/cptadatabase.h"
#include "gxtk/base/ressearch.h"
#include "gxtk/text/dates.h"
#include "recordtest.h"
#include "vodex/intf/obj.h"

namespace cptarulestest {

constexpr short SET = 5000;
constexpr uint32_t TYPE = 0x43505441;    // "CPTA"
constexpr uint32_t CREATOR = 0x51554F52; // "QUOR"
constexpr uint32_t BASESIZE = 600 * 1024;

// The failure codes the rules raise most.
constexpr short kCoher = -2621;
constexpr short kLength = -2619;
constexpr short kNotFound = -2607;

using RAISED = vxmodeltest::RAISED;
#define CPTA_RAISED(stmt) vxmodeltest::RaisedBy([&] { stmt; })

constexpr PACKEDDATE Date(int y, int m, int d)
{
    return static_cast<PACKEDDATE>(((y - 1900) << 9) | (m << 5) | d);
}

// Bases are made in the working folder; those kept for the base checker in
// its checked/ folder.
inline std::string WorkPath(const std::string& name, bool checked = false)
{
    vxmodeltest::WorkPath("cptarules_work", "");
    CreateDirectoryA("cptarules_work\\checked", nullptr);
    return std::string("cptarules_work\\") + (checked ? "checked\\" : "") + name;
}

inline void UseResourceModule()
{
    static bool added = [] {
        ResModuleListInit();
        ResModuleAdd(vxmodeltest::ResourceModule());
        return true;
    }();
    (void)added;
}

// A created and opened base on the application's database object.
inline void CreateBase(CCPTADATABASEAPPL& db, const std::string& path)
{
    DeleteFileA(path.c_str());
    tagPATHREF p = vxmodeltest::PathOf(path);
    db.Create(vxmodeltest::ResourceModule(), SET, &p, 0, TYPE, CREATOR, BASESIZE);
    db.Open(vxmodeltest::ResourceModule(), SET, &p, 1, nullptr);
}

class CENGINE : public vxmodeltest::EngineTest {
protected:
    CENGINE() : EngineTest("Tests cptarules") {}
    void SetUp() override
    {
        EngineTest::SetUp();
        UseResourceModule();
    }
};

// A new base filled with its defaults: fiscal year 2026, general accounts
// of 8 characters, free section numbers.
class CNEWBASE : public CENGINE {
protected:
    CCPTADATABASEAPPL db;

    virtual std::string Name() const = 0;
    virtual short LgCg() const { return 8; }
    void SetUp() override
    {
        CENGINE::SetUp();
        CreateBase(db, WorkPath(Name()));
        db.InitVracs(Date(2026, 1, 1), Date(2026, 12, 31), LgCg(), 0);
    }
    void TearDown() override
    {
        if (db.IsOpen()) db.Close();
        CENGINE::TearDown();
    }
    template <class V> V& Vrac() { return dynamic_cast<V&>(db.GetVrac(V::VRAC_NUMBER)); }

    // Records stored as they are, no rule run; each titled with its code.
    void AddAccount(const char* number, short type = 0)
    {
        CPTA::CFCOMPTEG g(&db);
        g.SetCG_Num(number);
        g.SetCG_Type(type);
        g.SetCG_Intitule(number);
        g.Write();
    }
    void AddJournal(const char* code, short type, short ifrs = 0)
    {
        CPTA::CFJOURNAUX j(&db);
        j.SetJO_Num(code);
        j.SetJO_Intitule(code);
        j.SetJO_Type(type);
        j.SetJO_IFRS(ifrs);
        j.Write();
    }
    // The company record changed, and the base's copy read again.
    template <class F> void ChangeDossier(F change)
    {
        CPTA::CPDOSSIER d(&db);
        d.Read();
        change(d);
        d.Write();
        db.GetVrac(CPTA::CPDOSSIER::VRAC_NUMBER).Read();
    }
    // The journal's record of the month, which its entries need.
    void AddPeriod(const char* journal, PACKEDDATE month)
    {
        CPTA::CFJMOUV m(&db);
        m.SetJO_Num(journal);
        m.SetJM_Date(month);
        m.Write();
    }
};

} // namespace cptarulestest

// The rule tests' helpers: an engine started for a test with the
// application resource module in the resource search (the message tables'
// texts), new bases of both sets made through the database objects in
// rules_work/ (which the base checker reads after the run), and the code,
// field and text of a raised failure.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "cial/f_depot.h"
#include "cial/f_represent.h"
#include "cialrules/cialdatabase.h"
#include "cpta/f_comptet.h"
#include "cptarules/cptadatabase.h"
#include "gxtk/base/ressearch.h"
#include "gxtk/text/dates.h"
#include "recordtest.h"
#include "vodex/intf/objfile.h"

namespace rulestest {

constexpr short CIALSET = 2000;
constexpr short CPTASET = 5000;
constexpr uint32_t CIALTYPE = 0x4349414C; // "CIAL"
constexpr uint32_t CPTATYPE = 0x43505441; // "CPTA"
constexpr uint32_t CREATOR = 0x51554F52;  // "QUOR"
constexpr uint32_t BASESIZE = 1024 * 1024;

inline HINSTANCE Module()
{
    return vxmodeltest::ResourceModule();
}

inline std::string WorkPath(const std::string& name)
{
    return vxmodeltest::WorkPath("rules_work", name);
}

inline PACKEDDATE Date(int year, int month, int day)
{
    return PACKEDDATE(((year - 1900) << 9) | (month << 5) | day);
}

// A UTF-8 text as the resource module holds it (code page 1252).
inline std::string Ansi(const char* utf8)
{
    wchar_t wide[512];
    char out[512];
    MultiByteToWideChar(CP_UTF8, 0, utf8, -1, wide, 512);
    WideCharToMultiByte(1252, 0, wide, -1, out, 512, nullptr, nullptr);
    return out;
}

// The text of table 23000 for a field refusal.
inline std::string FieldText()
{
    return Ansi("Erreur cohérence : valeur refusée pour ce champ !");
}

inline bool Has(const std::string& text, const char* part)
{
    return text.find(part) != std::string::npos;
}

// What a call raised: code, field and text; all empty when nothing.
struct RAISED {
    short code = 0;
    short cls = 0;
    unsigned short field = 0;
    std::string text;
};
inline RAISED RaisedBy(const std::function<void()>& call)
{
    RAISED r;
    try {
        call();
    } catch (const GXCore::FAILINFO& f) {
        r.code = f.GetErreur();
        r.cls = f.GetClass();
        r.field = f.GetField();
        r.text = f.GetText() ? f.GetText() : "";
    }
    return r;
}

// The field refusal a setter gives: VXERR_COHER on the field.
inline bool RefusedOn(const RAISED& r, unsigned short field)
{
    return r.code == GXCore::VXERR_COHER && r.field == field;
}

// A base of the set at path (an old file replaced), created and opened by
// the database object; a failure raises.
template <class DB> void CreateAndOpen(DB& db, const std::string& path, short set, uint32_t type)
{
    DeleteFileA(path.c_str());
    tagPATHREF p = vxmodeltest::PathOf(path);
    db.Create(Module(), set, &p, 0, type, CREATOR, BASESIZE);
    db.Open(Module(), set, &p, 1, nullptr);
}

class RULESTEST : public vxmodeltest::EngineTest {
protected:
    RULESTEST() : EngineTest("Tests des règles") {}
    void SetUp() override
    {
        EngineTest::SetUp();
        ASSERT_EQ(ResModuleListInit(), 0);
        ASSERT_EQ(ResModuleAdd(GetModuleHandleA(nullptr)), 0);
        ASSERT_EQ(ResModuleAdd(Module()), 0);
    }
    void TearDown() override
    {
        ResModuleListFree();
        EngineTest::TearDown();
    }
    // The test's own base name, one per test.
    static std::string TestBase(const char* suffix)
    {
        const auto* t = ::testing::UnitTest::GetInstance()->current_test_info();
        return WorkPath(std::string(t->test_suite_name()) + "_" + t->name() + suffix);
    }
};

// A new commercial base, filled (Initialize) and left open.
class NEWCIALBASE : public RULESTEST {
protected:
    CCIALDATABASEAPPL db;
    void SetUp() override
    {
        RULESTEST::SetUp();
        CreateAndOpen(db, TestBase(".vdx"), CIALSET, CIALTYPE);
        ASSERT_TRUE(db.IsOpen());
        db.Initialize();
    }
    void TearDown() override
    {
        if (db.IsOpen()) db.Close();
        RULESTEST::TearDown();
    }
    template <class T> T& Vrac() { return dynamic_cast<T&>(db.GetVrac(T::VRAC_NUMBER)); }
    unsigned long Count(short file) { return db.GetFile(file).GetNbElem(); }
    long AddDepot(const char* name)
    {
        CIAL::CFDEPOT d(&db);
        d.SetDE_Intitule(name);
        d.Write();
        return d.GetDE_No();
    }
    long AddRepresent(const char* name, short seller, short cashier = 0)
    {
        CIAL::CFREPRESENT r(&db);
        r.SetRE_Nom(name);
        r.SetRE_Vendeur(seller);
        r.SetRE_Caissier(cashier);
        r.Write();
        return r.GetRE_No();
    }
    // The parameter record as stored, in an object of its own.
    template <class T> std::unique_ptr<T> Stored()
    {
        std::unique_ptr<VodexObjet::CVXVRAC> v(db.CreateVrac(T::VRAC_NUMBER));
        v->Read();
        return std::unique_ptr<T>(dynamic_cast<T*>(v.release()));
    }
};

// A new accounting base beside the fixture's commercial one, which the test
// seeds and links when it needs; unlinked and closed before the fixture's
// own tear-down.
template <class BASE> class WITHCPTA : public BASE {
protected:
    CCPTADATABASEAPPL cpta;

    void CreateCpta() { CreateAndOpen(cpta, BASE::TestBase("_cpta.vdx"), CPTASET, CPTATYPE); }
    void AddThirdParty(const char* num, short type)
    {
        CPTA::CFCOMPTET t(&cpta);
        t.SetCT_Num(num);
        t.SetCT_Type(type);
        t.Write();
    }
    void TearDown() override
    {
        this->db.DetachCptaBase();
        if (cpta.IsOpen()) cpta.Close();
        BASE::TearDown();
    }
};

} // namespace rulestest

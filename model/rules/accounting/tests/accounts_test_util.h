// The account rules' tests: a new accounting base with, when a test asks
// for it, a new commercial base linked to it; records seeded through the
// engine's C interface (no rule runs), and the refusals of table 27899.
#pragma once

#include <memory>
#include <string>

#include <windows.h>

#include "cialrules/cialdatabase.h"
#include "cpta/f_comptea.h"
#include "cpta/f_compteg.h"
#include "cptarules_test_util.h"
#include "refusal_test_util.h"
#include "vodex/intf/vodexintf.h"

namespace accountstest {

using namespace cptarulestest;

// A business message of table 27899 with its text.
inline REFUSAL Msg(short code, const char* utf8Text)
{
    return REFUSAL{code, 0, Ansi(utf8Text)};
}
// A record refused as a whole, or a field, without text.
inline REFUSAL Coher(short code = kCoher, unsigned short field = 0)
{
    return REFUSAL{code, field, ""};
}

// A record stored as it is, no rule run.
template <class R, class FILL> void Seed(VodexObjet::CVXDATABASE& db, FILL fill)
{
    R r(&db);
    fill(r);
    ASSERT_EQ(VX_Acces(db.GetRef(), VXACC_INSERT, R::FILE_NUMBER, r.GetImage()), 0);
}

inline uint32_t Count(VodexObjet::CVXDATABASE& db, short file)
{
    return db.GetFile(file).GetNbElem();
}

class CACCOUNTBASE : public CNEWBASE {
public:
    VodexObjet::CVXDATABASE& Cpta() { return db; }
    VodexObjet::CVXDATABASE& Cial() { return cial; }

protected:
    CCIALDATABASEAPPL cial;

    // Accounts and sections titled with their number.
    void SeedAccount(const char* num, short type = 0, const char* shortcut = "")
    {
        Seed<CPTA::CFCOMPTEG>(db, [&](CPTA::CFCOMPTEG& a) {
            a.SetCG_Num(num);
            a.SetCG_Type(type);
            a.SetCG_Intitule(num);
            a.SetCG_Raccourci(shortcut);
        });
    }
    void SeedSection(short plan, const char* num, short type = 0, const char* shortcut = "")
    {
        Seed<CPTA::CFCOMPTEA>(db, [&](CPTA::CFCOMPTEA& s) {
            s.SetN_Analytique(plan);
            s.SetCA_Num(num);
            s.SetCA_Intitule(num);
            s.SetCA_Type(type);
            s.SetCA_Raccourci(shortcut);
        });
    }

    // The commercial base beside the accounting one, linked.
    void LinkCial()
    {
        const std::string path = WorkPath(Name() + ".cial.vdx");
        DeleteFileA(path.c_str());
        tagPATHREF p = vxmodeltest::PathOf(path);
        cial.Create(vxmodeltest::ResourceModule(), 2000, &p, 0, 0x4349414C, CREATOR, 1024 * 1024);
        cial.Open(vxmodeltest::ResourceModule(), 2000, &p, 1, nullptr);
        cial.Initialize();
        db.AttachCialBase(&cial);
    }
    void TearDown() override
    {
        db.DetachCialBase();
        if (cial.IsOpen()) cial.Close();
        CNEWBASE::TearDown();
    }
};

} // namespace accountstest

// The account rules' tests: a new accounting base with, when a test asks
// for it, a new commercial base linked to it; records seeded through the
// engine's C interface (no rule runs), and what a refused write raised:
// code, field and the text of table 27899.
#pragma once

#include <memory>
#include <string>

#include <windows.h>

#include "cialrules/cialdatabase.h"
#include "cptarules_test_util.h"
#include "vodex/intf/vodexintf.h"

namespace accountstest {

using namespace cptarulestest;

struct REFUSAL {
    short code = 0;
    unsigned short field = 0;
    std::string text;
    bool operator==(const REFUSAL& o) const { return code == o.code && field == o.field && text == o.text; }
};
inline std::ostream& operator<<(std::ostream& os, const REFUSAL& r)
{
    return os << r.code << " field 0x" << std::hex << r.field << std::dec << " \"" << r.text << "\"";
}

template <class CALL> REFUSAL Refusal(CALL call)
{
    REFUSAL r;
    try {
        call();
    } catch (const GXCore::FAILINFO& f) {
        r.code = f.GetErreur();
        r.field = f.GetField();
        r.text = f.GetText() ? f.GetText() : "";
    }
    return r;
}

// The texts of the resource module are in the program's code page.
inline std::string Ansi(const char* utf8)
{
    wchar_t wide[512];
    char out[512];
    MultiByteToWideChar(CP_UTF8, 0, utf8, -1, wide, 512);
    WideCharToMultiByte(1252, 0, wide, -1, out, 512, nullptr, nullptr);
    return out;
}

// A business message of table 27899 with its text.
inline REFUSAL Msg(short code, const char* utf8Text)
{
    return REFUSAL{code, 0, Ansi(utf8Text)};
}
// A record refused as a whole, or a field, without text.
inline REFUSAL Coher(short code = -2621, unsigned short field = 0)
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

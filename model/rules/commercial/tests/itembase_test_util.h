// The item and depot rule tests' base: a new commercial base, records
// seeded through the generated classes (no rules run), and the expected
// form of a business refusal.
#pragma once

#include <cstring>
#include <string>

#include "cial/f_article.h"
#include "cial/f_depot.h"
#include "cial/f_famille.h"
#include "rules_test_util.h"

namespace rulestest {

// A UTF-8 text as the resource module holds it (code page 1252).
inline std::string Ansi(const char* utf8)
{
    wchar_t wide[512];
    char out[512];
    MultiByteToWideChar(CP_UTF8, 0, utf8, -1, wide, 512);
    WideCharToMultiByte(1252, 0, wide, -1, out, 512, nullptr, nullptr);
    return out;
}

class ITEMBASE : public NEWCIALBASE {
protected:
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

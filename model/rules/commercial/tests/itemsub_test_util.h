// The fixture of the item sub-file and price-list rule tests: a new
// commercial base seeded through the generated classes (no rules run), with
// items, range elements, depots and the like, and what a refusal must show.
#pragma once

#include <string>

#include "cial/f_artgamme.h"
#include "cial/f_article.h"
#include "rules_test_util.h"

namespace rulestest {

// What a refusal is expected to carry: a field refusal without text
// (code 0: the field's), or a business code with the whole text.
struct REFUSAL {
    short code;
    unsigned short field;
    const char* text;
};

inline REFUSAL FieldRefusal(unsigned short field)
{
    return {GXCore::VXERR_COHER, field, ""};
}
inline REFUSAL RuleRefusal(short code, const char* text)
{
    return {code, 0, text};
}

inline ::testing::AssertionResult Shows(const RAISED& raised, const REFUSAL& expected)
{
    if (raised.code == expected.code && raised.field == expected.field && raised.text == Ansi(expected.text))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "raised " << raised.code << " on " << raised.field << " \"" << raised.text << "\", expected "
           << expected.code << " on " << expected.field << " \"" << expected.text << "\"";
}

class ITEMSUBBASE : public NEWCIALBASE {
protected:
    void AddItem(const char* ref, short gamme1 = 0, short gamme2 = 0, short nomencl = 0)
    {
        CIAL::CFARTICLE a(&db);
        a.SetAR_Ref(ref);
        a.SetAR_Gamme1(gamme1);
        a.SetAR_Gamme2(gamme2);
        a.SetAR_Nomencl(nomencl);
        a.Write();
    }
    // A range element of the item's first (type 0) or second (1) range.
    long AddRangeElement(const char* ref, short type, const char* name)
    {
        CIAL::CFARTGAMME g(&db);
        g.SetAR_Ref(ref);
        g.SetAG_Type(type);
        g.SetEG_Enumere(name);
        g.Write();
        return g.GetAG_No();
    }
    // The record at its first position in the index, as stored.
    template <class RECORD, class INDEX, class... KEY> void ReadStored(RECORD& r, KEY... key)
    {
        dynamic_cast<INDEX&>(db.GetIndex(INDEX::INDEX_NUMBER)).ReadEqual(r, key...);
    }
};

} // namespace rulestest

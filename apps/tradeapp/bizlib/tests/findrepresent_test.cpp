// The representative from the text a screen shows for him: each blank tried
// in turn as the border between name and first name, then the name alone,
// within the kind of representatives asked for.
#include <string>

#include "cial/f_represent.h"
#include "companytest.h"
#include "tradebiz/pickers.h"

namespace {

class FindRepresent : public tradestatetest::COMPANYTEST {
protected:
    FindRepresent() : COMPANYTEST("tradebiz_work", "findrepresent") {}
    int32_t Add(const char* name, const char* firstName, short seller, short buyer = 0)
    {
        CIAL::CFREPRESENT r(&Cial());
        r.SetRE_Nom(name);
        r.SetRE_Prenom(firstName);
        r.SetRE_Vendeur(seller);
        r.SetRE_Acheteur(buyer);
        r.Write();
        return r.GetRE_No();
    }
};

TEST_F(FindRepresent, EachBlankIsTriedAsTheBorderThenTheNameAlone)
{
    const int32_t aBC = Add("A", "B C", 1);
    const int32_t abC = Add("A B", "C", 1);
    const int32_t dupont = Add("DUPONT", "Jean", 1);
    Add("DUPONT", "Marie", 1);
    const int32_t buyer = Add("MARTIN", "Paul", 0, 1);
    struct CASE {
        const char* text;
        short kind;
        int32_t expected;
    } cases[] = {
        {"A B C", 0, aBC},          {"A B C", -1, aBC}, {"A B D", 0, -1},     {"DUPONT", 0, dupont},
        {"DUPONT Jean", 0, dupont}, {"MARTIN", 0, -1},  {"MARTIN", 2, buyer}, {"MARTIN", -1, buyer},
        {"MARTIN Paul", 1, -1},     {"", 0, 0},         {"DUPON", 0, -1},
    };
    for (const CASE& c : cases)
        EXPECT_EQ(c.expected, FindRepresentByName(c.text, c.kind)) << c.text << " " << c.kind;
    // The first split finds nothing: the second one is tried.
    const int32_t xyZ = Add("X Y", "Z", 1);
    EXPECT_EQ(xyZ, FindRepresentByName("X Y Z", 0));
    EXPECT_NE(abC, aBC);
}

} // namespace

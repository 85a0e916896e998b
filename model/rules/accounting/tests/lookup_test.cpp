// The account look-ups of the accounting database object: nearest reads,
// the length rules of account numbers, their completion and the search by
// shared prefix.
#include <cstring>
#include <string>

#include "cpta/f_comptea.h"
#include "cpta/f_compteg.h"
#include "cpta/f_comptet.h"
#include "cpta/f_taxe.h"
#include "cptarules/p_analytiqueappl.h"
#include "cptarules/p_dossierappl.h"
#include "cptarules_test_util.h"

using namespace CPTA;
using namespace cptarulestest;

namespace {

class Lookup : public CNEWBASE {
protected:
    std::string Name() const override { return "lookup.qcx"; }
    short LgCg() const override { return 0; }

    // The company parameters as the look-ups read them (not written).
    void Lengths(short lgCg, short edi = 0, short lgAn = 0)
    {
        CPDOSSIER& d = Vrac<CPDOSSIERAPPL>();
        d.CPDOSSIER::SetD_LgCg(lgCg);
        d.CPDOSSIER::SetD_Edi(edi);
        d.CPDOSSIER::SetD_LgAn(lgAn);
    }
};

TEST_F(Lookup, NearestReadsAnswerExactMatchesAndLeaveTheNextRecord)
{
    AddAccount("4010000");
    AddAccount("4011000");
    CFCOMPTEG r(&db);
    EXPECT_EQ(db.ReadCompteGNearest("401", -1, &r), 0);
    // Account numbers are code keys: a number sorts before its own prefix,
    // so the read runs off the end and leaves the record as it was.
    EXPECT_STREQ(r.GetCG_Num(), "");
    AddAccount("4110000", 1);
    EXPECT_EQ(db.ReadCompteGNearest("401", -1, &r), 0);
    EXPECT_STREQ(r.GetCG_Num(), "4110000");
    EXPECT_EQ(db.ReadCompteGNearest("4011000", -1, &r), 1);
    EXPECT_EQ(db.ReadCompteGNearest("4011000", 0, nullptr), 1);
    EXPECT_EQ(db.ReadCompteGNearest("4011000", 1, nullptr), 0);
    EXPECT_EQ(db.ReadCompteGNearest("4110000", 1, &r), 1);
    EXPECT_EQ(db.ReadCompteGNearest("9", -1, nullptr), 0); // past the last key
    AddAccount("401");
    EXPECT_EQ(db.ReadCompteGNearest("401", -1, &r), 1);

    CFCOMPTEA section(&db);
    section.SetN_Analytique(2);
    section.SetCA_Num("PARIS");
    section.Write();
    EXPECT_EQ(db.ReadCompteANearest("PARIS", 2, -1, nullptr), 1);
    EXPECT_EQ(db.ReadCompteANearest("PARIS", 1, -1, nullptr), 0);
    EXPECT_EQ(db.ReadCompteANearest("PARIS", 2, 1, nullptr), 0);

    CFCOMPTET third(&db);
    third.SetCT_Num("DUPONT");
    third.SetCT_Type(0);
    third.Write();
    EXPECT_EQ(db.ReadCompteTNearest("DUPONT", 0, nullptr), 1);
    EXPECT_EQ(db.ReadCompteTNearest("DUPON", -1, nullptr), 0);

    CFTAXE tax(&db);
    tax.SetTA_Code("C20");
    tax.Write();
    EXPECT_EQ(db.ReadTaxeNearest("C20", nullptr), 1);
    EXPECT_EQ(db.ReadTaxeNearest("C2", nullptr), 0);
}

TEST_F(Lookup, GeneralAccountNumbersFollowTheCompanyLength)
{
    struct {
        short lgCg, edi;
        const char* number;
        short shorter, expected;
    } cases[] = {
        {0, 0, "", 0, 0},
        {0, 0, "40", 0, 27705},
        {0, 0, "40", 1, 0},
        {0, 0, "401", 0, 0},
        {8, 0, "4010000", 0, 27705},
        {8, 0, "4010000", 1, 0},
        {8, 0, "40100000", 0, 0},
        {8, 0, "401000000", 1, 27705},
        {0, 0, "4010000000000", 0, 0},
        {0, 1, "4010000000000", 0, 27706},
        {0, 1, "401000000000", 0, 0},
        {0, 0, "40100000000000", 1, 27705},
    };
    for (auto& c : cases) {
        Lengths(c.lgCg, c.edi);
        EXPECT_EQ(db.CheckCompteGNumber(c.number, c.shorter), c.expected)
            << c.number << " length " << c.lgCg << " edi " << c.edi << " shorter " << c.shorter;
    }
    Lengths(8, 1);
    EXPECT_EQ(db.CheckCompteRNumber("4010000", 0), 27789);
    EXPECT_EQ(db.CheckCompteRNumber("4010000", 1), 0);
    EXPECT_EQ(db.CheckCompteRNumber("40100000000000", 1), 27789);
}

TEST_F(Lookup, SectionNumbersFollowTheLevelsOfTheirPlan)
{
    CPANALYTIQUE& plans = Vrac<CPANALYTIQUEAPPL>();
    plans.CPANALYTIQUE::SetA_Lg(0, 0, 3);
    plans.CPANALYTIQUE::SetA_Lg(0, 1, 2);
    Lengths(0, 0, 6);
    EXPECT_EQ(db.CheckCompteANumber("ABCDE", 1, 0), 0);
    EXPECT_EQ(db.CheckCompteANumber("ABCD", 1, 0), 27786);
    EXPECT_EQ(db.CheckCompteANumber("AB", 1, 1), 0);
    // Plan 2 has no levels: the analytic length of the company.
    EXPECT_EQ(db.CheckCompteANumber("ABCDEF", 2, 0), 0);
    EXPECT_EQ(db.CheckCompteANumber("ABCDE", 2, 0), 27786);
    EXPECT_EQ(db.CheckCompteANumber("ABCDEFGHIJKLMN", 2, 1), 27786);
}

TEST_F(Lookup, FormatCompletesToTheCompanyLength)
{
    struct {
        short kind, lgCg, lgAn;
        const char* prefix;
        const char* number;
        const char* expected;
    } cases[] = {
        {1, 8, 0, "", "411", "41100000"},
        {1, 0, 0, "", "411", "411"},
        {1, 8, 0, "", "A11", ""},
        {1, 8, 0, "", "41A", ""},
        {1, 8, 0, "", "411A", "411A0000"},
        {1, 0, 0, "", "411111111111111", "4111111111111"},
        {1, 8, 0, "", "4111111111", "41111111"},
        {1, 8, 0, "4", "11", "41100000"},
        {1, 8, 0, "", "", ""},
        {9, 6, 0, "", "A1", "A10000"},
        {6, 8, 5, "", "AB", "AB000"},
    };
    for (auto& c : cases) {
        Lengths(c.lgCg, 0, c.lgAn);
        char number[14] = {};
        std::strcpy(number, c.number);
        db.FormatAccountNumber(c.kind, number, c.prefix);
        EXPECT_STREQ(number, c.expected) << "kind " << c.kind << " " << c.prefix << "+" << c.number;
    }
}

TEST_F(Lookup, ThePrefixSearchPicksTheLongestSharedLead)
{
    AddAccount("401");
    AddAccount("40120000");
    AddAccount("40100000", 1); // not a detail account
    CFCOMPTEG found(&db);
    EXPECT_EQ(db.FindCompteGByPrefix("4012", found), 0);
    EXPECT_STREQ(found.GetCG_Num(), "40120000");
    // Both share three characters: the first read's stays.
    EXPECT_EQ(db.FindCompteGByPrefix("4015", found), 0);
    EXPECT_STREQ(found.GetCG_Num(), "40120000");
    EXPECT_EQ(db.FindCompteGByPrefix("402", found), 0);
    EXPECT_STREQ(found.GetCG_Num(), "401");
    EXPECT_EQ(db.FindCompteGByPrefix("7", found), 1);
    EXPECT_STREQ(found.GetCG_Num(), "");
}

} // namespace

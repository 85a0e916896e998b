// Analytic lines of general entries: the entry, its period and the section
// a line needs, the entry and plan it keeps.
#include <functional>
#include <string>

#include "cpta/f_comptea_indexes.h"
#include "cpta/f_ecriturea_indexes.h"
#include "cpta/f_ecriturec_indexes.h"
#include "cpta/f_jmouv_indexes.h"
#include "cpta/f_journaux.h"
#include "cptarules/f_ecritureaappl.h"
#include "cptarules_test_util.h"
#include "refusal_test_util.h"

using namespace CPTA;
using namespace cptarulestest;

namespace {

using L = CFECRITUREAAPPL;

class AnalyticLines : public CNEWBASE {
protected:
    std::string Name() const override { return "analytique.qcx"; }

    void SetUp() override
    {
        CNEWBASE::SetUp();
        AddJournal("ACH", 0);
        AddPeriod("ACH", Date(2026, 4, 1));
        Entry(1, Date(2026, 4, 1));
        Entry(2, Date(2026, 7, 1)); // a month without period record
        Section(1, "SEC1");
        Section(2, "SEC1");
        Section(1, "SEC2");
        Section(1, "TOT", 1);
    }
    void Entry(long no, PACKEDDATE month)
    {
        CFECRITUREC e(&db);
        e.SetEC_No(no);
        e.SetJO_Num("ACH");
        e.SetJM_Date(month);
        e.SetEC_Jour(1);
        e.SetCG_Num("60100000");
        e.Write();
    }
    void Section(short plan, const char* number, short type = 0)
    {
        CFCOMPTEA s(&db);
        s.SetN_Analytique(plan);
        s.SetCA_Num(number);
        s.SetCA_Type(type);
        s.Write();
    }
    L Line(long entry, const char* section, short plan = 1)
    {
        L l(&db);
        l.Initialize();
        l.SetEC_No(entry);
        l.SetN_Analytique(plan);
        l.SetEA_Ligne(1);
        l.SetCA_Num(section);
        l.SetEA_Montant(40);
        return l;
    }
    std::string Lines() { return Snapshot(db, CFECRITUREA::FILE_NUMBER); }
    void Stored(L& l) { IndexOf<CIEA_LIGNE>(db).ReadEqual(l, 1, 1, 1); }
};

TEST_F(AnalyticLines, ALineNeedsItsEntryItsPeriodAndADetailSectionOfItsPlan)
{
    struct CASE {
        const char* what;
        long entry;
        const char* section;
        short plan;
        short code;
    };
    const CASE cases[] = {
        {"no entry", 9, "SEC1", 1, 27863},
        {"entry without period record", 2, "SEC1", 1, kNotFound},
        {"unknown section", 1, "SEC9", 1, 27702},
        {"total section", 1, "TOT", 1, 27702},
        {"section of another plan", 1, "SEC2", 2, 27702},
        {"empty section", 1, "", 1, kLength},
        {"detail section", 1, "SEC1", 1, 0},
    };
    for (const CASE& c : cases) {
        L l = Line(c.entry, c.section, c.plan);
        const std::string before = Lines();
        const REFUSAL r = RefusalOf([&] { l.Write(); });
        EXPECT_EQ(r.code, c.code) << c.what;
        if (c.code > 0) {
            EXPECT_FALSE(r.text.empty()) << c.what;
        }
        if (c.code == 27702) {
            EXPECT_TRUE(Has(r, c.section)) << c.what << ": " << r.text;
        }
        if (c.code) {
            EXPECT_EQ(Lines(), before) << c.what;
        }
    }
}

TEST_F(AnalyticLines, ALineKeepsItsEntryAndPlan)
{
    Line(1, "SEC1").Write();
    L l(&db);
    Stored(l);
    l.SetN_Analytique(2); // SEC1 exists in plan 2 as well
    std::string before = Lines();
    EXPECT_EQ(RefusalOf([&] { l.Update(); }).code, 27750);
    Entry(3, Date(2026, 4, 1));
    Stored(l);
    l.SetEC_No(3);
    EXPECT_EQ(RefusalOf([&] { l.Update(); }).code, 27864);
    EXPECT_EQ(Lines(), before);

    // An unchanged section is not tested again.
    CFCOMPTEA section(&db);
    IndexOf<CICA_NUM>(db).ReadEqual(section, 1, "SEC1");
    section.Delete();
    Stored(l);
    l.SetEA_Montant(60);
    EXPECT_EQ(RefusalOf([&] { l.Update(); }).code, 0);
    l.SetCA_Num("SEC9");
    EXPECT_EQ(RefusalOf([&] { l.Update(); }).code, 27702);

    Stored(l);
    EXPECT_EQ(RefusalOf([&] { l.Delete(); }).code, 0);
    EXPECT_EQ(Lines(), "");
}

TEST_F(AnalyticLines, SettersRefuseWithoutStoring)
{
    struct CASE {
        const char* what;
        std::function<void(L&)> set;
        unsigned short field;
    };
    const CASE cases[] = {
        {"plan 12", [](L& l) { l.SetN_Analytique(12); }, L::Id::N_Analytique},
        {"plan 0", [](L& l) { l.SetN_Analytique(0); }, L::Id::N_Analytique},
        {"line 0", [](L& l) { l.SetEA_Ligne(0); }, L::Id::EA_Ligne},
        {"section in lower case", [](L& l) { l.SetCA_Num("sec1"); }, L::Id::CA_Num},
        {"amount 0.000001", [](L& l) { l.SetEA_Montant(0.000001); }, L::Id::EA_Montant},
    };
    for (const CASE& c : cases) {
        L l = Line(1, "SEC1");
        const std::string image(static_cast<const char*>(l.GetImage()), l.GetImageSize());
        const REFUSAL r = RefusalOf([&] { c.set(l); });
        EXPECT_EQ(r.code, kCoher) << c.what;
        EXPECT_EQ(r.field, c.field) << c.what;
        EXPECT_EQ(std::string(static_cast<const char*>(l.GetImage()), l.GetImageSize()), image) << c.what;
    }
    L l(&db);
    l.Initialize();
    EXPECT_EQ(l.GetN_Analytique(), 1);
    l.SetN_Analytique(11);
    l.SetEA_Montant(-0.5);
}

} // namespace

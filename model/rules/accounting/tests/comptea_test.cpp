// Analytic sections: total sections, the shortcut set, what keeps a
// section; section budgets and their distribution over general accounts.
#include <functional>
#include <string>

#include "cpta/f_budget.h"
#include "cpta/f_comptea_indexes.h"
#include "cpta/f_compteabudget_indexes.h"
#include "cpta/f_compteabudgetg_indexes.h"
#include "cpta/f_compteg.h"
#include "cpta/f_comptega.h"
#include "cpta/f_comptegbudgeta.h"
#include "cpta/f_comptet.h"
#include "cpta/f_ecriturea.h"
#include "cpta/f_ecriturer.h"
#include "cpta/f_emodeleg.h"
#include "cpta/f_modeleg.h"
#include "cpta/f_piece.h"
#include "cpta/p_analytique.h"
#include "cptarules/f_compteaappl.h"
#include "cptarules/f_compteabudgetappl.h"
#include "cptarules/f_compteabudgetgappl.h"
#include "cptarules/f_enumstatappl.h"
#include "cptarules_test_util.h"
#include "refusal_test_util.h"

using namespace CPTA;
using namespace cptarulestest;

namespace {

using S = CFCOMPTEAAPPL;

class Sections : public CNEWBASE {
protected:
    std::string Name() const override { return "sections.qcx"; }

    void Section(short plan, const char* number, short type = 0)
    {
        CFCOMPTEA s(&db);
        s.SetN_Analytique(plan);
        s.SetCA_Num(number);
        s.SetCA_Intitule(number);
        s.SetCA_Type(type);
        s.SetN_Analyse(1);
        s.Write();
    }
    void Read(S& s, short plan, const char* number) { IndexOf<CICA_NUM>(db).ReadEqual(s, plan, number); }
    std::string Sections_() { return Snapshot(db, CFCOMPTEA::FILE_NUMBER); }
    REFUSAL Delete(short plan, const char* number)
    {
        S s(&db);
        Read(s, plan, number);
        return RefusalOf([&] { s.Delete(); });
    }
};

TEST_F(Sections, ATotalSectionCarriesNoShortcutCarryForwardOrAnalysis)
{
    struct CASE {
        const char* what;
        short type;
        std::function<void(S&)> more;
        short code;
    };
    const CASE cases[] = {
        {"total analysed twice", 1, [](S& s) { s.SetN_Analyse(2); }, kCoher},
        {"total carried forward", 1, [](S& s) { s.SetCA_Report(1); }, kCoher},
        {"total dormant", 1, [](S& s) { s.SetCA_Sommeil(1); }, kCoher},
        {"total with shortcut", 1, [](S& s) { s.SetCA_Raccourci("TOT"); }, kCoher},
        {"no title", 0, [](S& s) { s.SetCA_Intitule(""); }, kLength},
        {"detail analysed twice", 0, [](S& s) { s.SetN_Analyse(2); }, 0},
        {"plain total", 1, nullptr, 0},
        {"detail number too short", 0, [](S& s) { s.SetCA_Num("AB"); }, 27786},
    };
    int n = 0;
    for (const CASE& c : cases) {
        const std::string number = "SEC" + std::to_string(++n);
        S s(&db);
        s.Initialize();
        s.SetCA_Num(number.c_str());
        s.SetCA_Intitule(c.what);
        s.SetCA_Type(c.type);
        if (c.more) c.more(s);
        const std::string before = Sections_();
        const REFUSAL r = RefusalOf([&] { s.Write(); });
        EXPECT_EQ(r.code, c.code) << c.what;
        if (c.code) {
            EXPECT_EQ(Sections_(), before) << c.what;
        }
        if (c.code > 0) {
            EXPECT_FALSE(r.text.empty());
        }
    }
}

TEST_F(Sections, AShortcutIsFreeAmongSectionsAndModels)
{
    Section(1, "AUTRE");
    {
        S other(&db);
        Read(other, 1, "AUTRE");
        other.SetCA_Raccourci("SEC");
        other.Update();
    }
    CFPIECE model(&db);
    model.SetPI_No(1);
    model.SetPI_Intitule("Paie");
    model.SetPI_Raccourci("PAIE");
    model.Write();
    CFMODELEG distribution(&db);
    distribution.SetMG_No(1);
    distribution.SetMG_Intitule("Frais");
    distribution.SetMG_Raccourci("FRAIS");
    distribution.Write();
    CFCOMPTEG account(&db);
    account.SetCG_Num("60100000");
    account.SetCG_Intitule("Achats");
    account.SetCG_Raccourci("ACH");
    account.Write();

    const struct {
        const char* shortcut;
        short code;
    } cases[] = {{"SEC", 27717}, {"PAIE", 27715}, {"FRAIS", 27716}, {"ACH", 0}};
    for (const auto& c : cases) {
        S s(&db);
        s.Initialize();
        s.SetCA_Num(c.shortcut);
        s.SetCA_Intitule("Nouvelle");
        s.SetCA_Raccourci(c.shortcut);
        const std::string before = Sections_();
        const REFUSAL r = RefusalOf([&] { s.Write(); });
        EXPECT_EQ(r.code, c.code) << c.shortcut;
        if (c.code) {
            EXPECT_TRUE(Has(r, c.shortcut)) << r.text;
            EXPECT_EQ(Sections_(), before);
        }
    }
    // Rewritten with its own shortcut, a section does not find itself.
    S own(&db);
    Read(own, 1, "AUTRE");
    own.SetCA_Intitule("Autre section");
    EXPECT_EQ(RefusalOf([&] { own.Update(); }).code, 0);
    own.SetCA_Raccourci("PAIE");
    EXPECT_EQ(RefusalOf([&] { own.Update(); }).code, 27715);
}

TEST_F(Sections, WhatKeepsADetailSection)
{
    AddAccount("60100000");
    {
        CPANALYTIQUE plans(&db);
        plans.Read();
        plans.SetA_Intitule(2, "Chantiers");
        plans.SetCA_Num(2, "ATT");
        plans.Write();
        db.GetVrac(CPANALYTIQUE::VRAC_NUMBER).Read();
    }
    struct CASE {
        const char* what;
        short plan;
        const char* number;
        std::function<void(short, const char*)> seed;
        short code;
        const char* also;
    };
    long no = 0;
    const CASE cases[] = {
        {"analytic entry", 1, "EA",
         [&](short p, const char* n) {
             CFECRITUREA e(&db);
             e.SetEC_No(++no);
             e.SetN_Analytique(p);
             e.SetEA_Ligne(1);
             e.SetCA_Num(n);
             e.Write();
         },
         27809, nullptr},
        {"distribution model element", 1, "EG",
         [&](short p, const char* n) {
             CFEMODELEG e(&db);
             e.SetMG_No(++no);
             e.SetN_Analytique(p);
             e.SetCX_Num(n);
             e.Write();
         },
         27810, nullptr},
        {"budget item", 1, "BD",
         [&](short p, const char* n) {
             CFBUDGET b(&db);
             b.SetBD_Num("B1");
             b.SetBD_TRepart(p);
             b.SetBD_VRepart(n);
             b.Write();
         },
         27811, nullptr},
        {"analytic budget of an account", 1, "BA",
         [&](short p, const char* n) {
             CFCOMPTEGBUDGETA b(&db);
             b.SetCG_Num("60100000");
             b.SetN_Analytique(p);
             b.SetCA_Num(n);
             b.Write();
         },
         27812, nullptr},
        {"analytic miscellaneous entry", 1, "ER",
         [&](short p, const char* n) {
             CFECRITURER e(&db);
             e.SetER_No(++no);
             e.SetN_Analytique(p);
             e.SetCA_Num(n);
             e.SetCG_Num("60100000");
             e.Write();
         },
         27813, nullptr},
        {"allocation of an account", 1, "GA",
         [&](short p, const char* n) {
             CFCOMPTEGA a(&db);
             a.SetCG_Num("60100000");
             a.SetN_Analytique(p);
             a.SetCA_Num(n);
             a.Write();
         },
         27814, nullptr},
        {"default section of a third party", 1, "CT",
         [&](short p, const char* n) {
             CFCOMPTET t(&db);
             t.SetCT_Num("CLIENT1");
             t.SetCT_Intitule("Client");
             t.SetN_Analytique(p);
             t.SetCA_Num(n);
             t.Write();
         },
         27815, "CLIENT1"},
        {"waiting section of plan 3", 3, "ATT", [](short, const char*) {}, 27816, "Chantiers"},
    };
    for (const CASE& c : cases) {
        Section(c.plan, c.number);
        c.seed(c.plan, c.number);
        const std::string before = Sections_();
        const REFUSAL r = Delete(c.plan, c.number);
        EXPECT_EQ(r.code, c.code) << c.what;
        EXPECT_TRUE(Has(r, c.number)) << c.what << ": " << r.text;
        if (c.also) {
            EXPECT_TRUE(Has(r, c.also)) << c.what << ": " << r.text;
        }
        EXPECT_EQ(Sections_(), before) << c.what;
    }
    EXPECT_EQ(Delete(1, "CT").text,
              Ansi("La section CT est la section par défaut du compte tiers CLIENT1 !"));
    // The same number in another plan is free; a total section goes
    // whatever names it.
    Section(2, "BD");
    EXPECT_EQ(Delete(2, "BD").code, 0);
    Section(2, "TOT", 1);
    CFBUDGET b(&db);
    b.SetBD_Num("B2");
    b.SetBD_TRepart(2);
    b.SetBD_VRepart("TOT");
    b.Write();
    EXPECT_EQ(Delete(2, "TOT").code, 0);
}

TEST_F(Sections, SettersRefuseWithoutStoring)
{
    struct CASE {
        const char* what;
        std::function<void(S&)> set;
        unsigned short field;
        short code;
    };
    const CASE cases[] = {
        {"plan 12", [](S& s) { s.SetN_Analytique(12); }, S::Id::N_Analytique, kCoher},
        {"plan 0", [](S& s) { s.SetN_Analytique(0); }, S::Id::N_Analytique, kCoher},
        {"lower-case number", [](S& s) { s.SetCA_Num("a1"); }, S::Id::CA_Num, kCoher},
        {"type 2", [](S& s) { s.SetCA_Type(2); }, S::Id::CA_Type, kCoher},
        {"shortcut of 7", [](S& s) { s.SetCA_Raccourci("ABCDEFG"); }, S::Id::CA_Raccourci, kLength},
        {"shortcut with a dash", [](S& s) { s.SetCA_Raccourci("A-B"); }, S::Id::CA_Raccourci, kCoher},
        {"carry-forward 2", [](S& s) { s.SetCA_Report(2); }, S::Id::CA_Report, kCoher},
        {"analysis 11", [](S& s) { s.SetN_Analyse(11); }, S::Id::N_Analyse, kCoher},
        {"skip 100", [](S& s) { s.SetCA_Saut(100); }, S::Id::CA_Saut, kCoher},
        {"dormant -1", [](S& s) { s.SetCA_Sommeil(-1); }, S::Id::CA_Sommeil, kCoher},
        {"30 February", [](S& s) { s.SetCA_DateCreate(Date(2026, 2, 30)); }, S::Id::CA_DateCreate, kCoher},
        {"domain 3", [](S& s) { s.SetCA_Domaine(3); }, S::Id::CA_Domaine, kCoher},
    };
    for (const CASE& c : cases) {
        S s(&db);
        s.Initialize();
        const std::string image(static_cast<const char*>(s.GetImage()), s.GetImageSize());
        const REFUSAL r = RefusalOf([&] { c.set(s); });
        EXPECT_EQ(r.code, c.code) << c.what;
        EXPECT_EQ(r.field, c.field) << c.what;
        EXPECT_EQ(std::string(static_cast<const char*>(s.GetImage()), s.GetImageSize()), image) << c.what;
    }
    S s(&db);
    s.Initialize();
    EXPECT_EQ(s.GetN_Analytique(), 1);
    EXPECT_EQ(s.GetN_Analyse(), 1);
    s.SetN_Analytique(11);
    s.SetCA_DateCreate(0);
    s.SetCA_Raccourci("AB12");
}

class Budgets : public Sections {
protected:
    std::string Name() const override { return "budgets.qcx"; }
    void Budget(short plan, const char* number)
    {
        CFCOMPTEABUDGET b(&db);
        b.SetN_Analytique(plan);
        b.SetCA_Num(number);
        b.Write();
    }
    CFCOMPTEABUDGETGAPPL Line(short plan, const char* number, const char* account)
    {
        CFCOMPTEABUDGETGAPPL l(&db);
        l.SetN_Analytique(plan);
        l.SetCA_Num(number);
        l.SetCG_Num(account);
        for (short i = 0; i < 6; ++i) l.SetCA_BGVRepart(i, 10);
        return l;
    }
    std::string Lines() { return Snapshot(db, CFCOMPTEABUDGETG::FILE_NUMBER); }
};

TEST_F(Budgets, ABudgetBelongsToAnExistingDetailSectionOfItsPlan)
{
    Section(1, "DET");
    Section(1, "TOT", 1);
    const struct {
        short plan;
        const char* number;
        short code;
    } cases[] = {{1, "TOT", 27702}, {2, "DET", 27702}, {1, "DE", 27702}, {1, "DET", 0}};
    for (const auto& c : cases) {
        CFCOMPTEABUDGETAPPL b(&db);
        b.SetN_Analytique(c.plan);
        b.SetCA_Num(c.number);
        const REFUSAL r = RefusalOf([&] { b.Write(); });
        EXPECT_EQ(r.code, c.code) << c.plan << " " << c.number;
        if (c.code) {
            EXPECT_TRUE(Has(r, c.number)) << r.text;
        }
    }
    EXPECT_EQ(db.GetFile(CFCOMPTEABUDGET::FILE_NUMBER).GetNbElem(), 1u);
}

TEST_F(Budgets, ADistributionLineNeedsTheBudgetThenADetailAccount)
{
    Section(1, "DET");
    AddAccount("60100000");
    auto line = Line(1, "DET", "60100000");
    REFUSAL r = RefusalOf([&] { line.Write(); });
    EXPECT_EQ(r.code, 28917);
    EXPECT_TRUE(Has(r, "DET")) << r.text;
    Budget(1, "DET");
    auto unknown = Line(1, "DET", "60199999");
    r = RefusalOf([&] { unknown.Write(); });
    EXPECT_EQ(r.code, 27701);
    EXPECT_TRUE(Has(r, "60199999")) << r.text;
    EXPECT_EQ(Lines(), "");
    EXPECT_EQ(RefusalOf([&] { line.Write(); }).code, 0);
}

TEST_F(Budgets, ADistributionLineReadsItsSectionBeforeHoldingIt)
{
    // A budget left behind by a removed section: the line finds no section
    // to hold and is not written.
    AddAccount("60100000");
    Budget(1, "PARTI");
    auto line = Line(1, "PARTI", "60100000");
    EXPECT_EQ(RefusalOf([&] { line.Write(); }).code, kNotFound);
    EXPECT_EQ(Lines(), "");
}

TEST_F(Budgets, ColumnValuesAgreeWithTheirType)
{
    Section(1, "DET");
    Budget(1, "DET");
    AddAccount("60100000");
    struct CASE {
        const char* what;
        std::function<void(CFCOMPTEABUDGETGAPPL&)> set;
        short code;
    };
    const CASE cases[] = {
        {"type 1 with a quantity",
         [](CFCOMPTEABUDGETGAPPL& l) {
             l.SetCA_BGTRepart(2, 1);
             l.SetCA_BGVRepart(2, 0);
             l.SetCA_BGVRepartQ(2, 2);
         },
         kCoher},
        {"type 1 with an amount", [](CFCOMPTEABUDGETGAPPL& l) { l.SetCA_BGTRepart(0, 1); }, kCoher},
        {"type 0 without amount", [](CFCOMPTEABUDGETGAPPL& l) { l.SetCA_BGVRepart(5, 0.000001); }, kCoher},
        {"type 2 without amount",
         [](CFCOMPTEABUDGETGAPPL& l) {
             l.SetCA_BGTRepart(3, 2);
             l.SetCA_BGVRepart(3, 0);
         },
         kCoher},
        {"type 2 with an amount, no quantity", [](CFCOMPTEABUDGETGAPPL& l) { l.SetCA_BGTRepart(3, 2); }, 0},
    };
    for (const CASE& c : cases) {
        auto line = Line(1, "DET", "60100000");
        c.set(line);
        EXPECT_EQ(RefusalOf([&] { line.Write(); }).code, c.code) << c.what;
    }
    EXPECT_EQ(db.GetFile(CFCOMPTEABUDGETG::FILE_NUMBER).GetNbElem(), 1u);
}

TEST_F(Budgets, ALineKeepsItsSectionAndABudgetWithLinesIsKept)
{
    Section(1, "DET");
    Section(1, "AUTRE");
    Budget(1, "DET");
    Budget(1, "AUTRE");
    AddAccount("60100000");
    AddAccount("60200000");
    auto line = Line(1, "DET", "60100000");
    line.Write();

    CFCOMPTEABUDGETGAPPL stored(&db);
    IndexOf<CICA_BUDGETGCANUM>(db).ReadEqual(stored, 1, "DET", "60100000");
    stored.SetCG_Num("60200000");
    EXPECT_EQ(RefusalOf([&] { stored.Update(); }).code, 0);
    stored.SetCA_Num("AUTRE");
    const std::string before = Lines();
    EXPECT_EQ(RefusalOf([&] { stored.Update(); }).code, 27818);
    EXPECT_EQ(Lines(), before);

    CFCOMPTEABUDGETAPPL budget(&db);
    IndexOf<CICA_BUDGET>(db).ReadEqual(budget, 1, "DET");
    const REFUSAL r = RefusalOf([&] { budget.Delete(); });
    EXPECT_EQ(r.code, 27726);
    EXPECT_TRUE(Has(r, "DET")) << r.text;
    CFCOMPTEABUDGETGAPPL gone(&db);
    IndexOf<CICA_BUDGETGCANUM>(db).ReadEqual(gone, 1, "DET", "60200000");
    gone.Delete();
    IndexOf<CICA_BUDGET>(db).ReadEqual(budget, 1, "DET");
    EXPECT_EQ(RefusalOf([&] { budget.Delete(); }).code, 0);

    CFENUMSTATAPPL e(&db);
    e.SetN_Statistique(1);
    EXPECT_EQ(RefusalOf([&] { e.Write(); }).code, kLength);
    CFCOMPTEABUDGETGAPPL l(&db);
    EXPECT_EQ(RefusalOf([&] { l.SetCA_BGTRepart(0, 3); }).field, CFCOMPTEABUDGETGAPPL::Id::CA_BGTRepart);
    EXPECT_EQ(RefusalOf([&] { l.SetCG_Num("6A"); }).field, CFCOMPTEABUDGETGAPPL::Id::CG_Num);
    EXPECT_EQ(RefusalOf([&] { l.SetN_Analytique(12); }).field, CFCOMPTEABUDGETGAPPL::Id::N_Analytique);
    CFCOMPTEABUDGETAPPL b(&db);
    EXPECT_EQ(RefusalOf([&] { b.SetCA_BSens(2); }).field, CFCOMPTEABUDGETAPPL::Id::CA_BSens);
    EXPECT_EQ(RefusalOf([&] { b.SetCA_Num("x"); }).field, CFCOMPTEABUDGETAPPL::Id::CA_Num);
}

} // namespace

// The working papers of the year-end revision: their codes, fiscal years,
// observations and dates, and what identifies each kept on rewrite.
#include <functional>
#include <string>

#include "cpta/f_cyclecons_indexes.h"
#include "cpta/f_cycleobs_indexes.h"
#include "cpta/f_etableau_indexes.h"
#include "cpta/f_regroupobs_indexes.h"
#include "cptarules/f_cycleobsappl.h"
#include "cptarules_test_util.h"
#include "refusal_test_util.h"

using namespace CPTA;
using namespace cptarulestest;

namespace {

using O = CFCYCLEOBSAPPL;
using G = CFREGROUPOBSAPPL;
using S = CFCYCLECONSAPPL;
using T = CFETABLEAUAPPL;

class Cycles : public CNEWBASE {
protected:
    std::string Name() const override { return "cycles.qcx"; }

    std::string All()
    {
        return Snapshot(db, CFCYCLEOBS::FILE_NUMBER) + Snapshot(db, CFREGROUPOBS::FILE_NUMBER) +
               Snapshot(db, CFCYCLECONS::FILE_NUMBER) + Snapshot(db, CFETABLEAU::FILE_NUMBER);
    }
};

TEST_F(Cycles, EachPaperNeedsItsCodes)
{
    struct CASE {
        const char* what;
        std::function<void()> write;
        short code;
    };
    const CASE cases[] = {
        {"observation without cycle", [&] { O(&db).Write(); }, kLength},
        {"grouping observation without grouping",
         [&] {
             G g(&db);
             g.SetCY_Num("VENTES");
             g.Write();
         },
         kLength},
        {"follow-up without instruction",
         [&] {
             S s(&db);
             s.SetCY_Num("VENTES");
             s.Write();
         },
         kLength},
        {"table line without table",
         [&] {
             T t(&db);
             t.SetCY_Num("VENTES");
             t.SetET_Ligne(1);
             t.Write();
         },
         kLength},
    };
    for (const CASE& c : cases) {
        const std::string before = All();
        const REFUSAL r = RefusalOf(c.write);
        EXPECT_EQ(r.code, c.code) << c.what;
        EXPECT_EQ(r.field, 0) << c.what;
        EXPECT_EQ(All(), before) << c.what;
    }
}

TEST_F(Cycles, WhatIdentifiesAPaperStays)
{
    {
        O o(&db);
        o.SetCY_Num("VENTES");
        o.SetCO_Exercice(1);
        o.Write();
        G g(&db);
        g.SetCY_Num("VENTES");
        g.SetRG_Num("CLIENTS");
        g.SetRO_Exercice(1);
        g.Write();
        S s(&db);
        s.SetCY_Num("VENTES");
        s.SetCC_Exercice(1);
        s.SetCO_Num("INSTR1");
        s.Write();
        T t(&db);
        t.SetCY_Num("VENTES");
        t.SetTB_Num("TAB1");
        t.SetET_Exercice(1);
        t.SetET_Ligne(1);
        t.Write();
    }
    auto obs = [&](const std::function<void(O&)>& set) {
        O o(&db);
        IndexOf<CICO_CYNUM>(db).First(&o);
        set(o);
        o.Update();
    };
    auto group = [&](const std::function<void(G&)>& set) {
        G g(&db);
        IndexOf<CIRO_RGNUM>(db).First(&g);
        set(g);
        g.Update();
    };
    auto follow = [&](const std::function<void(S&)>& set) {
        S s(&db);
        IndexOf<CICC_CONUM>(db).First(&s);
        set(s);
        s.Update();
    };
    auto line = [&](const std::function<void(T&)>& set) {
        T t(&db);
        IndexOf<CIET_LIGNE>(db).First(&t);
        set(t);
        t.Update();
    };
    struct CASE {
        const char* what;
        std::function<void()> call;
        short code;
    };
    const CASE cases[] = {
        {"observation's cycle", [&] { obs([](O& o) { o.SetCY_Num("ACHATS"); }); }, 27881},
        {"observation's year", [&] { obs([](O& o) { o.SetCO_Exercice(2); }); }, 27882},
        {"observation's text", [&] { obs([](O& o) { o.SetCO_Obs("Revu"); }); }, 0},
        {"grouping's cycle", [&] { group([](G& g) { g.SetCY_Num("ACHATS"); }); }, 27881},
        {"grouping", [&] { group([](G& g) { g.SetRG_Num("FOURN"); }); }, 27883},
        {"grouping's year", [&] { group([](G& g) { g.SetRO_Exercice(0); }); }, 27882},
        {"follow-up's cycle", [&] { follow([](S& s) { s.SetCY_Num("ACHATS"); }); }, 27881},
        {"follow-up's year", [&] { follow([](S& s) { s.SetCC_Exercice(0); }); }, 27882},
        {"follow-up's instruction", [&] { follow([](S& s) { s.SetCO_Num("INSTR2"); }); }, 0},
        {"line's cycle", [&] { line([](T& t) { t.SetCY_Num("ACHATS"); }); }, 27881},
        {"line's table", [&] { line([](T& t) { t.SetTB_Num("TAB2"); }); }, 27884},
        {"line's year", [&] { line([](T& t) { t.SetET_Exercice(2); }); }, 27882},
        {"line number", [&] { line([](T& t) { t.SetET_Ligne(2); }); }, 27885},
        {"line's amounts", [&] { line([](T& t) { t.SetET_Montant(3, 12.5); }); }, 0},
    };
    for (const CASE& c : cases) {
        const std::string before = All();
        const REFUSAL r = RefusalOf(c.call);
        EXPECT_EQ(r.code, c.code) << c.what;
        if (c.code) {
            EXPECT_FALSE(r.text.empty()) << c.what;
            EXPECT_EQ(All(), before) << c.what;
        }
    }
    const REFUSAL r = RefusalOf([&] { line([](T& t) { t.SetET_Ligne(2); }); });
    EXPECT_EQ(r.text, Ansi("Le numéro d'une ligne de tableau ne peut pas être modifié !"));
}

TEST_F(Cycles, SettersRefuseWithoutStoring)
{
    ColonneEntry bad{};
    bad.ET_Date = Date(2026, 2, 30);
    struct CASE {
        const char* what;
        std::function<void(O&, G&, S&, T&)> set;
        short code;
        unsigned short field;
    };
    const CASE cases[] = {
        {"cycle in lower case", [](O& o, G&, S&, T&) { o.SetCY_Num("Ventes"); }, kCoher, 12545},
        {"cycle of 11", [](O& o, G&, S&, T&) { o.SetCY_Num("ABCDEFGHIJK"); }, kLength, 12545},
        {"observation year 6", [](O& o, G&, S&, T&) { o.SetCO_Exercice(6); }, kCoher, 12546},
        {"observation of 2000", [](O& o, G&, S&, T&) { o.SetCO_Obs(std::string(2000, 'a').c_str()); },
         kLength, 12547},
        {"grouping cycle with a dash", [](O&, G& g, S&, T&) { g.SetCY_Num("A-B"); }, kCoher, 12801},
        {"grouping of 11", [](O&, G& g, S&, T&) { g.SetRG_Num("ABCDEFGHIJK"); }, kLength, 12802},
        {"grouping year 6", [](O&, G& g, S&, T&) { g.SetRO_Exercice(6); }, kCoher, 12803},
        {"grouping observation of 2000",
         [](O&, G& g, S&, T&) { g.SetRO_Obs(std::string(2000, 'a').c_str()); }, kLength, 12804},
        {"follow-up cycle of 11", [](O&, G&, S& s, T&) { s.SetCY_Num("ABCDEFGHIJK"); }, kLength, 13057},
        {"follow-up year 5", [](O&, G&, S& s, T&) { s.SetCC_Exercice(5); }, kCoher, 13058},
        {"instruction in lower case", [](O&, G&, S& s, T&) { s.SetCO_Num("i1"); }, kCoher, 13059},
        {"revised on 30 February", [](O&, G&, S& s, T&) { s.SetCC_DateRevis(Date(2026, 2, 30)); }, kCoher,
         13061},
        {"controlled on 31 April", [](O&, G&, S& s, T&) { s.SetCC_DateControl(Date(2026, 4, 31)); }, kCoher,
         13063},
        {"annex 2", [](O&, G&, S& s, T&) { s.SetCC_Annexe(2); }, kCoher, 13065},
        {"answer 5", [](O&, G&, S& s, T&) { s.SetCC_Reponse(5); }, kCoher, 13066},
        {"table cycle in lower case", [](O&, G&, S&, T& t) { t.SetCY_Num("x"); }, kCoher, 13313},
        {"table of 11", [](O&, G&, S&, T& t) { t.SetTB_Num("ABCDEFGHIJK"); }, kLength, 13314},
        {"table year 5", [](O&, G&, S&, T& t) { t.SetET_Exercice(5); }, kCoher, 13315},
        {"line 0", [](O&, G&, S&, T& t) { t.SetET_Ligne(0); }, kCoher, 13316},
        {"column with 30 February", [&](O&, G&, S&, T& t) { t.SetET_Colonne(4, bad); }, kCoher, 13320},
        {"date 30 February", [](O&, G&, S&, T& t) { t.SetET_Date(19, Date(2026, 2, 30)); }, kCoher, 13320},
    };
    for (const CASE& c : cases) {
        O o(&db);
        G g(&db);
        S s(&db);
        T t(&db);
        const std::string before = ImageOf(o) + ImageOf(g) + ImageOf(s) + ImageOf(t);
        const REFUSAL r = RefusalOf([&] { c.set(o, g, s, t); });
        EXPECT_EQ(r.code, c.code) << c.what;
        EXPECT_EQ(r.field, c.field) << c.what;
        EXPECT_EQ(ImageOf(o) + ImageOf(g) + ImageOf(s) + ImageOf(t), before) << c.what;
    }
    O o(&db);
    o.SetCO_Exercice(5);
    o.SetCO_Obs(std::string(1999, 'a').c_str());
    o.SetCY_Num("ABCDEFGHIJ");
    T t(&db);
    ColonneEntry good{};
    good.ET_Date = Date(2026, 2, 28);
    t.SetET_Colonne(0, good);
    t.SetET_Date(1, 0);
    S s(&db);
    s.SetCC_DateRevis(0);
}

} // namespace

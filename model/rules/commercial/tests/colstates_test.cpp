// The default-state functions the import calls too: tables of positions
// and states, 4 outside each list, the counter-sale buttons from the
// resource module's lists.
#include <string>

#include <gtest/gtest.h>

#include "cialrules/colstates.h"
#include "rules_test_util.h"

using namespace rulestest;

namespace {

TEST(DefaultStates, ListsGiveTheirStatesAndFourOutside)
{
    struct CASE {
        const char* what;
        short (*state)(short);
        short pos;
        short expected;
    };
    const CASE cases[] = {
        {"tiers fixed", OrgaTiersDefaultState, 45, 3},
        {"tiers not offered", OrgaTiersDefaultState, 13, 2},
        {"tiers hidden", OrgaTiersDefaultState, 14, 4},
        {"tiers none", OrgaTiersDefaultState, 59, 0},
        {"tiers past", OrgaTiersDefaultState, 123, 4},
        {"tiers negative", OrgaTiersDefaultState, -1, 4},
        {"reappro shown", ReapproDefaultState, 14, 1},
        {"reappro 20", ReapproDefaultState, 20, 4},
        {"contremarque com shown", ContremarqueComDefaultState, 18, 1},
        {"interro tar", InterroTarDefaultState, 2, 4},
        {"interro tar 10", InterroTarDefaultState, 10, 3},
        {"rech doc none", RechDocDefaultState, 105, 0},
        {"affaire 54", AffaireDefaultState, 54, 2},
        {"reception 52", ReceptionDefaultState, 52, 2},
        {"cde attente 5", CdeAttenteDefaultState, 5, 3},
        {"cde attente 9", CdeAttenteDefaultState, 9, 4},
        {"interro ress 7", DefaultInterroRessColumn, 7, 3},
        {"interro ress 8", DefaultInterroRessColumn, 8, 4},
        {"doc affaire 14", DefaultDocAffaireColumn, 14, 2},
        {"doc affaire 80", DefaultDocAffaireColumn, 80, 0},
        {"interro repres 52", DefaultInterroRepresColumn, 52, 2},
        {"interro doc repres 12", DefaultInterroDocRepresColumn, 12, 2},
    };
    for (const CASE& c : cases) EXPECT_EQ(c.state(c.pos), c.expected) << c.what;
}

TEST(DefaultStates, DocumentSlotsAndInternalDocuments)
{
    EXPECT_EQ(OrgaVenDefaultState(5, 36), 2);
    EXPECT_EQ(OrgaVenDefaultState(4, 36), 4);
    EXPECT_EQ(OrgaVenDefaultState(10, 0), 4);
    EXPECT_EQ(OrgaAchDefaultState(2, 16), 2);
    EXPECT_EQ(OrgaAchDefaultState(3, 16), 4);
    EXPECT_EQ(OrgaStoDefaultState(2, 25), 3);
    EXPECT_EQ(OrgaStoDefaultState(6, 39), 4);
    EXPECT_EQ(OrgaStoDefaultState(7, 0), 4);
    EXPECT_EQ(OrgaStoDefaultState(0, 117), 4);
    struct CASE {
        short column, mvt, expected;
    };
    const CASE cases[] = {{8, 0, 2},  {8, 1, 4}, {8, 3, 2}, {8, 5, 4}, {28, 0, 2}, {28, 4, 3}, {30, 2, 4},
                          {30, 0, 2}, {0, 9, 3}, {9, 1, 2}, {1, 1, 4}, {53, 1, 0}, {117, 1, 4}};
    for (const CASE& c : cases)
        EXPECT_EQ(DefaultInterneColumn(c.column, c.mvt), c.expected) << c.column << " " << c.mvt;
}

TEST(DefaultStates, CounterSaleDisplayAndColumnsByModel)
{
    for (short m = 0; m < 4; ++m)
        for (short p : {3, 4, 10, 11, 14, 16, 17})
            EXPECT_EQ(ComptoirAfficheDefault(m, p), 4) << m << " " << p;
    EXPECT_EQ(ComptoirAfficheDefault(2, 8), 2);
    EXPECT_EQ(ComptoirAfficheDefault(3, 34), 3);
    EXPECT_EQ(ComptoirAfficheDefault(4, 1), 4);
    EXPECT_EQ(ComptoirColonneDefault(2, 25), 3);
    EXPECT_EQ(ComptoirColonneDefault(1, 25), 1);
    EXPECT_EQ(ComptoirColonneDefault(0, 91), 4);
}

TEST_F(RULESTEST, CounterSaleButtonsTakeTheirModelsListItems)
{
    struct CASE {
        short model, button;
        const char* caption;
        short function;
    };
    const CASE cases[] = {{3, 26, "Calculatrice", 44},  {2, 8, "", 0},      {1, 15, "Repr\xe9sentant", 12},
                          {2, 5, "D\xe9signation", 10}, {0, 0, "", 0},      {4, 0, "", 0},
                          {3, 34, "Fermer", 32},        {1, 20, "Total", 0}};
    for (const CASE& c : cases) {
        char caption[16] = "x";
        short function = -1;
        ComptoirButtonDefault(c.model, c.button, caption, &function);
        EXPECT_STREQ(caption, c.caption) << c.model << " " << c.button;
        EXPECT_EQ(function, c.function) << c.model << " " << c.button;
    }
}

} // namespace

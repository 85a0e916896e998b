// Stock by depot and by range combination: made for an existing item,
// depot and combination; deleted only when nothing is left in it.
#include <functional>

#include <gtest/gtest.h>

#include "cial/f_artgamme_indexes.h"
#include "cial/f_artstock_indexes.h"
#include "cial/f_depot_indexes.h"
#include "cial/f_gamstock_indexes.h"
#include "cialrules/f_artstockappl.h"
#include "cialrules/f_gamstockappl.h"
#include "itemsub_test_util.h"

using namespace rulestest;

namespace {

class Stock : public ITEMSUBBASE {
protected:
    long depot = 0;
    void SetUp() override
    {
        ITEMSUBBASE::SetUp();
        depot = AddDepot("Principal");
    }
    RAISED WriteStock(const char* item, long deNo)
    {
        CFARTSTOCKAPPL s(&db);
        s.SetAR_Ref(item);
        s.SetDE_No(deNo);
        return RaisedBy([&] { s.Write(); });
    }
    RAISED WriteRangeStock(const char* item, long ag1, long ag2, long deNo)
    {
        CFGAMSTOCKAPPL s(&db);
        s.SetAR_Ref(item);
        s.SetAG_No1(ag1);
        s.SetAG_No2(ag2);
        s.SetDE_No(deNo);
        return RaisedBy([&] { s.Write(); });
    }
};

TEST_F(Stock, AStockNeedsItsItemAndDepot)
{
    EXPECT_TRUE(Shows(WriteStock("ART1", depot), RuleRefusal(2853, "L'article ART1 n'existe pas !")));
    AddItem("ART1");
    EXPECT_TRUE(Shows(WriteStock("ART1", depot + 1), RuleRefusal(2852, "Ce dépôt n'existe pas !")));
    EXPECT_EQ(Count(CFARTSTOCKAPPL::FILE_NUMBER), 0u);
    EXPECT_EQ(WriteStock("ART1", depot).code, 0);
    EXPECT_EQ(Count(CFARTSTOCKAPPL::FILE_NUMBER), 1u);
}

TEST_F(Stock, ARangeStockNeedsAFittingCombinationAndItsDepot)
{
    AddItem("DEUX", 1, 2);
    AddItem("UNE", 1);
    const long s = AddRangeElement("DEUX", 0, "S");
    const long red = AddRangeElement("DEUX", 1, "ROUGE");
    const long one = AddRangeElement("UNE", 0, "S");
    const REFUSAL ranges = RuleRefusal(2447, "Les énumérés de gamme ne correspondent pas à l'article DEUX !");
    struct CASE {
        long ag1, ag2, deNo;
        REFUSAL expected;
    };
    const CASE cases[] = {
        {s, 0, depot, ranges},     // a second range, no second element
        {one, red, depot, ranges}, // the element of another item
        {s, s, depot, ranges},     // a first-range element as the second
        {s, red, depot + 1, RuleRefusal(2852, "Ce dépôt n'existe pas !")},
    };
    for (const CASE& c : cases) EXPECT_TRUE(Shows(WriteRangeStock("DEUX", c.ag1, c.ag2, c.deNo), c.expected));
    EXPECT_EQ(Count(CFGAMSTOCKAPPL::FILE_NUMBER), 0u);
    EXPECT_EQ(WriteRangeStock("DEUX", s, red, depot).code, 0);
    EXPECT_EQ(WriteRangeStock("UNE", one, 0, depot).code, 0);
    EXPECT_EQ(Count(CFGAMSTOCKAPPL::FILE_NUMBER), 2u);
}

TEST_F(Stock, AnUpdateTestsTheItemButNeitherTheDepotNorTheElementsAgain)
{
    AddItem("DEUX", 1, 2);
    const long s = AddRangeElement("DEUX", 0, "S");
    const long red = AddRangeElement("DEUX", 1, "ROUGE");
    ASSERT_EQ(WriteStock("DEUX", depot).code, 0);
    ASSERT_EQ(WriteRangeStock("DEUX", s, red, depot).code, 0);

    // The depot and the first element are gone since.
    CIAL::CFDEPOT d(&db);
    ReadStored<CIAL::CFDEPOT, CIAL::CIDE_NO>(d, depot);
    d.Delete();
    CIAL::CFARTGAMME g(&db);
    ReadStored<CIAL::CFARTGAMME, CIAL::CIAG_NO>(g, s);
    g.Delete();

    CFARTSTOCKAPPL stock(&db);
    ReadStored<CFARTSTOCKAPPL, CIAL::CIAS_REF>(stock, "DEUX", depot);
    stock.SetAS_QteMini(3);
    EXPECT_EQ(RaisedBy([&] { stock.Update(); }).code, 0);

    CFGAMSTOCKAPPL range(&db);
    ReadStored<CFGAMSTOCKAPPL, CIAL::CIGS_NOGAM>(range, "DEUX", s, red, depot);
    range.SetGS_QteMaxi(8);
    EXPECT_EQ(RaisedBy([&] { range.Update(); }).code, 0);
    range.SetAG_No2(0);
    range.SetGS_QteMini(4);
    EXPECT_TRUE(Shows(RaisedBy([&] { range.Update(); }),
                      RuleRefusal(2447, "Les énumérés de gamme ne correspondent pas à l'article DEUX !")));
    CIAL::CFGAMSTOCK stored(&db);
    stored.First(db.GetIndex(CIAL::CIGS_NOGAM::INDEX_NUMBER));
    EXPECT_EQ(stored.GetAG_No2(), red);
    EXPECT_EQ(stored.GetGS_QteMini(), 0);
}

TEST_F(Stock, OnlyAStockHoldingNothingIsDeletedWhateverItsLocalEdits)
{
    AddItem("ART1");
    const long s = AddRangeElement("ART1", 0, "S");
    struct CASE {
        const char* what;
        std::function<void(CIAL::CFARTSTOCK&)> art;
        std::function<void(CIAL::CFGAMSTOCK&)> gam;
        bool refused;
    };
    using A = CIAL::CFARTSTOCK;
    using G = CIAL::CFGAMSTOCK;
    const CASE cases[] = {
        {"value 0.01", [](A& r) { r.SetAS_MontSto(0.01); }, [](G& r) { r.SetGS_MontSto(0.01); }, true},
        {"in stock", [](A& r) { r.SetAS_QteSto(1); }, [](G& r) { r.SetGS_QteSto(1); }, true},
        {"reserved", [](A& r) { r.SetAS_QteRes(2); }, [](G& r) { r.SetGS_QteRes(2); }, true},
        {"ordered", [](A& r) { r.SetAS_QteCom(-1); }, [](G& r) { r.SetGS_QteCom(-1); }, true},
        {"reserved CM", [](A& r) { r.SetAS_QteResCM(1); }, [](G& r) { r.SetGS_QteResCM(1); }, true},
        {"ordered CM", [](A& r) { r.SetAS_QteComCM(1); }, [](G& r) { r.SetGS_QteComCM(1); }, true},
        {"prepared", [](A& r) { r.SetAS_QtePrepa(0.5); }, [](G& r) { r.SetGS_QtePrepa(0.5); }, true},
        {"value 0.000001", [](A& r) { r.SetAS_MontSto(0.000001); }, [](G& r) { r.SetGS_MontSto(0.000001); },
         false},
        {"minimum and maximum",
         [](A& r) {
             r.SetAS_QteMini(5);
             r.SetAS_QteMaxi(9);
         },
         [](G& r) {
             r.SetGS_QteMini(5);
             r.SetGS_QteMaxi(9);
         },
         false},
    };
    for (const CASE& c : cases) {
        A seedA(&db);
        seedA.SetAR_Ref("ART1");
        seedA.SetDE_No(depot);
        c.art(seedA);
        seedA.Write();
        G seedG(&db);
        seedG.SetAR_Ref("ART1");
        seedG.SetAG_No1(s);
        seedG.SetDE_No(depot);
        c.gam(seedG);
        seedG.Write();

        CFARTSTOCKAPPL art(&db);
        ReadStored<CFARTSTOCKAPPL, CIAL::CIAS_REF>(art, "ART1", depot);
        art.SetAS_MontSto(0); // local edits do not count
        art.SetAS_QteSto(0);
        CFGAMSTOCKAPPL gam(&db);
        ReadStored<CFGAMSTOCKAPPL, CIAL::CIGS_NOGAM>(gam, "ART1", s, 0L, depot);
        gam.SetGS_MontSto(0);
        gam.SetGS_QteSto(0);
        RAISED ra = RaisedBy([&] { art.Delete(); });
        RAISED rg = RaisedBy([&] { gam.Delete(); });
        if (c.refused) {
            EXPECT_TRUE(Shows(ra, FieldRefusal(CFARTSTOCKAPPL::Id::AR_Ref))) << c.what;
            EXPECT_TRUE(Shows(rg, FieldRefusal(CFGAMSTOCKAPPL::Id::AR_Ref))) << c.what;
            EXPECT_EQ(Count(CFARTSTOCKAPPL::FILE_NUMBER), 1u) << c.what;
            EXPECT_EQ(Count(CFGAMSTOCKAPPL::FILE_NUMBER), 1u) << c.what;
            seedA.Delete(); // the generated class deletes without rules
            seedG.Delete();
        } else {
            EXPECT_EQ(ra.code, 0) << c.what;
            EXPECT_EQ(rg.code, 0) << c.what;
        }
        EXPECT_EQ(Count(CFARTSTOCKAPPL::FILE_NUMBER), 0u) << c.what;
        EXPECT_EQ(Count(CFGAMSTOCKAPPL::FILE_NUMBER), 0u) << c.what;
    }
}

TEST_F(Stock, SettersRefuseOnTheirFieldAndKeepTheValue)
{
    CFARTSTOCKAPPL a(&db);
    CFGAMSTOCKAPPL g(&db);
    a.SetAS_Principal(1);
    EXPECT_TRUE(
        Shows(RaisedBy([&] { a.SetAS_Principal(2); }), FieldRefusal(CFARTSTOCKAPPL::Id::AS_Principal)));
    EXPECT_TRUE(
        Shows(RaisedBy([&] { a.SetAS_Principal(-1); }), FieldRefusal(CFARTSTOCKAPPL::Id::AS_Principal)));
    EXPECT_EQ(a.GetAS_Principal(), 1);
    a.SetAR_Ref("ART1");
    EXPECT_TRUE(Shows(RaisedBy([&] { a.SetAR_Ref(""); }), FieldRefusal(CFARTSTOCKAPPL::Id::AR_Ref)));
    EXPECT_TRUE(Shows(RaisedBy([&] { g.SetAR_Ref("art1"); }), FieldRefusal(CFGAMSTOCKAPPL::Id::AR_Ref)));
    EXPECT_STREQ(a.GetAR_Ref(), "ART1");
}

} // namespace

// An item's stock rows on the recording back-end: packages counted after
// rounding, the entry line's refusals and principal row, range rows written
// in place of the depot row's limits, deletions that keep the principal row
// or a row with stock, and dropped depots.
#include <cstring>

#include <gtest/gtest.h>

#include "cial/f_artgamme.h"
#include "cial/f_article_indexes.h"
#include "cial/f_artstock.h"
#include "cial/f_artstock_indexes.h"
#include "cial/f_depot.h"
#include "cial/f_gamstock.h"
#include "gxtk/text/realnum.h"
#include "itemstore_fixture.h"
#include "tradeitems/stockrows.h"

using CIAL::CFARTICLE;
using CIAL::CFARTSTOCK;
using CIAL::CFGAMSTOCK;

namespace {

class StockRows : public itemtest::STOREBASE {
protected:
    long north = 0, south = 0;

    void SetUp() override
    {
        STOREBASE::SetUp();
        if (HasFatalFailure()) return;
        north = AddDepot("Nord");
        south = AddDepot("Sud");
        AddArticle("ART");
        rulestest::ResetJournal();
    }
    uint32_t AddStock(const char* ref, long depot, short principal, double stock = 0)
    {
        CFARTSTOCK s(&db);
        s.SetAR_Ref(ref);
        s.SetDE_No(depot);
        s.SetAS_Principal(principal);
        s.SetAS_QteSto(stock);
        s.Write();
        return StockAt(ref, depot);
    }
    // The position of the item's row at a depot, 0 when none; read into `s`.
    uint32_t StockAt(const char* ref, long depot, CFARTSTOCK* s = nullptr)
    {
        CFARTSTOCK row(nullptr);
        std::strncpy(reinterpret_cast<char*>(row.GetImage()), ref, 19);
        row.SetDE_No(depot);
        if (VX_Acces(db.GetRef(), 12, 56, row.GetImage()) != 0 || VX_GetFI(db.GetRef(), 18)) return 0;
        if (s) std::memcpy(s->GetImage(), row.GetImage(), CFARTSTOCK::IMAGE_SIZE);
        uint32_t pos = 0;
        VX_GetRecordPos(db.GetRef(), 18, &pos);
        return pos;
    }
    short Principal(const char* ref, long depot)
    {
        CFARTSTOCK s(nullptr);
        return StockAt(ref, depot, &s) ? s.GetAS_Principal() : -1;
    }
    long AddEnum(const char* ref, short type, const char* value)
    {
        CIAL::CFARTGAMME g(&db);
        g.SetAR_Ref(ref);
        g.SetAG_Type(type);
        g.SetEG_Enumere(value);
        g.Write();
        return g.GetAG_No();
    }
    uint32_t DepotPosition(long number)
    {
        CIAL::CFDEPOT d(nullptr);
        d.SetDE_No(number);
        VX_Acces(db.GetRef(), 12, 90, d.GetImage());
        uint32_t pos = 0;
        VX_GetRecordPos(db.GetRef(), 29, &pos);
        return pos;
    }
    STOCKENTRY Entry(long depot, double minimum = 0, double maximum = 0, short principal = 0)
    {
        return STOCKENTRY{"ART", 0, static_cast<int32_t>(depot), minimum, maximum, "A1", principal, 0, 0};
    }
};

} // namespace

TEST(StockPackages, QuotientIsRoundedToFiveDecimalsBeforeItIsCut)
{
    struct CASE {
        double quantity, packaging, packages;
    } cases[] = {{25, 12, 2}, {23.99999, 8, 3}, {23.9, 8, 2}, {24, 8, 3}, {7, 0, 0}, {0, 8, 0}};
    for (const CASE& c : cases)
        EXPECT_EQ(c.packages, PackagingQuotient(c.quantity, c.packaging))
            << c.quantity << " / " << c.packaging;
}

TEST_F(StockRows, EntryLineRefusesADepotHeldAndLimitsTheWrongWayRound)
{
    uint32_t first = 0;
    ASSERT_EQ(0, SaveStockEntry(Entry(north, 1, 5, 1), &first));
    CFARTSTOCK s(nullptr);
    ASSERT_EQ(first, StockAt("ART", north, &s));
    EXPECT_EQ(1, s.GetAS_Principal());
    EXPECT_EQ(0, RealCompare(5, s.GetAS_QteMaxi()));
    EXPECT_STREQ("A1", s.GetAS_Emplacement());
    ExpectLocksReleased("new row");

    // Another row (new, or the south row) naming the north depot.
    const uint32_t second = AddStock("ART", south, 0);
    STOCKENTRY moved = Entry(north);
    moved.selected = second;
    for (const STOCKENTRY& e : {Entry(north), moved}) {
        EXPECT_EQ(4435, SaveStockEntry(e, nullptr));
        EXPECT_EQ(2u, Count(18));
        EXPECT_EQ(second, StockAt("ART", south));
    }
    ExpectLocksReleased("refused");

    STOCKENTRY own = Entry(north, 3, 3, 1);
    own.selected = first;
    EXPECT_EQ(0, SaveStockEntry(own, nullptr)) << "its own depot, equal limits";
    own.minimum = 4;
    EXPECT_EQ(4436, SaveStockEntry(own, nullptr));
    StockAt("ART", north, &s);
    EXPECT_EQ(0, RealCompare(3, s.GetAS_QteMini())) << "nothing written after 4436";
}

TEST_F(StockRows, PrincipalFlagMovesToTheSavedRow)
{
    const uint32_t first = AddStock("ART", north, 1);
    const uint32_t second = AddStock("ART", south, 0);
    STOCKENTRY e = Entry(south, 0, 0, 1);
    e.selected = second;
    ASSERT_EQ(0, SaveStockEntry(e, nullptr));
    EXPECT_EQ(0, Principal("ART", north));
    EXPECT_EQ(1, Principal("ART", south));
    EXPECT_EQ(first, StockAt("ART", north));
}

TEST_F(StockRows, RangePairTakesTheLimitsAndTheDepotRowKeepsItsOwn)
{
    {
        CFARTICLE a(&db);
        CIAL::CIAR_REF(&db).ReadEqual(a, "ART");
        a.SetAR_Gamme1(1);
        a.SetAR_Gamme2(2);
        a.Update();
    }
    const long red = AddEnum("ART", 0, "ROUGE"), blue = AddEnum("ART", 0, "BLEU");
    const long small = AddEnum("ART", 1, "S"), large = AddEnum("ART", 1, "L");
    uint32_t row = 0;
    ASSERT_EQ(0, SaveStockEntry(Entry(north), &row));
    EXPECT_EQ(4u, Count(19)) << "one range row per pair at the new depot";

    STOCKENTRY e = Entry(north, 2, 9);
    e.location = "B2";
    e.selected = row;
    e.enum1 = static_cast<int32_t>(blue);
    e.enum2 = static_cast<int32_t>(large);
    ASSERT_EQ(0, SaveStockEntry(e, nullptr));
    CFGAMSTOCK g(nullptr);
    std::memcpy(g.GetImage(), "ART", 4);
    g.SetDE_No(north);
    g.SetAG_No1(blue);
    g.SetAG_No2(large);
    ASSERT_EQ(0, VX_Acces(db.GetRef(), 12, 59, g.GetImage()));
    EXPECT_EQ(0, RealCompare(9, g.GetGS_QteMaxi()));
    EXPECT_STREQ("B2", g.GetGS_Emplacement());
    CFARTSTOCK s(nullptr);
    StockAt("ART", north, &s);
    EXPECT_EQ(0, RealCompare(0, s.GetAS_QteMaxi()));
    EXPECT_STREQ("A1", s.GetAS_Emplacement()) << "the depot row keeps its own";
    EXPECT_EQ(4u, Count(19));
    std::memset(g.GetImage(), 0, CFGAMSTOCK::IMAGE_SIZE);
    std::memcpy(g.GetImage(), "ART", 4);
    g.SetDE_No(north);
    g.SetAG_No1(red);
    g.SetAG_No2(small);
    ASSERT_EQ(0, VX_Acces(db.GetRef(), 12, 59, g.GetImage()));
    EXPECT_EQ(red, g.GetAG_No1());
    EXPECT_EQ(small, g.GetAG_No2());
    EXPECT_EQ(0, RealCompare(0, g.GetGS_QteMaxi())) << "another pair keeps its own limits";
}

TEST_F(StockRows, DeletionKeepsThePrincipalRowAndRowsWithStock)
{
    const uint32_t principal = AddStock("ART", north, 1);
    const uint32_t other = AddStock("ART", south, 0);
    EXPECT_EQ(4421, DeleteStockRow(principal, 2));
    EXPECT_EQ(2u, Count(18));

    CFARTSTOCK s(nullptr);
    for (size_t at : {CFARTSTOCK::Off::AS_QteSto, CFARTSTOCK::Off::AS_QteRes, CFARTSTOCK::Off::AS_QteCom,
                      CFARTSTOCK::Off::AS_MontSto, CFARTSTOCK::Off::AS_QteResCM, CFARTSTOCK::Off::AS_QteComCM,
                      CFARTSTOCK::Off::AS_QtePrepa}) {
        CFARTSTOCK row(&db);
        CIAL::CIAS_REF(&db).ReadEqual(row, "ART", static_cast<long>(south));
        std::memset(static_cast<unsigned char*>(row.GetImage()) + CFARTSTOCK::Off::AS_MontSto, 0, 32);
        std::memset(static_cast<unsigned char*>(row.GetImage()) + CFARTSTOCK::Off::AS_QteResCM, 0, 24);
        VxRec::Store(static_cast<unsigned char*>(row.GetImage()) + at, 0.5);
        row.Update();
        EXPECT_EQ(4402, DeleteStockRow(other, 2)) << "offset " << at;
    }
    ExpectLocksReleased("refused deletions");
    CFARTSTOCK row(&db);
    CIAL::CIAS_REF(&db).ReadEqual(row, "ART", static_cast<long>(south));
    std::memset(static_cast<unsigned char*>(row.GetImage()) + CFARTSTOCK::Off::AS_QteResCM, 0, 24);
    row.Update();
    vxmodeltest::Notices().clear();
    EXPECT_EQ(0, DeleteStockRow(other, 2));
    EXPECT_EQ(0, DeleteStockRow(principal, 1)) << "the only row goes";
    EXPECT_EQ(0u, Count(18));
    EXPECT_EQ(2u, NoticesOf(18, 6));
}

TEST_F(StockRows, DroppedDepotsAddBareRowsTheFirstPrincipal)
{
    {
        CFARTICLE a(&db);
        CIAL::CIAR_REF(&db).ReadEqual(a, "ART");
        a.SetAR_Gamme1(1);
        a.Update();
    }
    AddEnum("ART", 0, "ROUGE");
    EXPECT_EQ(0, InsertDroppedDepot("ART", DepotPosition(south)));
    EXPECT_EQ(0, InsertDroppedDepot("ART", DepotPosition(north)));
    EXPECT_EQ(4435, InsertDroppedDepot("ART", DepotPosition(north)));
    EXPECT_EQ(1, Principal("ART", south));
    EXPECT_EQ(0, Principal("ART", north));
    EXPECT_EQ(2u, Count(18));
    EXPECT_EQ(0u, Count(19)) << "dropped depots get no range rows";
    ExpectLocksReleased("drops");
}

TEST_F(StockRows, RangeSumsFollowTheGivenFiltersOnly)
{
    auto add = [&](long e1, long e2, long depot, double stock, double value) {
        CFGAMSTOCK g(&db);
        g.SetAR_Ref("ART");
        g.SetAG_No1(e1);
        g.SetAG_No2(e2);
        g.SetDE_No(depot);
        g.SetGS_QteSto(stock);
        g.SetGS_MontSto(value);
        g.Write();
    };
    add(1, 3, north, 2, 20);
    add(1, 4, north, 3, 60);
    add(2, 3, north, 5, 50);
    add(1, 3, south, 7, 70);
    {
        CFGAMSTOCK g(&db);
        g.SetAR_Ref("ART1");
        g.SetAG_No1(1);
        g.SetDE_No(north);
        g.SetGS_QteSto(100);
        g.Write();
    }
    struct CASE {
        long depot, e1, e2;
        double stock, unitCost;
    } cases[] = {
        {north, 1, 0, 5, 16}, {north, 0, 3, 7, 10}, {0, 1, 0, 12, 12.5},
        {0, 0, 3, 14, 10},    {north, 1, 3, 2, 10}, {south, 2, 0, 0, 0},
    };
    for (const CASE& c : cases) {
        STOCKQTY q{};
        SumGamStock("ART", static_cast<int32_t>(c.depot), static_cast<int32_t>(c.e1),
                    static_cast<int32_t>(c.e2), &q);
        EXPECT_EQ(0, RealCompare(c.stock, q.stock)) << c.depot << "/" << c.e1 << "/" << c.e2;
        EXPECT_EQ(0, RealCompare(c.unitCost, q.unitCost)) << c.depot << "/" << c.e1 << "/" << c.e2;
    }
}

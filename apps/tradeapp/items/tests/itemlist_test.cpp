// The item list's order and page tables, and the range stock rows of a new
// range value.
#include <vector>

#include <gtest/gtest.h>

#include "cial/f_artgamme.h"
#include "itemstore_fixture.h"
#include "tradeitems/itemlist.h"

TEST(ItemListOrder, IndexByFileViewAndOrderAndBack)
{
    struct CASE {
        short file, view, order, index;
    } cases[] = {
        {11, 0, 158, 21}, {11, 0, 159, 22}, {11, 0, 160, 23}, {11, 0, 999, 23}, {11, 1, 158, 27},
        {11, 2, 159, 28}, {11, 1, 160, 29}, {14, 0, 158, 40}, {14, 1, 159, 41}, {14, 0, 160, 39},
    };
    for (const CASE& c : cases) {
        ItemListFile = c.file;
        ItemListView = c.view;
        ItemListIndexOfOrder(c.order);
        EXPECT_EQ(ItemListIndex, c.index) << c.file << " " << c.view << " " << c.order;
        EXPECT_EQ(ItemListOrderOfIndex(c.index), c.order == 999 ? 160 : c.order);
    }
    ItemListFile = 11;
    ItemListView = 0;
}

TEST(ItemPages, TabsPagesAndFunctions)
{
    EXPECT_EQ(ItemPageOfTab(4453), 4660);
    EXPECT_EQ(ItemPageOfTab(4456), 4449);
    EXPECT_EQ(ItemTabOfPage(4595), 4454);
    EXPECT_EQ(ItemTabOfPage(4401), 0);
    EXPECT_EQ(ItemPageOfFunction(4871), 4630);
    EXPECT_EQ(ItemPageOfFunction(4869), 0);
    EXPECT_FALSE(ArticleIsComposed(0));
    EXPECT_TRUE(ArticleIsComposed(4));
}

namespace {
class RangeStock : public itemtest::STOREBASE {};
} // namespace

TEST_F(RangeStock, ASecondRangeValueGetsARowPerFirstRangeValue)
{
    AddArticle("ART1");
    std::vector<long> firsts;
    for (const char* v : {"S", "M", "L"}) {
        CIAL::CFARTGAMME g(&db);
        Add(g, [&](CIAL::CFARTGAMME& r) {
            r.SetAR_Ref("ART1");
            r.SetEG_Enumere(v);
        });
        firsts.push_back(g.GetAG_No());
    }
    CIAL::CFARTGAMME red(&db);
    Add(red, [](CIAL::CFARTGAMME& r) {
        r.SetAR_Ref("ART1");
        r.SetAG_Type(1);
        r.SetEG_Enumere("Rouge");
    });
    const unsigned long before = Count(19);
    AddGamStockRows("ART1", 3, red.GetImage(), true);
    EXPECT_EQ(Count(19), before + 3);
    ExpectLocksReleased("range stock");

    CIAL::CFARTGAMME single(&db);
    Add(single, [](CIAL::CFARTGAMME& r) {
        r.SetAR_Ref("ART2");
        r.SetEG_Enumere("XL");
    });
    AddGamStockRows("ART2", 3, single.GetImage(), false);
    EXPECT_EQ(Count(19), before + 4);
}

// The item list's display records and its requests without a window.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "cial/f_artfourniss.h"
#include "cial/f_article_indexes.h"
#include "cial/f_artstock.h"
#include "cial/f_depot.h"
#include "companytest.h"
#include "gxtk/base/hdlarray.h"
#include "tradeitems/itemlist.h"
#include "tradeitems/listrows.h"

namespace {

class ListRows : public tradestatetest::COMPANYTEST {
protected:
    ListRows() : COMPANYTEST("tradeitems_work", "listrows") {}
    void SetUp() override
    {
        COMPANYTEST::SetUp();
        if (HasFatalFailure()) return;
        ItemListFile = 11;
        ItemListView = 0;
        ItemListIndex = 21;
    }
    uint32_t AddItem(const char* ref, const char* family, short dormant = 0)
    {
        CIAL::CFARTICLE a(&Cial());
        a.SetAR_Ref(ref);
        a.SetAR_Design(ref);
        a.SetFA_CodeFamille(family);
        a.SetAR_Sommeil(dormant);
        a.SetAR_PrixVen(12.5);
        a.Write();
        uint32_t position = 0;
        VX_GetRecordPos(Cial().GetRef(), 11, &position);
        return position;
    }
    static std::string Text(const unsigned char* row, short column)
    {
        const ROWCOLUMN* c = ItemListColumn(column);
        return std::string(reinterpret_cast<const char*>(row + c->offset),
                           strnlen(reinterpret_cast<const char*>(row + c->offset), c->width));
    }
};

} // namespace

TEST_F(ListRows, AnItemRowShowsItsMainSupplierAndMainDepotStock)
{
    const uint32_t plain = AddItem("ART1", "FAM");
    const uint32_t stocked = AddItem("ART2", "FAM");
    CIAL::CFARTFOURNISS supplier(&Cial());
    supplier.SetAR_Ref("ART2");
    supplier.SetCT_Num("F1");
    supplier.SetAF_RefFourniss("REF-F1");
    supplier.SetAF_Principal(1);
    supplier.Write();
    CIAL::CFDEPOT depot(&Cial());
    depot.SetDE_Intitule("Principal");
    depot.SetDE_Principal(1);
    depot.Write();
    CIAL::CFARTSTOCK stock(&Cial());
    stock.SetAR_Ref("ART2");
    stock.SetDE_No(depot.GetDE_No());
    stock.SetAS_QteSto(10);
    stock.SetAS_QteRes(3);
    stock.Write();

    unsigned char row[ITEM_ROW_SIZE];
    ArticleListBuildRow(plain, row);
    EXPECT_EQ(Text(row, 2), "ART1");
    EXPECT_EQ(Text(row, 12), "") << "no main supplier";
    EXPECT_EQ(Text(row, 13), "") << "no stock row in the main depot";
    EXPECT_NE(Text(row, 11), "") << "the sale price with its suffix";

    ArticleListBuildRow(stocked, row);
    EXPECT_EQ(Text(row, 12), "F1");
    EXPECT_EQ(Text(row, 15), "REF-F1");
    EXPECT_NE(Text(row, 13), "");
    EXPECT_NE(Text(row, 14), Text(row, 13)) << "available is stock less the reserved quantity";
}

TEST_F(ListRows, ViewsReadTheirFirstAndLastItemOrNone)
{
    ItemListIndex = 27; // dormant flag first, then reference
    ItemListView = 1;
    EXPECT_EQ(ArticleListReadFiltered(27, 5), 1) << "no dormant item";
    AddItem("ACTIVE", "FAM");
    EXPECT_EQ(ArticleListReadFiltered(27, 5), 1);
    AddItem("OLD1", "FAM", 1);
    AddItem("OLD2", "FAM", 1);
    EXPECT_EQ(ArticleListReadFiltered(27, 5), 0);
    EXPECT_EQ(ArticleListReadFiltered(27, 6), 0);
    ItemListView = 2;
    EXPECT_EQ(ArticleListReadFiltered(27, 6), 0);
    ItemListView = 0;
}

TEST_F(ListRows, CollectedItemsByFamilyEachOnce)
{
    const uint32_t b1 = AddItem("B1", "BBB"), a1 = AddItem("A1", "AAA"), b2 = AddItem("B2", "BBB");
    HDLARRAY items = HdlArrayNew(4, 0);
    for (uint32_t p : {b1, a1, b2, b1}) ArticleListCollectRow(p, &items);
    ASSERT_EQ(HdlArrayCount(items), 3);
    uint32_t got[3];
    for (long i = 0; i < 3; ++i) HdlArrayGet(items, i, &got[i]);
    EXPECT_EQ(got[0], a1);
    EXPECT_EQ(got[1], b1);
    EXPECT_EQ(got[2], b2);
    HdlArrayFree(items);
}

TEST(ListHeaders, ColumnsChooseOrdersByFile)
{
    ItemListFile = 11;
    EXPECT_EQ(ArticleListOrderOfHeader(3), 159);
    EXPECT_EQ(ArticleListOrderOfHeader(5), 0);
    ItemListFile = 14;
    EXPECT_EQ(ArticleListOrderOfHeader(3), 0);
    EXPECT_EQ(ArticleListOrderOfHeader(5), 160);
    ItemListFile = 11;
}

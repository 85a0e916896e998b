// The item list window driven through its messages: opening on the items of
// the catalogue, searching by the start of the key in each order, the
// dormant view, and deleting items, refused while something still needs
// them, with nothing written then.
#include <string>

#include "cial/f_agenda.h"
#include "cial/f_artfourniss.h"
#include "cial/f_artstock.h"
#include "cial/f_clavier.h"
#include "cial/f_docligne.h"
#include "gxtest/shot.h"
#include "gxtk/controls/pop.h"
#include "gxtk/files/filereg.h"
#include "gxtk/list/list.h"
#include "gxtk/messages.h"
#include "gxtk/window/windesk.h"
#include "gxtk/window/winstate.h"
#include "itemuitest.h"
#include "tradeitems/articlestore.h"
#include "tradeitems/itemlist.h"
#include "tradeitems/listrows.h"
#include "vodex/intf/objfile.h"

using namespace itemuitest;

namespace {

class ItemList : public ItemWindowTest {
protected:
    void SetUp() override
    {
        ItemWindowTest::SetUp();
        ItemListFile = 11;
        ItemListView = 0;
        ItemListIndex = 21;
    }
    HWND Open()
    {
        HWND window = ArticleListOpen();
        gxtest::Pump(20);
        return window;
    }
    static HWND ListOf(HWND window) { return gxtest::Item(window, ITEM_LIST_CONTROL); }
    static std::string Selected(HWND window)
    {
        uint32_t pos = 0;
        if (ListGetFirstSelected(ListOf(window), &pos) < 0) return "";
        return ReferenceAt(pos, ItemListIndex);
    }
    static void Search(HWND window, const char* text)
    {
        SendMessageA(window, GXM_CTRLSHIFTTEXT, 0, reinterpret_cast<LPARAM>(text));
    }
    static void Select(HWND window, uint32_t pos) { ListSelectOnlyRow(ListOf(window), -1, pos); }
    static void Delete(HWND window)
    {
        SendMessageA(window, GXM_COMMAND, 153, 0);
        gxtest::Pump(20);
    }
    size_t Count(short file) { return company.Cial().GetFile(file).GetNbElem(); }
};

TEST_F(ItemList, RefusedWithoutAFamilyOfItems)
{
    AddFamily("CENTRAL", 1);
    boxes.Expect("Aucune famille d'articles", IDOK);
    EXPECT_EQ(nullptr, Open());
    EXPECT_EQ(nullptr, WinFindById(ITEM_LIST_WINDOW));
}

TEST_F(ItemList, FindsByReferenceAndByALowerCaseDesignation)
{
    AddFamily("FAM");
    AddItem("ALPHA", "Zinc");
    AddItem("BETA", "Chaise");
    AddItem("GAMMA", "Armoire");
    HWND window = Open();
    ASSERT_TRUE(window);
    EXPECT_EQ(3, ListGetRowCount(ListOf(window)));
    Search(window, "b");
    EXPECT_EQ("BETA", Selected(window));
    Search(window, "zz"); // beyond the last key: the last record
    EXPECT_EQ("GAMMA", Selected(window));
    SendMessageA(window, GXM_COMMAND, 159, 0);
    EXPECT_EQ(22, ItemListIndex);
    Search(window, "ch");
    EXPECT_EQ("BETA", Selected(window));
    gxtest::Shot(window, "itemlist_designation");
    SendMessageA(window, GXM_COMMAND, 2, 0);
    gxtest::Pump(20);
    EXPECT_EQ(nullptr, WinFindById(ITEM_LIST_WINDOW));
}

TEST_F(ItemList, DormantViewListsOnlyDormantItems)
{
    AddFamily("FAM");
    AddItem("A1", "Actif");
    AddItem("D1", "Dormant", "FAM", 1);
    AddItem("D2", "Dormant aussi", "FAM", 1);
    ItemListView = 1;
    ItemListIndexOfOrder(158);
    EXPECT_EQ(27, ItemListIndex);
    HWND window = Open();
    ASSERT_TRUE(window);
    EXPECT_EQ(2, ListGetRowCount(ListOf(window)));
    EXPECT_FALSE(IsWindowEnabled(gxtest::Item(window, 4406)));
    gxtest::Shot(window, "itemlist_dormant");
}

TEST_F(ItemList, SwitchesToSupplierRowsAndBackKeepingTheItem)
{
    AddFamily("FAM");
    AddItem("ALPHA", "Zinc");
    const uint32_t beta = AddItem("BETA", "Chaise");
    CIAL::CFARTFOURNISS f(&company.Cial());
    f.SetAR_Ref("BETA");
    f.SetCT_Num("FOURN");
    f.SetAF_RefFourniss("B-01");
    f.Write();
    HWND window = Open();
    ASSERT_TRUE(window);
    Select(window, beta);
    auto choose = [&](int16_t pop, long now, long before) {
        PopSetCur(gxtest::Item(window, pop), now);
        POPREQITEM chosen{POPN_ITEMCHOSEN, now, before, static_cast<int16_t>(now)};
        SendMessageA(window, GXM_COMMAND, static_cast<WPARAM>(pop), reinterpret_cast<LPARAM>(&chosen));
    };
    choose(4406, 1, 0);
    EXPECT_EQ(14, ItemListFile);
    EXPECT_EQ(1, ListGetRowCount(ListOf(window)));
    EXPECT_FALSE(IsWindowEnabled(gxtest::Item(window, 4413)));
    uint32_t pos = 0;
    ListGetFirstSelected(ListOf(window), &pos);
    EXPECT_NE(0u, pos);
    gxtest::Shot(window, "itemlist_suppliers");
    choose(4406, 0, 1);
    EXPECT_EQ(11, ItemListFile);
    EXPECT_EQ(2, ListGetRowCount(ListOf(window)));
    EXPECT_EQ("BETA", Selected(window));
}

TEST_F(ItemList, RedrawsTheRowOfAChangedItem)
{
    AddFamily("FAM");
    const uint32_t alpha = AddItem("ALPHA", "Zinc");
    HWND window = Open();
    ASSERT_TRUE(window);
    CIAL::CFARTICLE a(nullptr);
    ASSERT_EQ(0, VX_SetRecordPos(CommercialDbHandle, 21, alpha, a.GetImage()));
    a.SetAR_Design("Cuivre");
    ASSERT_EQ(0, ModifyArticle(a.GetImage(), nullptr));
    // What the engine's notice of another station delivers to the window.
    WinNotifyRecordUpdated(CommercialDbHandle, 11, 0, 0, 0, static_cast<int32_t>(alpha));
    gxtest::Pump(20);
    std::string row(ITEM_ROW_SIZE, '\0');
    ASSERT_EQ(0, ListGetVisibleRowData(ListOf(window), 0, row.data()));
    EXPECT_STREQ("Cuivre", row.c_str() + ItemListColumn(3)->offset);
}

TEST_F(ItemList, DeletesAnItemNothingNeeds)
{
    AddFamily("FAM");
    AddItem("ALPHA", "Zinc");
    const uint32_t beta = AddItem("BETA", "Chaise");
    HWND window = Open();
    ASSERT_TRUE(window);
    Select(window, beta);
    Delete(window);
    EXPECT_EQ(0u, PositionOf("BETA"));
    EXPECT_EQ(1, ListGetRowCount(ListOf(window)));
    gxtest::Shot(window, "itemlist_deleted");
}

TEST_F(ItemList, RefusesWhatStillNeedsTheItemAndWritesNothing)
{
    AddFamily("FAM");
    const uint32_t reserved = AddItem("RESERVE", "Reserve");
    {
        CIAL::CFARTSTOCK s(&company.Cial());
        s.SetAR_Ref("RESERVE");
        s.SetDE_No(1);
        s.SetAS_QteRes(1);
        s.Write();
    }
    const uint32_t documented = AddItem("DOCUMENT", "Document");
    {
        CIAL::CFDOCLIGNE l(&company.Cial());
        l.SetDO_Domaine(0);
        l.SetDO_Type(6);
        l.SetDO_Piece("FA0001");
        l.SetAR_Ref("DOCUMENT");
        l.Write();
    }
    const uint32_t keyed = AddItem("TOUCHE", "Touche");
    {
        CIAL::CFAGENDA e(&company.Cial());
        e.SetAG_Domaine(4);
        e.SetAG_Interes("TOUCHE");
        e.Write();
        CIAL::CFCLAVIER k(&company.Cial());
        k.SetAR_Ref("TOUCHE");
        k.Write();
    }
    HWND window = Open();
    ASSERT_TRUE(window);
    const size_t agenda = Count(28);
    ASSERT_EQ(1u, agenda);
    struct CASE {
        uint32_t pos;
        const char* message;
    } cases[] = {
        {reserved, "L'article RESERVE a du stock"},
        {documented, "FA0001 contient l'article DOCUMENT"},
        // The keyboard check runs before the agenda events are deleted: no
        // question about them, and they stay.
        {keyed, "L'article TOUCHE est affect"},
    };
    for (const CASE& c : cases) {
        boxes.Expect(c.message, IDOK);
        Select(window, c.pos);
        Delete(window);
        EXPECT_NE(0u, PositionOf(ReferenceAt(c.pos).c_str())) << c.message;
    }
    EXPECT_EQ(3, ListGetRowCount(ListOf(window)));
    EXPECT_EQ(agenda, Count(28));
    EXPECT_EQ(3u, Count(11));
}

} // namespace

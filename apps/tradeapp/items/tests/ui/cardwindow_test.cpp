// The item card driven through its messages: a new item created from its
// header with its family's defaults and rows, the refusals of the header
// that write nothing, the sale price proposed from the purchase price and
// the coefficient, and a stored item changed and saved when the card may
// close.
#include <cstring>
#include <string>

#include "cardtest.h"
#include "cial/f_artfourniss.h"
#include "cial/f_famfourniss.h"
#include "gxtest/shot.h"
#include "gxtk/controls/editfmt.h"
#include "gxtk/messages.h"
#include "gxtk/text/realnum.h"
#include "gxtk/window/dlgctrl.h"
#include "gxtk/window/wincreate.h"
#include "gxtk/window/winstate.h"
#include "itemuitest.h"
#include "recordtest.h"
#include "tradeitems/cardopen.h"
#include "tradestate/session.h"
#include "vodex/intf/objfile.h"

using namespace itemuitest;

namespace {

TEST_F(ItemCard, CreatesANewItemWithItsFamilysDefaultsAndRows)
{
    {
        CIAL::CFFAMILLE f(&company.Cial());
        f.SetFA_CodeFamille("FAM");
        f.SetFA_Intitule("Famille");
        f.SetFA_Coef(1.5);
        f.SetFA_UniteVen(2);
        f.Write();
        CIAL::CFFAMFOURNISS s(&company.Cial());
        s.SetFA_CodeFamille("FAM");
        s.SetCT_Num("FOURN");
        s.Write();
    }
    HWND card = OpenCard(0);
    ASSERT_TRUE(card);
    // The only family of items is proposed.
    EXPECT_EQ("FAM", gxtest::Text(card, 4464));
    vxmodeltest::Notices().clear();
    Type(card, 4460, "NEUF");
    EXPECT_EQ(0, Leave(card, 4460)); // no designation yet: nothing stored
    EXPECT_EQ(0u, PositionOf("NEUF"));
    Type(card, 4462, "Article neuf");
    EXPECT_EQ(0, Leave(card, 4462));
    const uint32_t position = PositionOf("NEUF");
    ASSERT_NE(0u, position);
    EXPECT_EQ(1u, NoticesOf(11, 4));
    const A item = Item("NEUF");
    EXPECT_STREQ("Article neuf", item.GetAR_Design());
    EXPECT_EQ(0, RealCompare(1.5, item.GetAR_Coef()));
    EXPECT_EQ(2, item.GetAR_UniteVen());
    EXPECT_EQ(0, RealCompare(1.0, item.GetAR_QteComp()));
    EXPECT_EQ(1u, Count(CIAL::CFARTFOURNISS::FILE_NUMBER));
    EXPECT_FALSE(IsWindowEnabled(gxtest::Item(card, 4460)));
    gxtest::Shot(card, "itemcard_new");
    EXPECT_EQ(0, MayClose(card)); // nothing left to store
}

TEST_F(ItemCard, RefusesAnIncompleteHeaderAndWritesNothing)
{
    AddFamily("FAM");
    AddItem("ALPHA", "Existant");
    struct CASE {
        const char* reference;
        const char* family;
        const char* message;
    } cases[] = {
        {"ALPHA", "FAM", "ALPHA existe d"},
        {"NEUF", "NOPE", "La famille NOPE n'existe pas"},
        {"NEUF", "", "La famille de l'article doit"},
    };
    for (const CASE& c : cases) {
        HWND card = OpenCard(0);
        ASSERT_TRUE(card) << c.message;
        Type(card, 4460, c.reference);
        Type(card, 4462, "Nouveau");
        Type(card, 4464, c.family);
        boxes.Expect(c.message, IDOK);
        EXPECT_NE(0, MayClose(card)) << c.message;
        EXPECT_EQ(1u, Count(11)) << c.message;
        gxtest::Pump(20);
        // The user gives up: the fields are emptied and the card closes.
        DlgSetText(card, 4460, "");
        EXPECT_EQ(0, MayClose(card));
        WinClose(card);
        gxtest::Pump(20);
    }
    EXPECT_EQ(0u, PositionOf("NEUF"));
}

TEST_F(ItemCard, AStoredItemRefusesAnEmptyDesignation)
{
    AddFamily("FAM");
    const uint32_t alpha = AddItem("ALPHA", "Existant");
    HWND card = OpenCard(alpha);
    ASSERT_TRUE(card);
    Type(card, 4462, "");
    boxes.Expect("signation de l'article doit", IDOK);
    EXPECT_NE(0, MayClose(card));
    EXPECT_STREQ("Existant", Item("ALPHA").GetAR_Design());
    Type(card, 4462, "Existant");
}

TEST_F(ItemCard, ProposesTheSalePriceAndSavesAChangedItemOnClose)
{
    AddFamily("FAM");
    const uint32_t alpha = AddItem("ALPHA", "Existant");
    HWND card = OpenCard(alpha);
    ASSERT_TRUE(card);
    Type(card, 4467, "3.33");
    Type(card, 4469, "1.1111");
    EXPECT_EQ(0, Leave(card, 4469));
    EXPECT_EQ(0, RealCompare(3.70, DlgGetReal(card, 4471, 4))) << gxtest::Text(card, 4471);
    // A sale price typed stays when the purchase price changes.
    Type(card, 4467, "10");
    EXPECT_EQ(0, Leave(card, 4467));
    EXPECT_EQ(0, RealCompare(3.70, DlgGetReal(card, 4471, 4)));
    Type(card, 4462, "Chang\xe9");
    gxtest::Shot(card, "itemcard_changed");
    vxmodeltest::Notices().clear();
    EXPECT_EQ(0, MayClose(card));
    EXPECT_EQ(1u, NoticesOf(11, 5));
    const A item = Item("ALPHA");
    EXPECT_STREQ("Chang\xe9", item.GetAR_Design());
    EXPECT_EQ(0, RealCompare(3.70, item.GetAR_PrixVen()));
    EXPECT_EQ(0, RealCompare(10, item.GetAR_PrixAch()));
}

TEST_F(ItemCard, ANewCardTakesTheReferenceTypedElsewhere)
{
    AddFamily("FAM");
    struct CASE {
        const char* typed;
        const char* taken;
    } cases[] = {
        {"PNEU", "PNEU"},
        {"PNEU?185", "PNEU"}, // what follows the search mark stays behind
        {"?", ""},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "ABCDEFGHIJKLMNOPQRS"},
    };
    HWND typed = CreateWindowExA(0, "EDIT", "", WS_CHILD, 0, 0, 100, 20, frame,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(77)), nullptr, nullptr);
    ASSERT_TRUE(typed);
    for (const CASE& c : cases) {
        HWND card = OpenCard(0);
        ASSERT_TRUE(card) << c.typed;
        SetWindowTextA(typed, c.typed);
        SendMessageA(card, 10501, 77, reinterpret_cast<LPARAM>(frame));
        EXPECT_EQ(c.taken, gxtest::Text(card, 4460)) << c.typed;
        DWORD start = 0, end = 0;
        SendMessageA(gxtest::Item(card, 4460), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                     reinterpret_cast<LPARAM>(&end));
        EXPECT_EQ(std::strlen(c.taken), end) << c.typed; // the caret after it
        DlgSetText(card, 4460, "");
        WinClose(card);
        gxtest::Pump(20);
    }
    DestroyWindow(typed);
}

TEST_F(ItemCard, ANewItemOfAStockFollowedFamilyTakesNoRangeNorPackaging)
{
    struct CASE {
        const char* family;
        short follow;
        bool offered;
    } cases[] = {{"SIMPLE", 0, true}, {"SERIE", 1, false}, {"LOT", 5, false}};
    for (const CASE& c : cases) {
        CIAL::CFFAMILLE f(&company.Cial());
        f.SetFA_CodeFamille(c.family);
        f.SetFA_Intitule(c.family);
        f.SetFA_SuiviStock(c.follow);
        f.Write();
    }
    int n = 0;
    for (const CASE& c : cases) {
        HWND card = OpenCard(0);
        ASSERT_TRUE(card) << c.family;
        EXPECT_FALSE(IsWindowEnabled(gxtest::Item(card, 4472))) << c.family; // a new item: none yet
        char reference[8];
        std::snprintf(reference, sizeof reference, "NEW%d", n++);
        Type(card, 4460, reference);
        Type(card, 4462, "Nouveau");
        Type(card, 4464, c.family);
        EXPECT_EQ(0, Leave(card, 4464)) << c.family;
        ASSERT_NE(0u, PositionOf(reference)) << c.family;
        EXPECT_EQ(c.offered, IsWindowEnabled(gxtest::Item(card, 4472)) != 0) << c.family;
        EXPECT_EQ(c.offered, IsWindowEnabled(gxtest::Item(card, 4474)) != 0) << c.family;
        WinClose(card);
        gxtest::Pump(20);
    }
}

} // namespace

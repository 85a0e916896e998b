// The ranges and packaging chosen in the item card's pops: the item's range
// values, enumerated references and range stocks rebuilt with each choice,
// kept when the user keeps the range prices, refused for an item on a
// document line; a packaging's values taken from its enumerations.
#include <cstring>
#include <ostream>
#include <string>

#include "cardtest.h"
#include "cial/f_artenumref.h"
#include "cial/f_artgamme.h"
#include "cial/f_artstock.h"
#include "cial/f_condition.h"
#include "cial/f_docligne.h"
#include "cial/f_enumcond.h"
#include "cial/f_enumgamme.h"
#include "cial/f_gamstock.h"
#include "cial/f_tarifcond.h"
#include "cial/f_tarifgam.h"
#include "cial/p_conditionnement.h"
#include "gxtk/db/rights/rights.h"

using namespace itemuitest;

namespace {

// An item's range values, enumerated references and range stock rows.
struct COUNTS {
    size_t values, references, stocks;
    bool operator==(const COUNTS& o) const
    {
        return values == o.values && references == o.references && stocks == o.stocks;
    }
};

std::ostream& operator<<(std::ostream& out, const COUNTS& c)
{
    return out << c.values << " values, " << c.references << " references, " << c.stocks << " stocks";
}

class CardRanges : public CardPages {
protected:
    void SetUp() override
    {
        CardPages::SetUp();
        if (HasFatalFailure()) return;
        AddValues(1, {"S", "M"});
        AddValues(2, {"Rouge", "Vert"});
        AddValues(3, {"38", "40", "42"});
        NameRange(1, "Taille");
        NameRange(2, "Couleur");
        NameRange(3, "Pointure");
    }
    void AddValues(short range, std::initializer_list<const char*> values)
    {
        short line = 0;
        for (const char* v : values) {
            CIAL::CFENUMGAMME e(&company.Cial());
            e.SetEG_Champ(range);
            e.SetEG_Ligne(++line);
            e.SetEG_Enumere(v);
            e.Write();
        }
    }
    void AddDepotRow(const char* reference, int32_t depot)
    {
        CIAL::CFARTSTOCK s(&company.Cial());
        s.SetAR_Ref(reference);
        s.SetDE_No(depot);
        s.Write();
    }
    COUNTS CountsOf(const char* reference)
    {
        return {RowsOf<CIAL::CFARTGAMME>(32, reference), RowsOf<CIAL::CFARTENUMREF>(35, reference),
                RowsOf<CIAL::CFGAMSTOCK>(59, reference)};
    }
};

TEST_F(CardRanges, EachChoiceRebuildsTheItemsRangeRows)
{
    const uint32_t alpha = AddPricedItem("ALPHA", 10, 1.5, 15);
    AddDepotRow("ALPHA", 1);
    AddDepotRow("ALPHA", 2);
    HWND card = OpenCard(alpha);
    ASSERT_TRUE(card);
    ASSERT_TRUE(IsWindowEnabled(gxtest::Item(card, 4472)));
    EXPECT_FALSE(IsWindowEnabled(gxtest::Item(card, 4473)));

    EXPECT_EQ(0, ChoosePop(card, 4472, 1));
    EXPECT_EQ((COUNTS{2, 2, 4}), CountsOf("ALPHA"));
    EXPECT_EQ(1, Item("ALPHA").GetAR_Gamme1());
    EXPECT_TRUE(IsWindowEnabled(gxtest::Item(card, 4473)));
    EXPECT_FALSE(IsWindowEnabled(gxtest::Item(card, 4474))); // ranges or a packaging, never both

    // A second range pairs every value: four references, eight range stocks
    // over the two depots.
    EXPECT_EQ(0, ChoosePop(card, 4473, 2));
    EXPECT_EQ((COUNTS{4, 4, 8}), CountsOf("ALPHA"));
    EXPECT_EQ(2, Item("ALPHA").GetAR_Gamme2());
    ShowPage(card, 544);
    gxtest::Shot(card, "itemcard_two_ranges");
    // The pairs of the first range-2 value are edited; with none chosen the
    // list holds the range-2 values, of which only the text is edited.
    HWND values = gxtest::Item(card, 4485);
    EXPECT_EQ(2, ListGetRowCount(values));
    EXPECT_TRUE(IsWindowEnabled(gxtest::Item(card, 4489)));
    ChoosePop(card, 4475, 0);
    EXPECT_EQ(2, ListGetRowCount(values));
    EXPECT_FALSE(IsWindowEnabled(gxtest::Item(card, 4489)));
    EXPECT_TRUE(IsWindowEnabled(gxtest::Item(card, 4497)));
    Click(card, 4485, 0);
    EXPECT_EQ("Rouge", gxtest::Text(card, 4497));

    // Range prices asked for: keeping them keeps everything.
    CIAL::CFTARIFGAM price(&company.Cial());
    price.SetAR_Ref("ALPHA");
    price.SetTG_RefCF("CLIENT");
    price.SetTG_Prix(12);
    price.Write();
    boxes.Expect("tarifs par gamme de l'article ALPHA", IDNO);
    EXPECT_NE(0, ChoosePop(card, 4472, 3));
    EXPECT_EQ(1, PopGetCur(gxtest::Item(card, 4472)));
    EXPECT_EQ(1, Item("ALPHA").GetAR_Gamme1());
    EXPECT_EQ((COUNTS{4, 4, 8}), CountsOf("ALPHA"));
    EXPECT_EQ(1u, Count(CIAL::CFTARIFGAM::FILE_NUMBER));

    // Clearing range 1 clears range 2 and every value of the item.
    boxes.Expect("tarifs par gamme de l'article ALPHA", IDYES);
    EXPECT_EQ(0, ChoosePop(card, 4472, 0));
    EXPECT_EQ((COUNTS{0, 0, 0}), CountsOf("ALPHA"));
    EXPECT_EQ(0u, Count(CIAL::CFTARIFGAM::FILE_NUMBER));
    EXPECT_EQ(0, PopGetCur(gxtest::Item(card, 4473)));
    // Page 544 went with the ranges: the card is back on the category prices.
    ITEMWINDATA data{};
    ASSERT_TRUE(ItemWinData(card, &data));
    EXPECT_EQ(541, data.lowerPage);
    EXPECT_EQ(4482, ListGetColumnsId(gxtest::Item(card, 4482)));
    const A item = Item("ALPHA");
    EXPECT_EQ(0, item.GetAR_Gamme1());
    EXPECT_EQ(0, item.GetAR_Gamme2());
}

TEST_F(CardRanges, AnItemOnADocumentLineKeepsItsRanges)
{
    const uint32_t used = AddPricedItem("USED", 10, 1.5, 15);
    CIAL::CFDOCLIGNE line(&company.Cial());
    line.SetDO_Domaine(0);
    line.SetDO_Type(6);
    line.SetDO_Piece("FA0001");
    line.SetAR_Ref("USED");
    line.Write();
    HWND card = OpenCard(used);
    ASSERT_TRUE(card);
    // The card offers no range for it, and a choice arriving anyway is
    // refused without a message.
    EXPECT_FALSE(IsWindowEnabled(gxtest::Item(card, 4472)));
    EXPECT_NE(0, ChoosePop(card, 4472, 1));
    EXPECT_EQ(0, PopGetCur(gxtest::Item(card, 4472)));
    EXPECT_EQ(0, Item("USED").GetAR_Gamme1());
    EXPECT_EQ((COUNTS{0, 0, 0}), CountsOf("USED"));
}

TEST_F(CardRanges, APackagingTakesItsValuesAndTheirPricesAskFirst)
{
    auto& packagings =
        dynamic_cast<CIAL::CPCONDITIONNEMENT&>(company.Cial().GetVrac(CIAL::CPCONDITIONNEMENT::VRAC_NUMBER));
    packagings.SetP_Conditionnement(0, "Emballage");
    packagings.SetP_Conditionnement(1, "Palette");
    packagings.Write();
    company.LoadCaches();
    PriceDecimals = 2;
    for (double q : {6.0, 12.0}) {
        CIAL::CFENUMCOND e(&company.Cial());
        e.SetEC_Champ(1);
        e.SetEC_Enumere(q < 10 ? "Carton de 6" : "Carton de 12");
        e.SetEC_Quantite(q);
        e.Write();
    }
    const uint32_t alpha = AddPricedItem("ALPHA", 10, 1.5, 15);
    HWND card = OpenCard(alpha);
    ASSERT_TRUE(card);
    EXPECT_EQ(0, ChoosePop(card, 4474, 1));
    EXPECT_EQ(1, Item("ALPHA").GetAR_Condition());
    EXPECT_EQ(2u, RowsOf<CIAL::CFCONDITION>(69, "ALPHA"));
    EXPECT_FALSE(IsWindowEnabled(gxtest::Item(card, 4472)));
    ShowPage(card, 544);
    EXPECT_EQ(2, ListGetRowCount(gxtest::Item(card, 4482)));

    // Packaging prices are asked for before another packaging replaces them.
    CIAL::CFTARIFCOND price(&company.Cial());
    price.SetAR_Ref("ALPHA");
    price.SetTC_RefCF("CLIENT");
    price.Write();
    boxes.Expect("tarifs par conditionnement de l'article ALPHA", IDNO);
    EXPECT_NE(0, ChoosePop(card, 4474, 2));
    EXPECT_EQ(1, Item("ALPHA").GetAR_Condition());
    EXPECT_EQ(2u, RowsOf<CIAL::CFCONDITION>(69, "ALPHA"));
    boxes.Expect("tarifs par conditionnement de l'article ALPHA", IDYES);
    EXPECT_EQ(0, ChoosePop(card, 4474, 0));
    EXPECT_EQ(0, Item("ALPHA").GetAR_Condition());
    EXPECT_EQ(0u, RowsOf<CIAL::CFCONDITION>(69, "ALPHA"));
    EXPECT_TRUE(IsWindowEnabled(gxtest::Item(card, 4472)));
}

TEST_F(CardRanges, ARangeValueInUseStaysAndAFreeOneGoesWithItsRows)
{
    const uint32_t alpha = AddPricedItem("ALPHA", 10, 1.5, 15);
    AddDepotRow("ALPHA", 1);
    HWND card = OpenCard(alpha);
    ASSERT_TRUE(card);
    ASSERT_EQ(0, ChoosePop(card, 4472, 1));
    ASSERT_EQ((COUNTS{2, 2, 2}), CountsOf("ALPHA"));
    // The values in index order: M, then S.
    auto numberOf = [&](const char* text) {
        CIAL::CFARTGAMME v(nullptr);
        unsigned char* image = static_cast<unsigned char*>(v.GetImage());
        std::strcpy(reinterpret_cast<char*>(image), "ALPHA");
        std::strcpy(reinterpret_cast<char*>(image) + CIAL::CFARTGAMME::Off::EG_Enumere, text);
        VX_Acces(CommercialDbHandle, 12, 34, image);
        return v.GetAG_No();
    };
    CIAL::CFDOCLIGNE line(&company.Cial());
    line.SetDO_Domaine(0);
    line.SetDO_Type(6);
    line.SetDO_Piece("FA0001");
    line.SetAR_Ref("ALPHA");
    line.SetAG_No1(numberOf("S"));
    line.Write();
    CIAL::CFTARIFGAM price(&company.Cial());
    price.SetAR_Ref("ALPHA");
    price.SetTG_RefCF("CLIENT");
    price.SetAG_No1(numberOf("M"));
    price.SetTG_Prix(12);
    price.Write();
    ShowPage(card, 544);
    HWND list = gxtest::Item(card, 4485);
    ASSERT_EQ(2, ListGetRowCount(list));
    ListSelectAll(list, TRUE);
    boxes.Expect("S figure dans des lignes", IDOK);
    SendMessageA(card, GXM_COMMAND, 153, 0);
    gxtest::Pump(20);
    // M went with its reference, stock and price; S stays whole.
    EXPECT_EQ((COUNTS{1, 1, 1}), CountsOf("ALPHA"));
    EXPECT_EQ(0u, Count(CIAL::CFTARIFGAM::FILE_NUMBER));
    EXPECT_EQ(1, ListGetRowCount(list));
    EXPECT_NE(0, numberOf("S"));
}

TEST_F(CardRanges, PurchasePricesFollowTheUsersRight)
{
    struct CASE {
        int16_t right;
        bool shown, editable;
    } cases[] = {
        {PROT_ALL, true, true},
        {PROT_NOWRITE, true, false},
        {PROT_NOREAD, false, false},
    };
    const uint32_t alpha = AddPricedItem("ALPHA", 10, 1.5, 15, [](A& a) { a.SetAR_Gamme1(1); });
    ASSERT_EQ(0, ProtInit());
    for (const CASE& c : cases) {
        ProtApplyRight(frame, 99, 12125, 0, c.right);
        HWND card = OpenCard(alpha);
        ASSERT_TRUE(card) << c.right;
        ShowPage(card, 544);
        EXPECT_EQ(c.shown, IsWindowVisible(gxtest::Item(card, 4467)) != 0) << c.right;
        EXPECT_EQ(c.editable, IsWindowEnabled(gxtest::Item(card, 4467)) != 0) << c.right;
        // The range values' purchase price only with every right on it.
        EXPECT_EQ(c.right == PROT_ALL, IsWindowVisible(gxtest::Item(card, 4498)) != 0) << c.right;
        WinClose(card);
        gxtest::Pump(20);
        ProtRemoveRights(frame, 99);
    }
    ProtTerm();
}

TEST_F(CardRanges, ACardOpenedToBeReadSaysSoAndStoresNothing)
{
    const uint32_t alpha = AddPricedItem("ALPHA", 10, 1.5, 15);
    HWND card = ArticleOpenCard({alpha, 0});
    gxtest::Pump(20);
    ASSERT_TRUE(card);
    EXPECT_EQ(4, SendMessageA(card, 28977, 0, 0));
    EXPECT_FALSE(IsWindowEnabled(gxtest::Item(card, 4472)));
    Type(card, 4462, "Change");
    EXPECT_EQ(0, MayClose(card));
    EXPECT_STREQ("ALPHA", Item("ALPHA").GetAR_Design());
}

} // namespace

// The item card's lower pages driven through their messages: the category
// prices and the deletion of a category's prices, the new tariff's rows
// following each other, the range values and packagings saved from the
// detail zone with their refusals, and the nomenclature type's refusals.
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "cardtest.h"
#include "cial/f_artclient.h"
#include "cial/f_artenumref.h"
#include "cial/f_artfourniss.h"
#include "cial/f_artgamme.h"
#include "cial/f_condition.h"
#include "cial/f_nomenclat.h"
#include "cial/f_tarifcond.h"
#include "cial/f_tarifqte.h"
#include "cial/p_cattarif.h"
#include "cial/p_gamme.h"
#include "gxtk/base/restext.h"
#include "gxtk/controls/pop.h"
#include "gxtk/files/filereg.h"
#include "gxtk/list/list.h"
#include "gxtk/text/dates.h"
#include "tradeitems/itempage.h"
#include "tradestate/userprefs.h"

using namespace itemuitest;

namespace {

TEST_F(CardPages, CategoryRowsFollowTheItemUnlessItHasItsOwnPrice)
{
    NameCategories({"Public", "Revendeur", "", "", "Export"});
    const uint32_t alpha = AddPricedItem("ALPHA", 10, 1.5, 15);
    CIAL::CFARTCLIENT own(&company.Cial());
    own.SetAR_Ref("ALPHA");
    own.SetAC_Categorie(2);
    own.SetAC_Coef(1.2);
    own.Write();
    char code[256] = {};
    ResGetIndString(nullptr, 4090, 2, code);
    CIAL::CFTARIFQTE band(&company.Cial());
    band.SetAR_Ref("ALPHA");
    band.SetTQ_RefCF(code);
    band.Write();

    HWND card = OpenCard(alpha);
    ASSERT_TRUE(card);
    HWND list = gxtest::Item(card, 4482);
    // Categories 3 and 4 keep their places below the last named one.
    EXPECT_EQ(5, ListGetRowCount(list));
    EXPECT_EQ("Public", CategoryText(card, 0, 0));
    EXPECT_NE(std::string::npos, CategoryText(card, 0, 1).find("1,5")) << CategoryText(card, 0, 1);
    EXPECT_NE(std::string::npos, CategoryText(card, 0, 2).find("15")) << CategoryText(card, 0, 2);
    // Category 2's own coefficient on the purchase price, its quantity band.
    EXPECT_NE(std::string::npos, CategoryText(card, 1, 1).find("1,2")) << CategoryText(card, 1, 1);
    EXPECT_NE(std::string::npos, CategoryText(card, 1, 2).find("12")) << CategoryText(card, 1, 2);
    EXPECT_FALSE(CategoryText(card, 1, 3).empty());
    gxtest::Shot(card, "itemcard_categories");

    // Deleting category 2's row deletes its record and its band; the row
    // stays, following the item again.
    ListSelectOnlyRow(list, 1, 0);
    SendMessageA(card, GXM_COMMAND, 153, 0);
    gxtest::Pump(20);
    EXPECT_EQ(0u, Count(CIAL::CFARTCLIENT::FILE_NUMBER));
    EXPECT_EQ(0u, Count(CIAL::CFTARIFQTE::FILE_NUMBER));
    EXPECT_EQ(5, ListGetRowCount(list));
    EXPECT_NE(std::string::npos, CategoryText(card, 1, 1).find("1,5")) << CategoryText(card, 1, 1);
    EXPECT_TRUE(CategoryText(card, 1, 3).empty());

    // A new coefficient on the card reaches the rows that follow it.
    Type(card, 4469, "2");
    EXPECT_EQ(0, Leave(card, 4469));
    EXPECT_NE(std::string::npos, CategoryText(card, 0, 1).find("2")) << CategoryText(card, 0, 1);
}

TEST_F(CardPages, NewTariffRowsFollowTheirUnroundedProduct)
{
    struct CASE {
        const char* name;
        double purchase, coef, sale;
        long row;
        const char* typed;
        double stored;       // the field of the row
        double expectedSale; // AR_PrixVenNouv afterwards
    } cases[] = {
        {"a new purchase price carries the product", 10, 2, 20, 1, "12", 12, 24},
        {"a sale price of its own stays", 10, 2, 21, 1, "12", 12, 21},
        {"a rounded product no longer follows", 3.33, 1.1111, 3.70, 1, "5", 5, 3.70},
        {"a new coefficient carries the product", 10, 2, 20, 2, "3", 3, 30},
        {"a sale price of 0 takes the product", 10, 2, 25, 3, "0", 20, 20},
    };
    int n = 0;
    for (const CASE& c : cases) {
        char reference[8];
        std::snprintf(reference, sizeof reference, "TAR%d", n++);
        const uint32_t pos = AddPricedItem(reference, 0, 0, 0, [&](A& a) {
            a.SetAR_PrixAchNouv(c.purchase);
            a.SetAR_CoefNouv(c.coef);
            a.SetAR_PrixVenNouv(c.sale);
        });
        // A range value's reference at the new purchase price follows it.
        CIAL::CFARTENUMREF value(&company.Cial());
        value.SetAR_Ref(reference);
        value.SetAG_No1(1);
        value.SetAE_PrixAchNouv(c.purchase);
        value.Write();
        HWND card = OpenCard(pos);
        ASSERT_TRUE(card) << c.name;
        ShowPage(card, 545);
        EXPECT_EQ(4, ListGetRowCount(gxtest::Item(card, 4482))) << c.name;
        Click(card, 4482, c.row);
        vxmodeltest::Notices().clear();
        EXPECT_EQ(0, TypeAndOk(card, 4417, c.typed)) << c.name;
        EXPECT_EQ(1u, NoticesOf(11, 5)) << c.name;
        const A item = Item(reference);
        const double stored = c.row == 1   ? item.GetAR_PrixAchNouv()
                              : c.row == 2 ? item.GetAR_CoefNouv()
                                           : item.GetAR_PrixVenNouv();
        EXPECT_EQ(0, RealCompare(c.stored, stored)) << c.name << ": " << stored;
        EXPECT_EQ(0, RealCompare(c.expectedSale, item.GetAR_PrixVenNouv()))
            << c.name << ": " << item.GetAR_PrixVenNouv();
        {
            CIAL::CFARTENUMREF after(nullptr);
            unsigned char* image = static_cast<unsigned char*>(after.GetImage());
            std::strcpy(reinterpret_cast<char*>(image), reference);
            VX_Acces(CommercialDbHandle, 12, 35, image);
            EXPECT_EQ(0, RealCompare(c.row == 1 ? c.stored : c.purchase, after.GetAE_PrixAchNouv()))
                << c.name;
        }
        // The next row is ready for typing, the first after the last.
        EXPECT_EQ((c.row + 1) % 4, ListGetFirstSelected(gxtest::Item(card, 4482), nullptr)) << c.name;
        WinClose(card);
        gxtest::Pump(20);
    }
}

TEST_F(CardPages, TheNewTariffDateNamesTheTab)
{
    const uint32_t alpha = AddPricedItem("ALPHA", 10, 1.5, 15);
    HWND card = OpenCard(alpha);
    ASSERT_TRUE(card);
    ShowPage(card, 545);
    Click(card, 4482, 0);
    // The date field itself takes no impossible date: nothing else to refuse.
    EXPECT_EQ(0, TypeAndOk(card, 4417, "150327"));
    EXPECT_EQ(DateMake(15, 3, 2027), Item("ALPHA").GetAR_DateApplication());
    EXPECT_EQ("Nouveau tarif au 15/03/27", gxtest::Text(card, 4421));
    gxtest::Shot(card, "itemcard_newtariff");
    Click(card, 4482, 0);
    EXPECT_EQ(0, TypeAndOk(card, 4417, ""));
    EXPECT_EQ(0, Item("ALPHA").GetAR_DateApplication());
    EXPECT_EQ("Nouveau tarif", gxtest::Text(card, 4421));
}

TEST_F(CardPages, RangeValuesAreSavedUniqueFromTheDetailZone)
{
    NameRange(1, "Taille");
    const uint32_t alpha = AddPricedItem("ALPHA", 10, 1.5, 15, [](A& a) {
        a.SetAR_Gamme1(1);
        a.SetAR_CodeBarre("3000000000001");
    });
    {
        CIAL::CFARTGAMME value(&company.Cial());
        value.SetAR_Ref("ALPHA");
        value.SetEG_Enumere("S");
        value.Write();
        AddPricedItem("BETA", 1, 1, 1, [](A& a) { a.SetAR_Condition(1); });
        CIAL::CFCONDITION packaging(&company.Cial());
        packaging.SetAR_Ref("BETA");
        packaging.SetEC_Enumere("Carton");
        packaging.SetCO_Ref("BETA-CARTON");
        packaging.Write();
    }
    HWND card = OpenCard(alpha);
    ASSERT_TRUE(card);
    ShowPage(card, 544);
    ASSERT_TRUE(IsWindowVisible(gxtest::Item(card, 4485)));
    EXPECT_EQ(1, ListGetRowCount(gxtest::Item(card, 4485)));

    struct CASE {
        const char* value;
        const char* reference;
        const char* barcode;
        const char* message; // empty: saved
    } cases[] = {
        {"S", "", "", "S existe d"},
        {"M", "BETA-CARTON", "", "BETA-CARTON est d"},
        {"M", "ALPHA-M", "3000000000001", "3000000000001 est d"},
        {"M", "ALPHA-M", "3000000000002", ""},
        {"L", "ALPHA-M", "", "ALPHA-M est d"},
    };
    for (const CASE& c : cases) {
        DlgSetText(card, 4497, c.value);
        DlgSetText(card, 4489, c.reference);
        DlgSetText(card, 4488, c.barcode);
        DlgSetText(card, 4498, "12");
        const size_t values = RowsOf<CIAL::CFARTGAMME>(32, "ALPHA");
        if (*c.message) boxes.Expect(c.message, IDOK);
        EXPECT_EQ(*c.message ? 1 : 0, SendMessageA(card, GXM_COMMAND, 1, 0)) << c.value << " " << c.reference;
        EXPECT_EQ(values + (*c.message ? 0 : 1), RowsOf<CIAL::CFARTGAMME>(32, "ALPHA")) << c.value;
        // A saved value empties the zone for the next one; a refused one stays.
        EXPECT_EQ(*c.message ? c.value : "", gxtest::Text(card, 4497)) << c.value;
        gxtest::Pump(20);
    }
    EXPECT_EQ(1u, RowsOf<CIAL::CFARTENUMREF>(35, "ALPHA"));
    EXPECT_EQ(2, ListGetRowCount(gxtest::Item(card, 4485)));
    gxtest::Shot(card, "itemcard_ranges");
}

TEST_F(CardPages, PackagingsAreSavedFromTheDetailZone)
{
    const uint32_t alpha = AddPricedItem("ALPHA", 10, 1.5, 15, [](A& a) { a.SetAR_Condition(1); });
    CIAL::CFCONDITION carton(&company.Cial());
    carton.SetAR_Ref("ALPHA");
    carton.SetEC_Enumere("Carton");
    carton.SetEC_Quantite(6);
    carton.Write();
    HWND card = OpenCard(alpha);
    ASSERT_TRUE(card);
    ShowPage(card, 544);
    ASSERT_TRUE(IsWindowVisible(gxtest::Item(card, 4482)));
    CIAL::CFARTENUMREF other(&company.Cial());
    other.SetAR_Ref("GAMMA");
    other.SetAE_Ref("GAMMA-S");
    other.Write();
    struct CASE {
        const char* reference;
        const char* value;
        const char* quantity;
        const char* message;
    } cases[] = {
        {"", "", "10", "conditionnement doit"},
        {"", "Palette", "-1", "conditionnement doit"},
        {"", "Carton", "12", "Carton existe d"},
        {"GAMMA-S", "Palette", "48", "GAMMA-S est d"}, // another item's enumerated reference
        {"ALPHA-PAL", "Palette", "48", ""},
    };
    for (const CASE& c : cases) {
        DlgSetText(card, 4476, c.reference);
        DlgSetText(card, 4477, c.value);
        DlgSetText(card, 4478, c.quantity);
        if (*c.message) boxes.Expect(c.message, IDOK);
        EXPECT_EQ(*c.message ? 1 : 0, SendMessageA(card, GXM_COMMAND, 1, 0)) << c.value << " " << c.quantity;
        gxtest::Pump(20);
    }
    EXPECT_EQ(2u, RowsOf<CIAL::CFCONDITION>(69, "ALPHA"));
    EXPECT_EQ(2, ListGetRowCount(gxtest::Item(card, 4482)));
    // Deleted, a packaging takes its prices with it.
    CIAL::CFTARIFCOND price(&company.Cial());
    price.SetAR_Ref("ALPHA");
    price.SetTC_RefCF("CLIENT");
    price.SetCO_No(carton.GetCO_No());
    price.Write();
    ListSelectAll(gxtest::Item(card, 4482), TRUE);
    SendMessageA(card, GXM_COMMAND, 153, 0);
    gxtest::Pump(20);
    EXPECT_EQ(0u, RowsOf<CIAL::CFCONDITION>(69, "ALPHA"));
    EXPECT_EQ(0u, Count(CIAL::CFTARIFCOND::FILE_NUMBER));
    EXPECT_EQ(0, ListGetRowCount(gxtest::Item(card, 4482)));
}

TEST_F(CardPages, TheNomenclatureTypeIsRefusedWhereItConflicts)
{
    AddPricedItem("STOCK", 1, 1, 1, [](A& a) { a.SetAR_SuiviStock(2); });
    AddPricedItem("COMPOSE", 1, 1, 1, [](A& a) { a.SetAR_Nomencl(4); });
    AddPricedItem("PLAIN", 1, 1, 1);
    CIAL::CFNOMENCLAT line(&company.Cial());
    line.SetAR_Ref("COMPOSE");
    line.SetNO_RefDet("PLAIN");
    line.Write();
    struct CASE {
        const char* item;
        long type;
        const char* message; // null: accepted; empty: refused silently
        bool enabled;        // the pop afterwards
    } cases[] = {
        {"STOCK", 2, "suivi en stock", true},
        {"STOCK", 1, nullptr, true},
        {"COMPOSE", 1, "", false},
        // A composite of type 4 uses the item: only type 4 goes with it.
        {"PLAIN", 2, "l'utilise comme composant", true},
        {"PLAIN", 4, nullptr, true},
    };
    for (const CASE& c : cases) {
        HWND card = OpenCard(PositionOf(c.item));
        ASSERT_TRUE(card) << c.item;
        const bool refused = c.message != nullptr;
        const long previous = PopGetCur(gxtest::Item(card, 4446));
        if (refused && *c.message) boxes.Expect(c.message, IDOK);
        EXPECT_EQ(refused ? 1 : 0, ChoosePop(card, 4446, c.type)) << c.item << " " << c.type;
        EXPECT_EQ(refused ? previous : c.type, PopGetCur(gxtest::Item(card, 4446))) << c.item;
        EXPECT_EQ(c.enabled, IsWindowEnabled(gxtest::Item(card, 4446)) != 0) << c.item;
        gxtest::Pump(20);
        DlgSetModified(card, 0, 0);
        WinClose(card);
        gxtest::Pump(20);
    }
}

TEST_F(CardPages, TheMainSupplierGoesOnlyAsTheLastOne)
{
    struct CASE {
        const char* main;  // the main supplier's account
        const char* other; // the other supplier's account
        size_t left;       // suppliers left with both rows deleted
    } cases[] = {
        {"FA", "FB", 1}, // reached first: another row is still there
        {"FZ", "FB", 0}, // reached after the other row went
    };
    int n = 0;
    for (const CASE& c : cases) {
        char reference[8];
        std::snprintf(reference, sizeof reference, "SUP%d", n++);
        const uint32_t pos = AddPricedItem(reference, 10, 1.5, 15);
        for (const char* account : {c.main, c.other}) {
            CIAL::CFARTFOURNISS s(&company.Cial());
            s.SetAR_Ref(reference);
            s.SetCT_Num(account);
            s.SetAF_Principal(account == c.main ? 1 : 0);
            s.Write();
            CIAL::CFTARIFQTE band(&company.Cial());
            band.SetAR_Ref(reference);
            band.SetTQ_RefCF(account);
            band.Write();
        }
        HWND card = OpenCard(pos);
        ASSERT_TRUE(card) << c.main;
        ShowPage(card, 543);
        HWND list = gxtest::Item(card, 4482);
        ASSERT_EQ(2, ListGetRowCount(list)) << c.main;
        ListSelectAll(list, TRUE);
        if (c.left) boxes.Expect("fournisseur principal FA", IDOK);
        vxmodeltest::Notices().clear();
        SendMessageA(card, GXM_COMMAND, 153, 0);
        gxtest::Pump(20);
        EXPECT_EQ(c.left, RowsOf<CIAL::CFARTFOURNISS>(39, reference)) << c.main;
        EXPECT_EQ(c.left, RowsOf<CIAL::CFTARIFQTE>(55, reference)) << c.main;
        EXPECT_EQ(static_cast<long>(c.left), ListGetRowCount(list)) << c.main;
        EXPECT_EQ(2 - c.left, NoticesOf(CIAL::CFARTFOURNISS::FILE_NUMBER, 6)) << c.main;
        WinClose(card);
        gxtest::Pump(20);
    }
}

TEST_F(CardPages, ConfirmedCustomerDeletionsGoOnAfterNoAndStopAtCancel)
{
    struct CASE {
        std::vector<int> answers; // to each question, in row order
        size_t left;
    } cases[] = {
        {{IDNO, IDYES, IDYES}, 1},
        {{IDYES, IDCANCEL}, 2},
    };
    UserPrefs.deleteConfirmation = 1;
    int n = 0;
    for (const CASE& c : cases) {
        char reference[8];
        std::snprintf(reference, sizeof reference, "CLI%d", n++);
        const uint32_t pos = AddPricedItem(reference, 10, 1.5, 15);
        for (const char* account : {"C1", "C2", "C3"}) {
            CIAL::CFARTCLIENT row(&company.Cial());
            row.SetAR_Ref(reference);
            row.SetCT_Num(account);
            row.SetAC_PrixVen(20);
            row.Write();
        }
        HWND card = OpenCard(pos);
        ASSERT_TRUE(card) << reference;
        ShowPage(card, 542);
        HWND list = gxtest::Item(card, 4482);
        ASSERT_EQ(3, ListGetRowCount(list)) << reference;
        ListSelectAll(list, TRUE);
        for (int answer : c.answers) boxes.Expect("Voulez-vous supprimer C", answer);
        SendMessageA(card, GXM_COMMAND, 153, 0);
        gxtest::Pump(20);
        EXPECT_EQ(c.left, RowsOf<CIAL::CFARTCLIENT>(46, reference)) << reference;
        EXPECT_EQ(static_cast<long>(c.left), ListGetRowCount(list)) << reference;
        WinClose(card);
        gxtest::Pump(20);
    }
}

TEST_F(CardPages, NewOnThePriceRowsIsAPriceAndElsewhereANewItem)
{
    const uint32_t alpha = AddPricedItem("ALPHA", 10, 1.5, 15);
    HWND card = OpenCard(alpha);
    ASSERT_TRUE(card);
    ShowPage(card, 543);
    auto shown = [&] {
        ITEMWINDATA data{};
        HWND any = WinFindChild(ITEM_CARD_WINDOW, 0, nullptr);
        return any && ItemWinData(any, &data) ? data.position : 0xFFFFFFFFu;
    };
    // The price windows are not built: New on the supplier rows opens no
    // empty card.
    SetFocus(gxtest::Item(card, 4482));
    SendMessageA(card, GXM_COMMAND, 150, 0);
    gxtest::Pump(20);
    EXPECT_EQ(alpha, shown());
    SetFocus(gxtest::Item(card, 4462));
    SendMessageA(card, GXM_COMMAND, 150, 0);
    gxtest::Pump(20);
    EXPECT_EQ(0u, shown());
}

TEST_F(CardPages, AnotherStationsCustomerPriceJoinsTheRowsOfItsItemOnly)
{
    const uint32_t alpha = AddPricedItem("ALPHA", 10, 1.5, 15);
    AddPricedItem("BETA", 10, 1.5, 15);
    auto addCustomer = [&](const char* reference, const char* account) {
        CIAL::CFARTCLIENT row(&company.Cial());
        row.SetAR_Ref(reference);
        row.SetCT_Num(account);
        row.SetAC_PrixVen(20);
        row.Write();
        unsigned char image[CIAL::CFARTCLIENT::IMAGE_SIZE] = {};
        std::memcpy(image, row.GetImage(), sizeof image);
        std::strcpy(reinterpret_cast<char*>(image), reference);
        std::strcpy(reinterpret_cast<char*>(image) + CIAL::CFARTCLIENT::Off::CT_Num, account);
        VX_Acces(CommercialDbHandle, 12, 46, image);
        uint32_t pos = 0;
        VX_GetRecordPos(CommercialDbHandle, CIAL::CFARTCLIENT::FILE_NUMBER, &pos);
        return std::make_pair(pos, std::vector<unsigned char>(image, image + sizeof image));
    };
    addCustomer("ALPHA", "C1");
    addCustomer("ALPHA", "C3");
    HWND card = OpenCard(alpha);
    ASSERT_TRUE(card);
    ShowPage(card, 542);
    HWND list = gxtest::Item(card, 4482);
    ASSERT_EQ(2, ListGetRowCount(list));
    struct CASE {
        const char* reference;
        const char* account;
        long rows; // afterwards
    } cases[] = {
        {"BETA", "C2", 2},  // another item's price changes nothing
        {"ALPHA", "C2", 3}, // this item's: a row in its sorted place
    };
    uint32_t added = 0;
    for (const CASE& c : cases) {
        auto [pos, image] = addCustomer(c.reference, c.account);
        added = pos;
        FILENOTIFY n{CommercialDbHandle,
                     CIAL::CFARTCLIENT::FILE_NUMBER,
                     0,
                     static_cast<int32_t>(pos),
                     image.data(),
                     0};
        SendMessageA(card, WM_GX_RECINSERTED, 0, reinterpret_cast<LPARAM>(&n));
        gxtest::Pump(20);
        EXPECT_EQ(c.rows, ListGetRowCount(list)) << c.reference << " " << c.account;
    }
    EXPECT_EQ(1, ListFindRecordRow(list, added));
}

} // namespace

// The stock page of the item window driven through its messages: the
// substitute, tracking mode, approach costs and prices stored or refused,
// the entry line's rows and refusals, confirmed deletions, and the list by
// depot, range value, packaging and lot with its totals.
#include "gxtk/commands/cmdstate.h"
#include "itempagestest.h"
#include "tradeitems/itempage.h"
#include "tradeitems/listwindow.h"

using namespace itempagestest;

namespace {

TEST_F(ItemPages, StockPageChecksTheSubstituteBeforeItStoresIt)
{
    const uint32_t alpha = AddItem("ALPHA", "Vis");
    AddItem("BETA", "Ecrou");
    AddItem("GAMMA", "Rondelle");
    {
        A g(&company.Cial());
        CIAL::CIAR_REF(&company.Cial()).ReadEqual(g, "GAMMA");
        g.SetAR_Gamme1(1);
        g.Update();
    }
    HWND page = OpenOn(STOCK, alpha);
    ASSERT_TRUE(page);
    EXPECT_EQ(STOCK, WinGetTemplateId(page));
    struct CASE {
        const char* substitute;
        const char* message;
    } refused[] = {{"ALPHA", "ALPHA"}, {"NOPE", "NOPE"}, {"GAMMA", "GAMMA"}};
    for (const CASE& c : refused) {
        Edit(page, 4599, c.substitute);
        boxes.Expect(c.message, IDOK);
        EXPECT_EQ(1, SendMessageA(page, GXM_QUERYCLOSE, 0, 0)) << c.substitute;
        gxtest::Pump(10);
    }
    EXPECT_STREQ("", Item("ALPHA").GetAR_Substitut());
    vxmodeltest::Notices().clear();
    // An item dragged from the item list gives its reference.
    LISTREQ_CANDROP items{LREQ_CANDROP, 0, CommercialDbHandle, 11},
        suppliers{LREQ_CANDROP, 0, CommercialDbHandle, 14};
    EXPECT_EQ(1, SendMessageA(page, GXM_COMMAND, 4599, reinterpret_cast<LPARAM>(&items)));
    EXPECT_EQ(0, SendMessageA(page, GXM_COMMAND, 4599, reinterpret_cast<LPARAM>(&suppliers)));
    HWND itemList = ArticleListOpen();
    ASSERT_TRUE(itemList);
    gxtest::Pump(20);
    HWND rows = DlgGetItem(itemList, 4402);
    ListSelectOnlyRow(rows, 1, 0); // BETA, after ALPHA
    LISTREQ_DROPPED dropped{LREQ_DROPPED, rows};
    SendMessageA(page, GXM_COMMAND, 4599, reinterpret_cast<LPARAM>(&dropped));
    EXPECT_EQ("BETA", gxtest::Text(page, 4599));
    EXPECT_TRUE(DlgIsModified(page, 4599));
    gxtest::Shot(page, "item_stock_substitute");
    EXPECT_EQ(0, Tab(page, 4451));
    EXPECT_EQ(LOGISTICS, WinGetTemplateId(page));
    EXPECT_STREQ("BETA", Item("ALPHA").GetAR_Substitut());
    EXPECT_EQ(1u, ItemRewrites());
}

TEST_F(ItemPages, StockEntryLineCreatesRowsAndRefusesWhatWouldBreakThem)
{
    const long north = AddDepot("Nord"), south = AddDepot("Sud");
    const uint32_t alpha = AddItem("ALPHA", "Vis");
    {
        A a(&company.Cial());
        CIAL::CIAR_REF(&company.Cial()).ReadEqual(a, "ALPHA");
        a.SetAR_SuiviStock(2);
        a.Update();
    }
    HWND page = OpenOn(STOCK, alpha);
    ASSERT_TRUE(page);
    EXPECT_EQ(1, DlgGetValue(page, 4614)) << "the first row is the principal one";
    EXPECT_FALSE(IsWindowEnabled(DlgGetItem(page, 4614)));

    boxes.Expect("maximale", IDOK);
    SaveEntry(page, DepotPosition(north), "5", "2");
    EXPECT_EQ(0u, StockRows());

    SaveEntry(page, DepotPosition(north), "1", "5");
    ASSERT_EQ(1u, StockRows());
    HWND list = DlgGetItem(page, 4615);
    EXPECT_EQ(1, ListGetRowCount(list));

    boxes.Expect("un stock de l'article ALPHA", IDOK);
    SaveEntry(page, DepotPosition(north), "0", "0");
    EXPECT_EQ(1u, StockRows());

    SaveEntry(page, DepotPosition(south), "0", "0");
    EXPECT_EQ(2u, StockRows());
    EXPECT_EQ(2, ListGetRowCount(list));
    gxtest::Shot(page, "item_stock_rows");

    // The principal row stays while another exists; the other goes.
    ListSelectAll(list, TRUE);
    boxes.Expect("principal de l'article", IDOK);
    SendMessageA(page, GXM_COMMAND, 153, 0);
    gxtest::Pump(20);
    ASSERT_EQ(1u, StockRows());
    S s(nullptr);
    std::memcpy(s.GetImage(), "ALPHA", 6);
    VX_Acces(CommercialDbHandle, 12, 56, s.GetImage());
    EXPECT_EQ(north, s.GetDE_No());
    EXPECT_EQ(1, s.GetAS_Principal());
    EXPECT_EQ(1, ListGetRowCount(list));
}

TEST_F(ItemPages, TrackingModeChangesAreStoredAtOnceOrRefusedWithTheReason)
{
    const long north = AddDepot("Nord");
    const uint32_t stocked = AddItemWith("STOCKE", [](A& a) { a.SetAR_SuiviStock(2); });
    AddStock("STOCKE", north, 3);
    const uint32_t packed = AddItemWith("CARTON", [](A& a) {
        a.SetAR_SuiviStock(2);
        a.SetAR_Condition(1);
        a.SetAR_Gamme1(1);
    });
    const uint32_t ranged = AddItemWith("TAILLE", [](A& a) {
        a.SetAR_SuiviStock(2);
        a.SetAR_Gamme1(1);
    });
    const uint32_t plain = AddItemWith("SIMPLE", [](A& a) { a.SetAR_SuiviStock(2); });
    struct CASE {
        uint32_t item;
        const char* reference;
        long chosen;
        const char* message;
    } refused[] = {
        {stocked, "STOCKE", 0, "son suivi de stock ne peut pas"},
        {packed, "CARTON", 1, "conditionn"},
        {ranged, "TAILLE", 5, "gammes ne peut pas"},
    };
    HWND page = nullptr;
    for (const CASE& c : refused) {
        page = OpenOn(STOCK, c.item);
        ASSERT_TRUE(page) << c.reference;
        vxmodeltest::Notices().clear();
        boxes.Expect(c.message, IDOK);
        Choose(page, 4597, c.chosen);
        EXPECT_EQ(2, PopGetCur(DlgGetItem(page, 4597))) << c.reference << ": the former mode is shown again";
        EXPECT_EQ(2, Item(c.reference).GetAR_SuiviStock()) << c.reference;
        EXPECT_EQ(0u, ItemRewrites()) << c.reference;
    }
    page = OpenOn(STOCK, plain);
    ASSERT_TRUE(page);
    vxmodeltest::Notices().clear();
    Choose(page, 4597, 5);
    EXPECT_EQ(5, Item("SIMPLE").GetAR_SuiviStock()) << "stored without waiting for the page to close";
    EXPECT_EQ(1u, ItemRewrites());
    EXPECT_TRUE(IsWindowVisible(DlgGetItem(page, 4608))) << "the lot views appear";
    EXPECT_EQ(0, SendMessageA(page, GXM_QUERYCLOSE, 0, 0));
    EXPECT_EQ(0u, ItemRewrites()) << "nothing left to store";
}

TEST_F(ItemPages, ApproachCostsAndLastPriceAreStoredOnLeavingButNotTheRangedItemsPrices)
{
    const uint32_t plain = AddItemWith("SIMPLE", [](A& a) { a.SetAR_SuiviStock(2); });
    HWND page = OpenOn(STOCK, plain);
    ASSERT_TRUE(page);
    Edit(page, 4604, "abc");
    boxes.Expect("remises saisies", IDOK);
    EXPECT_EQ(1, Validate(page, 4604)) << "an invalid cascade is refused";
    boxes.Expect("remises saisies", IDOK);
    EXPECT_EQ(1, Choose(page, 4603, 1)) << "and blocks the change of slot";
    EXPECT_EQ(0, PopGetCur(DlgGetItem(page, 4603)));
    Edit(page, 4604, "10%+2F");
    EXPECT_EQ(0, Validate(page, 4604));
    Edit(page, 4602, "Transport");
    EDITNOTE_TEXT changed{EDITN_CHANGED, "Transport"};
    SendMessageA(page, GXM_COMMAND, 4602, reinterpret_cast<LPARAM>(&changed));
    Edit(page, 4628, "12,5");
    EDITNOTE_TEXT minus{EDITN_CHECKTEXT, "-3"}, plus{EDITN_CHECKTEXT, "3"};
    EXPECT_EQ(1, SendMessageA(page, GXM_COMMAND, 4621, reinterpret_cast<LPARAM>(&minus)));
    EXPECT_EQ(0, SendMessageA(page, GXM_COMMAND, 4623, reinterpret_cast<LPARAM>(&plus)));
    gxtest::Shot(page, "item_stock_costs");
    ASSERT_EQ(0, Tab(page, 4451));
    const A a = Item("SIMPLE");
    const CIAL::FraisEntry slot = a.GetAR_Frais(0);
    EXPECT_STREQ("Transport", slot.FR_Denomination);
    EXPECT_EQ(0, RealCompare(10, slot.FR_Rem[0].REM_Valeur));
    EXPECT_EQ(0, RealCompare(2, slot.FR_Rem[1].REM_Valeur));
    EXPECT_NE(slot.FR_Rem[0].REM_Type, slot.FR_Rem[1].REM_Type) << "a rate, then an amount";
    EXPECT_EQ(0, RealCompare(12.5, a.GetAR_PUNet()));

    const uint32_t ranged = AddItemWith("TAILLE", [](A& r) {
        r.SetAR_Gamme1(1);
        r.SetAR_PUNet(7);
    });
    page = OpenOn(STOCK, ranged);
    ASSERT_TRUE(page);
    EXPECT_EQ(0, RealCompare(0, DlgGetReal(page, 4628, 2))) << "per-pair prices until a pair is chosen";
    EXPECT_FALSE(IsWindowEnabled(DlgGetItem(page, 4599))) << "no substitute for an item with ranges";
    Edit(page, 4628, "99");
    Edit(page, 4602, "Douane");
    EXPECT_EQ(0, SendMessageA(page, GXM_QUERYCLOSE, 0, 0));
    EXPECT_EQ(0, RealCompare(7, Item("TAILLE").GetAR_PUNet()));
}

TEST_F(ItemPages, PackagingViewShowsWholePackages)
{
    const long north = AddDepot("Nord");
    const uint32_t packed = AddItemWith("CARTON", [](A& a) {
        a.SetAR_SuiviStock(2);
        a.SetAR_Condition(1);
    });
    AddStock("CARTON", north, 25);
    CIAL::CFCONDITION c(&company.Cial());
    c.SetAR_Ref("CARTON");
    c.SetEC_Enumere("Carton de 12");
    c.SetEC_Quantite(12);
    c.Write();
    uint32_t carton = 0;
    VX_GetRecordPos(CommercialDbHandle, 21, &carton);
    HWND page = OpenOn(STOCK, packed);
    ASSERT_TRUE(page);
    EXPECT_EQ("25", gxtest::Text(page, 4611).substr(0, 2)) << "in sales units first";
    PopSetCurRecord(DlgGetItem(page, 4607), -1, carton);
    SendMessageA(page, 1792, 0, 0);
    gxtest::Pump(20);
    EXPECT_EQ("2", gxtest::Text(page, 4611).substr(0, 1));
    EXPECT_EQ(std::string::npos, gxtest::Text(page, 4611).find_first_of("3456789"));
    gxtest::Shot(page, "item_stock_packages");
}

TEST_F(ItemPages, DrillDownGoesFromDepotsToTheirRangeValuesAndBack)
{
    const long north = AddDepot("Nord"), south = AddDepot("Sud");
    const uint32_t item = AddItemWith("TAILLE", [](A& a) {
        a.SetAR_SuiviStock(2);
        a.SetAR_Gamme1(1);
    });
    AddStock("TAILLE", north, 5);
    AddStock("TAILLE", south, 4);
    long small = 0, medium = 0;
    for (const char* value : {"S", "M"}) {
        CIAL::CFARTGAMME g(&company.Cial());
        g.SetAR_Ref("TAILLE");
        g.SetEG_Enumere(value);
        g.Write();
        (value[0] == 'S' ? small : medium) = g.GetAG_No();
    }
    struct PAIR {
        long value, depot;
        double stock;
    } pairs[] = {{small, north, 2}, {medium, north, 3}, {small, south, 4}};
    for (const PAIR& p : pairs) {
        CIAL::CFGAMSTOCK g(&company.Cial());
        g.SetAR_Ref("TAILLE");
        g.SetAG_No1(p.value);
        g.SetDE_No(p.depot);
        g.SetGS_QteSto(p.stock);
        g.Write();
    }
    HWND page = OpenOn(STOCK, item);
    ASSERT_TRUE(page);
    HWND list = DlgGetItem(page, 4615);
    ASSERT_EQ(2, ListGetRowCount(list));
    EXPECT_EQ("9", gxtest::Text(page, 4611).substr(0, 1));

    ListSelectOnlyRow(list, 0, 0); // Nord
    ASSERT_EQ(0, CmdLoad(nullptr, 2008));
    ItemWindowUpdateCommands(page, true);
    EXPECT_TRUE(CmdIsEnabled(151)) << "a depot of an item with a range shows its range values";
    CmdFreeAll();
    SendMessageA(page, GXM_COMMAND, 151, 0);
    gxtest::Pump(20);
    EXPECT_EQ(1, PopGetCur(DlgGetItem(page, 4607))) << "the depot's range values";
    EXPECT_NE(0, PopGetCur(DlgGetItem(page, 4606)));
    ASSERT_EQ(2, ListGetRowCount(list)) << "M and S at Nord";
    EXPECT_EQ("5", gxtest::Text(page, 4611).substr(0, 1));
    gxtest::Shot(page, "item_stock_range_values");

    ListSelectOnlyRow(list, 1, 0); // S, after M in value order
    SendMessageA(page, GXM_COMMAND, 151, 0);
    gxtest::Pump(20);
    EXPECT_GE(PopGetCur(DlgGetItem(page, 4607)), 2) << "S chosen";
    ASSERT_EQ(1, ListGetRowCount(list)) << "the depot view reduced to Nord";
    EXPECT_EQ("2", gxtest::Text(page, 4611).substr(0, 1)) << "Nord's stock of S";
}

TEST_F(ItemPages, LotViewValuesEachLotAtItsEntryLinesCostRoundedToPrices)
{
    PriceDecimals = 2;
    const long north = AddDepot("Nord");
    const uint32_t item = AddItemWith("LOTS", [](A& a) { a.SetAR_SuiviStock(5); });
    AddStock("LOTS", north, 5);
    struct LOT {
        const char* number;
        double remaining, cost;
        short exhausted;
    } lots[] = {{"L1", 3, 1.333, 0}, {"L2", 2, 2.5, 0}, {"L0", 0, 9, 1}};
    for (const LOT& l : lots) {
        CIAL::CFDOCLIGNE line(&company.Cial());
        line.SetAR_Ref("LOTS");
        line.SetDL_PrixRU(l.cost);
        line.Write();
        CIAL::CFLOTSERIE lot(&company.Cial());
        lot.SetAR_Ref("LOTS");
        lot.SetLS_NoSerie(l.number);
        lot.SetLS_QteRestant(l.remaining);
        lot.SetLS_LotEpuise(l.exhausted);
        lot.SetLS_MvtStock(1);
        lot.SetDE_No(north);
        lot.SetDL_NoIn(line.GetDL_No());
        lot.Write();
    }
    HWND page = OpenOn(STOCK, item);
    ASSERT_TRUE(page);
    ASSERT_TRUE(IsWindowVisible(DlgGetItem(page, 4608)));
    EXPECT_FALSE(IsWindowEnabled(DlgGetItem(page, 4597)))
        << "document lines use the item: its tracking stays";
    Choose(page, 4608, 1);
    HWND list = DlgGetItem(page, 4615);
    EXPECT_EQ(2, ListGetRowCount(list)) << "the lots in stock";
    const std::string value = gxtest::Text(page, 4613);
    EXPECT_NE(std::string::npos, value.find("9")) << value << ": 3 x 1.333 gives 4.00, 2 x 2.5 gives 5.00";
    EXPECT_EQ(std::string::npos, value.find("8,99")) << value;
    gxtest::Shot(page, "item_stock_lots");
    Choose(page, 4608, 2);
    EXPECT_EQ(1, ListGetRowCount(list)) << "the exhausted lot";
}

TEST_F(ItemPages, ARangePairsPricesAreWrittenFromTheEntryLine)
{
    const long north = AddDepot("Nord");
    const uint32_t item = AddItemWith("TAILLE", [](A& a) {
        a.SetAR_SuiviStock(2);
        a.SetAR_Gamme1(1);
    });
    AddStock("TAILLE", north, 0);
    CIAL::CFARTGAMME g(&company.Cial());
    g.SetAR_Ref("TAILLE");
    g.SetEG_Enumere("S");
    g.Write();
    uint32_t small = 0;
    VX_GetRecordPos(CommercialDbHandle, 12, &small);
    HWND page = OpenOn(STOCK, item);
    ASSERT_TRUE(page);
    HWND list = DlgGetItem(page, 4615);
    PopSetCurRecord(DlgGetItem(page, 4607), -1, small);
    SendMessageA(page, 1792, 0, 0);
    gxtest::Pump(20);
    ASSERT_EQ(1, ListGetRowCount(list));
    ListSelectOnlyRow(list, 0, 0);
    SendMessageA(page, GXM_COMMAND, 2201, 0);
    EXPECT_TRUE(IsWindowEnabled(DlgGetItem(page, 4628))) << "the pair's prices are determined";
    EXPECT_EQ(0u, company.Cial().GetFile(26).GetNbElem());
    Edit(page, 4628, "4,5");
    SetFocus(DlgGetItem(page, 4628));
    SendMessageA(page, GXM_COMMAND, 1, 0);
    gxtest::Pump(20);
    ASSERT_EQ(1u, company.Cial().GetFile(26).GetNbElem()) << "created at the first save of a price";
    CIAL::CFARTPRIX prices(nullptr);
    std::memcpy(prices.GetImage(), "TAILLE", 7);
    VX_Acces(CommercialDbHandle, 12, 79, prices.GetImage());
    EXPECT_EQ(0, RealCompare(4.5, prices.GetAR_PUNet()));
    EXPECT_EQ(0, RealCompare(0, Item("TAILLE").GetAR_PUNet())) << "the item's own price stays";
}

TEST_F(ItemPages, ConfirmedDeletionsStopOnCancelAndSkipOnNo)
{
    const uint32_t item = AddItemWith("ALPHA", [](A& a) { a.SetAR_SuiviStock(2); });
    const long depots[] = {AddDepot("A principal"), AddDepot("B"), AddDepot("C"), AddDepot("D")};
    for (long depot : depots) {
        S s(&company.Cial());
        s.SetAR_Ref("ALPHA");
        s.SetDE_No(depot);
        s.SetAS_Principal(depot == depots[0] ? 1 : 0);
        s.Write();
    }
    const short preference = UserPrefs.deleteConfirmation;
    UserPrefs.deleteConfirmation = 1;
    HWND page = OpenOn(STOCK, item);
    ASSERT_TRUE(page);
    HWND list = DlgGetItem(page, 4615);
    ASSERT_EQ(4, ListGetRowCount(list));
    auto selectOthers = [&] {
        ListClearSelection(list, TRUE);
        for (long row = 1; row < ListGetRowCount(list); ++row) ListSelectRow(list, row, 0, TRUE, TRUE);
    };
    selectOthers();
    // The program's command table, as the main window loads it.
    ASSERT_EQ(0, CmdLoad(nullptr, 2008));
    ItemWindowUpdateCommands(page, true);
    EXPECT_TRUE(CmdIsEnabled(153)) << "the selected depot rows may be deleted";
    EXPECT_FALSE(CmdIsEnabled(151)) << "nothing below the depots of an item without lots or ranges";
    CmdFreeAll();
    boxes.Expect("supprimer B", IDCANCEL);
    SendMessageA(page, GXM_COMMAND, 153, 0);
    gxtest::Pump(20);
    EXPECT_EQ(4u, StockRows()) << "Cancel on the first row deletes none";

    selectOthers();
    boxes.Expect("supprimer B", IDNO);
    boxes.Expect("supprimer C", IDYES);
    boxes.Expect("supprimer D", IDYES);
    SendMessageA(page, GXM_COMMAND, 153, 0);
    gxtest::Pump(20);
    EXPECT_EQ(2u, StockRows()) << "No keeps that row and goes on";
    EXPECT_EQ(2, ListGetRowCount(list));
    UserPrefs.deleteConfirmation = preference;
}

} // namespace

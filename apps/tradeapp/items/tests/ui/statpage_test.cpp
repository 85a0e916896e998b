// The statistics page of the item window: on a local base the statistics
// query has no SQL connection and the page says so, staying on empty
// totals; rows computed for the window are listed with their totals, and
// without the right to read global costs the purchase figures of cost are
// neither shown nor given a text.
#include <string>

#include "gxtest/boxwatch.h"
#include "gxtest/gui.h"
#include "gxtest/modalsteps.h"
#include "gxtest/shot.h"
#include "gxtk/controls/tabctrl.h"
#include "gxtk/db/rights/rights.h"
#include "gxtk/files/filereg.h"
#include "gxtk/list/list.h"
#include "gxtk/messages.h"
#include "gxtk/text/dates.h"
#include "gxtk/text/numformat.h"
#include "gxtk/window/wincreate.h"
#include "itemuitest.h"
#include "tradebiz/amounts.h"
#include "tradeitems/itemlist.h"
#include "tradeitems/itempage.h"
#include "tradeitems/itemstats.h"
#include "tradeitems/statchart.h"
#include "tradeitems/statpage.h"
#include "tradestate/userprefs.h"

using namespace itemuitest;

namespace {

// The chart dialog seen from a timer of the test thread: shot, its kind
// changed to lines, then closed.
bool ChartShown = false;

void CALLBACK CloseChart(HWND, UINT, UINT_PTR, DWORD)
{
    GxProcGuard("CloseChart", [] {
        HWND dlg = FindWindowA("GxDialog", "Statistiques de l'article ART Article");
        if (!dlg || !IsWindowVisible(dlg) || ChartShown) return;
        ChartShown = true;
        EXPECT_FALSE(IsWindowEnabled(gxtest::Item(dlg, IDOK))); // the print waits for the report printing
        gxtest::GxCommand(dlg, 3962, 0);
        gxtest::Shot(dlg, "itemstats_chart");
        gxtest::GxCommand(dlg, IDCANCEL, 0);
    });
}

class StatPage : public ItemWindowTest {
protected:
    void SetUp() override
    {
        ItemWindowTest::SetUp();
        ASSERT_EQ(0, WinRegisterProc(ITEM_STAT_PAGE, ItemStatPageProc));
        AddFamily("FAM");
        position = AddItem("ART", "Article");
        ItemLastPage = ITEM_STAT_PAGE;
    }
    void TearDown() override
    {
        ItemLastPage = ITEM_CARD_WINDOW;
        ItemWindowTest::TearDown();
    }
    // The page opened on a local base: its first computation is refused.
    HWND Open()
    {
        boxes.Expect("Fonction invalide", IDOK);
        HWND page = ArticleOpenCard({position, 1});
        gxtest::Pump(20);
        return page;
    }
    // Statistics as a server would have given them, kept by the window.
    static void Give(HWND page, const std::vector<ITEMSTATRESULT>& results, PACKEDDATE end)
    {
        ITEMWINDATA data{};
        ASSERT_TRUE(ItemWinData(page, &data));
        data.salesStats = HdlArrayNew(sizeof(ITEMSTATROW), 0);
        data.purchaseStats = HdlArrayNew(sizeof(ITEMSTATROW), 0);
        for (const ITEMSTATRESULT& r : results)
            AppendItemStatResult(&data.salesStats, &data.purchaseStats, r);
        FillStatMonthGaps(&data.salesStats, end);
        FillStatMonthGaps(&data.purchaseStats, end);
        CompleteSalesMargins(data.salesStats);
        ItemWinStore(page, data);
    }
    // The user picks a view's tab.
    static void View(HWND page, int16_t tab)
    {
        TabSelectPage(gxtest::Item(page, 4634), tab);
        gxtest::GxCommand(page, tab, 0);
        gxtest::Pump(20);
    }
    static std::string Amount(double v)
    {
        char text[kNumTextSize] = {};
        return FormatAmount(v, text);
    }
    static ITEMSTATROW Row(HWND page, bool sales, long i)
    {
        ITEMWINDATA data{};
        ItemWinData(page, &data);
        ITEMSTATROW row{};
        HdlArrayGet(sales ? data.salesStats : data.purchaseStats, i, &row);
        return row;
    }

    uint32_t position = 0;
};

} // namespace

TEST_F(StatPage, ALocalBaseHasNoStatisticsQueryAndThePageSaysSo)
{
    HWND page = Open();
    ASSERT_TRUE(page);
    EXPECT_EQ(ITEM_STAT_PAGE, WinGetTemplateId(page));
    EXPECT_EQ(0, ListGetRowCount(gxtest::Item(page, 4631)));
    char zero[kNumTextSize] = {};
    EXPECT_EQ(FormatAmountShowZero(0, zero), gxtest::Text(page, 4637));
    EXPECT_FALSE(gxtest::Text(page, 4637).empty());
    gxtest::Shot(page, "itemstats_local");
    boxes.Expect("Fonction invalide", IDOK);
    View(page, 542);
    ITEMWINDATA data{};
    ItemWinData(page, &data);
    EXPECT_EQ(nullptr, data.salesStats); // nothing kept after a failure
    EXPECT_EQ(1, ItemStatView(page));
    EXPECT_EQ(0, SendMessageA(page, GXM_QUERYCLOSE, 0, 0));
    WinClose(page);
}

TEST_F(StatPage, ComputedRowsAreListedWithTheirTotals)
{
    HWND page = Open();
    ASSERT_TRUE(page);
    Give(page, {{2026, 3, {10, 1000, 1250, 10, 800, 700}, {}}, {2026, 6, {5, 500, 500, 15, 300, 250}, {}}},
         DateMake(30, 9, 2026));
    View(page, 541);
    EXPECT_EQ(7, ListGetRowCount(gxtest::Item(page, 4631)));
    EXPECT_EQ(Amount(1500), gxtest::Text(page, 4637));
    EXPECT_EQ(Amount(400), gxtest::Text(page, 4639)); // the margins: 200 + 200
    EXPECT_EQ(Amount(200), Row(page, true, 0).costText);
    gxtest::Shot(page, "itemstats_sales");
    WinClose(page);
}

TEST_F(StatPage, WithoutTheRightOnGlobalCostsTheirTextsAndTotalsAreHidden)
{
    ASSERT_EQ(0, ProtInit());
    ASSERT_EQ(0, ProtApplyRight(nullptr, CommercialDbHandle, 12126, 0, 2));
    HWND page = Open();
    ASSERT_TRUE(page);
    const ITEMSTATSIDE side{2, 100, 100, 2, 80, 70};
    Give(page, {{2026, 8, side, side}}, DateMake(31, 8, 2026));
    View(page, 542);
    EXPECT_EQ(2, ItemStatView(page));
    EXPECT_STREQ("", Row(page, false, 0).globalCostText);
    EXPECT_EQ(Amount(70), Row(page, true, 0).globalCostText);
    EXPECT_FALSE(IsWindowVisible(gxtest::Item(page, 4645)));
    EXPECT_FALSE(IsWindowVisible(gxtest::Item(page, 4641)));
    EXPECT_FALSE(IsWindowVisible(gxtest::Item(page, 4639)));
    View(page, 541);
    EXPECT_TRUE(IsWindowVisible(gxtest::Item(page, 4639))); // the margins of the sales
    WinClose(page);
    ProtRemoveRights(nullptr, CommercialDbHandle);
    ProtTerm();
}

TEST_F(StatPage, OnlyAChangeOfTheShownItemShowsItsDatesAgain)
{
    HWND page = Open();
    ASSERT_TRUE(page);
    const std::string before = gxtest::Text(page, 4496);
    struct CASE {
        const char* reference;
        bool shown;
    } cases[] = {{"AUTRE", false}, {"ART", true}};
    for (const CASE& c : cases) {
        CIAL::CFARTICLE changed(nullptr);
        changed.SetAR_Ref(c.reference);
        changed.SetAR_DateCreation(DateMake(2, 1, 2026));
        changed.SetAR_DateModif(DateMake(3, 1, 2026));
        FILENOTIFY n{CommercialDbHandle, CIAL::CFARTICLE::FILE_NUMBER, 1, 0, changed.GetImage(), 0};
        SendMessageA(page, WM_GX_RECUPDATED, 0, reinterpret_cast<LPARAM>(&n));
        EXPECT_EQ(c.shown, gxtest::Text(page, 4496) != before) << c.reference;
    }
    EXPECT_NE(std::string::npos, gxtest::Text(page, 4496).find("020126"));
    WinClose(page);
}

TEST_F(StatPage, TheChartAsksItsSidesAndMeasuresAndKeepsTheKindChosen)
{
    HDLARRAY sales = HdlArrayNew(sizeof(ITEMSTATROW), 0), purchases = HdlArrayNew(sizeof(ITEMSTATROW), 0);
    for (short m = 1; m <= 6; ++m)
        AppendItemStatResult(
            &sales, &purchases,
            {2026, m, {double(m), 100.0 * m, 110.0 * m, 1, 50, 40}, {2, 60.0 * m, 60.0 * m, 2, 60, 50}});
    CompleteSalesMargins(sales);
    UserPrefs.listMode = 0;
    ChartShown = false;
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, CloseChart);
    gxtest::ModalSteps options("Graphique des statistiques");
    options.Run({[](HWND dlg) {
                    // No side: OK is disabled; the purchases side brings it back.
                    SendMessageA(gxtest::Item(dlg, 3952), BM_SETCHECK, BST_UNCHECKED, 0);
                    gxtest::GxCommand(dlg, 3952, 0);
                    EXPECT_FALSE(IsWindowEnabled(gxtest::Item(dlg, IDOK)));
                    SendMessageA(gxtest::Item(dlg, 3953), BM_SETCHECK, BST_CHECKED, 0);
                    gxtest::GxCommand(dlg, 3953, 0);
                    EXPECT_TRUE(IsWindowEnabled(gxtest::Item(dlg, IDOK)));
                    gxtest::GxCommand(dlg, IDOK, 0);
                    return true;
                }},
                [&] { ArticleStatChart(position, sales, purchases); });
    gxtest::WaitFor([] { return ChartShown; }, 3000);
    KillTimer(nullptr, timer);
    EXPECT_TRUE(ChartShown);
    EXPECT_EQ(1, UserPrefs.listMode);
    UserPrefs.listMode = 0;
    HdlArrayFree(sales);
    HdlArrayFree(purchases);
}

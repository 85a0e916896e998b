// The monthly statistics of an item from the query's result rows: the
// months made contiguous up to the end of the current month, the leading
// months without activity left out per side, the margins of the sales, the
// totals of the statistics page, the chart's series, and the query text the
// server receives.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "companytest.h"
#include "gxtk/draw/chart.h"
#include "gxtk/text/numformat.h"
#include "gxtk/text/realnum.h"
#include "support/sqltranslate.h"
#include "tradebiz/amounts.h"
#include "tradeitems/itemstats.h"
#include "tradeitems/statchart.h"
#include "tradeitems/statpage.h"
#include "tradestate/databases.h"
#include "tradestate/session.h"

namespace {

class ItemStats : public tradestatetest::COMPANYTEST {
protected:
    ItemStats() : COMPANYTEST("tradeitems_work", "itemstats") {}
    void SetUp() override
    {
        COMPANYTEST::SetUp();
        sales = HdlArrayNew(sizeof(ITEMSTATROW), 0);
        purchases = HdlArrayNew(sizeof(ITEMSTATROW), 0);
    }
    void TearDown() override
    {
        HdlArrayFree(sales);
        HdlArrayFree(purchases);
        COMPANYTEST::TearDown();
    }
    static ITEMSTATRESULT Month(short year, short month, ITEMSTATSIDE sold, ITEMSTATSIDE bought = {})
    {
        return {year, month, sold, bought};
    }
    void Add(const std::vector<ITEMSTATRESULT>& results)
    {
        for (const ITEMSTATRESULT& r : results) AppendItemStatResult(&sales, &purchases, r);
    }
    static std::vector<ITEMSTATROW> Rows(HDLARRAY rows)
    {
        std::vector<ITEMSTATROW> out(static_cast<size_t>(HdlArrayCount(rows)));
        for (size_t i = 0; i < out.size(); ++i) HdlArrayGet(rows, static_cast<long>(i), &out[i]);
        return out;
    }
    static std::string Months(HDLARRAY rows)
    {
        std::string out;
        for (const ITEMSTATROW& r : Rows(rows))
            out += std::to_string(r.month) + "/" + std::to_string(r.year) + " ";
        return out;
    }
    static std::string Amount(double v)
    {
        char text[kNumTextSize] = {};
        return FormatAmount(v, text);
    }

    HDLARRAY sales = nullptr, purchases = nullptr;
};

constexpr ITEMSTATSIDE kNone{};

} // namespace

TEST_F(ItemStats, TheEndIsTheLastDayOfTheCurrentMonth)
{
    struct CASE {
        PACKEDDATE today, end;
    } cases[] = {
        {DateMake(17, 9, 2026), DateMake(30, 9, 2026)},   {DateMake(1, 2, 2024), DateMake(29, 2, 2024)},
        {DateMake(31, 12, 2025), DateMake(31, 12, 2025)}, {DateMake(31, 1, 2026), DateMake(31, 1, 2026)},
        {DateMake(15, 12, 2027), kLastPackedDate},
    };
    for (const CASE& c : cases) EXPECT_EQ(c.end, ItemStatEndDate(c.today)) << c.today;
}

TEST_F(ItemStats, SalesInMarchAndJuneShownInSeptemberGiveSevenMonths)
{
    Add({Month(2026, 3, {2, 100, 100, 2, 60, 0}), Month(2026, 6, {1, 50, 50, 3, 30, 0})});
    const PACKEDDATE end = ItemStatEndDate(DateMake(17, 9, 2026));
    FillStatMonthGaps(&sales, end);
    FillStatMonthGaps(&purchases, end);
    EXPECT_EQ("3/126 4/126 5/126 6/126 7/126 8/126 9/126 ", Months(sales));
    EXPECT_EQ(0, HdlArrayCount(purchases));
    const std::vector<ITEMSTATROW> rows = Rows(sales);
    EXPECT_STREQ("04/2026", rows[1].label);
    EXPECT_EQ(0, RealCompare(0, rows[1].net));
    EXPECT_STREQ("", rows[1].netText);
    EXPECT_EQ(0, RealCompare(50, rows[3].net));
}

TEST_F(ItemStats, EachSideStartsAtItsFirstActiveMonthAndKeepsTheLaterOnes)
{
    // Purchases only in January, sales only from February, nothing in March
    // but the months go on across the year's end.
    Add({Month(2025, 11, kNone, {1, 10, 10, 1, 10, 10}), Month(2025, 12, {1, 20, 20, 1, 5, 5}),
         Month(2026, 2, kNone, kNone)});
    const PACKEDDATE end = DateMake(31, 3, 2026);
    FillStatMonthGaps(&sales, end);
    FillStatMonthGaps(&purchases, end);
    EXPECT_EQ("12/125 1/126 2/126 3/126 ", Months(sales));
    EXPECT_EQ("11/125 12/125 1/126 2/126 3/126 ", Months(purchases));
}

TEST_F(ItemStats, RatesAndMarginsOfTheRows)
{
    struct CASE {
        double net, gross, cost;
        double rate;
        const char* margin; // empty: no text
    } cases[] = {
        {1000, 1000, 800, 0, "200"},
        {900, 1000, 900, 10, ""},
        {0, 0, 0, 0, ""},
        {75, 80, 100, 6.25, "-25"},
    };
    for (const CASE& c : cases) Add({Month(2026, 5, {1, c.net, c.gross, 1, c.cost, 0})});
    CompleteSalesMargins(sales);
    const std::vector<ITEMSTATROW> rows = Rows(sales);
    ASSERT_EQ(4u, rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const CASE& c = cases[i];
        EXPECT_EQ(0, RealCompare(c.net - c.cost, rows[i].cost)) << i;
        EXPECT_EQ(0, RealCompare(c.rate, rows[i].rate)) << i;
        EXPECT_EQ(std::string(c.rate == 0 ? "" : "x").empty(), std::string(rows[i].rateText).empty()) << i;
        EXPECT_EQ(c.margin[0] ? Amount(c.net - c.cost) : std::string(), rows[i].costText) << i;
    }
}

TEST_F(ItemStats, TotalsOfTheSalesAndPurchaseViews)
{
    Add({Month(2026, 1, {10, 1000, 1250, 10, 800, 600}, {20, 500, 500, 20, 500, 400}),
         Month(2026, 2, {10, 1000, 1250, 20, 800, 600}, kNone)});
    CompleteSalesMargins(sales);
    const ITEMSTATTOTALS s = ItemStatTotals(sales, sales, 1);
    EXPECT_EQ(0, RealCompare(20, s.quantity));
    EXPECT_EQ(0, RealCompare(2000, s.net));
    EXPECT_EQ(0, RealCompare(400, s.cost)); // the margins
    EXPECT_EQ(0, RealCompare(20, s.discountRate));
    EXPECT_EQ(0, RealCompare(2000.0 / 30, s.unitPrice));
    // Sales: average price 2000/30, average cost 1200/30.
    EXPECT_EQ(0, RealCompare(RealRound(100.0 * 800 / 1200, 6), RealRound(s.markup, 6)));
    EXPECT_EQ(0, RealCompare(40, s.marginRate));
    const ITEMSTATTOTALS p = ItemStatTotals(purchases, sales, 2);
    EXPECT_EQ(0, RealCompare(400, p.globalCost));
    EXPECT_EQ(0, RealCompare(20, p.unitCost));
    EXPECT_EQ(0, RealCompare(s.markup, p.markup)); // still the sales'
    const ITEMSTATTOTALS none = ItemStatTotals(sales, sales, 0);
    EXPECT_EQ(0, RealCompare(0, none.net));
    EXPECT_EQ(0, RealCompare(0, none.marginRate));
}

TEST_F(ItemStats, ChartSeriesFollowTheMeasuresAndAlignTheSidesOnTheirLastMonths)
{
    for (short m = 1; m <= 12; ++m) Add({Month(2026, m, {double(m), 10.0 * m, 10.0 * m, 1, 1, 1})});
    HDLARRAY none = HdlArrayNew(sizeof(ITEMSTATROW), 0);
    for (short m = 5; m <= 12; ++m)
        AppendItemStatResult(&none, &purchases, Month(2026, m, kNone, {double(m), 1, 1, 1, 1, 1}));
    EXPECT_EQ(0, HdlArrayCount(none));
    HdlArrayFree(none);
    STATCHARTREQ r{};
    r.sales = r.purchases = 1;
    r.measures[1] = r.measures[2] = 1; // quantity and discount rate
    BuildStatChartData(r, sales, purchases);
    EXPECT_EQ(4, r.count);
    EXPECT_EQ(12, HdlArrayCount(r.labels));
    char label[kChartLabelSize] = {};
    HdlArrayGet(r.labels, 0, label);
    EXPECT_STREQ("01/2026", label);
    struct EXPECTED {
        short axis;
        double first, fifth;
    } expected[] = {{0, 1, 5}, {0, 0, 5}, {1, 0, 0}, {1, 0, 0}};
    for (int k = 0; k < 4; ++k) {
        CHARTSERIES s{};
        HdlArrayGet(r.series, k, &s);
        EXPECT_EQ(expected[k].axis, s.axis) << k;
        ASSERT_EQ(12, HdlArrayCount(s.values)) << k;
        double first = -1, fifth = -1;
        HdlArrayGet(s.values, 0, &first);
        HdlArrayGet(s.values, 4, &fifth);
        EXPECT_EQ(0, RealCompare(expected[k].first, first)) << k;
        EXPECT_EQ(0, RealCompare(expected[k].fifth, fifth)) << k;
    }
    FreeStatChartData(r);
    EXPECT_EQ(nullptr, r.series);
}

TEST_F(ItemStats, AxisPicturesOfTheChosenMeasures)
{
    LoadCaches();
    char percent[kPictureSize] = {};
    std::snprintf(percent, sizeof percent, "##0%c00", LocaleGetSettings()->decimalSep);
    const std::string amount = NumStdPicture(5), quantity = NumStdPicture(8);
    struct CASE {
        int16_t measures[4];
        std::string left, right;
    } cases[] = {
        {{0, 1, 0, 0}, quantity, percent}, {{1, 1, 0, 0}, amount, quantity}, {{0, 0, 1, 0}, percent, percent},
        {{0, 0, 0, 1}, amount, quantity},  {{1, 0, 1, 0}, amount, percent},
    };
    for (const CASE& c : cases) {
        STATCHARTREQ r{};
        std::memcpy(r.measures, c.measures, sizeof r.measures);
        SetStatChartPictures(r);
        EXPECT_EQ(c.left, r.leftPicture) << c.measures[0] << c.measures[1] << c.measures[2] << c.measures[3];
        EXPECT_EQ(c.right, r.rightPicture)
            << c.measures[0] << c.measures[1] << c.measures[2] << c.measures[3];
    }
}

TEST_F(ItemStats, TheQueryTakesTheItemTheEndAndTheDocumentTypes)
{
    const SQLQUERYSPEC spec = ItemStatQuery("ART", DateMake(30, 9, 2026));
    EXPECT_EQ(kSqlItemStatistics, spec.textId);
    ASSERT_EQ(std::vector<std::string>{"TagInterne"}, spec.tags);
    const std::string bound = tradebiztest::BoundNames(spec);
    EXPECT_EQ(0u, bound.find("conversion NbDec conversion NbDec")) << bound;
    EXPECT_NE(std::string::npos, bound.find("AR_Ref DateFin DVT_LIVRAISON")) << bound;
    EXPECT_NE(std::string::npos, bound.find("DTT_TICKET")) << bound;
    const VodexSQL::SQLBUILD built = tradebiztest::TranslateQuery(spec);
    EXPECT_NE(std::string::npos, built.sql.find("GROUP BY")) << built.sql;
}

// The monthly sales and purchase figures of an item, from the first month
// with activity to the end of the current month: one aggregate query per
// item (SQL text 4401), held in the item window until the item changes.
#pragma once

#include <cstdint>

#include <windows.h>

#include "gxtk/base/hdlarray.h"
#include "gxtk/text/dates.h"
#include "tradebiz/sqlqueries.h"

constexpr unsigned short kSqlItemStatistics = 4401;

#pragma pack(push, 1)
// One month of one side, an element of a handle array (240 bytes).
struct ITEMSTATROW {
    char label[36]; // the month, with the date picture of list 4580 item 1
    double quantity;
    double net; // turnover excluding tax
    char rateText[36];
    double cost; // the margin in sales rows once the rows are complete
    double globalCost;
    double rate; // discount rate in percent, 2 decimals
    double gross;
    int16_t month; // 1 to 12
    int16_t year;  // minus 1900
    double cumQuantity;
    char netText[36];
    char globalCostText[36];
    char costText[36]; // the margin's text in sales rows
};
#pragma pack(pop)
static_assert(sizeof(ITEMSTATROW) == 240, "the statistics row is 240 bytes");

// The figures of one side of a result row of the query.
struct ITEMSTATSIDE {
    double quantity, net, gross, cumQuantity, cost, globalCost;
};
// One result row: a month's sales and purchases.
struct ITEMSTATRESULT {
    short year; // as the server gives it (1900 added or not)
    short month;
    ITEMSTATSIDE sales, purchases;
};

// The last day of the month of `today`.
PACKEDDATE ItemStatEndDate(PACKEDDATE today) noexcept;
// The query of the item's months up to `end`, with the weight factor of the
// preferred weight unit, the account currency's decimals and the document
// type constants.
SQLQUERYSPEC ItemStatQuery(const char* reference, PACKEDDATE end);

// Appends the two rows of a result row: a side's leading months without
// activity are left out, every later one is kept. Without the right to read
// global costs (12126) the purchase row's global cost text stays empty.
// Raises memory failures.
void AppendItemStatResult(HDLARRAY* sales, HDLARRAY* purchases, const ITEMSTATRESULT& result);
// Inserts the missing months between rows and after the last one up to the
// month of `end`; an empty array stays empty. Raises memory failures.
void FillStatMonthGaps(HDLARRAY* rows, PACKEDDATE end);
// `count` empty months after (month, year), inserted from `index` on.
void InsertEmptyStatMonths(HDLARRAY* rows, long index, short month, short year, long count);
// The rate, amount and period texts of a row from its numbers.
void FormatStatRowTexts(ITEMSTATROW& row) noexcept;
// Sales rows: the margin (net - cost) replaces the cost, with its text.
void CompleteSalesMargins(HDLARRAY sales);

// Runs the query and appends its rows, then completes the months and the
// margins. 0, or the failure's code after showing it (table 4400).
short BuildItemStatistics(HDLARRAY* sales, HDLARRAY* purchases, const void* item) noexcept;
// The statistics of the item shown in an item window, computed when either
// array is missing and kept in its data block: 1, or 0 after a failure
// (shown once, nothing kept).
short ComputeItemStatistics(HWND window) noexcept;
// Button 4487 of the item pages: charts the item's statistics. 0 when no
// stored item is shown or nothing could be computed, else 1.
short ItemStatisticsChart(HWND window) noexcept;
